#pragma once

#include "rendering/ThemePalette.h"
#include "views/DirectoryHeaderView.h"
#include "views/DirectoryTree.h"

#include <QList>
#include <QModelIndex>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QTreeView;

namespace BorvaneMarkdown {

class DirectoryCellDelegate;
class DirectoryTreeModel;

// The folder listing beside the document: a header above an outline of one folder's
// tree, read up to DirectoryTree's bound (a line below the header says when the
// listing was cut there). A click on a file row opens it (through onOpenFile); the
// header makes new notes and folders, expands or folds every folder, and switches to
// a recent folder. The panel never watches the disk: changes made elsewhere show at the next
// show() or reload(). Every failure is silent.
class DirectoryPanel final : public QWidget {
    Q_OBJECT

public:
    explicit DirectoryPanel(QWidget* parent = nullptr);
    ~DirectoryPanel() override;

    // Called with a file's URL when its row is clicked.
    std::function<void(const QUrl&)> onOpenFile;
    // Called when the user picks "Choose Folder…"; the owner asks for a folder,
    // records it with remember() and lists it with show().
    std::function<void()> onChooseDirectory;
    // Called with the URL of a note that createNote() has just made.
    std::function<void(const QUrl&)> onCreateNote;

    using QWidget::show;
    // Lists a folder afresh: the tree is read now, up to the bound, and only the
    // first top-level folder is expanded. A folder that cannot be read lists
    // nothing, but the header still names it.
    void show(const QUrl& directory);
    // Reads the listed folder again, keeping the shown folders that were expanded
    // expanded. Selection and scrolling are not kept. Nothing before the first show.
    void reload();
    // Recolours the header and the backgrounds at once and every row at its next paint.
    void apply(const ThemePalette& palette);

    // Makes an empty note "Untitled.md" in the listed folder ("Untitled 1.md",
    // "Untitled 2.md", ... when the name is taken; a dangling link counts as
    // taken), selects its row and hands it to onCreateNote. Nothing when it cannot
    // be made, or before the first show.
    void createNote();
    // Asks for a name ("New Folder"), then createFolder(name).
    void createFolder();
    // Makes the folder `name` directly in the listed folder and returns its URL;
    // nothing when it exists, cannot be made, or the name is empty, ".", "..", or
    // holds "/" or NUL.
    std::optional<QUrl> createFolder(const QString& name);

    // Folds every folder when any is expanded, expands every folder otherwise.
    void toggleExpandAll();
    // Expands every folder at every depth.
    void expandAll();
    // Folds every folder, including those inside folded parents.
    void collapseAll();

    // The folder passed to the last show(), exactly as passed.
    const std::optional<QUrl>& directory() const { return m_directory; }
    // Every folder node of the tree but the listed folder, in pre-order.
    std::vector<DirectoryNode*> folders() const;
    // The names of every node of the tree but the listed folder, in pre-order.
    QStringList entryNames() const;
    // The names of the rows shown now, top to bottom.
    QStringList visibleEntryNames() const;
    // How many rows are shown now.
    int rowCount() const;
    // How many of folders() are expanded, folded-up parents notwithstanding.
    int expandedFolderCount() const;
    // Highlights the row of `file` alone when it is shown, and no row otherwise (also
    // for none): the listing marks the document shown beside it, never one that is
    // no longer open. Scrolls nothing and opens nothing.
    void selectFile(const std::optional<QUrl>& file);
    // For a row in 0 ..< rowCount(): selects that row alone and acts as a click on
    // the listing does. Any other row does nothing.
    void clickRow(int row);

    DirectoryHeaderView* header() const { return m_header; }
    QTreeView* outlineView() const { return m_outlineView; }
    // The line below the header that says the listing was cut (DirectoryTree's
    // bound); shown only then.
    QLabel* cutNotice() const { return m_cutNotice; }

    // The recent folders, kept under "BorvaneMarkdown.recentDirectories": records
    // a folder (its path with "." and ".." resolved, links kept) as the most recent
    // of at most eight.
    static void remember(const QUrl& directory);
    // The remembered folders that exist now, newest first. Vanished ones are
    // skipped, not forgotten.
    static QList<QUrl> recentDirectories();

    // The name prompt: the trimmed name, or nothing when cancelled, empty or
    // holding "/".
    static std::optional<QString> askForName(const QString& title, const QString& message, const QString& initial);

private:
    std::vector<DirectoryNode*> flattened() const;
    // The rows shown now, top to bottom.
    QModelIndexList visibleRows() const;
    QList<QUrl> expandedDirectories() const;
    void reveal(const QUrl& url);
    std::optional<QUrl> fileURL(int row) const;
    // The outline's action: opens the file of the selected row, not of the clicked one.
    void itemClicked();
    // Lists the tree and shows the cut line when it was cut.
    void setTree(std::unique_ptr<DirectoryNode> root);

    DirectoryHeaderView* m_header; // children of the panel
    QLabel* m_cutNotice;
    QTreeView* m_outlineView;
    DirectoryTreeModel* m_model;
    DirectoryCellDelegate* m_delegate;
    ThemePalette m_palette;
    std::optional<QUrl> m_directory;
};

} // namespace BorvaneMarkdown
