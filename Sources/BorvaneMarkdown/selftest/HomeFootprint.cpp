#include "selftest/HomeFootprint.h"

#include "platform/SettingsStore.h"
#include "rendering/ThemeManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace BorvaneMarkdown::SelfTest {

namespace {

// A settings file that a run wrote without a setting in it: an empty JSON object.
bool isEmptySettingsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() && document.object().isEmpty();
}

// Innermost first: the settings file, its folder, the user themes folder, its folder.
QStringList footprintItems()
{
    const QString settings = SettingsStore::filePath();
    const QString themes = QDir::cleanPath(ThemeManager::userThemesDirectory());
    return {settings, QFileInfo(settings).path(), themes, QFileInfo(themes).path()};
}

} // namespace

HomeFootprint::HomeFootprint()
{
    for (const QString& item : footprintItems()) {
        if (!QFileInfo(item).exists() && !QFileInfo(item).isSymLink())
            m_missing.append(item);
    }
}

void HomeFootprint::removeWhatTheRunLeft() const
{
    for (const QString& item : m_missing) {
        const QFileInfo info(item);
        if (info.isSymLink())
            continue;
        if (info.isDir())
            QDir().rmdir(item); // only an empty folder goes
        else if (info.isFile() && isEmptySettingsFile(item))
            QFile::remove(item);
    }
}

} // namespace BorvaneMarkdown::SelfTest
