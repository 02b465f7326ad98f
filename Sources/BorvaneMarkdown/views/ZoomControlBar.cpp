/*
 * Lays out two buttons around a percentage label and turns clicks on them into size requests.
 * Requests go out through onChange and the display comes back through setFontSize(): the three
 * actions read the stored size or the reference size but store nothing. The label has no click
 * signal of its own, so an event filter supplies one. Colours are fixed into the icons when they
 * are made, so apply() has to run again whenever the palette changes.
 */
#include "views/ZoomControlBar.h"

#include "platform/Font.h"
#include "views/PercentText.h"
#include "platform/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace BorvaneMarkdown {

namespace {

constexpr int buttonWidth = 20;
constexpr int buttonHeight = 16;
constexpr int labelWidth = 44;

} // namespace

ZoomControlBar::ZoomControlBar(QWidget* parent)
    : QWidget(parent)
{
    m_decreaseButton = makeButton(QStringLiteral("Zoom out"));
    m_increaseButton = makeButton(QStringLiteral("Zoom in"));
    // clicked, not toggled: only a press by the user (or click()) asks for a size.
    connect(m_decreaseButton, &QToolButton::clicked, this, [this] { decrease(); });
    connect(m_increaseButton, &QToolButton::clicked, this, [this] { increase(); });

    // The label starts at 100%, in step with m_fontSize, which also starts at the reference size.
    m_label = new QLabel(percentText(referenceSize), this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(Font::monospacedDigitSystem(11).toQFont());
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setToolTip(QStringLiteral("Reading size \u2014 click to reset"));
    // A fixed width keeps the zoom-in button in place when the number of digits changes.
    m_label->setFixedWidth(labelWidth);
    m_label->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_decreaseButton, 0, Qt::AlignVCenter);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
    layout->addWidget(m_increaseButton, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    // Must come after the buttons and the label are created, since apply() uses all three.
    apply(m_palette);
}

QToolButton* ZoomControlBar::makeButton(const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFixedSize(buttonWidth, buttonHeight);
    button->setIconSize(QSize(14, 14));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    // Clicking a button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void ZoomControlBar::setFontSize(double size)
{
    m_fontSize = size;
    m_label->setText(percentText(size));
}

void ZoomControlBar::apply(const ThemePalette& palette)
{
    m_palette = palette;
    QPalette look = m_label->palette();
    look.setColor(QPalette::WindowText, palette.text.withAlpha(0.7).toQColor());
    m_label->setPalette(look);
    const QColor tint = palette.text.withAlpha(0.6).toQColor();
    m_decreaseButton->setIcon(Icons::icon(QStringLiteral("minus.magnifyingglass"), Color::fromQColor(tint)));
    m_increaseButton->setIcon(Icons::icon(QStringLiteral("plus.magnifyingglass"), Color::fromQColor(tint)));
}

void ZoomControlBar::decrease()
{
    // The step is taken from the stored size, so two clicks without a setFontSize() in between ask
    // for the same size: from 15, both ask for 14.
    if (onChange)
        onChange(m_fontSize - 1);
}

void ZoomControlBar::increase()
{
    if (onChange)
        onChange(m_fontSize + 1);
}

void ZoomControlBar::reset()
{
    if (onChange)
        onChange(referenceSize);
}

QString ZoomControlBar::percentText(double size)
{
    // A size of 14 gives 93.33 before roundedPercentText() rounds it.
    return roundedPercentText(size / referenceSize * 100);
}

bool ZoomControlBar::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the label: a left press and release inside it.
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is in the label's own coordinates, hence rect() and not geometry(). A
        // release can arrive from outside the label while the button is held, and the test drops
        // it.
        if (mouse->button() == Qt::LeftButton && m_label->rect().contains(mouse->position().toPoint())) {
            reset();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace BorvaneMarkdown
