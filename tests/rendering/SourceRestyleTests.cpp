#include "SourceStylerTestSupport.h"

#include "platform/TextDocumentConverter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::SourceStylerTestSupport;

namespace {

const QString sample = QStringList{
    QStringLiteral("# Title"),
    QStringLiteral("Some **bold** text"),
    QStringLiteral("```swift"),
    QStringLiteral("let x = 1"),
    QStringLiteral("```"),
    QStringLiteral("> quote"),
}.join(u'\n');

ThemePalette otherPalette()
{
    ThemePalette palette = distinctPalette();
    palette.text = Color::sRGB(0.1, 0.1, 0.12);
    palette.heading = Color::sRGB(0.6, 0.1, 0.1);
    palette.codeBackground = Color::sRGB(0.9, 0.9, 0.8);
    palette.codeText = Color::sRGB(0.2, 0.3, 0.1);
    palette.blockquote = Color::sRGB(0.3, 0.5, 0.3);
    palette.syntaxKeyword = Color::sRGB(0.5, 0.0, 0.9);
    return palette;
}

// What an editor shows of its document besides the colours.
// (Qt 6.4 counts no redo steps: availableRedoSteps() stays 0 after an undo.)
struct EditorState {
    QString text;
    int undoSteps;
    bool redoAvailable;
    int revision;
    int position;
    int anchor;
    bool modified;
    friend bool operator==(const EditorState&, const EditorState&) = default;
};

EditorState stateOf(const QTextEdit& edit)
{
    const QTextDocument& document = *edit.document();
    return {document.toRawText(), document.availableUndoSteps(), document.isRedoAvailable(), document.revision(),
        edit.textCursor().position(), edit.textCursor().anchor(), document.isModified()};
}

// Counts every signal by which an editor or its owner would notice a change.
struct Signals {
    int edits = 0; // contentsChange, contentsChanged, undoCommandAdded, modificationChanged, textChanged
    int caret = 0; // cursorPositionChanged, selectionChanged

    explicit Signals(QTextEdit& edit)
    {
        QTextDocument* document = edit.document();
        QObject::connect(document, &QTextDocument::contentsChange, &edit, [this] { ++edits; });
        QObject::connect(document, &QTextDocument::contentsChanged, &edit, [this] { ++edits; });
        QObject::connect(document, &QTextDocument::undoCommandAdded, &edit, [this] { ++edits; });
        QObject::connect(document, &QTextDocument::modificationChanged, &edit, [this] { ++edits; });
        QObject::connect(&edit, &QTextEdit::textChanged, &edit, [this] { ++edits; });
        QObject::connect(&edit, &QTextEdit::cursorPositionChanged, &edit, [this] { ++caret; });
        QObject::connect(&edit, &QTextEdit::selectionChanged, &edit, [this] { ++caret; });
    }
};

// A document layout that only records what the document asks it to lay out again.
class RecordingLayout : public QAbstractTextDocumentLayout {
public:
    explicit RecordingLayout(QTextDocument* document)
        : QAbstractTextDocumentLayout(document)
    {
    }

    // (from, length) of each call.
    std::vector<std::pair<int, int>> changes;

    void documentChanged(int from, int, int length) override { changes.emplace_back(from, length); }
    void draw(QPainter*, const PaintContext&) override { }
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }
};

// A document of `text` with a recording layout, nothing recorded yet.
struct RecordedDocument {
    QTextDocument document;
    RecordingLayout* layout = new RecordingLayout(&document); // owned by the document

    explicit RecordedDocument(const QString& text)
    {
        document.setDocumentLayout(layout);
        document.setPlainText(text);
        layout->changes.clear();
    }
};

// The character format drawn at `position`: the document's own, with the block's
// layout formats merged over it.
QTextCharFormat drawnFormat(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    QTextCharFormat format;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().contains(position))
            format = it.fragment().charFormat();
    }
    const int offset = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (offset >= range.start && offset < range.start + range.length)
            format.merge(range.format);
    }
    return format;
}

QColor foregroundAt(const QTextDocument& document, const QString& piece)
{
    return drawnFormat(document, static_cast<int>(document.toRawText().indexOf(piece))).foreground().color();
}

