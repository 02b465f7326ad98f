#include "views/LinkButton.h"

#include <QPainter>

namespace BorvaneMarkdown {

LinkButton::LinkButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
}

QSize LinkButton::sizeHint() const
{
    return fontMetrics().size(Qt::TextSingleLine, text());
}

void LinkButton::paintEvent(QPaintEvent*)
{
    // No style sheet: its palette(link) would be resolved once, at polish time, and
    // keep the link colour of the look the window was first shown in.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Link));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace BorvaneMarkdown
