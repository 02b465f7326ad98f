/*
 * Reads a folder into a tree, hands the tree to the model, and keeps the outline's expansion,
 * selection and colours in step with it. show() and reload() both pass through setTree(), which
 * replaces the whole tree, so anything to be kept across it is carried as URLs. Row numbers are
 * positions in visibleRows(), and they shift whenever a folder is folded or expanded. A click
 * travels from the outline to itemClicked(), which reads the selection and calls onOpenFile.
 */
#include "views/DirectoryPanel.h"

#include "views/DirectoryCellDelegate.h"
#include "views/DirectoryCellView.h"
#include "views/DirectoryTreeModel.h"

#include "platform/Font.h"

#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

namespace BorvaneMarkdown {

namespace {

// A click on a row that cannot be selected (a folder) leaves the selection as it
// is; the tree view would clear it. The click still reaches the panel, which then
// hands on the file that stays selected.
class OutlineView final : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        if (index.isValid() && !(index.flags() & Qt::ItemIsSelectable))
            return QItemSelectionModel::NoUpdate;
        return QTreeView::selectionCommand(index, event);
    }
};

} // namespace

DirectoryPanel::DirectoryPanel(QWidget* parent)
    : QWidget(parent)
    , m_header(new DirectoryHeaderView(this))
    , m_cutNotice(new QLabel(QStringLiteral("Only part of this folder is listed."), this))
    , m_outlineView(new OutlineView(this))
    , m_model(new DirectoryTreeModel(this))
    , m_delegate(new DirectoryCellDelegate(this))
{
    setAutoFillBackground(true);
    // The callback is looked up at the moment of the click, so the owner may set or replace it
    // after construction.
    m_header->onChooseDirectory = [this] {
        if (onChooseDirectory)
            onChooseDirectory();
    };
    // Picking a recent folder lists it at once; it is not recorded again, so the
    // order of the recent folders stays as it was.
    m_header->onPickRecentDirectory = [this](const QUrl& folder) { show(folder); };
    m_header->onNewNote = [this] { createNote(); };
    m_header->onNewFolder = [this] { createFolder(); };
    m_header->onToggleExpand = [this] { toggleExpandAll(); };
    m_header->setFixedHeight(26);

    m_cutNotice->setTextFormat(Qt::PlainText);
    m_cutNotice->setFont(Font::system(11).toQFont());
    m_cutNotice->setWordWrap(true);
    m_cutNotice->setContentsMargins(10, 2, 6, 4); // in line with the header's title
    m_cutNotice->hide();

    m_outlineView->setModel(m_model);
    // The view takes ownership of neither its model nor its delegate; both live as children of the
    // panel.
    m_outlineView->setItemDelegate(m_delegate);
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setIndentation(14);
    // Lets the view measure one row and use that height for the rest, which holds because the
    // delegate's sizeHint() gives a constant height.
    m_outlineView->setUniformRowHeights(true);
    m_outlineView->setAnimated(false);
    m_outlineView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setFrameShape(QFrame::NoFrame);
    m_outlineView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outlineView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_outlineView, &QTreeView::clicked, this, [this] { itemClicked(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_cutNotice);
    layout->addWidget(m_outlineView, 1);

    // Comes last because apply() touches the header, the notice, the outline and the delegate,
    // which must all exist by then.
    apply(m_palette);
}

DirectoryPanel::~DirectoryPanel() = default;

void DirectoryPanel::show(const QUrl& directory)
{
    m_directory = directory;
    m_header->setDirectory(directory);
    m_header->setRepresentedDirectory(directory);
    setTree(DirectoryTree::makeTree(directory));
    // Only top-level rows are looked at. With rows "a.md", "Drafts", "Notes", where the last two
    // are folders, "Drafts" is expanded and the loop stops.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (m_model->node(index)->isDirectory()) {
            m_outlineView->expand(index);
            break;
        }
    }
    m_outlineView->scrollToTop();
}

