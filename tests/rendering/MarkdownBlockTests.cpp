/*
 * Renders short Markdown snippets for lists, quotes, tables, code, pictures and deep nesting, then
 * compares the plain text, the attributes at chosen positions and the paragraph styles with fixed
 * expectations. Positions are found by searching the rendered text, so an attribute check depends
 * on the text around it as well. The table tests go one step further: they pass the result through
 * TextDocumentConverter and read tab stops or laid-out x positions from the Qt document. The
 * picture tests first write real files into a scratch folder, because a picture only attaches when
 * its file can be read.
 */
#include "RendererTestSupport.h"

#include "platform/TextDocumentConverter.h"
#include "TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::RendererTestSupport;

namespace {

// Returns a reference into the document, so a temporary passed here may only be used within the
// same full expression, as in styleAt(render(...), 0).paragraphSpacing. A position without a
// paragraph style yields a static default, which makes the comparison fail instead of
// dereferencing an empty value.
const ParagraphStyle& styleAt(const RenderedDocument& document, qsizetype position)
{
    static const ParagraphStyle none;
    const auto& style = document.attributed.attributes(position).paragraphStyle;
    return style ? *style : none;
}

} // namespace

TEST(MarkdownLists, TightLooseOrderedAndTaskLists)
{
    // A tight item ends with one line break and a loose one with two, and the end of the list adds
    // one more: two loose items therefore finish with three. The numbering starts at the source's
    // own number, and "1)" comes out as "1.". A task box takes the place of the bullet or number,
    // but only when text follows it and the mark is a space, x or X.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("- one\n- two"), QStringLiteral("\u2022 one\n\u2022 two\n\n")},
        {QStringLiteral("- one\n\n- two"), QStringLiteral("\u2022 one\n\n\u2022 two\n\n\n")},
        {QStringLiteral("3. a\n4. b"), QStringLiteral("3. a\n4. b\n\n")},
        {QStringLiteral("1) a"), QStringLiteral("1. a\n\n")},
        {QStringLiteral("- [ ] task\n- [x] done"), QStringLiteral("\u2610 task\n\u2611 done\n\n")},
        {QStringLiteral("1. [X] done"), QStringLiteral("\u2611 done\n\n")},
        {QStringLiteral("- [ ]"), QStringLiteral("\u2022 [ ]\n\n")},
        {QStringLiteral("- [-] no"), QStringLiteral("\u2022 [-] no\n\n")},
        // An empty item still ends its line.
        {QStringLiteral("- a\n-\n- c"), QStringLiteral("\u2022 a\n\u2022 \n\u2022 c\n\n")},
    };
    for (const auto& [markdown, expected] : cases)
        EXPECT_EQ(render(markdown).attributed.string(), expected) << markdown.toStdString();
}

TEST(MarkdownLists, IndentsAddUpAndSpacingFollowsTheOuterList)
{
    // The first line starts at 22 and the wrapped lines at 42, which leaves 20 for the marker.
    const RenderedDocument flat = render(QStringLiteral("- one\n- two"));
    EXPECT_DOUBLE_EQ(styleAt(flat, 0).firstLineHeadIndent, 22);
    EXPECT_DOUBLE_EQ(styleAt(flat, 0).headIndent, 42);
    EXPECT_DOUBLE_EQ(styleAt(flat, 0).paragraphSpacing, 2);
    // A loose list gets the wider spacing of 5 on top of its extra line break.
    EXPECT_DOUBLE_EQ(styleAt(render(QStringLiteral("- one\n\n- two")), 0).paragraphSpacing, 5);

    // The expected values fit a sum over the levels, where level d contributes 22d to the first
    // line and 22d + 20 to the wrapped lines. Level two gives 22 + 44 = 66 and 42 + 64 = 106;
    // level three gives 22 + 44 + 66 = 132 and 42 + 64 + 86 = 192.
    const RenderedDocument nested = render(QStringLiteral("- outer\n  - inner\n    - deepest"));
    const qsizetype inner = find(nested, QStringLiteral("\u2022 inner"));
    const qsizetype deepest = find(nested, QStringLiteral("\u2022 deepest"));
    EXPECT_DOUBLE_EQ(styleAt(nested, inner).firstLineHeadIndent, 66);
    EXPECT_DOUBLE_EQ(styleAt(nested, inner).headIndent, 106);
    EXPECT_DOUBLE_EQ(styleAt(nested, deepest).firstLineHeadIndent, 132);
    EXPECT_DOUBLE_EQ(styleAt(nested, deepest).headIndent, 192);
    // Three lists close here, yet just one extra line break follows the last item: a nested list
    // must not add its own.
    EXPECT_TRUE(nested.attributed.string().endsWith(QStringLiteral("deepest\n\n")));
}

