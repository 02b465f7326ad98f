#pragma once

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/TextRange.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace BorvaneMarkdown {

// Raw values follow the desktop text systems: 0 left, 1 centre, 2 right.
enum class TextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };

struct TabStop {
    double location = 0; // points from the leading edge of the text
    TextAlignment alignment = TextAlignment::left;
    friend bool operator==(const TabStop&, const TabStop&) = default;
};

// How a paragraph is laid out. Lengths are in points; a paragraph takes the style
// found at its first character.
struct ParagraphStyle {
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double tailIndent = 0;           // 0 none; negative: points in from the trailing edge
    double paragraphSpacing = 0;     // space after the paragraph
    double paragraphSpacingBefore = 0;
    double lineSpacing = 0;          // extra space between lines
    double lineHeightMultiple = 0;   // 0: the font's natural line height
    TextAlignment alignment = TextAlignment::natural;
    // Empty: a stop every 28 points. Implicitly shared, so the runs of a wide table,
    // which all carry its stops, hold one copy instead of one each.
    QList<TabStop> tabStops;
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;

    // The most stops a paragraph carries and a table line uses: Qt's layout of a
    // wrapped line grows with its tabs times its stops.
    static constexpr qsizetype maximumTabStops = 64;
};

// A picture shown inline at one U+FFFC character, drawn at `size` points; one that
// scales to the line width is drawn at its natural size, scaled down to fit.
struct TextAttachment {
    QImage image;
    QSizeF size;
    // The picture's own size in points; its image may be decoded smaller. Empty: the
    // image's size.
    QSizeF naturalSize;
    bool scalesToLineWidth = false;
};

// The attributes of one run. An absent field means "not set", which merging and
// the conversion to a QTextDocument leave to the view's defaults.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foreground;
    std::optional<Color> background;
    std::optional<double> kern;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<QUrl> link;
    std::shared_ptr<const TextAttachment> attachment;
    int strikethrough = 0; // 0 none, 1 a single line
    int underline = 0;     // 0 none, 1 a single line

    // Takes every field that `other` sets (the attachment and the two line styles
    // when they are non-zero).
    void merge(const TextAttributes& other);

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// A UTF-16 text with attribute runs. Indexes and ranges are UTF-16 code units, the
// same as in QString and in the QTextDocument made from it. Every character has
// exactly one set of attributes; adjacent runs with equal attributes are merged.
// Changing a range costs O(log n + k) for k runs touched plus the vector shift.
class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        // Declared here, so the string's own == below can use it (clang requires it).
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});

    const QString& string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    void append(const QString& text, const TextAttributes& attributes);
    void append(const AttributedString& other);

    // Replaces the attributes of every character in the range (clipped to the text).
    void setAttributes(TextRange range, const TextAttributes& attributes);
    // Merges `attributes` into every run of the range (clipped to the text).
    void addAttributes(TextRange range, const TextAttributes& attributes);
    // Calls `change` on the attributes of every run piece inside the range.
    template <typename Change> void modifyAttributes(TextRange range, Change change);

    // For every paragraph the range touches: takes the paragraph style found at the
    // first character of the paragraph's part inside the range (a default style when
    // there is none), lets `change` act on a copy and sets the copy over that whole
    // part. One pass over the runs, so a change over the whole text stays linear.
    void updateParagraphs(TextRange range, const std::function<void(ParagraphStyle&)>& change);

    // The attributes at `index` (which must be inside the text) and, when asked, the
    // longest range around it with the same attributes.
    const TextAttributes& attributes(qsizetype index, TextRange* effectiveRange = nullptr) const;

    std::vector<Run> runs() const;
    AttributedString substring(TextRange range) const;

    // The paragraph holding `position`: from after the previous paragraph end up to
    // and including its own end (LF, CR, a CR LF pair or U+2029). A position at the
    // very end gives the last, possibly empty, paragraph.
    TextRange paragraphRange(qsizetype position) const;

    friend bool operator==(const AttributedString& a, const AttributedString& b)
    {
        return a.m_text == b.m_text && a.runs() == b.runs();
    }

private:
    struct Boundary {
        qsizetype start;
        TextAttributes attributes;
    };

    TextRange clipped(TextRange range) const;
    std::size_t runIndexAt(qsizetype index) const;
    std::size_t splitAt(qsizetype index);
    void coalesce(std::size_t first, std::size_t last);

    QString m_text;
    std::vector<Boundary> m_runs; // sorted by start; the first starts at 0 when the text is not empty
};

template <typename Change> void AttributedString::modifyAttributes(TextRange range, Change change)
{
    range = clipped(range);
    if (range.length == 0)
        return;
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.end());
    for (std::size_t i = first; i < last; ++i)
        change(m_runs[i].attributes);
    coalesce(first, last);
}

} // namespace BorvaneMarkdown
