#include "shell/ReaderTextView.h"

#include "platform/LayoutHeightLimit.h"
#include "shell/FindBar.h"
#include "shell/InsertionHeight.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {

constexpr Qt::KeyboardModifiers commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The characters of a key whose event carries no text (some input methods send
// letters that way): the key's own character, lower case unless Shift is held.
QString charactersIgnoringModifiers(const QKeyEvent& event)
{
    const int key = event.key();
    // Key codes from Key_Escape up are function keys, arrows and modifiers, which have no
    // character. Below it the code is the character itself, letters in upper case: Key_J gives
    // "J", lowered to the "j" that ReaderNavigation::key() expects.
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
    // The parent marks the document as owned by this view, which is what lets a later
    // swapDocument() delete it.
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
    // Restored last, because the format change above can alter the mark.
    document.setModified(modified);
}

void ReaderTextView::performTextFinderAction(int tag)
{
    if (!m_usesFindBar)
        return;
    if (!m_findBar) {
        m_findBar = new FindBar(this, this);
        // The filter lets the bar's own showing and hiding, which do not pass through this class,
        // move the text as well.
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
    // One file URL among several others is enough.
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
    if (!source || source->formats().isEmpty() || !makesRoomFor(*source))
        return;
    QTextEdit::insertFromMimeData(source);
    m_checkedInsertion.reset();
}

bool ReaderTextView::makesRoomFor(const QMimeData& source)
{
    m_checkedInsertion.reset();
    // Qt lays the text out inside the insertion, so the height is decided before it.
    if (!onTallerLayout || isReadOnly())
        return true;
    // A text that grows past the view shows the scroll bar inside the insertion, which
    // narrows the text: it is estimated at that width, for the narrowing too.
    const bool scrollBarMayShow
        = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && !verticalScrollBar()->isVisibleTo(this);
    const double width = textWidth() - (scrollBarMayShow ? verticalScrollBar()->sizeHint().width() : 0);
    const QTextCursor caret = textCursor();
    const TextRange replaced{caret.selectionStart(), caret.selectionEnd() - caret.selectionStart()};
    const InsertionHeight after(*document(), replaced, source, acceptRichText(), caret.charFormat(), width);
    if (after.insertsNothing())
        return true;
    const QFont font = document()->defaultFont();
    double height = after.estimatedHeight(font);
    if (height > LayoutHeightLimit::maximumHeight) {
        const auto heightIn = [&after](const QFont& font) { return after.estimatedHeight(font); };
        if (!onTallerLayout(TallerLayout::insertion, heightIn, width))
            return false;
        // In the font the owner chose.
        if (document()->defaultFont() != font)
            height = after.estimatedHeight(document()->defaultFont());
    }
    m_checkedInsertion = CheckedInsertion{width, document()->defaultFont(), height};
    return true;
}

double ReaderTextView::textWidth() const
{
    return viewport()->width() - 2 * m_inset.width();
}

void ReaderTextView::keyPressEvent(QKeyEvent* event)
{
    // The source view never navigates.
    if (!isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Checked before the text, so that a shortcut also ends a waiting "g" and reaches QTextEdit
    // untouched.
    if (modifiers & commandModifiers) {
        m_pendingG = false;
        QTextEdit::keyPressEvent(event);
        return;
    }
    QString characters = event->text();
    if (characters.isEmpty())
        characters = charactersIgnoringModifiers(*event);
    // Arrows end up here, and so does Shift pressed alone, so either one drops a waiting "g".
    if (characters.isEmpty()) {
        m_pendingG = false;
        QTextEdit::keyPressEvent(event);
        return;
    }

    // Runs even while a "g" waits: "g" then "j" moves down and forgets the "g". With no callback,
    // or one that declines, the key falls through to the code below.
    if (const std::optional<ReaderNavigation::Key> key = ReaderNavigation::key(characters, modifiers)) {
        if (onNavigationKey && onNavigationKey(*key)) {
            m_pendingG = false;
            event->accept();
            return;
        }
    }

    const bool plainG = characters == u"g" && !(modifiers & Qt::ShiftModifier);
    if (!m_pendingG) {
        // ReaderNavigation::key() knows no "g", so the first one arrives here and is swallowed.
        // The second finds m_pendingG set and asks for top; if that is declined, only the second
        // reaches QTextEdit.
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
    // An ignored drag event is passed on to the parent widget, which is how the window gets it;
    // the move and drop handlers do the same.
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
    // QTextEdit lays the text out again at the new width (the viewport has it
    // already) in its handler, so a text that narrowing makes too tall is refitted
    // first. A pending resize of a hidden view has no old size.
    const QSize old = event->oldSize();
    if (onTallerLayout && (!old.isValid() || event->size().width() < old.width()))
        fitNarrowing(textWidth());
    QTextEdit::resizeEvent(event);
    placeFindBar();
}

void ReaderTextView::fitNarrowing(double width)
{
    const QTextDocument& shown = *document();
    // The insertion in progress was estimated at this width or a narrower one.
    if (m_checkedInsertion && width >= m_checkedInsertion->width && shown.defaultFont() == m_checkedInsertion->font) {
        m_fittingWidth = FittingWidth{
            document(), shown.revision(), shown.defaultFont(), m_checkedInsertion->width, m_checkedInsertion->height};
        return;
    }
    const FittingWidth& fitted = m_fittingWidth;
    // At a k times narrower width no block takes more than k times its lines, so an
    // estimate made wider bounds this one, and a drag that narrows the window step by
    // step does not estimate the whole text at every step.
    if (fitted.document == &shown && fitted.revision == shown.revision() && fitted.font == shown.defaultFont()
        && (width >= fitted.width
            || fitted.height * std::ceil(fitted.width / std::max(width, 1.0)) <= LayoutHeightLimit::maximumHeight))
        return;
    double height = LayoutHeightLimit::estimatedHeight(shown, width, shown.defaultFont());
    if (height > LayoutHeightLimit::maximumHeight) {
        onTallerLayout(
            TallerLayout::narrowing,
            [&shown, width](const QFont& font) { return LayoutHeightLimit::estimatedHeight(shown, width, font); },
            width);
        // Refitted short of the limit; how far short is not known.
        height = LayoutHeightLimit::maximumHeight;
    }
    // What the owner shows now fits at this width.
    m_fittingWidth = FittingWidth{document(), document()->revision(), document()->defaultFont(), width, height};
}

bool ReaderTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_findBar && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeFindBar();
    return QTextEdit::eventFilter(watched, event);
}

// Tests isHidden() rather than isVisible(), so a bar that is meant to show keeps its room while
// the window itself is not on screen.
void ReaderTextView::placeFindBar()
{
    if (!m_findBar)
        return;
    // The bar sits across the top; the text scrolls below it.
    const int height = !m_findBar->isHidden() ? m_findBar->sizeHint().height() : 0;
    // The view's own rectangle, which the viewport margin set below does not shrink.
    const QRect frame = contentsRect();
    m_findBar->setGeometry(frame.left(), frame.top(), frame.width(), height);
    setViewportMargins(0, height, 0, 0);
}

} // namespace BorvaneMarkdown
