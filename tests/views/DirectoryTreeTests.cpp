/*
 * Reads real scratch folders through DirectoryTree and checks the resulting nodes, then checks how
 * DirectoryTreeModel presents such a tree. children() returns the entries of a folder and
 * makeTree() a root node that owns them; the helpers below pick nodes out by name, and the
 * pointers they give last as long as that list or tree. Folders are read level by level under a
 * limit on entries and another on depth, and a folder reached by several ways is read at one of
 * them. Nodes that stay empty for this reason are told apart by isCut(): a limit sets it, a
 * repeated folder does not.
 */
#include "views/DirectoryTree.h"
#include "views/DirectoryTreeModel.h"

#include "DirectoryFixtures.h"
#include "FileSystemFixtures.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace BorvaneMarkdown;

namespace {

// The superuser passes over folder permissions through two capabilities; while this
// lives, the thread works without them, as an ordinary user would. Without those
// capabilities (any other user) there is nothing to give up.
class WithoutPermissionOverride {
public:
    // Saves the thread's capability sets, clears two effective bits in a copy and installs that
    // copy. A failure of either call is kept as text in m_error instead of ending the test, so the
    // caller decides what it means.
    WithoutPermissionOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0) {
            m_error = std::strerror(errno);
            return;
        }
        // Version 3 of the interface passes the capability bits in two 32-bit halves. Both
        // capabilities cleared here have numbers below 32, so they sit in the first half.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Just the effective bits go. The permitted set keeps them, and that is what allows the
        // destructor to raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (syscall(SYS_capset, &m_header, lowered) != 0)
            m_error = std::strerror(errno);
        else
            m_lowered = true;
    }
    // Puts the saved sets back if the constructor really changed them; after a failure there is
    // nothing to undo.
    ~WithoutPermissionOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would put the saved sets back a second time, at the end of its own life.
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

    // Empty when the capabilities are off, else why they could not be turned off.
    const std::string& error() const { return m_error; }

private:
    // A pid of 0 means the calling thread, so other threads keep their capabilities.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Two elements, as the kernel fills both halves; one alone would be written past its end.
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
    std::string m_error;
};

// Names of this level alone, in the order of the nodes, so comparing the result also checks the
// sorting.
QStringList names(const DirectoryNode::Children& nodes)
{
    QStringList result;
    for (const auto& node : nodes)
        result.append(node->name());
    return result;
}

// Looks at this level alone and compares with case. The pointer is borrowed from the list, and
// nullptr means that the name is not there.
const DirectoryNode* find(const DirectoryNode::Children& nodes, const QString& name)
{
    for (const auto& node : nodes) {
        if (node->name() == name)
            return node.get();
    }
    return nullptr;
}

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

TEST(DirectoryTree, ListsFoldersFirstThenNamesWithoutCaseAndDigitsByValue)
{
    struct Case {
        const char* label;
        // An entry ending in a slash is made as a folder, any other as a file along with the
        // folders on its path.
        QStringList entries;
        QStringList expected;
    };
    // By value, 1, 2 and 10 keep their numeric order; compared as text, note10.md would come
    // before note2.md. In the case of ignored names the files build and dist are dropped, while
    // the folder Build stays because its case differs.
    const Case cases[] = {
        {"dot files and ignored folders left out", {"b.md", ".hidden.md", "Z.md", "a/", "node_modules/"},
            {"a", "b.md", "Z.md"}},
        {"digit runs by value", {"note10.md", "note2.md", "Note1.md"}, {"Note1.md", "note2.md", "note10.md"}},
        {"ignored names are files too, and exact", {"build", "dist", "Build/", "DerivedData/", "Dist.md"},
            {"Build", "Dist.md"}},
        {"dot folders left out", {".git/config", "readme.md"}, {"readme.md"}},
        {"every kind of file listed", {"picture.png", "notes.txt", "Makefile"},
            {"Makefile", "notes.txt", "picture.png"}},
        {"folders before files whatever the names", {"a.md", "z/", "B/"}, {"B", "z", "a.md"}},
    };
    for (const Case& c : cases) {
        const QString root = DirectoryFixtures::makeScratchFolder();
        ASSERT_TRUE(DirectoryFixtures::make(root, c.entries)) << c.label;
        EXPECT_EQ(names(DirectoryTree::children(url(root))), c.expected) << c.label;
    }
}

