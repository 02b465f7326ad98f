/*
 * Checks the Markdown renderer and its neighbours by rendering short samples and looking at the
 * attributed text that comes back. Most samples follow one path: renderSample() renders them,
 * positionOf() finds a piece of visible text, and the attributes at that position are compared
 * with the palette that was passed in. The guide and a large generated document are rendered as
 * well, the latter with its time reported. The emoji table and the map between source and preview
 * heights are checked directly, without rendering.
 */
#include "platform/ApplicationFolder.h"
#include "platform/Unicode.h"
#include "rendering/EmojiShortcodes.h"
#include "rendering/Markdown.h"
#include "rendering/SourceStyler.h"
#include "selftest/SelfTest.h"
#include "shell/SourcePreviewMap.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown::SelfTest {

namespace {

const QString webAddress = QStringLiteral("https://borvane.example/markdown");

// Builds a new renderer for each sample, so nothing carries over from one render to the next.
RenderedDocument renderSample(const QString& markdown, const ThemePalette& palette)
{
    MarkdownRenderer renderer(QUrl::fromLocalFile(QStringLiteral("/tmp")), 15, palette, false);
    return renderer.render(markdown);
}

// Gives the first occurrence in the rendered text, not in the Markdown source, so a sample's piece
// must not appear earlier in its visible text.
std::optional<qsizetype> positionOf(const RenderedDocument& document, const QString& piece)
{
    const qsizetype position = document.attributed.string().indexOf(piece);
    return position >= 0 ? std::optional<qsizetype>(position) : std::nullopt;
}

// Empty both for a position outside the text and for text without a foreground colour; an empty
// render asked for position 0 therefore ends as a failed check, not as an invalid access.
std::optional<Color> colorAt(const RenderedDocument& document, qsizetype position)
{
    if (position < 0 || position >= document.attributed.length())
        return std::nullopt;
    return document.attributed.attributes(position).foreground;
}

// Compares red, green and blue with a tolerance of 0.01 and ignores opacity. A missing colour
// never matches.
bool same(const std::optional<Color>& actual, const Color& expected)
{
    return actual && std::abs(actual->red - expected.red) < 0.01 && std::abs(actual->green - expected.green) < 0.01
        && std::abs(actual->blue - expected.blue) < 0.01;
}

// The colours set here differ from one another by far more than the tolerance of same(), so text
// drawn in the wrong role's colour is noticed. Roles left out, such as syntaxKeyword, keep the
// palette's default.
ThemePalette themeSamplePalette()
{
    ThemePalette palette;
    palette.background = Color::sRGB(0.1, 0.2, 0.3);
    palette.text = Color::sRGB(0.8, 0.8, 0.8);
    palette.heading = Color::sRGB(0.95, 0.77, 0.36);
    palette.link = Color::sRGB(0.4, 0.68, 0.9);
    palette.codeBackground = Color::sRGB(0.05, 0.05, 0.05);
    palette.codeText = Color::sRGB(0.9, 0.6, 0.5);
    palette.blockquote = Color::sRGB(0.65, 0.65, 0.65);
    palette.separator = Color::sRGB(0.3, 0.3, 0.3);
    return palette;
}

// The guide: the application's resource, else "README.md" in the current folder.
QString guidePath()
{
    if (const std::optional<QString> resource = ApplicationFolder::resource(QStringLiteral("README"), QStringLiteral("md")))
        return *resource;
    return QDir::current().filePath(QStringLiteral("README.md"));
}

// The whole file as UTF-8; nothing when it cannot be read or is not UTF-8.
std::optional<QString> readUTF8(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a failure, so only the error state tells a partial
    // read from a whole one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Storing the result in a QString is what runs the conversion, so hasError() has an answer
    // only after this line.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Makes 2500 equal paragraphs between two headings. The last sentence is unique, which lets the
// caller tell whether rendering got to the end.
QString largeDocument()
{
    const QString paragraph = QStringLiteral("A paragraph with **bold text**, a [link](") + webAddress
        + QStringLiteral("), and `inline code`.\n\n");
    QString markdown = QStringLiteral("# Large document\n\n");
    // Reserved once so the loop does not keep reallocating; the 64 spare units hold the closing
    // section, which needs 34.
    markdown.reserve(markdown.size() + 2500 * paragraph.size() + 64);
    for (int i = 0; i < 2500; ++i)
        markdown += paragraph;
    markdown += QStringLiteral("## Last section\n\nEnd of document.\n");
    return markdown;
}

// A literal as the check names show it: in double quotes, each LF as "\n".
QString shownLiteral(const QString& text) { return u'"' + QString(text).replace(u'\n', QStringLiteral("\\n")) + u'"'; }

} // namespace

void testRendererUsesTheme()
{
    heading(QStringLiteral("Renderer applies the theme palette"));
    const ThemePalette palette = themeSamplePalette();
    const QString themeSample = QStringList{
        QStringLiteral("# Title"), QString(), QStringLiteral("Body text with a [link](") + webAddress + QStringLiteral(")."),
        QString(), QStringLiteral("> A quote."), QString(), QStringLiteral("```swift"), QStringLiteral("let x = 1"),
        QStringLiteral("```"), QString(), QStringLiteral("- [ ] task"), QStringLiteral("- [x] done"),
    }.join(u'\n');
    const RenderedDocument document = renderSample(themeSample, palette);

    checkEqual(QStringLiteral("one heading found"), static_cast<qint64>(document.headings.size()), 1);
    checkEqual(QStringLiteral("heading title"),
               document.headings.empty() ? std::nullopt : std::optional<QString>(document.headings.front().title),
               std::optional<QString>(QStringLiteral("Title")));
    // The sample starts with its heading and the `#` is not rendered, so position 0 is the first
    // letter of the title.
    check(QStringLiteral("heading uses theme heading color"), same(colorAt(document, 0), palette.heading));

    // Each piece is first checked for being there and only then for its colour, so a lost piece is
    // one failed check and an empty optional is never read.
    const std::optional<qsizetype> link = positionOf(document, QStringLiteral("link"));
    check(QStringLiteral("link text found"), link.has_value());
    if (link)
        check(QStringLiteral("link uses theme link color"), same(colorAt(document, *link), palette.link));
    const std::optional<qsizetype> quote = positionOf(document, QStringLiteral("A quote."));
    check(QStringLiteral("blockquote text found"), quote.has_value());
    if (quote)
        check(QStringLiteral("blockquote uses theme blockquote color"), same(colorAt(document, *quote), palette.blockquote));
    const std::optional<qsizetype> code = positionOf(document, QStringLiteral("let x = 1"));
    check(QStringLiteral("code block text found"), code.has_value());
    if (code) {
        check(QStringLiteral("code block uses theme code background"),
              same(document.attributed.attributes(*code).background, palette.codeBackground));
        // The position found is that of `let`, a Swift keyword, so the expected colour is the
        // syntax one and not the palette's codeText.
        check(QStringLiteral("code block keyword uses the syntax keyword colour"),
              same(colorAt(document, *code), palette.syntaxKeyword));
    }
    const QString& text = document.attributed.string();
    // U+2610 is the empty box for `[ ]` and U+2611 the ticked one for `[x]`; both must appear.
    check(QStringLiteral("task list renders a checkbox"), text.contains(u'\u2610') && text.contains(u'\u2611'));

    const QString paragraphSample = QStringList{
        QStringLiteral("```swift"), QStringLiteral("struct Document: Identifiable {"), QStringLiteral("    let id: UUID"),
        QStringLiteral("    var title: String"), QStringLiteral("}"), QStringLiteral("```"),
    }.join(u'\n');
    const RenderedDocument paragraphs = renderSample(paragraphSample, palette);
    std::vector<ParagraphStyle> styles;
    // Steps from paragraph to paragraph and keeps the style found at the start of each.
    for (qsizetype position = 0; position < paragraphs.attributed.length();) {
        const TextRange paragraph = paragraphs.attributed.paragraphRange(position);
        if (const std::optional<ParagraphStyle>& style = paragraphs.attributed.attributes(paragraph.location).paragraphStyle)
            styles.push_back(*style);
        // A range that does not reach past the position would repeat forever, so the walk then
        // moves on by one unit.
        position = paragraph.end() > position ? paragraph.end() : position + 1;
    }
    // Compares one field of every style with that of the first. With no styles the inner function
    // is never called, so front() is not reached, but the answer is then true.
    auto allShare = [&](auto field) {
        return std::all_of(styles.begin(), styles.end(), [&](const ParagraphStyle& style) {
            return field(style) == field(styles.front());
        });
    };
    // The sample has four code lines, so at least four styles are expected; this also keeps the
    // checks after it from passing on an empty list.
    check(QStringLiteral("code block has several paragraphs"), styles.size() > 3);
    check(QStringLiteral("code block paragraphs share one indent"),
          allShare([](const ParagraphStyle& style) { return style.headIndent; }));
    check(QStringLiteral("code block paragraphs share one first-line indent"),
          allShare([](const ParagraphStyle& style) { return style.firstLineHeadIndent; }));
    check(QStringLiteral("code block stays inside the text container"),
          std::all_of(styles.begin(), styles.end(), [](const ParagraphStyle& style) { return style.tailIndent == 0; }));

    const QString indentedSample = QStringList{
        QStringLiteral("```swift"), QStringLiteral("let a = 1"), QStringLiteral("    let b = 2"), QStringLiteral("```"),
    }.join(u'\n');
    const RenderedDocument indented = renderSample(indentedSample, palette);
    // The second line is indented in the source but searched for without its spaces, so the check
    // looks at the code itself and not at the indent.
    for (const QString& line : {QStringLiteral("let a = 1"), QStringLiteral("let b = 2")}) {
        const std::optional<qsizetype> at = positionOf(indented, line);
        check(QStringLiteral("code text '") + line + QStringLiteral("' carries the background colour"),
              at && indented.attributed.attributes(*at).background.has_value());
    }
}

void testRendererRegressions()
{
    heading(QStringLiteral("Renderer release regressions"));
    const ThemePalette defaults;
    // In order: nothing at all, an empty quote, a quote holding only a comment, a quote within a
    // quote, and an empty heading followed by an empty quote.
    for (const QString& input : {QString(), QStringLiteral(">\n"), QStringLiteral("> <!-- comment -->\n"),
                                 QStringLiteral("> >\n"), QStringLiteral("#\n\n>\n")}) {
        const RenderedDocument document = renderSample(input, defaults);
        check(QStringLiteral("empty or comment-only blocks render safely: ") + shownLiteral(input),
              Unicode::trimmedWhitespace(document.attributed.string()).isEmpty());
    }

    const RenderedDocument afterQuote = renderSample(QStringLiteral(">\n\nContent after the empty quote."), defaults);
    check(QStringLiteral("content after an empty quote is preserved"),
          afterQuote.attributed.string().contains(QStringLiteral("Content after the empty quote.")));

    // Heading, quote and link get clearly different colours, so a link that took over the colour
    // of the block around it would fail.
    ThemePalette linkPalette;
    linkPalette.link = Color::sRGB(0.1, 0.5, 0.9);
    linkPalette.heading = Color::sRGB(0.7, 0.3, 0.1);
    linkPalette.blockquote = Color::sRGB(0.2, 0.6, 0.3);
    const RenderedDocument links = renderSample(QStringLiteral("# Heading [heading link](") + webAddress
                                                    + QStringLiteral(")\n\n> Quote [quote link](") + webAddress
                                                    + QStringLiteral(")\n"),
                                                linkPalette);
    for (const QString& text : {QStringLiteral("heading link"), QStringLiteral("quote link")}) {
        const std::optional<qsizetype> at = positionOf(links, text);
        check(text + QStringLiteral(" keeps its link color"), at && colorAt(links, *at) == linkPalette.link);
    }

    // The expected text joins the cells of a row with a tab.
    const RenderedDocument table = renderSample(
        QStringLiteral("| Feature | Shortcut |\n| :--- | ---: |\n| Find | \u2318F |\n"), defaults);
    check(QStringLiteral("table header is present"), table.attributed.string().contains(QStringLiteral("Feature\tShortcut")));
    check(QStringLiteral("table body is present"), table.attributed.string().contains(QStringLiteral("Find\t\u2318F")));
    // A missing header has already failed the presence check, so the bold check is simply left out
    // then.
    if (const std::optional<qsizetype> feature = positionOf(table, QStringLiteral("Feature"))) {
        const std::optional<Font>& font = table.attributed.attributes(*feature).font;
        check(QStringLiteral("table header is bold"), font && font->isBold());
    }
}

void testReadme()
{
    heading(QStringLiteral("README sample and large document"));
    const QString path = guidePath();
    const std::optional<QString> guide = readUTF8(path);
    // Without the guide the whole test ends here, and the large document is not rendered either.
    if (!guide) {
        check(QStringLiteral("README sample is available"), false);
        return;
    }
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    const ThemePalette defaults;
    const RenderedDocument rendered = MarkdownRenderer(folder, 15, defaults, false).render(*guide);
    check(QStringLiteral("README describes Borvane Markdown"),
          !rendered.headings.empty() && rendered.headings.front().title == QStringLiteral("Borvane Markdown"));
    check(QStringLiteral("README contains instructional examples"),
          std::any_of(rendered.headings.begin(), rendered.headings.end(),
                      [](const Heading& h) { return h.title == QStringLiteral("Markdown examples"); }));
    check(QStringLiteral("README includes a rendered table header"),
          rendered.attributed.string().contains(QStringLiteral("Write this")));

    // Styling may only add attributes: the text must equal the guide unit for unit, or positions
    // in the source would no longer match.
    const AttributedString source = SourceStyler::attributedSource(*guide, defaults, Font::monospaced(13));
    check(QStringLiteral("README source preserves all Unicode text"), source.string() == *guide);

    const QString large = largeDocument();
    QElapsedTimer timer;
    timer.start();
    const RenderedDocument big = MarkdownRenderer(folder, 15, defaults, false).render(large);
    // The source ends with a single LF, but the rendered paragraph is expected to end with two.
    check(QStringLiteral("large document renders through the final paragraph"),
          big.attributed.string().endsWith(QStringLiteral("End of document.\n\n")));
    checkEqual(QStringLiteral("large document retains both headings"), static_cast<qint64>(big.headings.size()), 2);
    // Read after the two checks: the measurement covers the render and its checking.
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    // The time is only reported and has no limit to fail against. The UTF-8 size is worked out
    // after the clock was read, so that conversion is not measured.
    info(QString::asprintf("rendered %d UTF-8 bytes in %.3f seconds", static_cast<int>(large.toUtf8().size()), seconds));
}

void testEmojiShortcodes()
{
    heading(QStringLiteral("Emoji shortcodes"));
    // Names are looked up without the colons around them. value() gives an empty string for an
    // unknown name, so a missing entry fails its comparison.
    const QHash<QString, QString>& map = EmojiShortcodes::map();
    check(QStringLiteral("known shortcode resolves"), map.value(QStringLiteral("smile")) == QStringLiteral("\U0001F604"));
    check(QStringLiteral("plus shortcode resolves"), map.value(QStringLiteral("+1")) == QStringLiteral("\U0001F44D"));
    check(QStringLiteral("unknown shortcode absent"), !map.contains(QStringLiteral("definitely_not_an_emoji")));
}

void testScrollSync()
{
    heading(QStringLiteral("Source / preview map"));
    SourcePreviewMap map;
    check(QStringLiteral("map starts with no anchors"), map.anchors.empty());
    checkEqual(QStringLiteral("unanchored source maps to the top"), map.previewY(0), 0.0);
    checkEqual(QStringLiteral("unanchored preview maps to the top"), map.sourceY(0), 0.0);

    // Each pair is a source height and its preview height. The two stretches have different
    // slopes, 4 and then 2 preview units per source unit, so using the wrong stretch gives a wrong
    // number.
    map.anchors = {{0, 0}, {100, 400}, {200, 600}};
    check(QStringLiteral("anchor count preserved"), map.anchors.size() == 3);
    checkEqual(QStringLiteral("anchor maps exactly"), map.previewY(100), 400.0);
    checkEqual(QStringLiteral("anchor maps exactly at the end"), map.previewY(200), 600.0);
    // 150 is halfway from 100 to 200, so the result is halfway from 400 to 600.
    checkEqual(QStringLiteral("halfway between anchors interpolates"), map.previewY(150), 500.0);
    checkEqual(QStringLiteral("reverse mapping lands on the source anchor"), map.sourceY(400), 100.0);
    // The inverse of the case above: 500 is halfway from 400 to 600, which gives 150 between 100
    // and 200.
    checkEqual(QStringLiteral("reverse mapping interpolates"), map.sourceY(500), 150.0);
    checkEqual(QStringLiteral("mapping clamps above the first anchor"), map.previewY(-50), 0.0);

    const QString headingSample = QStringList{
        QStringLiteral("# One"), QString(), QStringLiteral("text"), QString(), QStringLiteral("## Two"),
        QString(), QStringLiteral("text"), QString(), QStringLiteral("### Three"), QString(),
    }.join(u'\n');
    const std::vector<Heading> headings = renderSample(headingSample, ThemePalette()).headings;
    checkEqual(QStringLiteral("renderer records the heading count"), static_cast<qint64>(headings.size()), 3);
    check(QStringLiteral("headings carry a source line"),
          std::all_of(headings.begin(), headings.end(), [](const Heading& h) { return h.sourceLine > 0; }));
    checkEqual(QStringLiteral("first heading is on source line 1"),
               headings.empty() ? std::nullopt : std::optional<qint64>(headings.front().sourceLine),
               std::optional<qint64>(1));
    // Strictly increasing, so two headings on the same line fail too. With fewer than two headings
    // it stays true, which the count check above covers.
    bool increasing = true;
    for (std::size_t i = 1; i < headings.size(); ++i)
        increasing = increasing && headings[i - 1].sourceLine < headings[i].sourceLine;
    check(QStringLiteral("heading source lines increase"), increasing);
}

} // namespace BorvaneMarkdown::SelfTest
