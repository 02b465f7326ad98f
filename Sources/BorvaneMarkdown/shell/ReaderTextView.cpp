#include "shell/ReaderTextView.h"

#include "shell/FindBar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

constexpr Qt::KeyboardModifiers commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The characters of a key whose event carries no text (some input methods send
// letters that way): the key's own character, lower case unless Shift is held.
QString charactersIgnoringModifiers(const QKeyEvent& event)
{
    const int key = event.key();
    if (key <= 0 || key >= Qt::Key_Escape)
        return QString();
    const char32_t scalar = static_cast<char32_t>(key);
    const QString characters = QString::fromUcs4(&scalar, 1);
    return event.modifiers() & Qt::ShiftModifier ? characters : characters.toLower();
}

} // namespace

ReaderTextView::ReaderTextView(QWidget* parent)
    : QTextEdit(parent)
{
}

void ReaderTextView::setTextContainerInset(QSizeF inset)
{
    m_inset = inset;
    applyInset(*document(), inset);
}

void ReaderTextView::replaceDocument(QTextDocument* document)
{
    applyInset(*document, m_inset);
    document->setParent(this);
    swapDocument(*this, document);
}

void ReaderTextView::swapDocument(QTextEdit& view, QTextDocument* document)
{
    // Guarded: the swap itself deletes a document the view's editor made.
    const QPointer<QTextDocument> previous = view.document();
    // The caret's width is kept by the document's layout, so it goes with the old one.
    const int caretWidth = view.cursorWidth();
    auto* reader = dynamic_cast<ReaderTextView*>(&view);
    // Extra selections (a jump's highlight) hold cursors into the document shown, and
    // QTextEdit keeps them over a swap: once the old document is gone, the next
    // paint or the next change of them reads a dead document.
    view.setExtraSelections({});
    if (reader)
        reader->m_swappingDocument = true;
    view.setDocument(document);
    if (reader)
        reader->m_swappingDocument = false;
    view.setCursorWidth(caretWidth);
    if (previous && previous != document && previous->parent() == &view)
        delete previous;
}

void ReaderTextView::applyInset(QTextDocument& document, QSizeF inset)
{
    // Margins set on the root frame are not edits: no undo step, no modified mark.
    const bool undo = document.isUndoRedoEnabled();
    const bool modified = document.isModified();
    document.setUndoRedoEnabled(false);
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    format.setLeftMargin(inset.width());
    format.setRightMargin(inset.width());
    format.setTopMargin(inset.height());
    format.setBottomMargin(inset.height());
    document.rootFrame()->setFrameFormat(format);
    document.setUndoRedoEnabled(undo);
    document.setModified(modified);
}

void ReaderTextView::performTextFinderAction(int tag)
{
    if (!m_usesFindBar)
        return;
    if (!m_findBar) {
        m_findBar = new FindBar(this, this);
        m_findBar->installEventFilter(this);
        if (m_findBarPalette)
            m_findBar->apply(*m_findBarPalette);
    }
    m_findBar->perform(tag);
    placeFindBar();
}

void ReaderTextView::setFindBarPalette(const ThemePalette& palette)
{
    m_findBarPalette = palette;
    if (m_findBar)
        m_findBar->apply(palette);
}

bool ReaderTextView::holdsFileURLs(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.scheme() == u"file"; });
}

bool ReaderTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source && !source->formats().isEmpty() && QTextEdit::canInsertFromMimeData(source);
}

void ReaderTextView::insertFromMimeData(const QMimeData* source)
{
    // Data with formats goes to Qt, which inserts what it can read of it (also a
    // Markdown-only clipboard that canInsertFromMimeData does not claim) and nothing else.
    if (source && !source->formats().isEmpty())
        QTextEdit::insertFromMimeData(source);
}

void ReaderTextView::keyPressEvent(QKeyEvent* event)
{
    // The source view never navigates.
    if (!isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & commandModifiers) {
        m_pendingG = false;
        QTextEdit::keyPressEvent(event);
        return;
    }
    QString characters = event->text();
    if (characters.isEmpty())
        characters = charactersIgnoringModifiers(*event);
    if (characters.isEmpty()) {
        m_pendingG = false;
        QTextEdit::keyPressEvent(event);
        return;
    }

    if (const std::optional<ReaderNavigation::Key> key = ReaderNavigation::key(characters, modifiers)) {
        if (onNavigationKey && onNavigationKey(*key)) {
            m_pendingG = false;
            event->accept();
            return;
        }
    }

    const bool plainG = characters == u"g" && !(modifiers & Qt::ShiftModifier);
    if (!m_pendingG) {
        if (plainG) {
            m_pendingG = true;
            event->accept();
            return;
        }
        QTextEdit::keyPressEvent(event);
        return;
    }
    // The pending "g" is forgotten whatever follows; it is never replayed.
    m_pendingG = false;
    if (plainG && onNavigationKey && onNavigationKey(ReaderNavigation::Key::top)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ReaderTextView::dragEnterEvent(QDragEnterEvent* event)
{
    if (holdsFileURLs(event->mimeData())) {
        event->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void ReaderTextView::dragMoveEvent(QDragMoveEvent* event)
{
    if (holdsFileURLs(event->mimeData())) {
        event->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void ReaderTextView::dropEvent(QDropEvent* event)
{
    if (holdsFileURLs(event->mimeData())) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

void ReaderTextView::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    placeFindBar();
}

bool ReaderTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_findBar && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeFindBar();
    return QTextEdit::eventFilter(watched, event);
}

void ReaderTextView::placeFindBar()
{
    if (!m_findBar)
        return;
    // The bar sits across the top; the text scrolls below it.
    const int height = !m_findBar->isHidden() ? m_findBar->sizeHint().height() : 0;
    const QRect frame = contentsRect();
    m_findBar->setGeometry(frame.left(), frame.top(), frame.width(), height);
    setViewportMargins(0, height, 0, 0);
}

} // namespace BorvaneMarkdown
