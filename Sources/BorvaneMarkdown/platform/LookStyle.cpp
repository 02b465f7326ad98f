/*
 * Wraps Fusion in a proxy style that lets it paint each primitive in full, then strokes a second
 * outline over a check box's square in a colour mixed from the option's own palette.
 */
#include "platform/LookStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace BorvaneMarkdown {

LookStyle::LookStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

QColor LookStyle::checkBoxEdge(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    return QColor::fromRgbF(
        (window.redF() + text.redF()) / 2, (window.greenF() + text.greenF()) / 2, (window.blueF() + text.blueF()) / 2);
}

void LookStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox || !option || !painter)
        return;
    // Over Fusion's own one-point edge, on the same square.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(checkBoxEdge(option->palette), 1));
    // A one-wide pen draws a rectangle one unit wider and taller than its QRect, so the far edges
    // come in by one to stay on the square.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace BorvaneMarkdown
