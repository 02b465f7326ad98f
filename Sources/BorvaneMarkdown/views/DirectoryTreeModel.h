#pragma once

#include "views/DirectoryTree.h"

#include <QAbstractItemModel>

#include <memory>

namespace BorvaneMarkdown {

// The listing's item model over one DirectoryNode tree. The top-level rows are the
// root's children (the listed folder has no row of its own); one column. Folders
// can always be expanded, even when empty; only files can be selected.
class DirectoryTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit DirectoryTreeModel(QObject* parent = nullptr);
    ~DirectoryTreeModel() override;

    // Replaces the whole tree inside a model reset; nullptr leaves the model empty.
    void setRoot(std::unique_ptr<DirectoryNode> root);
    DirectoryNode* root() const { return m_root.get(); }

    // The node of an index; nullptr for the invalid (top-level) index.
    DirectoryNode* node(const QModelIndex& index) const;
    // The index of a node of the current tree; invalid for the root and nullptr.
    QModelIndex indexOf(const DirectoryNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    // The name for display, the path as tooltip.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The node whose children the rows below `parent` are; nullptr without a tree.
    DirectoryNode* container(const QModelIndex& parent) const;

    std::unique_ptr<DirectoryNode> m_root;
};

} // namespace BorvaneMarkdown
