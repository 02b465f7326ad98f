#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace BorvaneMarkdown {

// One entry of a listed folder tree. Nodes are told apart by identity while their
// tree exists; across reloads an entry is recognised by its URL. A node owns its
// children; the tree is dropped as a whole.
class DirectoryNode {
public:
    using Children = std::vector<std::unique_ptr<DirectoryNode>>;

    // Leaves the children absent; a folder gets them from setChildren().
    DirectoryNode(const QUrl& url, const QString& name, bool isDirectory);
    DirectoryNode(const DirectoryNode&) = delete;
    DirectoryNode& operator=(const DirectoryNode&) = delete;

    // The entry's location as listed: the listed folder's URL plus the names below
    // it, no symbolic link resolved.
    const QUrl& url() const { return m_url; }
    // The last component of url(), the row's title.
    const QString& name() const { return m_name; }
    // A folder, or a symbolic link that leads to one.
    bool isDirectory() const { return m_isDirectory; }

    // Absent for a file; for a folder its sorted entries (empty when it has none or
    // cannot be read).
    const std::optional<Children>& children() const { return m_children; }
    // Adopts the children and makes this node their parent.
    void setChildren(Children children);

    // A folder whose entries were not all read: the listing reached its bound, or
    // the depth limit, there. Its children are the entries read before that.
    bool isCut() const { return m_isCut; }
    void setCut() { m_isCut = true; }

    // 0 when the children are absent.
    int childCount() const;
    // nullptr for an index out of range.
    DirectoryNode* child(int index) const;
    // nullptr for the root of a tree.
    DirectoryNode* parent() const { return m_parent; }
    // The position among the parent's children; 0 for a root.
    int row() const { return m_row; }

private:
    QUrl m_url;
    QString m_name;
    bool m_isDirectory;
    bool m_isCut = false;
    std::optional<Children> m_children;
    DirectoryNode* m_parent = nullptr; // not owned: the parent owns this node
    int m_row = 0;
};

// Reading a folder tree from disk, eagerly, up to a bound. Hidden entries (names
// beginning with ".") and the ignored names are left out at every depth; entries
// that do not exist (dangling symbolic links) are left out; folders come first,
// then names in the user's collation with case ignored and digit runs by value.
//
// The tree is read level by level, the listed folder's own folders before those
// reached through symbolic links. Each real folder is read once: a further folder
// that leads to one already read (a link to it, or a link cycle) is listed as an
// empty folder. So a link farm or a cycle cannot grow the tree beyond the folders
// really there, and a tree cut by the bound shows its upper levels whole.
namespace DirectoryTree {

// Names never listed, file or folder alike; compared exactly (case counts).
const QSet<QString>& ignoredNames();

// How many folder levels below the listed folder are read. Deeper folders are
// listed but left empty, and cut.
constexpr int maximumDepth = 64;

// How many entries one listing reads at most, hidden and ignored ones included: the
// listing is read on the main thread, and this keeps any folder, `/` included,
// well under a second (measured in bench/DirectoryListingBenchmarks.cpp). The
// folders not read by then are listed empty, and cut.
constexpr std::size_t maximumEntries = 20000;

// The tree of a folder: a folder node named after the URL's last component with
// every entry below it, read within `entryLimit` entries. Nothing when nothing
// exists at the path or it is no folder.
std::unique_ptr<DirectoryNode> makeTree(const QUrl& folder, std::size_t entryLimit = maximumEntries);

// The sorted entries of a folder, each folder among them filled in, read within
// `entryLimit` entries; `cut`, when given, tells whether some entry of the folder
// itself was left unread. Empty when the folder cannot be listed; nothing is reported.
DirectoryNode::Children children(const QUrl& folder, std::size_t entryLimit = maximumEntries, bool* cut = nullptr);

// Whether some folder of the tree is cut (isCut()). False for no tree.
bool isCut(const DirectoryNode* root);

// Every node of the tree in pre-order: the root, then each child followed by its
// own descendants. Empty for no tree.
std::vector<DirectoryNode*> flattened(DirectoryNode* root);

// The URL of an entry named `name` directly inside `folder`.
QUrl childUrl(const QUrl& folder, const QString& name);

} // namespace DirectoryTree

} // namespace BorvaneMarkdown