// An editor with undo history (one step undone, so there is a redo step too), a
// selection and the modified flag cleared.
void prepare(QTextEdit& edit)
{
    edit.resize(500, 300);
    edit.setPlainText(sample);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(7);
    cursor.insertText(QStringLiteral(" one"));
    cursor.setPosition(20);
    cursor.insertText(QStringLiteral("two "));
    edit.undo();
    edit.document()->setModified(false);
    cursor.setPosition(2);
    cursor.setPosition(16, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

} // namespace

TEST(SourceRestyle, RecoloursWithoutTouchingTextCaretUndoOrModifiedState)
{
    QTextEdit edit;
    prepare(edit);
    QTextDocument& document = *edit.document();
    const EditorState before = stateOf(edit);
    ASSERT_EQ(before.undoSteps, 1);
    ASSERT_TRUE(before.redoAvailable);
    Signals seen(edit);

    for (const ThemePalette& palette : {distinctPalette(), otherPalette()}) {
        SourceStyler::restyle(document, palette, editorFont());
        EXPECT_EQ(stateOf(edit), before);
        EXPECT_EQ(seen.edits, 0);
        EXPECT_EQ(seen.caret, 0);
        EXPECT_EQ(foregroundAt(document, QStringLiteral("# Title")), palette.heading.toQColor());
        EXPECT_EQ(foregroundAt(document, QStringLiteral("Some")), palette.text.toQColor());
        EXPECT_EQ(foregroundAt(document, QStringLiteral("let")), palette.syntaxKeyword.toQColor());
        EXPECT_EQ(foregroundAt(document, QStringLiteral("x =")), palette.codeText.toQColor());
        EXPECT_EQ(foregroundAt(document, QStringLiteral("> quote")), palette.blockquote.toQColor());
        const int code = static_cast<int>(document.toRawText().indexOf(QStringLiteral("x =")));
        EXPECT_EQ(drawnFormat(document, code).background().color(), palette.codeBackground.withAlpha(0.35).toQColor());
        const int bold = static_cast<int>(document.toRawText().indexOf(QStringLiteral("bold")));
        EXPECT_EQ(drawnFormat(document, bold).fontWeight(), QFont::Bold);
    }

    // The history still works as it did.
    edit.redo();
    EXPECT_TRUE(document.toRawText().contains(QStringLiteral("two ")));
    edit.undo();
    EXPECT_EQ(document.toRawText(), before.text);
}

TEST(SourceRestyle, LaysOutAgainOnlyTheBlocksWhoseRunsChanged)
{
    RecordedDocument recorded(sample);
    QTextDocument& document = recorded.document;
    std::vector<std::pair<int, int>>& changes = recorded.layout->changes;
    SourceStyler::restyle(document, distinctPalette(), editorFont());
    // Every block changed, so one stretch over the whole document.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, document.characterCount()}}));

    changes.clear();
    SourceStyler::restyle(document, distinctPalette(), editorFont());
    EXPECT_TRUE(changes.empty());

    // An edit in the second line: only its block is laid out again (the edit itself
    // is recorded first).
    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" *more*"));
    changes.clear();
    SourceStyler::restyle(document, distinctPalette(), editorFont());
    const QTextBlock second = document.findBlockByNumber(1);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{second.position(), second.length()}}));

    // A new palette changes every block again.
    changes.clear();
    SourceStyler::restyle(document, otherPalette(), editorFont());
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, document.characterCount()}}));
}

TEST(SourceRestyle, ChangesBetweenUnchangedLinesAreLaidOutInOnePass)
{
    // Empty lines keep their (empty) formats under any palette, so the changed blocks
    // lie apart; they are still laid out again in one pass, from the first to the last.
    RecordedDocument recorded(QStringLiteral("# One\n\ntwo\n\n> three\n\nfour"));
    QTextDocument& document = recorded.document;
    std::vector<std::pair<int, int>>& changes = recorded.layout->changes;
    SourceStyler::restyle(document, distinctPalette(), editorFont());
    changes.clear();
    SourceStyler::restyle(document, otherPalette(), editorFont());
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, document.characterCount()}}));

    // Two edits apart: one pass over both and what lies between.
    for (int blockNumber : {2, 4}) {
        QTextCursor cursor(document.findBlockByNumber(blockNumber));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral(" **more**"));
    }
    changes.clear();
    SourceStyler::restyle(document, otherPalette(), editorFont());
    const QTextBlock first = document.findBlockByNumber(2);
    const QTextBlock last = document.findBlockByNumber(4);
    EXPECT_EQ(changes,
        (std::vector<std::pair<int, int>>{{first.position(), last.position() + last.length() - first.position()}}));
}

TEST(SourceRestyle, LayoutFormatsCoverWhatAnOlderColouringLeftInTheDocument)
{
    // A document filled from an older colouring carries it as character formats;
    // after "```" becomes "xxx", its code background must not show through.
    const ThemePalette palette = distinctPalette();
    std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(
        SourceStyler::attributedSource(QStringLiteral("```\ncode\n```"), palette, editorFont()));
    QTextCursor cursor(document.get());
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("xxx"));
    ASSERT_EQ(drawnFormat(*document, 4).background().style(), Qt::SolidPattern);

    SourceStyler::restyle(*document, palette, editorFont());
    EXPECT_EQ(drawnFormat(*document, 4).background().style(), Qt::NoBrush);
    EXPECT_EQ(drawnFormat(*document, 4).foreground().color(), palette.text.toQColor());
    // The last line now opens a fence of its own.
    EXPECT_EQ(drawnFormat(*document, 9).background().style(), Qt::SolidPattern);
}

TEST(SourceRestyle, ReadsTheDocumentsOwnCharacters)
{
    // toPlainText() would turn the no-break space into a space and make a list marker.
    QTextEdit edit;
    edit.setPlainText(QString::fromUtf16(u"-\u00A0item\n- item"));
    SourceStyler::restyle(*edit.document(), distinctPalette(), editorFont());
    EXPECT_EQ(drawnFormat(*edit.document(), 0).foreground().color(), distinctPalette().text.toQColor());
    EXPECT_EQ(drawnFormat(*edit.document(), 7).foreground().color(), distinctPalette().link.toQColor());
}

TEST(SourceRestyle, AStyledTextOfAnotherLengthIsNotApplied)
{
    RecordedDocument recorded(sample);
    QTextDocument& document = recorded.document;
    const AttributedString stale
        = SourceStyler::attributedSource(sample + QStringLiteral("x"), distinctPalette(), editorFont());
    EXPECT_FALSE(SourceStyler::applyStyledText(document, stale));
    EXPECT_TRUE(recorded.layout->changes.empty());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        EXPECT_TRUE(block.layout()->formats().isEmpty());

    EXPECT_TRUE(SourceStyler::applyStyledText(
        document, SourceStyler::attributedSource(sample, distinctPalette(), editorFont())));
    EXPECT_FALSE(recorded.layout->changes.empty());
}

TEST(SourceRestyle, AnEmptyDocumentIsLeftAlone)
{
    RecordedDocument recorded{QString()};
    SourceStyler::restyle(recorded.document, distinctPalette(), editorFont());
    EXPECT_TRUE(recorded.document.begin().layout()->formats().isEmpty());
    EXPECT_TRUE(recorded.layout->changes.empty());
}
