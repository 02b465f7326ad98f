#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "views/DirectoryPanel.h"

#include <QDir>
#include <QFileInfo>

namespace BorvaneMarkdown {

namespace {

constexpr qsizetype recentDirectoriesKept = 8;

// Anything but a list of texts counts as no recent folders.
QStringList storedList()
{
    const QVariant stored = SettingsStore::value(SettingsKeys::recentDirectories);
    return stored.typeId() == QMetaType::QStringList ? stored.toStringList() : QStringList();
}

} // namespace

void DirectoryPanel::remember(const QUrl& directory)
{
    // "." and ".." resolved on the text alone: symbolic links stay as written.
    const QString path = QDir::cleanPath(QFileInfo(directory.toLocalFile()).absoluteFilePath());
    QStringList list = storedList();
    list.removeAll(path);
    list.prepend(path);
    if (list.size() > recentDirectoriesKept)
        list.resize(recentDirectoriesKept);
    SettingsStore::setValue(SettingsKeys::recentDirectories, list);
}

QList<QUrl> DirectoryPanel::recentDirectories()
{
    QList<QUrl> folders;
    for (const QString& path : storedList()) {
        if (QFileInfo::exists(path))
            folders.append(QUrl::fromLocalFile(path));
    }
    return folders;
}

} // namespace BorvaneMarkdown
