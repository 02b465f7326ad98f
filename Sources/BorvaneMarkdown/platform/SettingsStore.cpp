#include "platform/SettingsStore.h"

#include "platform/JsonSettingsFormat.h"
#include "platform/RegularFileReader.h"
#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QStandardPaths>

#include <optional>
#include <variant>

namespace BorvaneMarkdown::SettingsStore {

namespace {

struct Store {
    QVariantMap values; // as this process sees them
    // This process's changes the file does not hold yet: the new value, or nothing for a removal.
    QMap<QString, std::optional<QVariant>> unwritten;
};

// Far beyond any settings the program writes; a larger file is not read.
constexpr qint64 maximumFileSize = 16LL * 1024 * 1024;

// What reading the file found.
enum class Reading {
    read, // the values it holds (none for a missing or blank file)
    keptAside, // it is no JSON object; a copy of its bytes lies in settings.json.unreadable
    unavailable, // it cannot be read, or its unreadable bytes could not be kept aside
};

// Reads settings.json into `values`, which stay empty unless it was read.
Reading readFile(QVariantMap* values)
{
    values->clear();
    const QString path = filePath();
    // Read as a document is, so a FIFO or a device put there never blocks the start.
    const std::variant<RegularFileReader::Contents, RegularFileReader::Failure> contents
        = RegularFileReader::read(path, maximumFileSize);
    if (const auto* failure = std::get_if<RegularFileReader::Failure>(&contents))
        return failure->kind == RegularFileReader::Failure::Kind::missing ? Reading::read : Reading::unavailable;
    const QByteArray& bytes = std::get<RegularFileReader::Contents>(contents).bytes;
    if (const std::optional<QVariantMap> read = JsonSettingsFormat::valuesOf(bytes)) {
        *values = *read;
        return Reading::read;
    }
    // A hand-edited file that no longer parses is never lost: its very bytes go aside first.
    if (SafeFileWriter::write(path + QStringLiteral(".unreadable"), bytes))
        return Reading::unavailable;
    return Reading::keptAside;
}

std::optional<Store>& loadedStore()
{
    static std::optional<Store> store;
    return store;
}

Store& store()
{
    std::optional<Store>& store = loadedStore();
    if (!store) {
        store.emplace();
        readFile(&store->values);
    }
    return *store;
}

// Puts this process's unwritten changes in the file, over what it holds now.
void writeUnwritten(Store& store)
{
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return;
    // Keeps another instance's read and write from falling between ours; the name is
    // the one QSettings locks the file with. Where no lock file can be made (a full
    // disk, a folder this user may not add to), the write goes on without it, as
    // QSettings' does, and fails or succeeds by itself.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.lock();
    QVariantMap merged;
    switch (readFile(&merged)) {
    case Reading::read: break;
    case Reading::keptAside: merged = store.values; break;
    case Reading::unavailable: return;
    }
    for (auto it = store.unwritten.begin(); it != store.unwritten.end(); ++it) {
        if (it.value())
            merged.insert(it.key(), *it.value());
        else
            merged.remove(it.key());
    }
    if (SafeFileWriter::write(path, JsonSettingsFormat::bytesOf(merged)))
        return;
    store.values = merged;
    store.unwritten.clear();
}

} // namespace

QString filePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("settings.json"));
}

QVariant value(const QString& key) { return store().values.value(key); }

bool contains(const QString& key) { return store().values.contains(key); }

void setValue(const QString& key, const QVariant& value)
{
    Store& settings = store();
    settings.values.insert(key, value);
    settings.unwritten.insert(key, value);
    writeUnwritten(settings);
}

void remove(const QString& key)
{
    Store& settings = store();
    settings.values.remove(key);
    settings.unwritten.insert(key, std::nullopt);
    writeUnwritten(settings);
}

void readAgain() { loadedStore().reset(); }

} // namespace BorvaneMarkdown::SettingsStore
