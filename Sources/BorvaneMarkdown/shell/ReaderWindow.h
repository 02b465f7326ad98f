#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QUrl>

#include <functional>

namespace BorvaneMarkdown {

// The main window. It takes drags of file URLs (any drag is offered as a copy) and
// reports a drop's URLs, in the drag's order, through onFilesDropped, without
// filtering them: the owner decides what to open. With a frame autosave name it
// restores its frame from the settings store and stores it again when it closes.
// Before it closes it asks shouldClose, and stays open when the answer is no.
// Main thread only.
class ReaderWindow final : public QMainWindow {
public:
    explicit ReaderWindow(QWidget* parent = nullptr);

    // The URLs of a drop; unset at first.
    std::function<void(const QList<QUrl>& urls)> onFilesDropped;
    // Whether the window may close now; unset, it may.
    std::function<bool()> shouldClose;

    // Names the settings entry that keeps the window's frame and restores the frame
    // stored there, if any. An empty name cannot be set: answers false.
    bool setFrameAutosaveName(const QString& name);
    QString frameAutosaveName() const { return m_frameAutosaveName; }
    // Stores the frame under the autosave name (nothing without one).
    void saveFrame() const;

    // The drop itself: false (refused, nothing reported) when the drag holds no URL;
    // otherwise onFilesDropped with every URL, and true, also without a callback.
    bool performDrop(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_frameAutosaveName;
};

} // namespace BorvaneMarkdown
