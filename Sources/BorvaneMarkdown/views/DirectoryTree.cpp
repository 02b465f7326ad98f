#include "views/DirectoryTree.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <deque>

namespace BorvaneMarkdown {

DirectoryNode::DirectoryNode(const QUrl& url, const QString& name, bool isDirectory)
    : m_url(url)
    , m_name(name)
    , m_isDirectory(isDirectory)
{
}

void DirectoryNode::setChildren(Children children)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->m_parent = this;
        children[i]->m_row = static_cast<int>(i);
    }
    m_children = std::move(children);
}

int DirectoryNode::childCount() const
{
    return m_children ? static_cast<int>(m_children->size()) : 0;
}

DirectoryNode* DirectoryNode::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return (*m_children)[static_cast<std::size_t>(index)].get();
}

namespace DirectoryTree {

namespace {

// The user's collation. Qt compares plainly in the C locale, without numeric runs,
// so a process started without a locale sorts like an English one instead.
QCollator nameCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void sortEntries(DirectoryNode::Children& nodes)
{
    static const QCollator collator = nameCollator();
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
        if (a->isDirectory() != b->isDirectory())
            return a->isDirectory();
        return collator.compare(a->name(), b->name()) < 0;
    });
}

// A folder met in the walk whose entries are still to be read.
struct PendingFolder {
    DirectoryNode* node;
    int depth; // 1 for a folder directly in the listed one
    bool throughLink; // it, or a folder above it, is a symbolic link
};

// One listing: the folders are read in the order they were met, breadth first, the
// listed tree's own folders before any reached through a link, and each real
// folder once, until the entries read reach the bound.
class Walk {
public:
    Walk(std::size_t entryLimit, const QString& listedFolder)
        : m_entriesLeft(entryLimit)
    {
        const QString real = QFileInfo(listedFolder).canonicalFilePath();
        if (!real.isEmpty())
            m_read.insert(real);
    }

    // The sorted entries of `folder` read within the bound; its folders wait in the
    // queues. `cut` tells whether some entry was left unread.
    DirectoryNode::Children list(const QUrl& folder, int depth, bool throughLink, bool& cut)
    {
        DirectoryNode::Children nodes;
        QSet<const DirectoryNode*> links;
        // Hidden entries are seen, so that they count as read; System keeps
        // sockets and pipes, which are listed as files.
        QDirIterator entries(
            folder.toLocalFile(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (entries.hasNext()) {
            if (m_entriesLeft == 0) {
                cut = true;
                break;
            }
            --m_entriesLeft;
            entries.next();
            const QFileInfo entry = entries.fileInfo();
            const QString name = entry.fileName();
            if (name.startsWith(u'.') || ignoredNames().contains(name))
                continue;
            // exists() and isDir() follow symbolic links: a dangling one does not exist.
            if (!entry.exists())
                continue;
            auto node = std::make_unique<DirectoryNode>(childUrl(folder, name), name, entry.isDir());
            if (node->isDirectory() && entry.isSymLink())
                links.insert(node.get());
            nodes.push_back(std::move(node));
        }
        sortEntries(nodes);
        for (const auto& node : nodes) {
            if (!node->isDirectory())
                continue;
            const PendingFolder pending{node.get(), depth + 1, throughLink || links.contains(node.get())};
            (pending.throughLink ? m_linkedFolders : m_ownFolders).push_back(pending);
        }
        return nodes;
    }

    // Reads every folder waiting; a linked folder's own folders wait behind the
    // other linked ones, so the listed tree is read first.
    void run()
    {
        for (auto* queue : {&m_ownFolders, &m_linkedFolders}) {
            while (!queue->empty()) {
                const PendingFolder pending = queue->front();
                queue->pop_front();
                enter(pending);
            }
        }
    }

private:
    void enter(const PendingFolder& pending)
    {
        DirectoryNode& node = *pending.node;
        // A folder read already, through another name or as an ancestor, is listed
        // empty: reading it again would repeat it, without end on a cycle.
        const QString real = QFileInfo(node.url().toLocalFile()).canonicalFilePath();
        if (real.isEmpty() || m_read.contains(real)) {
            node.setChildren({});
            return;
        }
        if (pending.depth >= maximumDepth || m_entriesLeft == 0) {
            node.setChildren({});
            node.setCut();
            return;
        }
        m_read.insert(real);
        bool cut = false;
        node.setChildren(list(node.url(), pending.depth, pending.throughLink, cut));
        if (cut)
            node.setCut();
    }

    std::size_t m_entriesLeft;
    QSet<QString> m_read; // the real paths of the folders read
    std::deque<PendingFolder> m_ownFolders;
    std::deque<PendingFolder> m_linkedFolders;
};

} // namespace

const QSet<QString>& ignoredNames()
{
    static const QSet<QString> names = {
        QStringLiteral("node_modules"),
        QStringLiteral("build"),
        QStringLiteral("dist"),
        QStringLiteral("DerivedData"),
    };
    return names;
}

std::unique_ptr<DirectoryNode> makeTree(const QUrl& folder, std::size_t entryLimit)
{
    QString path = folder.toLocalFile();
    if (!QFileInfo(path).isDir())
        return nullptr;
    // The last component as written: a trailing slash does not hide it.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    auto root = std::make_unique<DirectoryNode>(folder, QFileInfo(path).fileName(), true);
    bool cut = false;
    root->setChildren(children(folder, entryLimit, &cut));
    if (cut)
        root->setCut();
    return root;
}

DirectoryNode::Children children(const QUrl& folder, std::size_t entryLimit, bool* cut)
{
    Walk walk(entryLimit, folder.toLocalFile());
    bool folderCut = false;
    DirectoryNode::Children nodes = walk.list(folder, 0, false, folderCut);
    walk.run();
    if (cut)
        *cut = folderCut;
    return nodes;
}

bool isCut(const DirectoryNode* root)
{
    std::vector<const DirectoryNode*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        const DirectoryNode* node = pending.back();
        pending.pop_back();
        if (node->isCut())
            return true;
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    return false;
}

std::vector<DirectoryNode*> flattened(DirectoryNode* root)
{
    std::vector<DirectoryNode*> nodes;
    std::vector<DirectoryNode*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        DirectoryNode* node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->child(i));
    }
    return nodes;
}

QUrl childUrl(const QUrl& folder, const QString& name)
{
    QString path = folder.toLocalFile();
    if (!path.endsWith(u'/'))
        path += u'/';
    return QUrl::fromLocalFile(path + name);
}

} // namespace DirectoryTree

} // namespace BorvaneMarkdown
