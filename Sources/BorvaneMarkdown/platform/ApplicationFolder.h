#pragma once

#include <QString>

#include <optional>

namespace BorvaneMarkdown::ApplicationFolder {

// The application folder is the folder above the executable's folder:
// <folder>/bin/BorvaneMarkdown beside <folder>/Resources, both in the build tree and
// in an installed copy. Documents inside it are the application's own (read-only).

// The application folder, canonical (links resolved). Needs a QCoreApplication.
QString path();

// <folder>/Resources when it exists.
std::optional<QString> resourcesPath();

// The resource file `name`.`extension` (for example "README", "md") when it exists.
std::optional<QString> resource(const QString& name, const QString& extension);

// Whether `filePath` names the application folder itself or something inside it,
// compared on canonical paths so links and ".." cannot hide where a file lies.
bool contains(const QString& filePath);

} // namespace BorvaneMarkdown::ApplicationFolder
