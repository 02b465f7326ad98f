#pragma once

#include "ShellFixtures.h"

#include "platform/SettingsStore.h"
#include "shell/ReaderWindow.h"

#include <QImage>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>

#include <optional>

namespace BorvaneMarkdown::PaneFixtures {

// The Boolean stored under `key`, or none when nothing is stored there.
inline std::optional<bool> stored(const QString& key)
{
    if (!SettingsStore::contains(key))
        return std::nullopt;
    return SettingsStore::value(key).toBool();
}

// Resizes the window to `width` x `height` (below its usual minimum if asked) and
// lets the layouts run.
inline void resizeWindow(AppDelegate& delegate, int width, int height = 700)
{
    delegate.window()->setMinimumSize(0, 0);
    delegate.window()->resize(width, height);
    ShellFixtures::settle();
}

// Drags the split's handle `index` (the one before subview `index`) so that it stands
// at `x` in the split, as the user does with the pointer.
inline void dragHandle(QSplitter* split, int index, int x)
{
    QSplitterHandle* handle = split->handle(index);
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    const QPoint from = handle->mapToGlobal(grab);
    const QPoint to = split->mapToGlobal(QPoint(x + handle->width() / 2, handle->y() + grab.y()));
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(grab), QPointF(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    const QPoint local = handle->mapFromGlobal(to);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(local), QPointF(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
    ShellFixtures::settle();
}

// Set BORVANE_SNAPSHOT_DIR to keep pictures of the window.
inline void keepSnapshot(const AppDelegate& delegate, const QString& name)
{
    const QByteArray folder = qgetenv("BORVANE_SNAPSHOT_DIR");
    if (folder.isEmpty())
        return;
    const QImage image = delegate.window()->grab().toImage();
    image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

} // namespace BorvaneMarkdown::PaneFixtures
