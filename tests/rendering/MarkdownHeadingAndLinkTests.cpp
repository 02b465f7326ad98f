/*
 * Covers headings from their styling to the records kept for them, then the functions that turn
 * heading titles and link targets into addresses, and the emoji table. The heading tests render a
 * snippet and read both the attributes and the list of headings. The slug, link and emoji tests
 * call their functions directly, with no rendering in between. Links resolve against a base folder
 * of /docs, and font sizes are multiples of a body size of 15.
 */
#include "RendererTestSupport.h"

#include "rendering/EmojiShortcodes.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::RendererTestSupport;

TEST(MarkdownHeadings, LevelOneHeadingIsRecordedAndStyled)
{
    const RenderedDocument document = render(QStringLiteral("# Title"));
    const AttributedString& text = document.attributed;
    ASSERT_EQ(text.string(), QStringLiteral("Title\n\n"));
    ASSERT_EQ(document.headings.size(), 1u);
    // The record holds the level, the title, the range of its five characters without the line
    // breaks, and the source line, which counts from 1.
    EXPECT_EQ(document.headings[0], (Heading{1, QStringLiteral("Title"), {0, 5}, 1}));
    const TextAttributes& title = text.attributes(0);
    EXPECT_TRUE(title.font->isBold());
    EXPECT_DOUBLE_EQ(title.font->pointSize, 15 * 1.7);
    EXPECT_EQ(title.kern, -0.4);
    EXPECT_EQ(title.foreground, distinctPalette().heading);
    EXPECT_DOUBLE_EQ(title.paragraphStyle->paragraphSpacingBefore, 18);
    EXPECT_DOUBLE_EQ(title.paragraphStyle->paragraphSpacing, 8);
}

TEST(MarkdownHeadings, ScaleKerningAndSpacingByLevel)
{
    struct Case {
        QString markdown;
        double scale;
        // Empty means that no kerning is set at all, which differs from a kerning of 0.
        std::optional<double> kern;
        double spaceBefore;
    };
    // Levels four and six share one scale, and the space before drops from 18 to 12 after level
    // two. For level two the size is 15 * 1.45 = 21.75.
    const Case cases[] = {
        {QStringLiteral("## Two"), 1.45, -0.25, 18},
        {QStringLiteral("### Three"), 1.25, std::nullopt, 12},
        {QStringLiteral("#### Four"), 1.12, std::nullopt, 12},
        {QStringLiteral("###### Six"), 1.12, std::nullopt, 12},
    };
    for (const Case& c : cases) {
        const RenderedDocument document = render(c.markdown);
        const TextAttributes& attributes = document.attributed.attributes(0);
        EXPECT_DOUBLE_EQ(attributes.font->pointSize, 15 * c.scale) << c.markdown.toStdString();
        EXPECT_EQ(attributes.kern, c.kern) << c.markdown.toStdString();
        EXPECT_DOUBLE_EQ(attributes.paragraphStyle->paragraphSpacingBefore, c.spaceBefore) << c.markdown.toStdString();
    }
}

TEST(MarkdownHeadings, LinkInsideAHeadingKeepsTheLinkColour)
{
    // The title comes from the link's text, not from its target, and the link colour takes
    // precedence over the heading colour.
    const RenderedDocument document = render(QStringLiteral("# [Docs](guide.md)"));
    ASSERT_EQ(document.headings.size(), 1u);
    EXPECT_EQ(document.headings[0].title, QStringLiteral("Docs"));
    EXPECT_EQ(document.attributed.attributes(0).foreground, distinctPalette().link);
    EXPECT_EQ(document.attributed.attributes(0).link, QUrl::fromLocalFile(QStringLiteral("/docs/guide.md")));
}

TEST(MarkdownHeadings, EmptyHeadingsLeaveTwoLineBreaksAndNoRecord)
{
    // The comment leaves the first heading without text, so it gets no record but keeps its two
    // line breaks. The source line of the later heading still counts every line: it is on the
    // fifth.
    const RenderedDocument document = render(QStringLiteral("# <!-- nothing -->\n\ntext\n\n## Later\n"));
    EXPECT_TRUE(document.attributed.string().startsWith(QStringLiteral("\n\ntext")));
    ASSERT_EQ(document.headings.size(), 1u);
    EXPECT_EQ(document.headings[0].title, QStringLiteral("Later"));
    EXPECT_EQ(document.headings[0].sourceLine, 5);
}

TEST(MarkdownHeadings, InlineCodeKeepsItsOwnSize)
{
    // Inline code is sized from the body text, 15 * 0.95 = 14.25, and not from the heading's 25.5.
    const RenderedDocument document = render(QStringLiteral("# A `b`"));
    EXPECT_DOUBLE_EQ(document.attributed.attributes(find(document, QStringLiteral("b"))).font->pointSize, 15 * 0.95);
}

