#pragma once

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QTextCursor>

#include <memory>

class QFont;
class QTextDocument;
class QTextEdit;

namespace BorvaneMarkdown {

// One open document's source text as the source view edits it. Each document has a
// QTextDocument of its own, swapped into the one source view while the document is
// selected, so its undo history and its caret belong to it and never replay onto
// another document.
//
// The holder owns its QTextDocument and is move-only. A document is never deleted
// while a view shows it: the holder first gives that view an empty document of the
// view's own, silently (a deleted document left in a QTextEdit crashes the next
// keystroke). Main thread only.
class SourceDocument {
public:
    // No document: what a moved-from holder is.
    SourceDocument() = default;
    // A document holding `text` (LF line ends) in `font`, with `inset` as its root
    // frame margins (the text view inset); no undo history, not modified.
    SourceDocument(const QString& text, QSizeF inset, const QFont& font);
    ~SourceDocument();
    SourceDocument(SourceDocument&& other) noexcept;
    SourceDocument& operator=(SourceDocument&& other) noexcept;
    SourceDocument(const SourceDocument&) = delete;
    SourceDocument& operator=(const SourceDocument&) = delete;

    // The document, or null for an empty holder.
    QTextDocument* document() const { return m_document.get(); }
    // The text, block breaks as LF; empty for an empty holder. Read raw, since
    // toPlainText() would turn no-break spaces into spaces.
    QString text() const;
    // Whether `view` shows this document now.
    bool isShownIn(const QTextEdit& view) const;

    // Replaces the text, which also clears the undo history: for a text that changed
    // outside the editor. Nothing when the text is the same.
    void setText(const QString& text);
    // Makes `font` the document's default font; an unchanged font lays nothing out again.
    void setFont(const QFont& font);

    // Swaps the document into `view` with the caret it had when it was last shown
    // (the start at first). Nothing when the view shows it already. Whatever the view
    // showed before stays with its owner (a document the view owns is deleted): call
    // rememberCaret() on that holder first.
    // The swap reports a text change, as every document swap does.
    void showIn(QTextEdit& view);
    // Keeps the caret and selection of `view`, when it shows this document, for the
    // next showIn(). The kept cursor follows later edits of the document.
    void rememberCaret(const QTextEdit& view);

private:
    void release();

    std::unique_ptr<QTextDocument> m_document;
    QTextCursor m_caret;
    QPointer<QTextEdit> m_shownIn; // the view last given the document; not owned
};

} // namespace BorvaneMarkdown
