#pragma once

#include <QString>
#include <QStringList>

namespace BorvaneMarkdown::ThemeTestFiles {

// The nineteen colour property names, in palette order.
QStringList propertyNames();

// A complete theme file: the given header comments ("Key: value" each), then a
// :root block declaring every property, `background` and `text` as given and the
// rest a neutral grey.
QString themeText(const QStringList& headers, const QString& background = QStringLiteral("#202020"),
                  const QString& text = QStringLiteral("#E0E0E0"));

// Writes bytes to folder/fileName, making the folder; false when that fails.
bool writeFile(const QString& folder, const QString& fileName, const QByteArray& bytes);

} // namespace BorvaneMarkdown::ThemeTestFiles