TEST(DirectoryTree, FillsFoldersAtEveryDepthAndLeavesIgnoredNamesOutThere)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(
        root, {"a/x.md", "a/node_modules/pkg.json", "a/inner/.secret", "a/inner/y.md", "empty/", "b.md"}));
    const DirectoryNode::Children top = DirectoryTree::children(url(root));
    ASSERT_EQ(names(top), (QStringList{"a", "empty", "b.md"}));

    const DirectoryNode* a = find(top, "a");
    ASSERT_TRUE(a->children());
    // The ignored node_modules is dropped here as on the top level, and the folder inner comes
    // before the file x.md.
    EXPECT_EQ(names(*a->children()), (QStringList{"inner", "x.md"}));
    EXPECT_EQ(names(*find(*a->children(), "inner")->children()), QStringList{"y.md"});
    EXPECT_EQ(a->url(), url(root + "/a"));
    EXPECT_EQ(find(*a->children(), "x.md")->url(), url(root + "/a/x.md"));

    const DirectoryNode* empty = find(top, "empty");
    EXPECT_TRUE(empty->isDirectory());
    // A folder without entries has a list that is empty; a file has no list at all. Code that asks
    // children() has to tell the two apart.
    ASSERT_TRUE(empty->children());
    EXPECT_TRUE(empty->children()->empty());

    const DirectoryNode* file = find(top, "b.md");
    EXPECT_FALSE(file->isDirectory());
    EXPECT_FALSE(file->children()); // absent, not empty
}

TEST(DirectoryTree, FollowsLinksToFoldersAndSkipsDanglingLinks)
{
    const QString outside = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(outside, {"shared.md", "sub/deep.md"}));
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"real.md"}));
    ASSERT_TRUE(DirectoryFixtures::link(root, "linked", outside));
    ASSERT_TRUE(DirectoryFixtures::link(root, "linked.md", root + "/real.md"));
    ASSERT_TRUE(DirectoryFixtures::link(root, "dangling.md", root + "/nothing-here.md"));
    ASSERT_TRUE(DirectoryFixtures::link(root, "dangling-folder", root + "/no-folder"));

    const DirectoryNode::Children top = DirectoryTree::children(url(root));
    // Neither dangling link is listed, whatever it was meant to point at. The links that do
    // resolve sort with the real entries: linked among the folders, linked.md among the files.
    EXPECT_EQ(names(top), (QStringList{"linked", "linked.md", "real.md"}));
    const DirectoryNode* linked = find(top, "linked");
    ASSERT_TRUE(linked && linked->isDirectory());
    // The listed location, not the link's target.
    EXPECT_EQ(linked->url(), url(root + "/linked"));
    EXPECT_EQ(names(*linked->children()), (QStringList{"sub", "shared.md"}));
    // URLs below a link are built from the link's own path, so a node's URL starts with the URL of
    // the folder it is listed in.
    EXPECT_EQ(find(*linked->children(), "sub")->url(), url(root + "/linked/sub"));
    EXPECT_FALSE(find(top, "linked.md")->isDirectory());
}

TEST(DirectoryTree, LinkLoopsFinishAndTheLoopingLinkIsAnEmptyFolder)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"a/note.md", "x/", "y/"}));
    ASSERT_TRUE(DirectoryFixtures::link(root + "/a", "up", "..")); // back to the listed folder
    ASSERT_TRUE(DirectoryFixtures::link(root + "/a", "self", ".")); // to itself
    ASSERT_TRUE(DirectoryFixtures::link(root, "top", root)); // the listed folder, absolute
    ASSERT_TRUE(DirectoryFixtures::link(root + "/x", "toY", "../y")); // two folders pointing at
    ASSERT_TRUE(DirectoryFixtures::link(root + "/y", "toX", "../x")); // each other

    const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(root));
    ASSERT_TRUE(tree);
    const DirectoryNode::Children& top = *tree->children();
    EXPECT_EQ(names(top), (QStringList{"a", "top", "x", "y"}));

    const DirectoryNode* a = find(top, "a");
    EXPECT_EQ(names(*a->children()), (QStringList{"self", "up", "note.md"}));
    for (const QString& looping : {QStringLiteral("self"), QStringLiteral("up")}) {
        const DirectoryNode* node = find(*a->children(), looping);
        EXPECT_TRUE(node->isDirectory()) << looping.toStdString();
        ASSERT_TRUE(node->children());
        EXPECT_TRUE(node->children()->empty()) << looping.toStdString();
    }
    // The listed folder itself counts as already read, so a link back to it by an absolute path
    // ends in an empty folder just like the relative ones.
    EXPECT_TRUE(find(top, "top")->children()->empty());

    // x and y are read as themselves; their links to each other are listed empty.
    const DirectoryNode* toY = find(*find(top, "x")->children(), "toY");
    ASSERT_TRUE(toY && toY->isDirectory());
    EXPECT_TRUE(toY->children()->empty());
    EXPECT_TRUE(find(*find(top, "y")->children(), "toX")->children()->empty());
    // The root, then a, top, x and y, then the three entries of a, then toY and toX: 1 + 4 + 3 + 2
    // = 10.
    EXPECT_EQ(DirectoryTree::flattened(tree.get()).size(), 10u);
    // A link left empty because its folder is listed elsewhere does not count as a cut.
    EXPECT_FALSE(DirectoryTree::isCut(tree.get()));
}

