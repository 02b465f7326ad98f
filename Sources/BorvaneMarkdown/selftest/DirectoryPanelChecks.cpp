/*
 * Self-tests for the folder panel, run against a scratch tree in the temporary folder.
 * testDirectoryPanel() builds the tree, checks the listing, a click and the recent folders, then
 * hands the same panel to testDirectoryPanelMakingThings() for creating, folding and unfolding.
 * The second test adds files to the tree, so the row counts of the first must be checked before
 * it. The stored list of recent folders is saved before it is touched and put back afterwards, and
 * the tree is removed last.
 */
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "selftest/SelfTest.h"
#include "views/DirectoryPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

namespace BorvaneMarkdown::SelfTest {

namespace {


// QSaveFile puts the file in place only at commit(), so a short write or a failed commit gives
// false without leaving a half-written file under that name.
bool writeFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

// The scratch tree: "notes" holding "two.md" and "deep/deeper/three.md", "one.md",
// and the dot file ".hidden.md".
bool makeFixture(const QString& root)
{
    const QDir dir(root);
    // mkdir() fails for a folder that already exists, so a tree is built only in a new one. The
    // chain stops at the first failure, and "notes" must exist before files are written into it.
    return QDir().mkdir(root) && dir.mkdir(QStringLiteral("notes")) && dir.mkpath(QStringLiteral("notes/deep/deeper"))
        && writeFile(dir.filePath(QStringLiteral("one.md")), QStringLiteral("hello"))
        && writeFile(dir.filePath(QStringLiteral("notes/two.md")), QStringLiteral("hello"))
        && writeFile(dir.filePath(QStringLiteral("notes/deep/deeper/three.md")), QStringLiteral("hello"))
        && writeFile(dir.filePath(QStringLiteral(".hidden.md")), QStringLiteral("x"));
}

std::optional<QString> lastPathComponent(const std::optional<QUrl>& url)
{
    if (!url)
        return std::nullopt;
    // Comparing just the file name keeps the checks independent of where the temporary folder
    // lies.
    return QFileInfo(url->toLocalFile()).fileName();
}

} // namespace

void testDirectoryPanel()
{
    heading(QStringLiteral("Directory panel"));

    // Qt answers an empty path when the temporary folder is missing; the scratch
    // tree must then not land in the current folder.
    const QString temporary = QDir::tempPath();
    // A fresh UUID gives each run its own folder. The path is cleaned because it is later compared
    // as text with the path of a remembered URL.
    const QString rootPath = temporary.isEmpty()
        ? QString()
        : QDir::cleanPath(QDir(temporary).absoluteFilePath(
            QStringLiteral("borvane-selftest-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    if (rootPath.isEmpty() || !makeFixture(rootPath)) {
        // Recorded as a failed check, so a run that could not build its tree does not pass
        // unnoticed.
        check(QStringLiteral("directory panel fixture could be made"), false);
        // A half-built tree is removed, but the path must not be empty: QDir takes an empty path
        // for the current folder, which would then be deleted.
        if (!rootPath.isEmpty())
            QDir(rootPath).removeRecursively();
        return;
    }
    const QUrl root = QUrl::fromLocalFile(rootPath);

    DirectoryPanel panel;
    panel.setGeometry(0, 0, 220, 400);
    panel.show(root);

    check(QStringLiteral("directory panel lists the folder"), panel.directory() == root);
    const QStringList names = panel.entryNames();
    check(QStringLiteral("directory panel lists the file"), names.contains(QStringLiteral("one.md")));
    check(QStringLiteral("directory panel lists the folder"), names.contains(QStringLiteral("notes")));
    check(QStringLiteral("directory panel hides dot files"), !names.contains(QStringLiteral(".hidden.md")));
    check(QStringLiteral("directory panel shows the folder's rows"), panel.rowCount() > 0);
    // The four rows are "notes", which is opened at the start, its "deep" and "two.md", and
    // "one.md". "deep" stays closed, so "deeper" has no row, and the dot file has none either.
    checkEqual(QStringLiteral("directory panel shows a row for every entry on show"), panel.rowCount(), 4);
    const QStringList visible = panel.visibleEntryNames();
    check(QStringLiteral("directory panel opens the first folder"), visible.contains(QStringLiteral("deep")));
    check(QStringLiteral("directory panel keeps a closed folder closed"), !visible.contains(QStringLiteral("deeper")));

    std::optional<QUrl> handedOver;
    panel.onOpenFile = [&handedOver](const QUrl& url) { handedOver = url; };
    // indexOf() gives -1 for a missing name; that becomes row 0, so the check below fails on the
    // wrong file instead of clicking outside the list.
    panel.clickRow(std::max<qsizetype>(0, visible.indexOf(QStringLiteral("one.md"))));
    checkEqual(QStringLiteral("clicking a file in the listing opens it"), lastPathComponent(handedOver),
        std::optional<QString>(QStringLiteral("one.md")));

    // Kept as stored, whatever it holds, and put back after every check below.
    const QVariant savedRecent = SettingsStore::value(SettingsKeys::recentDirectories);
    DirectoryPanel::remember(root);
    const QList<QUrl> recent = DirectoryPanel::recentDirectories();
    // Only the folder's presence is required, not its place in the list.
    check(QStringLiteral("directory panel remembers the folder"),
        std::any_of(recent.begin(), recent.end(), [&](const QUrl& url) { return url.toLocalFile() == rootPath; }));

    // Must run before the tree is removed, as it creates notes and folders on disk.
    testDirectoryPanelMakingThings(panel, root);

    // An invalid value means the key was not stored before, so it is removed rather than written
    // back as an empty entry.
    if (savedRecent.isValid())
        SettingsStore::setValue(SettingsKeys::recentDirectories, savedRecent);
    else
        SettingsStore::remove(SettingsKeys::recentDirectories);
    QDir(rootPath).removeRecursively();
}

// Works on the panel and tree as the caller left them. Things are created first and the folding
// checks follow, each starting from the state the one before it left.
void testDirectoryPanelMakingThings(DirectoryPanel& panel, const QUrl& root)
{
    heading(QStringLiteral("Folder listing actions"));

    std::optional<QUrl> created;
    panel.onCreateNote = [&created](const QUrl& url) { created = url; };
    const QDir folder(root.toLocalFile());
    panel.createNote();
    check(QStringLiteral("new note is made in the folder"),
        QFileInfo::exists(folder.filePath(QStringLiteral("Untitled.md"))));
    checkEqual(QStringLiteral("new note is handed over to the reader"), lastPathComponent(created),
        std::optional<QString>(QStringLiteral("Untitled.md")));
    check(QStringLiteral("new note shows in the listing"), panel.entryNames().contains(QStringLiteral("Untitled.md")));
    // "Untitled.md" is now taken, so the second note has to become "Untitled 1.md" rather than
    // replace the first.
    panel.createNote();
    check(QStringLiteral("a second note gets its own name"),
        panel.entryNames().contains(QStringLiteral("Untitled 1.md")));

    const std::optional<QUrl> made = panel.createFolder(QStringLiteral("Made here"));
    // The optional is tested before its path is read, so a refused folder fails the check.
    check(QStringLiteral("new folder is made"), made && QFileInfo::exists(made->toLocalFile()));
    check(QStringLiteral("new folder shows in the listing"), panel.entryNames().contains(QStringLiteral("Made here")));

    panel.collapseAll();
    // The baseline for the comparisons below. It is taken after the last creation, because another
    // new entry would change the folded count.
    const int collapsed = panel.rowCount();
    panel.expandAll();
    check(QStringLiteral("expand all opens every folder"), panel.rowCount() > collapsed);
    panel.collapseAll();
    checkEqual(QStringLiteral("collapse all folds the listing up"), panel.rowCount(), collapsed);
    // The toggle works from the present state: folded here, so it opens, and the next call folds
    // again.
    panel.toggleExpandAll();
    check(QStringLiteral("the toggle opens the listing"), panel.rowCount() > collapsed);
    panel.toggleExpandAll();
    checkEqual(QStringLiteral("the toggle folds it up again"), panel.rowCount(), collapsed);
    panel.expandAll();
    check(QStringLiteral("expand all opens every folder in the tree"), panel.rowCount() > collapsed);
    // The row count cannot show this: an empty folder such as "Made here" adds no rows when it is
    // opened, so the open folders are counted instead.
    checkEqual(QStringLiteral("expand all leaves no folder folded up"), panel.expandedFolderCount(),
        static_cast<int>(panel.folders().size()));
    panel.toggleExpandAll();
    checkEqual(QStringLiteral("the toggle folds a deep tree up"), panel.rowCount(), collapsed);
    // A nested folder can stay marked as open inside a closed parent without showing a row, so
    // equal row counts would not reveal it.
    checkEqual(QStringLiteral("the toggle leaves no folder open behind the scenes"), panel.expandedFolderCount(), 0);
    panel.toggleExpandAll();
    check(QStringLiteral("the toggle opens a deep tree again"), panel.rowCount() > collapsed);
}

} // namespace BorvaneMarkdown::SelfTest
