/*
 * Compares the output of SourceStyler::attributedSource with expected attributes, one UTF-16 unit
 * at a time. A test builds spans from the styles in Expected and hands them to expectCases, which
 * runs expectStyled on each text. That function styles the text with the palette and font of an
 * Expected of its own, so spans match only if they were built from the same distinctPalette() and
 * editorFont().
 */
#pragma once

#include "platform/AttributedString.h"
#include "rendering/SourceStyler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BorvaneMarkdown::SourceStylerTestSupport {

// Every colour distinct, so a test can tell which one a character got.
inline ThemePalette distinctPalette()
{
    ThemePalette palette;
    palette.text = Color::sRGB(0.81, 0.82, 0.83);
    palette.heading = Color::sRGB(0.95, 0.77, 0.36);
    palette.link = Color::sRGB(0.4, 0.68, 0.9);
    palette.codeBackground = Color::sRGB(0.05, 0.06, 0.07);
    palette.codeText = Color::sRGB(0.9, 0.6, 0.5);
    palette.blockquote = Color::sRGB(0.65, 0.66, 0.6);
    palette.separator = Color::sRGB(0.3, 0.31, 0.32);
    palette.syntaxKeyword = Color::sRGB(0.7, 0.1, 0.7);
    palette.syntaxString = Color::sRGB(0.1, 0.7, 0.2);
    palette.syntaxComment = Color::sRGB(0.5, 0.4, 0.3);
    palette.syntaxFunction = Color::sRGB(0.2, 0.5, 0.5);
    palette.syntaxType = Color::sRGB(0.9, 0.5, 0.1);
    palette.syntaxNumber = Color::sRGB(0.1, 0.2, 0.9);
    return palette;
}

inline const Font& editorFont()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Font font = Font::system(15);
    return font;
}

// The attributes each style leaves a character with, written out from the style
// table: the base style (font, text colour) with the style's own on top.
struct Expected {
    ThemePalette palette = distinctPalette();
    Font font = editorFont();

    // Without a font the base font is used. Background, strikethrough and underline stay at their
    // defaults, and the styles that need them set them afterwards.
    TextAttributes make(std::optional<Font> f, Color foreground) const
    {
        TextAttributes attributes;
        attributes.font = f ? *f : font;
        attributes.foreground = foreground;
        return attributes;
    }
    TextAttributes plain() const { return make(font, palette.text); }
    TextAttributes heading() const { return make(font.withBoldTrait(), palette.heading); }
    TextAttributes quote() const { return make(font, palette.blockquote); }
    TextAttributes separator() const { return make(font, palette.separator); }
    // Differs from plain() in alpha alone, as the struck and address colours do from theirs; that
    // is why describe() prints alpha.
    TextAttributes tableRow() const { return make(font, palette.text.withAlpha(0.72)); }
    // Same attributes as link(), so only the position of a span tells the two apart.
    TextAttributes listMarker() const { return make(font, palette.link); }
    // A syntax token passes its colour here and keeps the code font and background; without one
    // the code text colour applies.
    TextAttributes code(std::optional<Color> foreground = std::nullopt) const
    {
        TextAttributes attributes = make(Font::monospaced(font.pointSize), foreground.value_or(palette.codeText));
        attributes.background = palette.codeBackground.withAlpha(0.35);
        return attributes;
    }
    TextAttributes inlineCode() const { return make(Font::monospaced(font.pointSize), palette.codeText); }
    // The colour can be given for bold laid over another style, which takes the bold font but
    // keeps the colour beneath: bold(p.link) inside a link.
    TextAttributes bold(std::optional<Color> foreground = std::nullopt) const
    {
        return make(font.withBoldTrait(), foreground.value_or(palette.text));
    }
    // Derived from the base font, so italic inside bold is expected to lose the bold weight.
    TextAttributes italic() const { return make(font.withItalicTrait(), palette.text); }
    TextAttributes strike() const
    {
        TextAttributes attributes = make(font, palette.text.withAlpha(0.6));
        attributes.strikethrough = 1;
        return attributes;
    }
    TextAttributes link() const { return make(font, palette.link); }
    TextAttributes linkAddress() const { return make(font, palette.link.withAlpha(0.6)); }
    TextAttributes webAddress() const
    {
        TextAttributes attributes = make(font, palette.link);
        attributes.underline = 1;
        return attributes;
    }
};

// A stretch that must carry `attributes`; a later span wins over an earlier one.
struct Span {
    // Counted in UTF-16 units from the start of the whole text, not of the line; an emoji outside
    // the BMP takes two.
    qsizetype location;
    qsizetype length;
    TextAttributes attributes;
};

// Text for failure messages only; the comparison itself uses the equality of TextAttributes.
inline std::string describe(const TextAttributes& a)
{
    auto colour = [](const std::optional<Color>& c) {
        return c ? QStringLiteral("(%1 %2 %3 a%4)").arg(c->red).arg(c->green).arg(c->blue).arg(c->alpha).toStdString()
                 : std::string("none");
    };
    std::string text = "fg " + colour(a.foreground) + " bg " + colour(a.background);
    if (a.font) {
        text += " font " + std::to_string(static_cast<int>(a.font->design)) + "/"
            + std::to_string(static_cast<int>(a.font->weight)) + (a.font->italic ? "/italic" : "");
    }
    if (a.strikethrough)
        text += " strike";
    if (a.underline)
        text += " underline";
    return text;
}

// Styles `text` and compares every character with the spans, plain where none lies.
inline void expectStyled(const QString& text, const std::vector<Span>& spans)
{
    const Expected expected;
    const AttributedString styled = SourceStyler::attributedSource(text, expected.palette, expected.font);
    // A mismatch ends this text's check here, since span positions mean nothing in a different
    // string; expectCases still goes on to the next.
    ASSERT_EQ(styled.string(), text);
    for (qsizetype position = 0; position < text.size(); ++position) {
        TextAttributes wanted = expected.plain();
        // Runs through all spans without stopping, so the last match wins: with {9, 9, code} and
        // then {9, 3, keyword}, position 10 gets the keyword colour and 13 plain code.
        for (const Span& span : spans) {
            if (position >= span.location && position < span.location + span.length)
                wanted = span.attributes;
        }
        const TextAttributes& actual = styled.attributes(position);
        // Does not stop at a failure, so each wrong position is reported. The text is part of the
        // message because all rows fail at this same place.
        EXPECT_TRUE(actual == wanted) << "in \"" << text.toStdString() << "\" at " << position << ": expected "
                                      << describe(wanted) << ", got " << describe(actual);
    }
}

// One row of a table of texts and the spans each is coloured with.
struct Case {
    QString text;
    std::vector<Span> spans;
};

inline void expectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        expectStyled(c.text, c.spans);
}

} // namespace BorvaneMarkdown::SourceStylerTestSupport