// Nine folders that each link to the other eight: before each real folder was read
// once, their listing grew factorially (8.9 million nodes). In a child process, so
// that a listing without end fails here instead of at the suite's time limit.
TEST(DirectoryTree, ALinkFarmListsEachRealFolderOnce)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::makeLinkFarm(root, 9));
    const std::optional<QString> summary = FileSystemFixtures::inChildProcess([&] {
        // An unhandled alarm signal ends the child process, which then delivers no summary. Set in
        // the parent, it would end the whole test program.
        alarm(15);
        const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(root));
        QStringList lines;
        // One line for each node that has children, with its path relative to the root. The root's
        // own path becomes empty, so its line is just ": 9".
        for (const DirectoryNode* node : DirectoryTree::flattened(tree.get())) {
            if (node->childCount() > 0)
                lines.append(node->url().toLocalFile().mid(root.size()) + QStringLiteral(": ")
                    + QString::number(node->childCount()));
        }
        lines.append(QStringLiteral("nodes: %1").arg(DirectoryTree::flattened(tree.get()).size()));
        return lines.join(u'\n');
    });
    ASSERT_TRUE(summary) << "the listing did not finish within 15 seconds";

    // The listed folder and each of the nine, read once; each holds its note and
    // eight links, which are listed as empty folders.
    QStringList expected{QStringLiteral(": 9")};
    for (int i = 0; i < 9; ++i)
        expected.append(QStringLiteral("/f%1: 9").arg(i));
    // The root, its nine folders and nine entries in each of them: 1 + 9 + 81 = 91 nodes.
    expected.append(QStringLiteral("nodes: %1").arg(1 + 9 + 9 * 9));
    EXPECT_EQ(summary->split(u'\n'), expected);

    // The nodes built in the child are gone with it, so the tree is built again here, now that it
    // is known to finish.
    const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(root));
    EXPECT_FALSE(DirectoryTree::isCut(tree.get()));
    const DirectoryNode* link = find(*find(*tree->children(), "f3")->children(), "to-f7");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isDirectory());
    EXPECT_EQ(link->url(), url(root + "/f3/to-f7"));
    EXPECT_TRUE(link->children() && link->children()->empty());
}

TEST(DirectoryTree, AFolderReachedTwiceIsReadWhereTheListedTreeHoldsItOrAtItsFirstLink)
{
    const QString outside = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(outside, {"shared.md"}));
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"z/inside.md", "m/deep/"}));
    // Met before the real z, on a higher level too: z is still read as itself.
    ASSERT_TRUE(DirectoryFixtures::link(root, "a-to-z", "z"));
    // Two links to one folder outside the tree: the first in the listing's order.
    ASSERT_TRUE(DirectoryFixtures::link(root + "/m/deep", "first", outside));
    ASSERT_TRUE(DirectoryFixtures::link(root + "/m", "second", outside));

    const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(root));
    const DirectoryNode::Children& top = *tree->children();
    EXPECT_EQ(names(*find(top, "z")->children()), QStringList{"inside.md"});
    // The link is met first but stays empty: a folder that the tree holds itself is read in its
    // own place, not through a link.
    EXPECT_TRUE(find(top, "a-to-z")->children()->empty());
    const DirectoryNode* m = find(top, "m");
    // Level by level: m/second (level 2) is read before m/deep/first (level 3).
    EXPECT_EQ(names(*find(*m->children(), "second")->children()), QStringList{"shared.md"});
    const DirectoryNode* first = find(*find(*m->children(), "deep")->children(), "first");
    ASSERT_TRUE(first && first->isDirectory());
    EXPECT_TRUE(first->children()->empty());
    // Both empty links lead to folders that are listed elsewhere, so nothing counts as left out.
    EXPECT_FALSE(DirectoryTree::isCut(tree.get()));
}

