#include "shell/AppDelegate.h"

#include "platform/ApplicationFolder.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/TabBarView.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

// The file URL with "." and ".." resolved, for comparing two ways to name a file.
QUrl standardizedFileURL(const QUrl& url)
{
    return QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile()));
}

bool isLocalFileURL(const QUrl& url)
{
    return url.isLocalFile() && (url.host().isEmpty() || url.host() == u"localhost");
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
    if (!m_selectedSessionID)
        return nullptr;
    for (const DocumentSession& session : m_sessions) {
        if (session.id == *m_selectedSessionID)
            return &session;
    }
    return nullptr;
}

bool AppDelegate::openDocument(const QUrl& url)
{
    const QUrl standardized = standardizedFileURL(url);
    for (const DocumentSession& session : m_sessions) {
        if (session.url && standardizedFileURL(*session.url) == standardized) {
            selectSession(session.id);
            return true;
        }
    }

    // Only files of this machine are read; nothing is fetched from elsewhere.
    std::variant<TextFile::Contents, TextFile::ReadError> read = isLocalFileURL(url)
        ? TextFile::read(url.toLocalFile())
        : TextFile::ReadError{QStringLiteral("It is not a file on this computer.")};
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
    m_sessions.push_back(std::move(session));
    m_selectedSessionID = m_sessions.back().id;
    refreshTabBar();

    const bool sourceFirst = SettingsStore::value(SettingsKeys::defaultView).toString() == u"source";
    setMode(sourceFirst ? ReaderMode::source : ReaderMode::preview);
    render();
    m_sourceTextView->moveCursor(QTextCursor::Start);
    m_textView->moveCursor(QTextCursor::Start);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void AppDelegate::selectSession(const QUuid& id)
{
    const bool known
        = std::any_of(m_sessions.begin(), m_sessions.end(), [&](const DocumentSession& s) { return s.id == id; });
    if (!known)
        return;
    m_selectedSessionID = id;
    refreshTabBar();
    render();
    activeTextView()->setFocus(Qt::OtherFocusReason);
}

bool AppDelegate::openFile(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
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
    const QStringList paths = QFileDialog::getOpenFileNames(m_window.get(), QString(), QString(),
        QStringLiteral("Markdown and text files (*.md *.markdown *.txt *.MD *.MARKDOWN *.TXT);;All files (*)"));
    for (const QString& path : paths)
        openDocument(QUrl::fromLocalFile(path));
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

void AppDelegate::refreshTabBar()
{
    std::vector<ReaderTab> tabs;
    tabs.reserve(m_sessions.size());
    for (const DocumentSession& session : m_sessions)
        tabs.push_back(ReaderTab{session.id, session.url, session.title, session.hasUnsavedChanges});
    m_tabBar->setTabs(std::move(tabs));
    m_tabBar->setSelectedID(m_selectedSessionID);
}

void AppDelegate::updateWindowTitle()
{
    const DocumentSession* session = selectedSession();
    if (!session) {
        m_window->setWindowTitle(QStringLiteral("Borvane Markdown"));
        return;
    }
    m_window->setWindowTitle(
        session->hasUnsavedChanges ? session->title + QStringLiteral(" — Edited") : session->title);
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
    alert.exec();
}

} // namespace BorvaneMarkdown
