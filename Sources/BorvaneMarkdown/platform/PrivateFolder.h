#pragma once

#include <QString>

namespace BorvaneMarkdown::PrivateFolder {

// Whether `path` is a folder of its own (not a symbolic link to one) that belongs
// to this process's user, who may read, write and enter it, and that no one else
// may use at all (mode 0700).
bool isPrivate(const QString& path);

// `path` when it is private; a missing folder is made with mode 0700 first. Empty
// when the folder cannot be made or is not private (for example another user's,
// or open to others): it is left as it is, never repaired.
QString made(const QString& path);

} // namespace BorvaneMarkdown::PrivateFolder
