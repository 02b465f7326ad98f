#include "shell/SourceDocument.h"

#include "shell/ReaderTextView.h"

#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

namespace BorvaneMarkdown {

SourceDocument::SourceDocument(const QString& text, QSizeF inset, const QFont& font)
    : m_document(std::make_unique<QTextDocument>())
{
    m_document->setDefaultFont(font);
    m_document->setPlainText(text);
    // The margins are set once, before there is any history: setting them later
    // would need the undo stack switched off, which empties it.
    ReaderTextView::applyInset(*m_document, inset);
    m_document->setModified(false);
    m_caret = QTextCursor(m_document.get());
}

SourceDocument::~SourceDocument()
{
    release();
}

SourceDocument::SourceDocument(SourceDocument&& other) noexcept
    : m_document(std::move(other.m_document))
    , m_caret(std::move(other.m_caret))
    , m_shownIn(std::move(other.m_shownIn))
{
    other.m_caret = QTextCursor();
    other.m_shownIn.clear();
}

SourceDocument& SourceDocument::operator=(SourceDocument&& other) noexcept
{
    if (this != &other) {
        release();
        m_document = std::move(other.m_document);
        m_caret = std::move(other.m_caret);
        m_shownIn = std::move(other.m_shownIn);
        other.m_caret = QTextCursor();
        other.m_shownIn.clear();
    }
    return *this;
}

void SourceDocument::release()
{
    if (m_shownIn && m_document && m_shownIn->document() == m_document.get()) {
        // Silently: the view's owner is in the middle of dropping this document and
        // must not hear of an edit while it does.
        const QSignalBlocker blocker(m_shownIn.data());
        ReaderTextView::swapDocument(*m_shownIn, new QTextDocument(m_shownIn.data()));
    }
    m_caret = QTextCursor();
    m_document.reset();
    m_shownIn.clear();
}

QString SourceDocument::text() const
{
    if (!m_document)
        return QString();
    QString text = m_document->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

bool SourceDocument::isShownIn(const QTextEdit& view) const
{
    return m_document && view.document() == m_document.get();
}

void SourceDocument::setText(const QString& text)
{
    if (!m_document || this->text() == text)
        return;
    const QTextFrameFormat margins = m_document->rootFrame()->frameFormat();
    m_document->setPlainText(text);
    // setPlainText keeps the root frame, but the undo stack it clears is empty now,
    // so putting the margins back costs no history.
    ReaderTextView::applyInset(*m_document, QSizeF(margins.leftMargin(), margins.topMargin()));
    m_document->setModified(false);
    m_caret = QTextCursor(m_document.get());
}

void SourceDocument::setFont(const QFont& font)
{
    // Setting the default font lays the whole document out again, even when it is
    // the same font.
    if (m_document && m_document->defaultFont() != font)
        m_document->setDefaultFont(font);
}

void SourceDocument::showIn(QTextEdit& view)
{
    if (!m_document || isShownIn(view))
        return;
    // An empty document the view was given in between is freed here.
    ReaderTextView::swapDocument(view, m_document.get());
    if (!m_caret.isNull())
        view.setTextCursor(m_caret);
    m_shownIn = &view;
}

void SourceDocument::rememberCaret(const QTextEdit& view)
{
    if (isShownIn(view))
        m_caret = view.textCursor();
}

} // namespace BorvaneMarkdown