// The top level holds a, b, c.md and .hidden.md; a and b hold three files each: 10
// entries read, the hidden one among them, 9 listed.
TEST(DirectoryTree, AListingStopsAtItsBoundKeepsWhatItReadAndMarksWhereItWasCut)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(
        root, {"a/a1.md", "a/a2.md", "a/a3.md", "b/b1.md", "b/b2.md", "b/b3.md", "c.md", ".hidden.md"}));
    struct Case {
        std::size_t limit;
        std::size_t listed; // nodes below the listed folder
        bool rootCut, aCut, bCut;
        int aEntries, bEntries;
    };
    // With a limit of 9, the top level takes 4, a takes 3 and b gets the last 2, so b is cut;
    // listed are 3 + 3 + 2 = 8. With 6, a gets 2 and b none, which lists 5. The hidden file uses
    // up one of the limit each time but is not listed.
    const Case cases[] = {
        {1000, 9, false, false, false, 3, 3},
        {10, 9, false, false, false, 3, 3}, // exactly enough: nothing was left unread
        {9, 8, false, false, true, 3, 2}, // a is read before b
        {6, 5, false, true, true, 2, 0}, // the top level first, whole
        {4, 3, false, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(root), c.limit);
        const std::string label = "limit " + std::to_string(c.limit);
        ASSERT_TRUE(tree) << label;
        // flattened() starts with the listed folder itself, which is not one of the counted
        // entries.
        EXPECT_EQ(DirectoryTree::flattened(tree.get()).size() - 1, c.listed) << label;
        // Every limit in the table is at least 4, enough for the whole top level, so its names are
        // the same in all cases.
        EXPECT_EQ(names(*tree->children()), (QStringList{"a", "b", "c.md"})) << label;
        const DirectoryNode* a = find(*tree->children(), "a");
        const DirectoryNode* b = find(*tree->children(), "b");
        EXPECT_EQ(tree->isCut(), c.rootCut) << label;
        EXPECT_EQ(a->isCut(), c.aCut) << label;
        EXPECT_EQ(b->isCut(), c.bCut) << label;
        EXPECT_EQ(a->childCount(), c.aEntries) << label;
        EXPECT_EQ(b->childCount(), c.bEntries) << label;
        EXPECT_EQ(DirectoryTree::isCut(tree.get()), c.aCut || c.bCut || c.rootCut) << label;
    }

    // Cut inside the listed folder itself: as many of its entries as the bound allows.
    const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(root), 2);
    EXPECT_TRUE(tree->isCut());
    EXPECT_LE(tree->childCount(), 2);
    // Any folder among the entries read finds nothing left of the limit, so it has to be empty and
    // marked as cut.
    for (const DirectoryNode* node : DirectoryTree::flattened(tree.get())) {
        if (node != tree.get() && node->isDirectory())
            EXPECT_TRUE(node->isCut() && node->childCount() == 0) << node->name().toStdString();
    }
}

TEST(DirectoryTree, DepthIsCapped)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    QString chain;
    // Three folders deeper than the limit, so the chain goes on below the last node that is
    // listed.
    for (int level = 0; level < DirectoryTree::maximumDepth + 3; ++level)
        chain += QStringLiteral("d/");
    ASSERT_TRUE(DirectoryFixtures::make(root, {chain}));

    const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(root));
    int depth = 0;
    const DirectoryNode* node = tree.get();
    // Each folder holds a single child, so following child 0 walks the whole chain; depth counts
    // the steps down from the root.
    while (node->childCount() > 0) {
        node = node->child(0);
        ++depth;
    }
    EXPECT_EQ(depth, DirectoryTree::maximumDepth);
    EXPECT_TRUE(node->isDirectory());
    EXPECT_TRUE(node->children() && node->children()->empty());
    // The last folder has an entry on disk that was not read. The mark is what tells it from a
    // folder that really is empty.
    EXPECT_TRUE(node->isCut());
}

TEST(DirectoryTree, AnUnreadableFolderIsAnEmptyFolder)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"locked/secret.md"}));
    // Without read and execute permission its entries can be neither listed nor reached.
    ASSERT_TRUE(QFile::setPermissions(root + "/locked", QFileDevice::WriteOwner));
    DirectoryNode::Children top;
    {
        // The block bounds the guard's life: the tree is read without the capabilities, and they
        // are back before the permissions are changed below.
        const WithoutPermissionOverride asAnOrdinaryUser;
        // For any other user an error does not matter, because there was no override to give up.
        // The superuser would read the folder regardless of its permissions, so the test is
        // skipped.
        if (geteuid() == 0 && !asAnOrdinaryUser.error().empty())
            GTEST_SKIP() << "the superuser reads every folder, and could not give that up here: "
                         << asAnOrdinaryUser.error();
        top = DirectoryTree::children(url(root));
    }
    // Restored ahead of the ASSERT, which would otherwise leave the test with the folder still
    // locked.
    QFile::setPermissions(root + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(names(top), QStringList{"locked"});
    EXPECT_TRUE(top.front()->isDirectory());
    EXPECT_TRUE(top.front()->children()->empty());
}

