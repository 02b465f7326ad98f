#include "shell/FrameChangeObserver.h"

#include <QEvent>
#include <QWidget>

namespace BorvaneMarkdown {

FrameChangeObserver::FrameChangeObserver(QObject* parent)
    : QObject(parent)
{
}

void FrameChangeObserver::observe(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool FrameChangeObserver::eventFilter(QObject* watched, QEvent* event)
{
    // Qt lets a widget's layout handle the resize before the event filters see it,
    // so the children are in place when the callback runs.
    if (event->type() == QEvent::Resize && onFrameChange)
        onFrameChange(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace BorvaneMarkdown
