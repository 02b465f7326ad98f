/*
 * Keeps one QSettings object open over the JSON file and passes reads, writes and removals through
 * it; both changing calls sync before they return.
 */
#include "platform/SettingsStore.h"

#include "platform/JsonSettingsFormat.h"

#include <QDir>
#include <QStandardPaths>

#include <memory>

namespace BorvaneMarkdown::SettingsStore {

namespace {

QSettings& store()
{
    // The path is worked out once, on first use, so the application name that AppConfigLocation
    // depends on must be set before then.
    static const std::unique_ptr<QSettings> settings =
        std::make_unique<QSettings>(filePath(), JsonSettingsFormat::format());
    return *settings;
}

} // namespace

QString filePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("settings.json"));
}

QVariant value(const QString& key) { return store().value(key); }

bool contains(const QString& key) { return store().contains(key); }

void setValue(const QString& key, const QVariant& value)
{
    store().setValue(key, value);
    store().sync();
}

void remove(const QString& key)
{
    store().remove(key);
    store().sync();
}

} // namespace BorvaneMarkdown::SettingsStore