void DirectoryPanel::reload()
{
    if (!m_directory)
        return;
    // Gathered before setTree() replaces the nodes, and as URLs because those still match in the
    // new tree. A folder that has vanished from the disk simply matches nothing. One that was
    // expanded inside a folded parent is not gathered, so it comes back folded.
    const QList<QUrl> shownExpanded = expandedDirectories();
    const QSet<QUrl> expanded(shownExpanded.begin(), shownExpanded.end());
    setTree(DirectoryTree::makeTree(*m_directory));
    for (DirectoryNode* node : flattened()) {
        if (node->isDirectory() && expanded.contains(node->url()))
            m_outlineView->expand(m_model->indexOf(node));
    }
}

void DirectoryPanel::setTree(std::unique_ptr<DirectoryNode> root)
{
    // setVisible(), not show(): the panel's show() lists a folder.
    m_cutNotice->setVisible(DirectoryTree::isCut(root.get()));
    // Must follow the isCut() check, since the move leaves `root` empty.
    m_model->setRoot(std::move(root));
}

void DirectoryPanel::apply(const ThemePalette& palette)
{
    m_palette = palette;
    const QColor background = palette.sidebarBackground.toQColor();
    // The parameter hides QWidget::palette(), hence the explicit `this`.
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    m_header->apply(palette);
    QPalette notice = m_cutNotice->palette();
    notice.setColor(QPalette::WindowText, palette.text.withAlpha(0.6).toQColor());
    m_cutNotice->setPalette(notice);

    QPalette outline = m_outlineView->palette();
    outline.setColor(QPalette::Base, background);
    outline.setColor(QPalette::Window, background);
    // The style draws the branch arrows in these.
    outline.setColor(QPalette::Text, palette.text.withAlpha(0.6).toQColor());
    outline.setColor(QPalette::WindowText, palette.text.withAlpha(0.6).toQColor());
    // The selected row stands on the theme's selection, which its names read on
    // with the focus here or elsewhere; the desktop's accent need not suit them.
    outline.setColor(QPalette::Highlight, palette.selectionBackground.toQColor());
    // DirectoryCellDelegate::paint() reads this role from the view's palette and passes it to the
    // cell as the selected name's colour.
    outline.setColor(QPalette::HighlightedText, palette.text.toQColor());
    m_outlineView->setPalette(outline);
    m_delegate->setPalette(palette);
    // The delegate only stores its palette, and it uses colours the widget palette lacks, such as
    // the folder tint. Without this call, rows could keep their old colours until something else
    // repainted them.
    m_outlineView->viewport()->update();
}

std::vector<DirectoryNode*> DirectoryPanel::flattened() const
{
    return DirectoryTree::flattened(m_model->root());
}

std::vector<DirectoryNode*> DirectoryPanel::folders() const
{
    std::vector<DirectoryNode*> result;
    for (DirectoryNode* node : flattened()) {
        // m_directory is optional, and an empty one differs from every URL, so nothing is left out
        // before a folder has been listed.
        if (node->isDirectory() && node->url() != m_directory)
            result.push_back(node);
    }
    return result;
}

QStringList DirectoryPanel::entryNames() const
{
    QStringList names;
    for (const DirectoryNode* node : flattened()) {
        if (node->url() != m_directory)
            names.append(node->name());
    }
    return names;
}

// Walks the tree with a stack instead of recursion. Children are pushed last to first so that they
// pop in display order: with A expanded over a1 and a2, followed by B, the stack gives A, a1, a2,
// B. A folded folder's children are never pushed, whatever is expanded below them.
QModelIndexList DirectoryPanel::visibleRows() const
{
    QModelIndexList rows;
    std::vector<QModelIndex> pending;
    const auto pushChildren = [&](const QModelIndex& parent) {
        for (int row = m_model->rowCount(parent) - 1; row >= 0; --row)
            pending.push_back(m_model->index(row, 0, parent));
    };
    pushChildren(QModelIndex());
    while (!pending.empty()) {
        const QModelIndex index = pending.back();
        pending.pop_back();
        rows.append(index);
        if (m_outlineView->isExpanded(index))
            pushChildren(index);
    }
    return rows;
}

