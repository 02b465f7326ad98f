#pragma once

#include <QSettings>

namespace BorvaneMarkdown::JsonSettingsFormat {

// The QSettings format of settings.json, registered on first use.
QSettings::Format format();

// The two halves of the format, exposed for tests. Reading a file that is not a
// JSON object fails (QSettings then starts empty) after keeping a copy of it beside
// the original with the suffix ".unreadable", so no hand-edited settings are lost.
bool read(QIODevice& device, QSettings::SettingsMap& map);
bool write(QIODevice& device, const QSettings::SettingsMap& map);

} // namespace BorvaneMarkdown::JsonSettingsFormat