TEST(DirectoryTree, MakeTreeNeedsAnExistingFolder)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"file.md", "Notes/a.md"}));
    // A file or a missing path gives no tree at all, whereas children() answers a missing path
    // with an empty list.
    EXPECT_FALSE(DirectoryTree::makeTree(url(root + "/file.md")));
    EXPECT_FALSE(DirectoryTree::makeTree(url(root + "/missing")));
    EXPECT_TRUE(DirectoryTree::children(url(root + "/missing")).empty());

    // A trailing slash stays in the URL but does not empty the name, which is Notes for both
    // spellings.
    for (const QString& given : {root + "/Notes", root + "/Notes/"}) {
        const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(given));
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->name(), QStringLiteral("Notes"));
        EXPECT_EQ(tree->url(), url(given)); // exactly as given
        EXPECT_TRUE(tree->isDirectory());
        EXPECT_EQ(tree->parent(), nullptr);
        EXPECT_EQ(names(*tree->children()), QStringList{"a.md"});
    }
}

TEST(DirectoryTree, FlattenedWalksInPreOrder)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"a/x.md", "a/inner/y.md", "b.md"}));
    const std::unique_ptr<DirectoryNode> tree = DirectoryTree::makeTree(url(root));
    QStringList walked;
    for (const DirectoryNode* node : DirectoryTree::flattened(tree.get()))
        walked.append(node->name());
    // A folder comes right before its own contents, so y.md, inside inner, is walked before x.md,
    // which sits one level higher.
    EXPECT_EQ(walked, (QStringList{QFileInfo(root).fileName(), "a", "inner", "y.md", "x.md", "b.md"}));
    // No tree gives an empty list, so callers may pass the result of a failed makeTree() straight
    // on.
    EXPECT_TRUE(DirectoryTree::flattened(nullptr).empty());
}

TEST(DirectoryTreeModel, PassesTheModelTesterAndAnswersByTheBook)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"a/x.md", "a/inner/y.md", "a/empty/", "b.md", "c.md"}));
    DirectoryTreeModel model;
    // Attached before the first setRoot(), so the tester also follows the change of root. In Fatal
    // mode a broken model rule ends the program instead of failing one check.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRoot(DirectoryTree::makeTree(url(root)));

    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex a = model.index(0, 0);
    EXPECT_EQ(model.data(a).toString(), QStringLiteral("a"));
    EXPECT_EQ(model.data(a, Qt::ToolTipRole).toString(), root + "/a");
    // These are empty, inner and x.md. The folders come first, by name, so row 0 below a is empty.
    EXPECT_EQ(model.rowCount(a), 3);
    const QModelIndex empty = model.index(0, 0, a);
    EXPECT_EQ(model.data(empty).toString(), QStringLiteral("empty"));
    EXPECT_TRUE(model.hasChildren(empty)); // an empty folder can still be expanded
    EXPECT_EQ(model.rowCount(empty), 0);
    EXPECT_EQ(model.parent(empty), a);
    // node() and indexOf() have to undo each other.
    EXPECT_EQ(model.indexOf(model.node(empty)), empty);

    const QModelIndex file = model.index(1, 0);
    EXPECT_FALSE(model.hasChildren(file));
    EXPECT_TRUE(model.flags(file) & Qt::ItemIsSelectable);
    // Folders cannot be selected, which is why a click on a folder row in the panel leaves the
    // selected file as it is.
    EXPECT_FALSE(model.flags(a) & Qt::ItemIsSelectable);
    // Rows run from 0 to 2 and there is one column, so both requests lie just outside and have to
    // give an invalid index.
    EXPECT_FALSE(model.index(3, 0).isValid());
    EXPECT_FALSE(model.index(0, 1).isValid());
    // The invalid index stands for the root in rowCount() and index(), but node() gives nullptr
    // for it and not the root node.
    EXPECT_EQ(model.node(QModelIndex()), nullptr);

    // The old tree is replaced, so the indexes taken above must not be used from here on. The
    // three rows are now the entries of a.
    model.setRoot(DirectoryTree::makeTree(url(root + "/a")));
    EXPECT_EQ(model.rowCount(), 3);
    // No root is a valid state: the model is then empty, and the tester still checks it.
    model.setRoot(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.hasChildren());
}