QStringList DirectoryPanel::visibleEntryNames() const
{
    QStringList names;
    for (const QModelIndex& index : visibleRows())
        names.append(m_model->node(index)->name());
    return names;
}

int DirectoryPanel::rowCount() const
{
    return static_cast<int>(visibleRows().size());
}

// Asks about each folder directly instead of walking the shown rows, so the result can exceed the
// size of expandedDirectories(). If folded A holds expanded B, this counts 1 while that list is
// empty.
int DirectoryPanel::expandedFolderCount() const
{
    int count = 0;
    for (const DirectoryNode* node : folders()) {
        if (m_outlineView->isExpanded(m_model->indexOf(node)))
            ++count;
    }
    return count;
}

QList<QUrl> DirectoryPanel::expandedDirectories() const
{
    QList<QUrl> urls;
    for (const QModelIndex& index : visibleRows()) {
        const DirectoryNode* node = m_model->node(index);
        if (node->isDirectory() && m_outlineView->isExpanded(index))
            urls.append(node->url());
    }
    return urls;
}

// Searches the shown rows only, so an entry inside a folded folder leaves scrolling and selection
// untouched. A folder is scrolled to but not selected.
void DirectoryPanel::reveal(const QUrl& url)
{
    for (const QModelIndex& index : visibleRows()) {
        const DirectoryNode* node = m_model->node(index);
        if (node->url() != url)
            continue;
        m_outlineView->scrollTo(index);
        // A programmatic selection sends no click, so nothing opens.
        if (!node->isDirectory())
            m_outlineView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        return;
    }
}

void DirectoryPanel::selectFile(const std::optional<QUrl>& file)
{
    QItemSelectionModel* selection = m_outlineView->selectionModel();
    if (file) {
        // Both sides are compared as cleaned paths, so "/notes/./a.md" finds the row of
        // "/notes/a.md". Symbolic links are not resolved, so a file reached through a different
        // link path does not match.
        const QString path = QDir::cleanPath(file->toLocalFile());
        for (const QModelIndex& index : visibleRows()) {
            const DirectoryNode* node = m_model->node(index);
            if (!node->isDirectory() && QDir::cleanPath(node->url().toLocalFile()) == path) {
                selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
                return;
            }
        }
    }
    // Reached both when no file is given and when the file has no shown row, so an earlier
    // highlight never outlives its document.
    selection->clear();
}

// `row` counts shown rows from 0. A folder row and a number out of range both give nothing, so
// callers need no check of their own.
std::optional<QUrl> DirectoryPanel::fileURL(int row) const
{
    const QModelIndexList rows = visibleRows();
    if (row < 0 || row >= rows.size())
        return std::nullopt;
    const DirectoryNode* node = m_model->node(rows.at(row));
    if (node->isDirectory())
        return std::nullopt;
    return node->url();
}

void DirectoryPanel::itemClicked()
{
    // The selected row, not the clicked one: folder rows cannot be selected, so a
    // click on one hands on the file that is still selected.
    const QModelIndexList rows = visibleRows();
    const QItemSelectionModel* selection = m_outlineView->selectionModel();
    for (int row = 0; row < rows.size(); ++row) {
        if (!selection->isSelected(rows.at(row)))
            continue;
        // `url` is a local copy and the method returns right after the call, so a handler may list
        // another folder without this loop going on with outdated indexes.
        if (const std::optional<QUrl> url = fileURL(row); url && onOpenFile)
            onOpenFile(*url);
        return;
    }
}

void DirectoryPanel::clickRow(int row)
{
    const QModelIndexList rows = visibleRows();
    if (row < 0 || row >= rows.size())
        return;
    // Selecting from code does not emit clicked, so itemClicked() is called directly afterwards;
    // it reads the selection, which therefore has to be set first.
    m_outlineView->selectionModel()->setCurrentIndex(rows.at(row), QItemSelectionModel::ClearAndSelect);
    itemClicked();
}

} // namespace BorvaneMarkdown
