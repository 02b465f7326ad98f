#include "shell/AppDelegate.h"

#include "platform/ModalDialogs.h"
#include "platform/ApplicationFolder.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/LinkRouting.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/DirectoryPanel.h"
#include "views/TabBarView.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QScrollBar>

#include <utility>

namespace BorvaneMarkdown {

namespace {

// The URL with "." and ".." resolved (by the path alone: links are not followed),
// for comparing two ways to name a file.
QUrl standardizedFileURL(const QUrl& url)
{
    const std::optional<QString> path = LinkRouting::localPath(url);
    if (!path)
        return url.adjusted(QUrl::NormalizePathSegments);
    return QUrl::fromLocalFile(QDir::cleanPath(*path));
}

// Why a URL that names no file of this machine is not read.
QString notOnThisComputer(const QUrl& url)
{
    if (url.isLocalFile())
        return QStringLiteral("It is on another computer (%1), and Borvane Markdown reads only this computer's files.")
            .arg(url.host());
    return QStringLiteral("It is not a file on this computer.");
}

// What the open panel offers: every extension the program reads, then whatever the
// desktop calls plain text (Debian's type has ".txt" but not ".text").
QString openPanelFilter()
{
    QStringList patterns;
    for (const QString& extension : AppDelegate::readableExtensions())
        patterns.append(QStringLiteral("*.") + extension);
    const QMimeType plainText = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain"));
    if (plainText.isValid()) {
        for (const QString& pattern : plainText.globPatterns()) {
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return QStringLiteral("Markdown and plain text (") + patterns.join(u' ') + u')';
}

} // namespace

const QStringList& AppDelegate::readableExtensions()
{
    static const QStringList extensions{
        QStringLiteral("md"), QStringLiteral("markdown"), QStringLiteral("txt"), QStringLiteral("text")};
    return extensions;
}

bool AppDelegate::hasReadableExtension(const QUrl& url)
{
    // The last extension only, as the desktop has it: "notes.markdown.bak" is "bak".
    const QString name = url.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return false;
    return readableExtensions().contains(name.mid(dot + 1).toLower());
}

const AppDelegate::DocumentSession* AppDelegate::selectedSession() const
{
    return m_selectedSessionID ? sessionWithID(*m_selectedSessionID) : nullptr;
}

const AppDelegate::DocumentSession* AppDelegate::sessionWithID(const QUuid& id) const
{
    for (const DocumentSession& session : m_sessions) {
        if (session.id == id)
            return &session;
    }
    return nullptr;
}

AppDelegate::DocumentSession* AppDelegate::sessionWithID(const QUuid& id)
{
    return const_cast<DocumentSession*>(std::as_const(*this).sessionWithID(id));
}

AppDelegate::DocumentSession* AppDelegate::mutableSelectedSession()
{
    return const_cast<DocumentSession*>(std::as_const(*this).selectedSession());
}

bool AppDelegate::openDocument(const QUrl& named)
{
    // A file of this machine named through "localhost" is kept by its plain path, which
    // every later step (saving, its folder, the listing) works with.
    const std::optional<QString> localPath = LinkRouting::localPath(named);
    const QUrl url = localPath ? QUrl::fromLocalFile(*localPath) : named;
    const QUrl standardized = standardizedFileURL(url);
    for (const DocumentSession& session : m_sessions) {
        if (session.url && standardizedFileURL(*session.url) == standardized) {
            selectSession(session.id);
            return true;
        }
    }

    // Only files of this machine are read; nothing is fetched from elsewhere.
    std::variant<TextFile::Contents, TextFile::ReadError> read
        = localPath ? TextFile::read(*localPath) : TextFile::ReadError{notOnThisComputer(url)};
    if (const auto* error = std::get_if<TextFile::ReadError>(&read)) {
        showFileAlert(QStringLiteral("Could not open"), url.fileName(), error->description);
        return false;
    }
    auto& contents = std::get<TextFile::Contents>(read);

    DocumentSession session;
    session.id = QUuid::createUuid();
    session.url = url;
    session.title = url.fileName();
    session.markdown = std::move(contents.text);
    session.baseURL = url.adjusted(QUrl::RemoveFilename);
    session.lineEnding = contents.lineEnding;
    session.encoding = contents.encoding;
    session.hasReplacedBytes = contents.hasReplacedBytes;
    session.stamp = contents.stamp;
    session.source = SourceDocument(session.markdown, m_sourceTextView->textContainerInset(), m_editorFont.toQFont());
    m_sessions.push_back(std::move(session));
    m_selectedSessionID = m_sessions.back().id;
    refreshTabBar();

    // Only the text "source" itself: a list or bytes that merely convert to it do not count.
    const QVariant defaultView = SettingsStore::value(SettingsKeys::defaultView);
    const bool sourceFirst = defaultView.typeId() == QMetaType::QString && defaultView.toString() == u"source";
    setMode(sourceFirst ? ReaderMode::source : ReaderMode::preview);
    render();
    // A new document starts at its top, whatever offset the previous one had.
    m_sourceTextView->verticalScrollBar()->setValue(0);
    m_textView->verticalScrollBar()->setValue(0);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void AppDelegate::selectSession(const QUuid& id)
{
    if (!sessionWithID(id))
        return;
    m_selectedSessionID = id;
    refreshTabBar();
    render();
    activeTextView()->setFocus(Qt::OtherFocusReason);
}

bool AppDelegate::openFile(const QString& path)
{
    const QUrl url
        = LinkRouting::otherMachinesFile(path).value_or(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (!hasReadableExtension(url))
        return false;
    if (!m_window) {
        m_pendingFiles.push_back(url);
        return true;
    }
    return openDocument(url);
}

bool AppDelegate::openFiles(const QStringList& paths)
{
    bool accepted = true;
    for (const QString& path : paths) {
        if (!openFile(path))
            accepted = false;
    }
    return !paths.isEmpty() && accepted;
}

void AppDelegate::openDocumentAction()
{
    // Qt's own dialog, the same on every desktop, and one a test can answer.
    QFileDialog panel(m_window.get(), QStringLiteral("Open"));
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setNameFilter(openPanelFilter());
    if (ModalDialogs::run(panel) != QDialog::Accepted)
        return;
    // Each file on its own: one that fails shows its alert and the next one follows.
    for (const QUrl& url : panel.selectedUrls())
        openDocument(url);
}

void AppDelegate::openReadme()
{
    if (const std::optional<QString> path = ApplicationFolder::resource(QStringLiteral("README"), QStringLiteral("md")))
        openDocument(QUrl::fromLocalFile(*path));
}

void AppDelegate::openExamples()
{
    if (const std::optional<QString> path = ApplicationFolder::resource(QStringLiteral("test"), QStringLiteral("md")))
        openDocument(QUrl::fromLocalFile(*path));
}

void AppDelegate::undoEdit()
{
    if (activeTextView() != m_sourceTextView)
        return;
    m_sourceTextView->undo();
}

void AppDelegate::redoEdit()
{
    if (activeTextView() != m_sourceTextView)
        return;
    m_sourceTextView->redo();
}

void AppDelegate::refreshTabBar()
{
    std::vector<ReaderTab> tabs;
    tabs.reserve(m_sessions.size());
    for (const DocumentSession& session : m_sessions)
        tabs.push_back(ReaderTab{session.id, session.url, session.title, session.hasUnsavedChanges});
    m_tabBar->setTabs(std::move(tabs));
    m_tabBar->setSelectedID(m_selectedSessionID);
    const DocumentSession* selected = selectedSession();
    m_directoryPanel->selectFile(selected ? selected->url : std::nullopt);
}

void AppDelegate::updateWindowTitle()
{
    const DocumentSession* session = selectedSession();
    if (!session) {
        m_window->setWindowTitle(QStringLiteral("Borvane Markdown"));
        return;
    }
    // Qt reads "[*]" in a title as the place of its modified mark and drops it;
    // doubled, it shows as written.
    QString title = session->title;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    m_window->setWindowTitle(session->hasUnsavedChanges ? title + QStringLiteral(" — Edited") : title);
}

void AppDelegate::showFileAlert(const QString& prefix, const QString& fileName, const QString& informativeText)
{
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Borvane Markdown"),
        prefix + QStringLiteral(" “") + fileName + QStringLiteral("”"), QMessageBox::Ok, m_window.get());
    // The file's name and the error are shown as written, never read as markup.
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(informativeText);
    if (QLabel* informative = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QApplication::setActiveWindow(m_window.get());
    ModalDialogs::run(alert);
}

} // namespace BorvaneMarkdown
