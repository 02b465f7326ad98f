/*
 * Presents one owned DirectoryNode tree to Qt's item views. Each index carries a raw pointer to
 * its node, so moving between indexes and nodes needs no lookup table. Rows are resolved through
 * container(), which stands the unseen root in for the invalid index. setRoot() destroys the old
 * tree, and with it the node behind any index or pointer still held from before.
 */
#include "views/DirectoryTreeModel.h"

namespace BorvaneMarkdown {

DirectoryTreeModel::DirectoryTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

DirectoryTreeModel::~DirectoryTreeModel() = default;

void DirectoryTreeModel::setRoot(std::unique_ptr<DirectoryNode> root)
{
    beginResetModel();
    // The assignment frees the previous nodes, so it must stay between the two reset calls: views
    // have then been told to drop the indexes that point at them.
    m_root = std::move(root);
    endResetModel();
}

DirectoryNode* DirectoryTreeModel::node(const QModelIndex& index) const
{
    // The internal pointer is a DirectoryNode only in indexes this model created; one from a proxy
    // or another model must not be cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<DirectoryNode*>(index.internalPointer());
}

QModelIndex DirectoryTreeModel::indexOf(const DirectoryNode* node) const
{
    if (!node || !node->parent())
        return {};
    return createIndex(node->row(), 0, const_cast<DirectoryNode*>(node));
}

DirectoryNode* DirectoryTreeModel::container(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_root.get();
    // Children hang under column 0 alone, so a parent in another column has no rows.
    return parent.column() == 0 ? node(parent) : nullptr;
}

QModelIndex DirectoryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0)
        return {};
    const DirectoryNode* owner = container(parent);
    DirectoryNode* child = owner ? owner->child(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex DirectoryTreeModel::parent(const QModelIndex& index) const
{
    const DirectoryNode* child = node(index);
    // A top-level row has the root as its parent, for which indexOf() gives the invalid index.
    return child ? indexOf(child->parent()) : QModelIndex();
}

int DirectoryTreeModel::rowCount(const QModelIndex& parent) const
{
    const DirectoryNode* owner = container(parent);
    return owner ? owner->childCount() : 0;
}

int DirectoryTreeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() && parent.column() != 0 ? 0 : 1;
}

bool DirectoryTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_root && m_root->childCount() > 0;
    // A folder answers true even where rowCount() gives 0.
    const DirectoryNode* owner = container(parent);
    return owner && owner->isDirectory();
}

QVariant DirectoryTreeModel::data(const QModelIndex& index, int role) const
{
    const DirectoryNode* entry = node(index);
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return entry->name();
    case Qt::ToolTipRole:
        return entry->url().toLocalFile();
    default:
        return {};
    }
}

Qt::ItemFlags DirectoryTreeModel::flags(const QModelIndex& index) const
{
    const DirectoryNode* entry = node(index);
    if (!entry)
        return Qt::NoItemFlags;
    if (entry->isDirectory())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace BorvaneMarkdown
