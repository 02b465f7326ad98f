#pragma once

#include <QString>
#include <QVariant>

namespace BorvaneMarkdown::SettingsStore {

// The application's settings: one JSON file, settings.json in the user's
// configuration folder (~/.config/BorvaneMarkdown/), read and written through
// QSettings. Booleans, numbers (as doubles), texts, string lists and byte arrays
// read back with their types. Every write goes to the file at once.

// The stored value, or an invalid QVariant when the key is missing.
QVariant value(const QString& key);
bool contains(const QString& key);
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

// Where the file is.
QString filePath();

} // namespace BorvaneMarkdown::SettingsStore
