#pragma once

#include <QString>
#include <QVariant>

namespace BorvaneMarkdown::SettingsStore {

// The application's settings: one JSON file, settings.json in the user's
// configuration folder (~/.config/BorvaneMarkdown/), read at first use. Booleans,
// numbers (as doubles), texts, string lists and byte arrays read back with their
// types. Every write goes to the file at once, through SafeFileWriter: the file
// then holds every setting, or, when it cannot be written (a full disk), it is
// exactly as it was and the change lives on in this process, carried to the file
// by the next write. Another program instance may write the same file: each write
// takes in what the file holds by then, and changes only the keys this process set.
//
// A file that is not a JSON object is kept as settings.json.unreadable and the
// store starts empty; a file that cannot be read, or kept aside so, is never
// written over.

// The stored value, or an invalid QVariant when the key is missing.
QVariant value(const QString& key);
bool contains(const QString& key);
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

// Where the file is.
QString filePath();

// Forgets what was read and what was not written yet, so that the next call reads
// the file again, as a new start of the program would. Tests start each from a
// fresh home with it.
void readAgain();

} // namespace BorvaneMarkdown::SettingsStore
