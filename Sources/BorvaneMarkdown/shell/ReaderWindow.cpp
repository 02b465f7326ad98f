/*
 * Connects window events to the owner's callbacks and the settings store. A drop goes from
 * dropEvent() through performDrop() to onFilesDropped, and closing consults shouldClose before the
 * frame is saved.
 */
#include "shell/ReaderWindow.h"

#include "platform/SettingsStore.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace BorvaneMarkdown {

ReaderWindow::ReaderWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setAcceptDrops(true);
}

bool ReaderWindow::setFrameAutosaveName(const QString& name)
{
    if (name.isEmpty())
        return false;
    m_frameAutosaveName = name;
    const QVariant stored = SettingsStore::value(name);
    // An entry that is absent or of another type leaves the geometry alone, yet the name still
    // counts as set.
    if (stored.typeId() == QMetaType::QByteArray)
        restoreGeometry(stored.toByteArray());
    return true;
}

void ReaderWindow::saveFrame() const
{
    if (!m_frameAutosaveName.isEmpty())
        SettingsStore::setValue(m_frameAutosaveName, saveGeometry());
}

bool ReaderWindow::performDrop(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return false;
    if (onFilesDropped)
        onFilesDropped(urls);
    return true;
}

void ReaderWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag is offered as a copy, whatever it holds; the drop decides.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ReaderWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ReaderWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Missing data or a drag without URLs becomes an empty list, which performDrop() refuses, so
    // the event is ignored.
    const QList<QUrl> urls = data && data->hasUrls() ? data->urls() : QList<QUrl>();
    if (performDrop(urls)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ReaderWindow::closeEvent(QCloseEvent* event)
{
    // Asked before saveFrame(), so a refused close leaves the stored frame as it was.
    if (shouldClose && !shouldClose()) {
        event->ignore();
        return;
    }
    saveFrame();
    QMainWindow::closeEvent(event);
}

} // namespace BorvaneMarkdown
