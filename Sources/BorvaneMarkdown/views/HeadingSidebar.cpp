#include "views/HeadingSidebar.h"

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {

constexpr double leadingInset = 10;
constexpr double indentPerLevel = 12;
constexpr double trailingInset = 10;
constexpr double verticalInset = 6;
constexpr double minimumMeasuringWidth = 24;
constexpr double minimumRowHeight = 30;

// Qt shows a tooltip that looks like markup as rich text; a heading is the document's
// own text, so it is escaped and shown exactly as written.
QString plainToolTip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

namespace HeadingSidebarLayout {

HeadingTitleLabel* makeTitleLabel(QWidget* parent)
{
    return new HeadingTitleLabel(parent);
}

AttributedString attributedTitle(const QString& title, int level)
{
    TextAttributes attributes;
    attributes.font = Font::system(12, level < 3 ? Font::Weight::medium : Font::Weight::regular);
    ParagraphStyle style;
    style.lineSpacing = 2;
    attributes.paragraphStyle = style;
    return AttributedString(title, attributes);
}

int clampedLevel(int level)
{
    return std::clamp(level, 1, 6);
}

double titleIndent(int level)
{
    return leadingInset + indentPerLevel * (clampedLevel(level) - 1);
}

double rowHeight(const QString& title, int level, double columnWidth)
{
    // Measured as the cell's label lays its text out, without making a label: the
    // outline asks once per heading, and a widget made and destroyed per row made
    // the outline quadratic in its rows.
    const double width = std::max(columnWidth - titleIndent(level) - trailingInset, minimumMeasuringWidth);
    const double measured = HeadingTitleLabel::sizeOfText(attributedTitle(title, level), width).height();
    return std::max(std::ceil(measured) + 2 * verticalInset, minimumRowHeight);
}

} // namespace HeadingSidebarLayout

HeadingSidebarCell::HeadingSidebarCell(QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(HeadingSidebarLayout::makeTitleLabel(this))
    , m_normalTextColor(palette().color(QPalette::WindowText))
{
    updateTextColor();
    updateLayout();
}

void HeadingSidebarCell::configure(const QString& title, int level, const ThemePalette& palette)
{
    m_headingLevel = level;
    m_titleLabel->setAttributedText(HeadingSidebarLayout::attributedTitle(title, level));
    m_titleLabel->setToolTip(plainToolTip(title));
    m_normalTextColor = palette.text.withAlpha(0.92).toQColor();
    updateTextColor();
    updateLayout();
}

void HeadingSidebarCell::setEmphasized(bool emphasized)
{
    m_emphasized = emphasized;
    updateTextColor();
}

void HeadingSidebarCell::updateTextColor()
{
    m_titleLabel->setTextColor(m_emphasized ? palette().color(QPalette::HighlightedText) : m_normalTextColor);
}

void HeadingSidebarCell::updateLayout()
{
    const int x = static_cast<int>(HeadingSidebarLayout::titleIndent(m_headingLevel));
    const int inset = static_cast<int>(verticalInset);
    const int width = std::max(this->width() - x - static_cast<int>(trailingInset), 0);
    const int height = std::max(this->height() - 2 * inset, 0);
    m_titleLabel->setGeometry(x, inset, width, height);
}

void HeadingSidebarCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

} // namespace BorvaneMarkdown