TEST(HeadingSlug, AnchorForms)
{
    // Letters are lowercased, accented ones included, each space becomes a hyphen and other
    // symbols vanish. Hyphens are not merged: in "Install & Run" the ampersand goes and its two
    // spaces leave "--". A leading emoji likewise leaves the hyphen of the space after it.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Hello, World!"), QStringLiteral("hello-world")},
        {QStringLiteral("\u00dcn\u00efc\u00f6d\u00e9 2"), QStringLiteral("\u00fcn\u00efc\u00f6d\u00e9-2")},
        {QStringLiteral("a  b"), QStringLiteral("a--b")},
        {QStringLiteral("Install & Run"), QStringLiteral("install--run")},
        {QStringLiteral("snake_case-name"), QStringLiteral("snake_case-name")},
        {QStringLiteral("\U0001F600 Emoji"), QStringLiteral("-emoji")},
        {QString(), QString()},
    };
    for (const auto& [title, slug] : cases)
        EXPECT_EQ(Heading::slugify(title), slug) << title.toStdString();
}

TEST(LinkTargets, ResolveLinkAgainstTheBaseFolder)
{
    MarkdownRenderer renderer(QUrl::fromLocalFile(QStringLiteral("/docs")), 15, ThemePalette(), false);
    // Wrapping the expected value in an optional lets an unresolved link fail the comparison
    // instead of being dereferenced.
    auto path = [](const char* p) { return std::optional<QUrl>(QUrl::fromLocalFile(QString::fromUtf8(p))); };
    // Anchors within the document get their own mdreader address after trimming, and a bare "#"
    // counts as one with an empty fragment.
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("  #intro  ")), std::optional<QUrl>(QUrl(QStringLiteral("mdreader://anchor#intro"))));
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("#"))->toString(), QStringLiteral("mdreader://anchor#"));
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("https://example.org/a?b#c")), std::optional<QUrl>(QUrl(QStringLiteral("https://example.org/a?b#c"))));
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("mailto:me@example.org")), std::optional<QUrl>(QUrl(QStringLiteral("mailto:me@example.org"))));
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("guide.md")), path("/docs/guide.md"));
    // The fragment of a local file is dropped.
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("sub/guide.md#install")), path("/docs/sub/guide.md"));
    // The ".." stays in the path unresolved.
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("../up.md"))->toLocalFile(), QStringLiteral("/docs/../up.md"));
    // A leading slash still means a path below the base folder.
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("/abs/file.md")), path("/docs/abs/file.md"));
    EXPECT_EQ(renderer.resolveLink(QStringLiteral("my%20notes.md")), path("/docs/my notes.md")); // decoded
    EXPECT_FALSE(renderer.resolveLink(QString()).has_value());
    EXPECT_FALSE(renderer.resolveLink(QStringLiteral("   ")).has_value());
    // Spaces inside the fragment make it no anchor, so there is no target at all.
    EXPECT_FALSE(renderer.resolveLink(QStringLiteral("#not an anchor")).has_value());
}

TEST(LinkTargets, ResolveWikilinkAddsMarkdownExtension)
{
    MarkdownRenderer renderer(QUrl::fromLocalFile(QStringLiteral("/docs")), 15, ThemePalette(), false);
    auto path = [](const char* p) { return std::optional<QUrl>(QUrl::fromLocalFile(QString::fromUtf8(p))); };
    EXPECT_EQ(renderer.resolveWikilink(QStringLiteral("Page")), path("/docs/Page.md"));
    // The part after "#" is cut off and the remaining name trimmed before the extension is added.
    EXPECT_EQ(renderer.resolveWikilink(QStringLiteral(" Page # Part ")), path("/docs/Page.md"));
    EXPECT_EQ(renderer.resolveWikilink(QStringLiteral("notes/today.txt")), path("/docs/notes/today.txt"));
    EXPECT_EQ(renderer.resolveWikilink(QStringLiteral("archive/2024")), path("/docs/archive/2024.md"));
    // A dot in the last part of the name counts as an extension, so "notes 1.2" gets no .md, while
    // "archive/2024" does.
    EXPECT_EQ(renderer.resolveWikilink(QStringLiteral("notes 1.2")), path("/docs/notes 1.2"));
    EXPECT_EQ(renderer.resolveWikilink(QStringLiteral("Meeting%20notes")), path("/docs/Meeting notes.md"));
    // Unlike an ordinary link, a wikilink that names only a section has no target.
    EXPECT_FALSE(renderer.resolveWikilink(QStringLiteral("#Part")).has_value());
    EXPECT_FALSE(renderer.resolveWikilink(QStringLiteral(" ")).has_value());
}

TEST(EmojiShortcodes, TableHasItsEntries)
{
    const QHash<QString, QString>& map = EmojiShortcodes::map();
    // The exact count has to change together with the table, so an entry that is lost or added by
    // accident is noticed.
    EXPECT_EQ(map.size(), 82);
    EXPECT_EQ(map.value(QStringLiteral("smile")), QStringLiteral("\U0001F604"));
    EXPECT_EQ(map.value(QStringLiteral("+1")), map.value(QStringLiteral("thumbsup")));
    // U+FE0F asks for the emoji form of a character that also has a plain text form, so it has to
    // be part of the value.
    EXPECT_EQ(map.value(QStringLiteral("gear")), QStringLiteral("\u2699\uFE0F"));
    EXPECT_EQ(map.value(QStringLiteral("infinity")), QStringLiteral("\u267E\uFE0F"));
    EXPECT_FALSE(map.contains(QStringLiteral("definitely_not_an_emoji")));
}
