/*
 * Paints a colour swatch over an ordinary push button and edits that colour in a dialog made once
 * and reused. A confirmed colour is stored through setColor() before the signal goes out, so
 * receivers can read it from the well.
 */
#include "views/ColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace BorvaneMarkdown {

ColorWell::ColorWell(QWidget* parent)
    : QPushButton(parent)
{
    // Keeps Return in a surrounding dialog from pressing the well.
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Color"));
    connect(this, &QPushButton::clicked, this, &ColorWell::openDialog);
}

void ColorWell::setColor(const Color& color)
{
    m_color = color;
    update();
}

QSize ColorWell::sizeHint() const
{
    return QSize(44, 24);
}

void ColorWell::openDialog()
{
    if (!m_dialog) {
        m_dialog = new QColorDialog(this);
        m_dialog->setWindowTitle(QStringLiteral("Colors"));
        // Only a confirmed colour counts: browsing in the dialog changes nothing.
        connect(m_dialog, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
            if (!chosen.isValid())
                return;
            setColor(Color::fromQColor(chosen));
            Q_EMIT colorPicked();
        });
    }
    // The reused dialog still holds the colour last browsed, so it is set back to the well's
    // colour on each opening.
    m_dialog->setCurrentColor(m_color.toQColor());
    // open() returns at once; the result arrives through colorSelected.
    m_dialog->open();
}

void ColorWell::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QRectF swatch = QRectF(contents).adjusted(2, 2, -2, -2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    // Drawn opaque, while m_color keeps its own alpha.
    painter.setBrush(m_color.withAlpha(1).toQColor());
    painter.drawRoundedRect(swatch, 2, 2);
}

} // namespace BorvaneMarkdown