TEST(MarkdownLists, AnItemThatStartsWithAHeadingKeepsTheHeadingsSpacing)
{
    // Both styles have to merge in one paragraph: 18 before it comes from the heading, the indent
    // of 22 from the list.
    const RenderedDocument document = render(QStringLiteral("- # Heading item\n- plain"));
    EXPECT_DOUBLE_EQ(styleAt(document, 0).paragraphSpacingBefore, 18);
    EXPECT_DOUBLE_EQ(styleAt(document, 0).firstLineHeadIndent, 22);
}

TEST(MarkdownQuotes, ColourAndIndentsNest)
{
    // Quotes add 18 per level, so a sits at 18 and b at 36. The colour stays the same at both
    // depths, and a link inside a quote keeps the link colour.
    const RenderedDocument document = render(QStringLiteral("> a\n>\n> > b\n\n> see [x](y.md)"));
    const qsizetype a = find(document, QStringLiteral("a"));
    const qsizetype b = find(document, QStringLiteral("b"));
    EXPECT_EQ(document.attributed.attributes(a).foreground, distinctPalette().blockquote);
    EXPECT_EQ(document.attributed.attributes(b).foreground, distinctPalette().blockquote);
    EXPECT_DOUBLE_EQ(styleAt(document, a).headIndent, 18);
    EXPECT_DOUBLE_EQ(styleAt(document, b).headIndent, 36);
    EXPECT_EQ(document.attributed.attributes(find(document, QStringLiteral("see"))).foreground, distinctPalette().blockquote);
    EXPECT_EQ(document.attributed.attributes(find(document, QStringLiteral("x"))).foreground, distinctPalette().link);

    // An empty quote contributes no text, not even a line break.
    EXPECT_EQ(render(QStringLiteral(">\n\nContent after.")).attributed.string(), QStringLiteral("Content after.\n\n"));
}

