#include "shell/AppDelegate.h"

#include "platform/DocumentGeometry.h"
#include "platform/TextDocumentConverter.h"
#include "rendering/SourceStyler.h"
#include "shell/BoundedRenderer.h"
#include "shell/DocumentStatistics.h"
#include "shell/LongLineWrapping.h"
#include "shell/ReaderDocument.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "shell/TallDocuments.h"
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
    updateSidebarLayout(true);
    updateWindowTitle();
    m_window->setWindowFilePath(session->url ? session->url->toLocalFile() : QString());
    updateStatusBar();
    m_statusBar->setFontSize(m_fontSize);
    refreshPreferences();
    // After the layout pass that the new texts cause; a timer owned by the shell
    // does not fire once the shell is gone.
    QTimer::singleShot(0, this, [this] {
        rebuildSourceMap();
        updateMinimap();
        sizeTextViewForScrollView();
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
    for (DocumentSession& session : m_sessions)
        session.source.rememberCaret(*m_sourceTextView);
    m_sourceTextView->replaceDocument(new QTextDocument);
    // There is no document to type into: what is typed would go nowhere.
    m_sourceTextView->setReadOnly(true);
    m_isRestoringSource = false;
    // The strip reads the now empty source: no rows of a document that is gone.
    updateMinimap();

    m_headings.clear();
    m_previewAwaitsRenderer = false;
    reloadOutline();
    updateSidebarLayout(true);
    m_statusBar->setStatistics(0, 0, 0, 0);
    m_statusBar->setPosition(0, 0, 0);
    m_tabBar->setTabs({});
    m_tabBar->setSelectedID(std::nullopt);
    m_window->setWindowTitle(QStringLiteral("Borvane Markdown"));
    m_window->setWindowFilePath(QString());
    // Without a document the settings window still shows the theme just chosen and
    // its own sample, not the closed document's.
    refreshPreferences();
}

void AppDelegate::refreshPreferences()
{
    if (!m_prefsController)
        return;
    m_prefsController->rebuildThemeCards();
    m_prefsController->loadCurrent();
}

void AppDelegate::renderPreview(bool keepingScroll)
{
    const DocumentSession* session = selectedSession();
    if (!session)
        return;
    const int offset = m_textView->verticalScrollBar()->value();
    BoundedRenderer::Result result = previewRenderer().render(
        RenderRequest{session->markdown, session->baseURL, m_fontSize, m_palette, m_softBreaksAsLineBreaks});
    m_previewAwaitsRenderer = result.outcome == BoundedRenderer::Outcome::busy;
    RenderedDocument rendered = result.outcome == BoundedRenderer::Outcome::rendered
        ? std::move(result.document)
        : RenderedDocument{BoundedRenderer::plainText(session->markdown, m_fontSize, m_palette), {}};
    std::unique_ptr<QTextDocument> document = TallDocuments::previewDocument(
        rendered, session->markdown, m_fontSize, m_palette, m_textView->textWidth());
    m_headings = std::move(rendered.headings);
    LongLineWrapping::swapWrapped(
        *m_textView, document->toRawText(), [&] { m_textView->replaceDocument(document.release()); });
    if (keepingScroll) {
        // The scroll range is known once the new text is laid out.
        m_textView->document()->documentLayout()->documentSize();
        m_textView->verticalScrollBar()->setValue(offset);
    }
}

BoundedRenderer& AppDelegate::previewRenderer()
{
    if (!m_previewRenderer) {
        m_previewRenderer = new BoundedRenderer(this);
        connect(m_previewRenderer, &BoundedRenderer::becameFree, this, [this] {
            if (m_previewAwaitsRenderer)
                liveUpdateFired();
        });
    }
    return *m_previewRenderer;
}

void AppDelegate::applySourceStyling(const QString& markdown)
{
    // The colours go on as layout formats, so typing, undo and the modified state
    // never meet the colouring.
    DocumentSession* session = mutableSelectedSession();
    if (!session)
        return;
    m_isRestoringSource = true;
    LongLineWrapping::swapWrapped(*m_sourceTextView, markdown, [&] {
        // The document's own text stays (and with it its history) unless it is not the
        // text to show.
        session->source.setText(markdown);
        // Decided before the document is shown: a text too tall for Qt's layout would hang it.
        const std::optional<Font> font = fittingSourceFont(*session);
        if (!font) {
            showTooTallSource();
            return;
        }
        setSourceFont(*session, *font);
        // Coloured before it is shown: a document never shown has no layout yet to redo.
        SourceStyler::applyStyledText(
            *session->source.document(), SourceStyler::attributedSource(markdown, m_palette, *font));
        showSourceDocument(*session);
    });
    m_isRestoringSource = false;
    QPalette look = m_sourceTextView->palette();
    look.setColor(QPalette::Base, m_palette.background.toQColor());
    m_sourceTextView->setPalette(look);
}

void AppDelegate::showSourceDocument(DocumentSession& session)
{
    if (!session.source.isShownIn(*m_sourceTextView)) {
        for (DocumentSession& other : m_sessions)
            other.source.rememberCaret(*m_sourceTextView);
        session.source.showIn(*m_sourceTextView);
    }
    if (m_sourceTextView->isReadOnly())
        m_sourceTextView->setReadOnly(false);
}

void AppDelegate::showTooTallSource()
{
    for (DocumentSession& other : m_sessions)
        other.source.rememberCaret(*m_sourceTextView);
    m_sourceTextView->replaceDocument(TextDocumentConverter::toTextDocument(
        BoundedRenderer::plainText(QString(), m_fontSize, m_palette, TallDocuments::tooTallNotice))
                                          .release());
    // The text is kept as it was read; typing here would go nowhere.
    m_sourceTextView->setReadOnly(true);
}

std::optional<Font> AppDelegate::fittingSourceFont(const DocumentSession& session) const
{
    const QTextDocument& source = *session.source.document();
    Font font = m_editorFont;
    if (source.isUndoAvailable() || source.isRedoAvailable())
        font.pointSize = std::min(font.pointSize, session.sourceFontSize);
    return TallDocuments::sourceFont(source, font, m_sourceTextView->textWidth());
}

void AppDelegate::setSourceFont(DocumentSession& session, const Font& font)
{
    m_shownSourceFont = font;
    session.sourceFontSize = font.pointSize;
    session.source.setFont(font.toQFont());
}

bool AppDelegate::fitTallerLayout(
    ReaderTextView& view, ReaderTextView::TallerLayout step, const LayoutHeightLimit::HeightInFont& heightIn)
{
    if (&view == m_textView) {
        // renderPreview() fits the preview to the view's width, which is the new one.
        renderPreview(true);
        QTimer::singleShot(0, this, [this] {
            rebuildSourceMap();
            updateMinimap();
        });
        return true;
    }
    DocumentSession* session = mutableSelectedSession();
    if (!session || !session->source.isShownIn(view))
        return step == ReaderTextView::TallerLayout::narrowing;
    if (const std::optional<Font> font = TallDocuments::sourceFont(heightIn, m_shownSourceFont)) {
        // The shown text only gets smaller, so laying it out again is safe.
        m_isRestoringSource = true;
        setSourceFont(*session, *font);
        m_isRestoringSource = false;
        // The colouring's fonts are the source font's, and they outweigh the default one.
        restyleSource();
        return true;
    }
    if (step == ReaderTextView::TallerLayout::insertion) {
        showWarning(QStringLiteral("The text is too long to add to this document."),
            QStringLiteral("With it, the document would be too long to show in the editor. Nothing was changed."));
        return false;
    }
    m_isRestoringSource = true;
    showTooTallSource();
    m_isRestoringSource = false;
    return true;
}

void AppDelegate::restyleSource()
{
    m_isRestoringSource = true;
    SourceStyler::restyle(*m_sourceTextView->document(), m_palette, m_shownSourceFont);
    m_isRestoringSource = false;
}

void AppDelegate::recordSourceEdit()
{
    if (m_isRestoringSource || !m_selectedSessionID)
        return;
    DocumentSession* session = sessionWithID(*m_selectedSessionID);
    if (!session)
        return;
    // The edit is the selected document's only when its own document is the one shown.
    if (!session->source.isShownIn(*m_sourceTextView))
        return;
    QString text = session->source.text();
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
    // The typing may have made or removed a run too long to wrap at word boundaries.
    if (const DocumentSession* session = selectedSession())
        LongLineWrapping::wrapFor(*m_sourceTextView, session->markdown);
    renderPreview(true);
    reloadOutline();
    updateSidebarLayout(true);
    rebuildSourceMap();
    updateMinimap();
    restyleSource();
}

void AppDelegate::updateStatusBar()
{
    const DocumentSession* session = selectedSession();
    if (!session)
        return;
    const DocumentStatistics counted = DocumentStatistics::of(session->markdown);
    m_statusBar->setStatistics(counted.words, counted.characters, ReaderDocument::lineCount(session->markdown),
        DocumentStatistics::minutes(counted.words));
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
    // The top of the visible part, in the view's text coordinates (inset included),
    // over the height the text itself takes.
    const double top = view->verticalScrollBar()->value();
    double height = DocumentGeometry::usedHeight(*view->document());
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
