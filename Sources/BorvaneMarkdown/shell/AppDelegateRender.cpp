#include "shell/AppDelegate.h"

#include "platform/TextDocumentConverter.h"
#include "platform/Unicode.h"
#include "rendering/SourceStyler.h"
#include "shell/ReaderDocument.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/Preferences.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {

// The delay between the last keystroke and the preview following it.
constexpr int liveUpdateDelay = 200;
constexpr double wordsPerMinute = 220;

struct Statistics {
    qint64 words = 0;
    qint64 characters = 0;
};

// Characters are user-perceived characters; a word is a maximal run of characters
// whose first code point is not White_Space.
Statistics statistics(const QString& text)
{
    Statistics result;
    bool inWord = false;
    for (const TextRange& cluster : Unicode::graphemeClusters(text)) {
        ++result.characters;
        const bool space
            = Unicode::isWhitespace(Unicode::firstScalar(QStringView(text).mid(cluster.location, cluster.length)));
        if (!space && !inWord)
            ++result.words;
        inWord = !space;
    }
    return result;
}

} // namespace

void AppDelegate::render()
{
    const DocumentSession* session = selectedSession();
    if (!session) {
        renderEmptyState();
        return;
    }
    renderPreview(true);
    applySourceStyling(session->markdown);
    reloadOutline();
    updateWindowTitle();
    m_window->setWindowFilePath(session->url ? session->url->toLocalFile() : QString());
    updateStatusBar();
    m_statusBar->setFontSize(m_fontSize);
    if (m_prefsController) {
        m_prefsController->rebuildThemeCards();
        m_prefsController->loadCurrent();
    }
    // After the layout pass that the new texts cause.
    QTimer::singleShot(0, this, [this] {
        rebuildSourceMap();
        updateMinimap();
    });
}

void AppDelegate::renderEmptyState()
{
    TextAttributes hint;
    hint.font = Font::system(15);
    hint.foreground = m_palette.text.withAlpha(0.6);
    const AttributedString text(
        QStringLiteral("No document open.\n\nPress Ctrl+O to open a Markdown file, or drop one on the window."), hint);
    m_textView->replaceDocument(TextDocumentConverter::toTextDocument(text).release());

    m_isRestoringSource = true;
    m_sourceTextView->replaceDocument(new QTextDocument);
    m_isRestoringSource = false;

    m_headings.clear();
    reloadOutline();
    m_statusBar->setStatistics(0, 0, 0, 0);
    m_statusBar->setPosition(0, 0, 0);
    m_tabBar->setTabs({});
    m_tabBar->setSelectedID(std::nullopt);
    m_window->setWindowTitle(QStringLiteral("Borvane Markdown"));
    m_window->setWindowFilePath(QString());
}

void AppDelegate::renderPreview(bool keepingScroll)
{
    const DocumentSession* session = selectedSession();
    if (!session)
        return;
    const int offset = m_textView->verticalScrollBar()->value();
    MarkdownRenderer renderer(session->baseURL, m_fontSize, m_palette, m_softBreaksAsLineBreaks);
    RenderedDocument rendered = renderer.render(session->markdown);
    m_headings = std::move(rendered.headings);
    m_textView->replaceDocument(TextDocumentConverter::toTextDocument(rendered.attributed).release());
    if (keepingScroll) {
        // The scroll range is known once the new text is laid out.
        m_textView->document()->documentLayout()->documentSize();
        m_textView->verticalScrollBar()->setValue(offset);
    }
}

void AppDelegate::applySourceStyling(const QString& markdown)
{
    // The text goes in plain and the colours as layout formats, so typing, undo and
    // the modified state never meet the colouring.
    auto* document = new QTextDocument;
    document->setDefaultFont(m_editorFont.toQFont());
    document->setPlainText(markdown);
    SourceStyler::applyStyledText(*document, SourceStyler::attributedSource(markdown, m_palette, m_editorFont));
    m_isRestoringSource = true;
    m_sourceTextView->replaceDocument(document);
    m_isRestoringSource = false;
    QPalette look = m_sourceTextView->palette();
    look.setColor(QPalette::Base, m_palette.background.toQColor());
    m_sourceTextView->setPalette(look);
}

void AppDelegate::restyleSource()
{
    m_isRestoringSource = true;
    SourceStyler::restyle(*m_sourceTextView->document(), m_palette, m_editorFont);
    m_isRestoringSource = false;
}

void AppDelegate::recordSourceEdit()
{
    if (m_isRestoringSource || !m_selectedSessionID)
        return;
    const auto session = std::find_if(
        m_sessions.begin(), m_sessions.end(), [&](const DocumentSession& s) { return s.id == *m_selectedSessionID; });
    if (session == m_sessions.end())
        return;
    QString text = m_sourceTextView->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    if (text == session->markdown)
        return;
    session->markdown = std::move(text);
    session->hasUnsavedChanges = true;
    refreshTabBar();
    updateWindowTitle();
    updateStatusBar();
    scheduleLiveUpdate();
}

void AppDelegate::scheduleLiveUpdate()
{
    if (!m_liveUpdate) {
        m_liveUpdate = new QTimer(this);
        m_liveUpdate->setSingleShot(true);
        m_liveUpdate->setInterval(liveUpdateDelay);
        connect(m_liveUpdate, &QTimer::timeout, this, &AppDelegate::liveUpdateFired);
    }
    // Each keystroke starts the wait again.
    m_liveUpdate->start();
}

void AppDelegate::liveUpdateFired()
{
    renderPreview(true);
    reloadOutline();
    rebuildSourceMap();
    updateMinimap();
    restyleSource();
}

void AppDelegate::updateStatusBar()
{
    const DocumentSession* session = selectedSession();
    if (!session)
        return;
    const Statistics counted = statistics(session->markdown);
    const auto minutes = static_cast<qint64>(std::ceil(static_cast<double>(counted.words) / wordsPerMinute));
    m_statusBar->setStatistics(
        counted.words, counted.characters, ReaderDocument::lineCount(session->markdown), minutes);
    updateStatusPosition();
}

void AppDelegate::updateStatusPosition()
{
    const DocumentSession* session = selectedSession();
    if (!session || !m_window)
        return;
    const qsizetype lines = ReaderDocument::lineCount(session->markdown);
    if (lines < 1) {
        m_statusBar->setPosition(0, 0, 0);
        return;
    }
    ReaderTextView* view = activeTextView();
    const double top = view->verticalScrollBar()->value();
    double height = view->document()->documentLayout()->documentSize().height();
    if (height <= 1)
        height = 1;
    const double fraction = std::clamp(top / height, 0.0, 1.0);
    const qint64 line = std::min<qint64>(static_cast<qint64>(fraction * static_cast<double>(lines)) + 1, lines);
    m_statusBar->setPosition(line, lines, fraction);
}

void AppDelegate::rebuildSourceMap()
{
    const DocumentSession* session = selectedSession();
    m_sourceMap.rebuild(*m_sourceTextView, *m_textView, m_headings, session ? session->markdown : QString());
}

} // namespace BorvaneMarkdown
