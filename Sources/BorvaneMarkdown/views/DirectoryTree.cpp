#include "views/DirectoryTree.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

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

// `ancestors` holds the canonical paths of the folders from the listed one down to
// `folder`: a folder whose real path is among them leads back up the tree, and
// entering it would repeat the tree without end.
DirectoryNode::Children listFolder(const QUrl& folder, QStringList& ancestors, int depth)
{
    DirectoryNode::Children nodes;
    // No hidden entries; System keeps sockets and pipes, which are listed as files.
    const QDir dir(
        folder.toLocalFile(), QString(), QDir::Unsorted, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(u'.') || ignoredNames().contains(name))
            continue;
        // exists() and isDir() follow symbolic links: a dangling one does not exist.
        if (!entry.exists())
            continue;
        const bool isFolder = entry.isDir();
        auto node = std::make_unique<DirectoryNode>(childUrl(folder, name), name, isFolder);
        if (isFolder) {
            const QString real = entry.canonicalFilePath();
            if (depth >= maximumDepth || real.isEmpty() || ancestors.contains(real)) {
                node->setChildren({});
            } else {
                ancestors.append(real);
                node->setChildren(listFolder(node->url(), ancestors, depth + 1));
                ancestors.removeLast();
            }
        }
        nodes.push_back(std::move(node));
    }
    sortEntries(nodes);
    return nodes;
}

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

std::unique_ptr<DirectoryNode> makeTree(const QUrl& folder)
{
    QString path = folder.toLocalFile();
    if (!QFileInfo(path).isDir())
        return nullptr;
    // The last component as written: a trailing slash does not hide it.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    auto root = std::make_unique<DirectoryNode>(folder, QFileInfo(path).fileName(), true);
    root->setChildren(children(folder));
    return root;
}

DirectoryNode::Children children(const QUrl& folder)
{
    const QString real = QFileInfo(folder.toLocalFile()).canonicalFilePath();
    QStringList ancestors;
    if (!real.isEmpty())
        ancestors.append(real);
    return listFolder(folder, ancestors, 1);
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
