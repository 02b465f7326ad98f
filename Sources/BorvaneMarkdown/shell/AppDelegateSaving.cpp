#include "shell/AppDelegate.h"

#include "platform/ApplicationFolder.h"
#include "shell/ReaderWindow.h"
#include "shell/SavePanel.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace BorvaneMarkdown {

namespace {

// The path with every part that exists resolved to its canonical form (links, "."
// and ".."), and the parts below the deepest existing folder appended as written
// but cleaned, so a file that does not exist yet is judged by where it would land.
QString canonicalPathAllowingMissingParts(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    // Each step drops one part, so the walk ends at the root at the latest.
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        missing.prepend(QFileInfo(existing).fileName());
        existing = parent;
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = existing;
    for (const QString& part : std::as_const(missing))
        canonical = QDir::cleanPath(canonical + u'/' + part);
    return canonical;
}

} // namespace

bool AppDelegate::belongsToTheApp(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString folder = ApplicationFolder::path();
    const QString path = canonicalPathAllowingMissingParts(url.toLocalFile());
    // The folder itself is not inside itself, and "<folder>-old" is not inside it.
    const QString inside = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(inside) && path.size() > inside.size();
}

bool AppDelegate::save(const QUuid& sessionID)
{
    const DocumentSession* found = sessionWithID(sessionID);
    if (!found || !found->url)
        return false;
    QUrl destination = *found->url;
    if (belongsToTheApp(destination)) {
        const std::optional<QUrl> copy = askWhereToSaveACopy(*found);
        if (!copy)
            return false;
        destination = *copy;
    }
    // The record is read again: the panel ran an event loop.
    const DocumentSession* session = sessionWithID(sessionID);
    if (!session)
        return false;
    const std::optional<TextFile::WriteError> error = destination.isLocalFile()
        ? TextFile::write(destination.toLocalFile(), session->markdown, session->lineEnding)
        : TextFile::WriteError{QStringLiteral("It is not a file on this computer.")};
    if (error) {
        showSaveFailure(destination, error->description);
        return false;
    }
    clearUnsavedChanges(sessionID);
    return true;
}

void AppDelegate::saveDocument()
{
    if (m_selectedSessionID)
        save(*m_selectedSessionID);
}

void AppDelegate::clearUnsavedChanges(const QUuid& sessionID)
{
    DocumentSession* session = sessionWithID(sessionID);
    if (!session)
        return;
    session->hasUnsavedChanges = false;
    refreshTabBar();
    updateWindowTitle();
}

std::optional<QUrl> AppDelegate::askWhereToSaveACopy(const DocumentSession& session)
{
    return SavePanel::run(m_window.get(),
        SavePanel::Options{QStringLiteral("Save a Copy"),
            QStringLiteral("This document belongs to the app, so it cannot be changed. Save a copy instead."),
            QStringLiteral("Markdown files (*.md)"), QStringLiteral("md"), session.title});
}

void AppDelegate::showSaveFailure(const QUrl& url, const QString& error)
{
    showFileAlert(QStringLiteral("Could not save"), url.fileName(), error);
}

} // namespace BorvaneMarkdown
