/*
 * Paints one selectable theme card and turns a mouse click or an accessibility press into a call
 * of onClick. Neither route changes the selection itself: the ring, the badge and the checked
 * state follow setSelected(), which repaints the card and notifies assistive tools. The
 * constructor registers the factory through which Qt builds the accessible wrapper, and that
 * wrapper reads the name and the state from the card at each query. Painting works in card
 * coordinates shifted by the bleed, while mouse positions stay in widget coordinates.
 */
#include "views/ThemeCardView.h"

#include "platform/Contrast.h"
#include "platform/Font.h"
#include "platform/SystemColors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace BorvaneMarkdown {

namespace {

// The card as an accessibility element: a button named after its theme, checked
// while selected, pressed through its one action.
class ThemeCardAccessible final : public QAccessibleWidget {
public:
    explicit ThemeCardAccessible(ThemeCardView* card)
        : QAccessibleWidget(card, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return card()->theme().name;
        case QAccessible::Help:
            return ThemeCardView::helpText(card()->theme().name);
        case QAccessible::Value:
            return card()->isSelected() ? QStringLiteral("1") : QStringLiteral("0");
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        // Starting from the base state keeps the flags Qt derives from the widget, such as focus
        // and visibility.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = card()->isSelected();
        return state;
    }

    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }

    void doAction(const QString& actionName) override
    {
        if (actionName == QAccessibleActionInterface::pressAction())
            card()->accessibilityPerformPress();
    }

private:
    // The cast holds because makeCardAccessible() builds this wrapper only around an object it has
    // recognised as a ThemeCardView.
    ThemeCardView* card() const { return static_cast<ThemeCardView*>(widget()); }
};

// Qt asks the factory about objects of other classes too; a null answer lets it go on to its other
// factories, so those widgets keep their usual interfaces.
QAccessibleInterface* makeCardAccessible(const QString&, QObject* object)
{
    if (auto* card = qobject_cast<ThemeCardView*>(object))
        return new ThemeCardAccessible(card);
    return nullptr;
}

void installAccessibleFactory()
{
    // A function-local static runs its initialiser once, so the factory is registered by the first
    // card and not again by later ones.
    static const bool installed = [] {
        QAccessible::installFactory(makeCardAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// Leaves its font and pen set on the painter, so whatever is drawn next must set its own.
void drawLine(QPainter& painter, const QRectF& box, const QString& text, const Font& font, const Color& color)
{
    painter.setFont(font.toQFont());
    painter.setPen(color.toQColor());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace

ThemeCardView::ThemeCardView(const Theme& theme, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
{
    installAccessibleFactory();
    // 108 + 2 * 3 by 94 + 2 * 3 gives a widget of 114 x 100.
    setFixedSize(cardWidth + 2 * bleed, viewHeight + 2 * bleed);
    setAccessibleName(theme.name);
    setAccessibleDescription(helpText(theme.name));
}

QString ThemeCardView::helpText(const QString& themeName)
{
    return QStringLiteral("Use the ") + themeName + QStringLiteral(" reading theme.");
}

void ThemeCardView::setSelected(bool selected)
{
    // An unchanged value causes neither a repaint nor an accessibility event.
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    update();
    if (QAccessible::isActive()) {
        // The flags of this event say which states changed, not their new values, so checked is
        // set on deselection as well. Listeners fetch the new value through state(), which is why
        // m_isSelected is assigned first.
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool ThemeCardView::accessibilityPerformPress()
{
    if (!onClick)
        return false;
    // A copy: the callback may rebuild the grid this card belongs to.
    const std::function<void()> callback = onClick;
    callback();
    return true;
}

void ThemeCardView::mousePressEvent(QMouseEvent* event)
{
    // The bleed does not count as card: a press is taken for x from 3 to 110 and y from 3 to 96,
    // and any other goes to the base class.
    if (event->button() == Qt::LeftButton && cardRect().contains(event->position().toPoint())) {
        m_leftPressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ThemeCardView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the release of a left press that began on the card is a click; where the
    // release happens does not matter.
    if (event->button() != Qt::LeftButton || !m_leftPressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The flag and the event are settled before the callback runs, because the callback may delete
    // this card.
    m_leftPressed = false;
    event->accept();
    if (onClick) {
        const std::function<void()> callback = onClick;
        callback(); // nothing of this card is touched afterwards
    }
}

void ThemeCardView::paintEvent(QPaintEvent*)
{
    const ThemePalette& colours = m_theme.palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on (0, 0) is the card's top left. The ring's outer edge at -2.5 then lands at 0.5,
    // still inside the widget.
    painter.translate(bleed, bleed);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.background.toQColor());
    painter.drawRoundedRect(swatchRect(), 8, 8);

    // The order must match chipRect(), and the loop bound must match the number of entries. The
    // chips start at x = 11, 33, 55 and 77, each 19 wide with a gap of 3.
    const Color chips[] = {colours.heading, colours.link, colours.codeText, colours.blockquote};
    for (int index = 0; index < 4; ++index) {
        painter.setBrush(chips[index].toQColor());
        painter.drawRoundedRect(chipRect(index), 3, 3);
    }

    drawLine(painter, QRectF(12, 30, 84, 12), QStringLiteral("# Heading"), Font::boldSystem(9), colours.heading);
    drawLine(painter, QRectF(12, 43, 84, 11), QStringLiteral("Body text preview"), Font::system(8), colours.text);
    drawLine(painter, QRectF(12, 55, 84, 11), QStringLiteral("code snippet"), Font::monospaced(8), colours.codeText);

    // The marks and the name follow the desktop, read from the widget's palette so a
    // forced light or dark look is honoured without asking the desktop again.
    const bool darkWindow = palette().color(QPalette::Window).lightnessF() < 0.5;
    const QColor accent = SystemColors::color(SystemColor::controlAccent, darkWindow).toQColor();
    const QFont nameFont = Font::system(11, Font::Weight::medium).toQFont();
    painter.setFont(nameFont);
    // The accent marks the chosen name, deepened where it would not read as text.
    const QColor window = palette().color(QPalette::Window);
    painter.setPen(m_isSelected ? Contrast::readableOn(Color::fromQColor(accent), Color::fromQColor(window)).toQColor()
                                : palette().color(QPalette::WindowText));
    const QRectF name = nameRect();
    // The text is shortened with the metrics of the very font it is painted in; other metrics
    // could leave a name too long for its 108 points.
    painter.drawText(name, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        QFontMetricsF(nameFont).elidedText(m_theme.name, Qt::ElideRight, name.width()));

    if (!m_isSelected)
        return;
    // The brush still holds the last chip's colour; without this reset the ring would be filled
    // and cover the swatch.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(accent, 2));
    painter.drawRoundedRect(swatchRect().adjusted(-1.5, -1.5, 1.5, 1.5), 9, 9);

    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    // The badge spans x 92 to 107 and y 55 to 70. The check's points below are fixed numbers
    // inside that box, so moving badgeRect() means moving them too.
    painter.drawEllipse(badgeRect());
    QPainterPath check;
    check.moveTo(96, 62.5);
    check.lineTo(98.5, 66.5);
    check.lineTo(103.5, 58.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(check);
}

} // namespace BorvaneMarkdown
