/*
 * Wraps, measures and paints a styled title through one routine, layOut(). The text is laid out
 * again for each measurement and each paint, with nothing cached, so the setters only store their
 * value and tell Qt what has become stale. Font and line spacing come from the first character's
 * attributes, while the colour is applied only when painting.
 */
#include "views/HeadingTitleLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace BorvaneMarkdown {

namespace {

Font fontOf(const AttributedString& text)
{
    // An empty text has no first character to take a font from; the 12-point system font then
    // decides the height of its single line.
    if (text.isEmpty())
        return Font::system(12);
    const TextAttributes& attributes = text.attributes(0);
    return attributes.font.value_or(Font::system(12));
}

double lineSpacingOf(const AttributedString& text)
{
    if (text.isEmpty())
        return 0;
    const std::optional<ParagraphStyle>& style = text.attributes(0).paragraphStyle;
    return style ? style->lineSpacing : 0;
}

// The one layout both measuring and painting use: lines of `width` points from the
// top, `spacing` points apart. Returns the size taken.
QSizeF layOut(QTextLayout& layout, const AttributedString& text, double width)
{
    layout.setText(text.string());
    layout.setFont(fontOf(text).toQFont());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double spacing = lineSpacingOf(text);
    double y = 0;
    double widest = 0;
    int count = 0;
    layout.beginLayout();
    // createLine() stops giving lines once the text is used up, so this ends.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Spacing goes before the second and later lines only, so three 15-point lines with a
        // spacing of 2 take 49 points.
        if (count > 0)
            y += spacing;
        line.setLineWidth(std::max(width, 0.0));
        line.setPosition(QPointF(0, y));
        y += line.height();
        // The natural width can be less than the wrapping width, so the returned size hugs the
        // text.
        widest = std::max(widest, line.naturalTextWidth());
        ++count;
    }
    layout.endLayout();
    return QSizeF(widest, y);
}

} // namespace

HeadingTitleLabel::HeadingTitleLabel(QWidget* parent)
    : QWidget(parent)
    , m_textColor(palette().color(QPalette::WindowText))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth() and would ignore the
    // wrapping.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void HeadingTitleLabel::setAttributedText(const AttributedString& text)
{
    m_text = text;
    setAccessibleName(m_text.string());
    // New text can change the wrapped height, so the parent layout is told as well; a new colour
    // needs only the repaint.
    updateGeometry();
    update();
}

void HeadingTitleLabel::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

QSizeF HeadingTitleLabel::sizeForWidth(double width) const
{
    return sizeOfText(m_text, width);
}

QSizeF HeadingTitleLabel::sizeOfText(const AttributedString& text, double width)
{
    QTextLayout layout;
    return layOut(layout, text, width);
}

int HeadingTitleLabel::heightForWidth(int width) const
{
    // Rounded up, since a fraction of a point cut off would clip the last line.
    return static_cast<int>(std::ceil(sizeForWidth(width).height()));
}

QSize HeadingTitleLabel::sizeHint() const
{
    // The hint wraps at the label's present width, so it changes as the label is resized.
    const QSizeF size = sizeForWidth(width());
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

void HeadingTitleLabel::paintEvent(QPaintEvent*)
{
    QTextLayout layout;
    layOut(layout, m_text, width());
    QPainter painter(this);
    // The layout carries no colours of its own, so the pen decides the text colour.
    painter.setPen(m_textColor);
    layout.draw(&painter, QPointF(0, 0));
}

} // namespace BorvaneMarkdown
