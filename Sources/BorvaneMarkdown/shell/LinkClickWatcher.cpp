/*
 * Filters the mouse events of a text edit's viewport, which is where they arrive. A press stores
 * the link under it and its position; the release compares both with its own and, if they agree,
 * queues the handler.
 */
#include "shell/LinkClickWatcher.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace BorvaneMarkdown {

LinkClickWatcher* LinkClickWatcher::watch(QTextEdit* view, Handler onLinkClick)
{
    return new LinkClickWatcher(view, std::move(onLinkClick));
}

LinkClickWatcher::LinkClickWatcher(QTextEdit* view, Handler onLinkClick)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_onLinkClick(std::move(onLinkClick))
{
    view->viewport()->installEventFilter(this);
}

bool LinkClickWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_viewport)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // A press of another button clears the target, which cancels a left click still under way.
        m_pressedTarget = press->button() == Qt::LeftButton ? m_view->anchorAt(press->position().toPoint()) : QString();
        m_pressPosition = press->position().toPoint();
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* release = static_cast<QMouseEvent*>(event);
    // Taking the target out here means one press leads to one report at most, whichever check
    // below fails.
    const QString target = std::exchange(m_pressedTarget, QString());
    if (release->button() != Qt::LeftButton || target.isEmpty() || !m_onLinkClick)
        return false;
    const QPoint position = release->position().toPoint();
    if ((position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        return false;
    if (m_view->anchorAt(position) != target)
        return false;
    const int index = m_view->cursorForPosition(position).position();
    // With the watcher as the timer's context, the queued call is dropped if the watcher is
    // destroyed first.
    QTimer::singleShot(0, this, [this, target, index] { m_onLinkClick(target, index); });
    return true;
}

} // namespace BorvaneMarkdown