TEST(MarkdownTables, RowsCellsRuleAndBoldHeader)
{
    const RenderedDocument document = render(QStringLiteral("| Feature | Shortcut |\n| :--- | ---: |\n| Find | \u2318F |\n"));
    const QString& text = document.attributed.string();
    // The second line of a table is the drawn rule: one run of U+2500 characters per column, with
    // the same tab between them as between the cells.
    QString rule = text.section(u'\n', 1, 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Feature\tShortcut\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nFind\t\u2318F\n\n")));
    ASSERT_EQ(rule.count(u'\t'), 1);
    EXPECT_GE(rule.section(u'\t', 0, 0).size(), 3);
    // remove() changes the string in place, so it works on a copy and leaves rule untouched.
    const QString ruleCharacters = QString(rule).remove(u'\t');
    EXPECT_EQ(ruleCharacters.count(QChar(0x2500)), ruleCharacters.size());
    EXPECT_TRUE(document.attributed.attributes(0).font->isBold());
    EXPECT_FALSE(document.attributed.attributes(find(document, QStringLiteral("Find"))).font->isBold());
    const ParagraphStyle& style = styleAt(document, 0);
    // Stops the test before the indexed accesses below if a column has no stop. The second stop is
    // right-aligned because of "---:", so text ends at it instead of starting there.
    ASSERT_EQ(style.tabStops.size(), 2u);
    EXPECT_EQ(style.tabStops[0], (TabStop{20, TextAlignment::left}));
    EXPECT_EQ(style.tabStops[1].alignment, TextAlignment::right);
    EXPECT_GT(style.tabStops[1].location, 20 + 18);
    EXPECT_DOUBLE_EQ(style.headIndent, 20);
    EXPECT_DOUBLE_EQ(style.lineSpacing, 2);
}

TEST(MarkdownTables, ShortRowsArePaddedAndBreaksInCellsBecomeSpaces)
{
    const RenderedDocument document = render(QStringLiteral("| a | b | c |\n|---|---|---|\n| 1 |\n| x<br>y | 2 | 3 | 4 |\n"));
    const QStringList lines = document.attributed.string().split(u'\n');
    EXPECT_EQ(lines.value(2), QStringLiteral("1\t\t"));
    EXPECT_EQ(lines.value(3), QStringLiteral("xy\t2\t3")); // inline HTML dropped, extra cell cut
}

// Cells must land in their own columns: laid out, each cell starts where its
// column's stop puts it, also when the first column is centred and when the table
// sits inside a quote.
TEST(MarkdownTables, PaddingStaysLinearUnderAWideHeader)
{
    // 2000 columns over 2000 one-cell rows: full padding would be four million tabs.
    const int n = 2000;
    const QString markdown = QStringLiteral("| a ").repeated(n) + QStringLiteral("|\n") + QStringLiteral("|-").repeated(n)
        + QStringLiteral("|\n") + QStringLiteral("x\n").repeated(n);
    const RenderedDocument document = render(markdown);
    const QString& text = document.attributed.string();
    // The source has 8002 + 4002 + 4000 = 16004 characters, so the limit is 128032, far below the
    // 2000 * 1999 tabs of full padding.
    EXPECT_LT(text.size(), 8 * markdown.size());
    const QStringList lines = text.split(u'\n');
    // The body rows occupy indexes 2 to n + 1, and the indexed reads below need them to exist.
    ASSERT_GT(lines.size(), n + 2);
    // The first body rows are still padded to the columns at tab stops; the later
    // ones end after their own cell.
    EXPECT_EQ(lines[2], QStringLiteral("x") + QString(ParagraphStyle::maximumTabStops - 1, u'\t'));
    EXPECT_EQ(lines[n + 1], QStringLiteral("x"));
    // No row may be lost when the padding stops: every body row still begins with its x on a new
    // line.
    EXPECT_EQ(text.count(QStringLiteral("\nx")), n);
}

TEST(MarkdownTables, AWideTableCarriesBoundedTabStopsAndKeepsEveryCell)
{
    const qsizetype bound = ParagraphStyle::maximumTabStops;
    // A centred first column puts a tab in front of the first cell as well, so its lines carry one
    // more tab for the same number of columns. Running both alignments checks that the bound holds
    // with and without it.
    for (const bool centred : {false, true}) {
        const int n = 4000;
        QString header;
        QString rule;
        QString body;
        for (int i = 0; i < n; ++i) {
            header += QStringLiteral("| h%1 ").arg(i);
            rule += centred ? QStringLiteral("|:-:") : QStringLiteral("|-");
            body += QStringLiteral("| c%1 ").arg(i);
        }
        const RenderedDocument document
            = render(header + QStringLiteral("|\n") + rule + QStringLiteral("|\n") + body + QStringLiteral("|\n"));
        const QString& text = document.attributed.string();
        // The work the layout does grows with the stops each run carries and with the
        // tabs on each line.
        qsizetype mostStops = 0;
        for (const AttributedString::Run& run : document.attributed.runs()) {
            if (run.attributes.paragraphStyle)
                mostStops = std::max(mostStops, run.attributes.paragraphStyle->tabStops.size());
        }
        // Equality, not just an upper limit: a table this wide has to use all the stops it is
        // allowed, so dropping the stops altogether would fail too.
        EXPECT_EQ(mostStops, bound);
        // With 4000 cells on a line and at most this many tabs, the cells beyond the bound have to
        // be separated by something other than a tab.
        for (const QString& line : text.split(u'\n'))
            EXPECT_LE(line.count(u'\t'), bound);
        for (const QString& cell : {QStringLiteral("h0"), QStringLiteral("h3999"), QStringLiteral("c63"),
                 QStringLiteral("c64"), QStringLiteral("c3999")})
            EXPECT_TRUE(text.contains(cell)) << cell.toStdString();
        // The bound must also survive the conversion, since the Qt layout reads the stops from the
        // block formats.
        const auto qt = TextDocumentConverter::toTextDocument(document.attributed);
        for (QTextBlock block = qt->begin(); block.isValid(); block = block.next())
            EXPECT_LE(block.blockFormat().tabPositions().size(), bound);
    }
}

TEST(MarkdownTables, CellsLandInTheirColumnsWhenLaidOut)
{
    // Measures where two cells really start, in x units of the laid-out document. The pieces are
    // search strings: a leading tab marks a cell that follows a tab, a trailing tab a cell that is
    // followed by one.
    auto cellStarts = [](const QString& markdown, const QString& firstCell, const QString& secondCell) {
        const RenderedDocument document = render(markdown);
        const auto qt = TextDocumentConverter::toTextDocument(document.attributed);
        // Without the margin, x counts from the left edge and can be compared directly with a tab
        // stop's location.
        qt->setDocumentMargin(0);
        qt->setTextWidth(800);
        qt->documentLayout(); // lays it out
        auto xOf = [&](const QString& piece) {
            // The leading tab belongs to the search and not to the cell, so it is skipped. The
            // index into the attributed string is used directly as a document position, which
            // relies on the converter keeping the characters one to one.
            const int position = static_cast<int>(document.attributed.string().indexOf(piece) + (piece.startsWith(u'\t') ? 1 : 0));
            const QTextBlock block = qt->findBlock(position);
            // The line functions count from the start of the block, findBlock from the start of
            // the document.
            const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
            return line.cursorToX(position - block.position()) + block.layout()->position().x();
        };
        return std::pair<double, double>{xOf(firstCell), xOf(secondCell)};
    };
    const auto plain = cellStarts(QStringLiteral("| aaaa | b |\n|---|---|\n| c | d |\n"), QStringLiteral("aaaa"), QStringLiteral("\td"));
    const auto quoted = cellStarts(QStringLiteral("> | aaaa | b |\n> |---|---|\n> | c | d |\n"), QStringLiteral("aaaa"), QStringLiteral("\td"));
    // The quote's indent of 18 has to move both columns. If only the text moved and not the stops,
    // the first difference would be 18 and the second 0.
    EXPECT_NEAR(quoted.first - plain.first, 18, 0.5);
    EXPECT_NEAR(quoted.second - plain.second, 18, 0.5);
    const RenderedDocument plainDocument = render(QStringLiteral("| aaaa | b |\n|---|---|\n| c | d |\n"));
    EXPECT_NEAR(plain.second, styleAt(plainDocument, 0).tabStops[1].location, 0.5); // at its stop
    // Inside a list item the table also has the item's indent, so only the distance between the
    // two columns is compared, not their absolute positions.
    const auto listed = cellStarts(QStringLiteral("- | aaaa | b |\n  |---|---|\n  | c | d |\n"), QStringLiteral("c\t"), QStringLiteral("\td"));
    const auto plainBody = cellStarts(QStringLiteral("| aaaa | b |\n|---|---|\n| c | d |\n"), QStringLiteral("c\t"), QStringLiteral("\td"));
    EXPECT_NEAR(listed.second - listed.first, plainBody.second - plainBody.first, 0.5);

    const RenderedDocument centred = render(QStringLiteral("| wide heading | b |\n|:---:|---|\n| c | d |\n"));
    const QStringList rows = centred.attributed.string().split(u'\n');
    EXPECT_EQ(rows.value(0), QStringLiteral("\twide heading\tb")); // placed by its own stop
    EXPECT_EQ(rows.value(2), QStringLiteral("\tc\td"));
    EXPECT_EQ(styleAt(centred, 0).tabStops[0].alignment, TextAlignment::center);
}

TEST(MarkdownCode, FencedAndIndentedBlocksGetTheCodeStyle)
{
    // Neither the fence lines nor the four spaces of the indented block reach the text, and both
    // kinds must end up with the same style.
    const RenderedDocument document = render(QStringLiteral("```\nlet x = 1\n```\n\n    indented\n"));
    const QString& text = document.attributed.string();
    EXPECT_EQ(text, QStringLiteral("let x = 1\n\nindented\n\n"));
    // The cast gives both entries the type that indexOf returns, as a braced list in a range-for
    // needs a single type.
    for (qsizetype position : {qsizetype(0), text.indexOf(QStringLiteral("indented"))}) {
        const TextAttributes& attributes = document.attributed.attributes(position);
        EXPECT_EQ(attributes.font->design, Font::Design::monospaced);
        EXPECT_EQ(attributes.foreground, distinctPalette().codeText);
        EXPECT_EQ(attributes.background, distinctPalette().codeBackground);
        EXPECT_DOUBLE_EQ(attributes.paragraphStyle->headIndent, 14);
        EXPECT_DOUBLE_EQ(attributes.paragraphStyle->paragraphSpacingBefore, 10);
        EXPECT_DOUBLE_EQ(attributes.paragraphStyle->lineSpacing, 4);
    }
    // An empty fence still leaves its two line breaks.
    EXPECT_EQ(render(QStringLiteral("```\n```")).attributed.string(), QStringLiteral("\n\n"));
}

// Paths in a document are written percent-encoded ("my%20pic.png" for a space),
// relative or absolute alike; the file has the decoded name.
TEST(MarkdownImages, PicturePathsArePercentDecodedRelativeOrAbsolute)
{
    const QString folder = TestSupport::scratchHome() + QStringLiteral("/encoded pictures");
    QDir().mkpath(folder);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/my pic.png")));
    // The slash is excluded from the encoding so that the result is still a path; only the space
    // in the folder's name changes.
    const QString encodedFolder = QString::fromUtf8(QUrl::toPercentEncoding(folder, "/"));

    // The last source mixes a plain folder with an encoded file name. Its unencoded space is
    // allowed because the test wraps each source in angle brackets.
    const QString sources[] = {
        QStringLiteral("my%20pic.png"),
        QStringLiteral("./my%20pic.png"),
        encodedFolder + QStringLiteral("/my%20pic.png"),
        folder + QStringLiteral("/my%20pic.png"),
    };
    for (const QString& source : sources) {
        const RenderedDocument document
            = render(QStringLiteral("![a](<") + source + QStringLiteral(">)"), distinctPalette(), false, folder);
        EXPECT_TRUE(document.attributed.attributes(0).attachment) << source.toStdString();
    }
}

TEST(MarkdownImages, LocalPicturesAttachAndEverythingElseShowsAPlaceholder)
{
    const QString folder = TestSupport::scratchHome() + QStringLiteral("/pictures");
    QDir().mkpath(folder + QStringLiteral("/img"));
    QImage wide(1000, 500, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(folder + QStringLiteral("/img/logo.png")));

    const RenderedDocument document = render(QStringLiteral("![logo](img/logo.png) after"), distinctPalette(), false, folder);
    const AttributedString& text = document.attributed;
    // The picture is one U+FFFC character, and a line break separates it from the text that
    // followed it in the same paragraph.
    ASSERT_EQ(text.string().left(2), QStringLiteral("\uFFFC\n"));
    const auto& attachment = text.attributes(0).attachment;
    ASSERT_TRUE(attachment);
    // The 1000 x 500 picture is scaled to a width of 640, so its height is 500 * 640 / 1000 = 320.
    // attachmentSize works from the real size instead: it shrinks to a narrower width but does not
    // enlarge past 1000.
    EXPECT_EQ(attachment->size, QSizeF(640, 320));
    EXPECT_EQ(TextDocumentConverter::attachmentSize(*attachment, 400), QSizeF(400, 200));
    EXPECT_EQ(TextDocumentConverter::attachmentSize(*attachment, 1200), QSizeF(1000, 500));
    EXPECT_FALSE(text.attributes(0).font.has_value());

    // The placeholder shows the alt text with its markup removed, or the source path when the alt
    // text is empty. A web address is not attached either.
    const std::pair<QString, QString> placeholders[] = {
        {QStringLiteral("![logo](missing.png)"), QStringLiteral("[image: logo]\n\n")},
        {QStringLiteral("![](missing.png)"), QStringLiteral("[image: missing.png]\n\n")},
        {QStringLiteral("![web](https://example.org/a.png)"), QStringLiteral("[image: web]\n\n")},
        {QStringLiteral("![a *b* `c`](img)"), QStringLiteral("[image: a b c]\n\n")},
        {QStringLiteral("![dir](img)"), QStringLiteral("[image: dir]\n\n")}, // a folder is no picture
    };
    for (const auto& [markdown, expected] : placeholders) {
        const RenderedDocument placeholder = render(markdown, distinctPalette(), false, folder);
        EXPECT_EQ(placeholder.attributed.string(), expected) << markdown.toStdString();
        EXPECT_EQ(placeholder.attributed.attributes(0).foreground, distinctPalette().blockquote);
    }
}

TEST(MarkdownNesting, DeepNestingRendersWithoutExhaustingTheStack)
{
    // Quotes, lists, emphasis and links are nested tens of thousands deep, so code that used a
    // sizeable stack frame per level would crash here rather than fail an expectation.
    const QString cases[] = {
        QStringLiteral(">").repeated(50000) + QStringLiteral(" deep quote"),
        QStringLiteral("- ").repeated(20000) + QStringLiteral("deep list"),
        QStringLiteral("*").repeated(30000) + QStringLiteral("a") + QStringLiteral("*").repeated(30000),
        QStringLiteral("[").repeated(30000) + QStringLiteral("a") + QStringLiteral("](b)").repeated(30000),
    };
    for (const QString& markdown : cases) {
        const RenderedDocument document = render(markdown);
        EXPECT_FALSE(document.attributed.isEmpty());
    }
    // For quotes and lists the innermost text must survive as well; for emphasis and links any
    // output is enough.
    EXPECT_TRUE(render(cases[0]).attributed.string().contains(QStringLiteral("deep quote")));
    EXPECT_TRUE(render(cases[1]).attributed.string().contains(QStringLiteral("deep list")));
}
