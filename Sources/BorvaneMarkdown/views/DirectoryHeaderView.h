#pragma once

#include "rendering/ThemePalette.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace BorvaneMarkdown {

// The strip above the folder listing: the listed folder's name and four icon
// buttons (new note, new folder, expand or collapse all, and the folder menu with
// the recent folders, "Choose Folder…" and "Show in Files"). It reports every
// action through its callbacks, which start unset; an unset callback does nothing.
class DirectoryHeaderView final : public QWidget {
    Q_OBJECT

public:
    explicit DirectoryHeaderView(QWidget* parent = nullptr);
    ~DirectoryHeaderView() override;

    std::function<void()> onChooseDirectory;
    std::function<void(const QUrl&)> onPickRecentDirectory;
    std::function<void()> onNewNote;
    std::function<void()> onNewFolder;
    std::function<void()> onToggleExpand;

    // Titles the header with the folder's last path component (its whole path when
    // that component is empty) and makes the path the title's tooltip. Leaves the
    // represented folder alone.
    void setDirectory(const QUrl& directory);
    // The folder that "Show in Files" shows; absent until a folder is listed.
    // Setting it makes its path the title's tooltip, or removes the tooltip.
    const std::optional<QUrl>& representedDirectory() const { return m_representedDirectory; }
    void setRepresentedDirectory(const std::optional<QUrl>& directory);

    // Stores the palette and recolours at once: background `sidebarBackground`, the
    // title `text` at alpha 0.85, the buttons' symbols `text` at alpha 0.6.
    void apply(const ThemePalette& palette);
    const ThemePalette& themePalette() const { return m_palette; }

    QLabel* titleLabel() const { return m_titleLabel; }
    // The title in full; the label shows it shortened in the middle when too long.
    const QString& title() const { return m_title; }
    QToolButton* newNoteButton() const { return m_newNoteButton; }
    QToolButton* newFolderButton() const { return m_newFolderButton; }
    QToolButton* expandButton() const { return m_expandButton; }
    QToolButton* folderButton() const { return m_folderButton; }

    // The folder menu, made afresh: the recent folders that still exist, newest
    // first (each titled with its last path component), a separator when there
    // were any, "Choose Folder…", and "Show in Files" while a folder is represented.
    std::unique_ptr<QMenu> makeFolderMenu();

    // The buttons' and the menu's actions.
    void newNotePressed();
    void newFolderPressed();
    void expandPressed();
    // Pops the folder menu up below the folder button.
    void folderPressed();
    // A recent folder's menu item: hands on the folder its item carries, when it
    // carries a URL.
    void pickRecentDirectory(const QAction* item);
    void chooseFolder();
    // Shows the represented folder in the file manager; nothing without one.
    void revealInFinder();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* makeButton(const QString& description, const QString& toolTip, QSize size);
    void showTitle();
    void tintButtons();

    QLabel* m_titleLabel; // children of this view
    QToolButton* m_newNoteButton;
    QToolButton* m_newFolderButton;
    QToolButton* m_expandButton;
    QToolButton* m_folderButton;
    QString m_title;
    ThemePalette m_palette;
    std::optional<QUrl> m_representedDirectory;
};

} // namespace BorvaneMarkdown
