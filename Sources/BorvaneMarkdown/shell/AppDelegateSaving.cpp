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
    const bool inPlace = !belongsToTheApp(destination);
    if (!inPlace) {
        const std::optional<QUrl> copy = askWhereToSaveACopy(*found);
        if (!copy)
            return false;
        if (belongsToTheApp(*copy)) {
            showSaveFailure(
                *copy, QStringLiteral("It is one of Borvane Markdown's own files, which are never overwritten."));
            return false;
        }
        destination = *copy;
    }
    if (!destination.isLocalFile()) {
        showSaveFailure(destination, QStringLiteral("It is not a file on this computer."));
        return false;
    }
    // The record is read again after every question: each ran an event loop.
    const QString path = destination.toLocalFile();
    const DocumentSession* session = sessionWithID(sessionID);
    if (!session)
        return false;
    // What the user agreed to write over: the document's own file as it was read or
    // last saved; for a copy, what the destination held when the panel closed.
    std::optional<TextFile::FileStamp> agreed = inPlace ? session->stamp : TextFile::currentStamp(path);
    if (!mayWriteOver(path, agreed))
        return false;
    session = sessionWithID(sessionID);
    if (!session)
        return false;
    const bool mayReplace = mayReplaceBadBytes(destination.fileName(), *session);
    // Compared once more after the last question, with no event loop between this
    // and the write: another program may have written the file while it was open.
    if (!mayReplace || !mayWriteOver(path, agreed))
        return false;
    for (;;) {
        session = sessionWithID(sessionID);
        if (!session)
            return false;
        const TextFile::ByteOrderMark mark = session->encoding == TextFile::Encoding::utf8WithMark
            ? TextFile::ByteOrderMark::utf8
            : TextFile::ByteOrderMark::none;
        const QByteArray bytes = TextFile::fileBytes(session->markdown, session->lineEnding, mark);
        // What the writer wrote, stamped from the file it wrote: a look at the path
        // now could take another program's write for this one.
        std::optional<TextFile::FileStamp> written;
        const std::optional<TextFile::WriteError> error = TextFile::writeBytes(path, bytes, &written);
        // A file another program made at the name meanwhile, left as it is: asked
        // about as any other change, and written over only when the user says so.
        if (error && error->fileAppeared) {
            if (!mayWriteOver(path, agreed))
                return false;
            continue;
        }
        // A copy leaves the record's file as it was, and what is known of it. A
        // failure may come after the bytes were in place (a copy left behind, a sync
        // refused): what the file then holds is this program's, not another's change.
        if (inPlace && written)
            sessionWithID(sessionID)->stamp = std::move(written);
        if (error) {
            showSaveFailure(destination, error->description);
            return false;
        }
        if (inPlace) {
            DocumentSession* saved = sessionWithID(sessionID);
            saved->encoding
                = mark == TextFile::ByteOrderMark::utf8 ? TextFile::Encoding::utf8WithMark : TextFile::Encoding::utf8;
            saved->hasReplacedBytes = false;
        }
        break;
    }
    clearUnsavedChanges(sessionID);
    return true;
}

bool AppDelegate::mayWriteOver(const QString& path, std::optional<TextFile::FileStamp>& agreed)
{
    for (;;) {
        // A file deleted meanwhile is written again: nothing of anyone's is lost. One
        // that appeared where there was none is someone's.
        const bool changed = agreed ? TextFile::changeSince(path, *agreed) == TextFile::FileChange::changed
                                    : QFileInfo(path).isFile();
        if (!changed)
            return true;
        // The answer is about the file as it stands now; a change while the question
        // is open is asked about again.
        std::optional<TextFile::FileStamp> shown = TextFile::currentStamp(path);
        if (!askBeforeSaving(
                QStringLiteral("“%1” was changed by another application.").arg(QFileInfo(path).fileName()),
                QStringLiteral("Overwriting it replaces the other application's version with this document."),
                QStringLiteral("Overwrite")))
            return false;
        agreed = std::move(shown);
    }
}

bool AppDelegate::mayReplaceBadBytes(const QString& fileName, const DocumentSession& session)
{
    if (!session.hasReplacedBytes)
        return true;
    return askBeforeSaving(QStringLiteral("“%1” holds bytes that are not valid UTF-8.").arg(fileName),
        QStringLiteral("They are shown as “\uFFFD”. Saving writes that character in their place, and the bytes "
                       "that were there are lost."),
        QStringLiteral("Replace and Save"));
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
