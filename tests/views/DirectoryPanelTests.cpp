/*
 * Drives a DirectoryPanel over real scratch folders and checks what it lists, expands, selects,
 * creates and paints. Listing makes the folder, sizes the panel and shows the folder before a test
 * body runs, so the body starts with filled rows. Tests then act through the panel's methods, its
 * header's buttons or mouse clicks on the outline view, and read the result from the rows, the
 * disk and the callbacks they set on the panel. Tests that send mouse clicks, or that check
 * visibility or pixels, first show the window and wait until it is exposed.
 */
#include "views/DirectoryCellView.h"
#include "views/DirectoryPanel.h"
#include "views/DirectoryTreeModel.h"

#include "platform/SettingsStore.h"

#include "DialogAnswering.h"
#include "DirectoryFixtures.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// fromLocalFile() adds the file scheme. A QUrl built straight from a path has none, and would not
// equal the URLs that the panel and its nodes report.
QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A panel 220 x 400 listing a scratch folder made of `entries`.
struct Listing {
    // Both members are built before the body runs: the path of the scratch folder first, then a
    // panel that lists nothing yet. Callbacks are still unset when the constructor ends, so a test
    // sets the ones it needs afterwards.
    explicit Listing(const QStringList& entries)
        : root(DirectoryFixtures::makeScratchFolder())
    {
        // An ASSERT returns from a void function, which a constructor is not. A failure here is
        // therefore recorded and the test still runs on.
        EXPECT_TRUE(DirectoryFixtures::make(root, entries));
        // Later checks count on this size: the click 190 points into a row, the pixel read at
        // (110, 390) and the expected image of 220 x 400.
        panel.setGeometry(0, 0, 220, 400);
        // This overload lists a folder. It does not put the window on screen; tests that need that
        // call show() without arguments too.
        panel.show(url(root));
    }

    // Searches the whole tree by full URL, so it also finds entries inside folded folders, which
    // are no rows at the moment. A path that is not listed gives an invalid index.
    QModelIndex indexOf(const QString& relativePath) const
    {
        // The cast is unchecked and holds as long as the view works on a DirectoryTreeModel
        // directly. A proxy model put between the two would break it.
        const auto* model = static_cast<const DirectoryTreeModel*>(panel.outlineView()->model());
        for (DirectoryNode* node : DirectoryTree::flattened(model->root())) {
            if (node->url() == url(root + u'/' + relativePath))
                return model->indexOf(node);
        }
        return {};
    }
    // Asks for the state the view has stored, which can be true for a folder inside a folded
    // parent. A path that is not listed also reads as not expanded, so an EXPECT_FALSE on a
    // mistyped path would pass.
    bool isExpanded(const QString& relativePath) const
    {
        return panel.outlineView()->isExpanded(indexOf(relativePath));
    }
    void expand(const QString& relativePath) { panel.outlineView()->expand(indexOf(relativePath)); }
    void collapse(const QString& relativePath) { panel.outlineView()->collapse(indexOf(relativePath)); }
    // Gives bare names without their folders, so entries of the same name in two folders look
    // alike here. The callers compare with one name or none, so the order of the selected indexes
    // does not matter.
    QStringList selectedNames() const
    {
        QStringList names;
        for (const QModelIndex& index : panel.outlineView()->selectionModel()->selectedIndexes())
            names.append(index.data().toString());
        return names;
    }

    // Held without a trailing slash: tests append "/" and a name, and QFileInfo(root).fileName()
    // would be empty with one.
    QString root;
    DirectoryPanel panel;
};

} // namespace

TEST(DirectoryPanel, ShowListsFoldersFirstWithOnlyTheFirstFolderExpanded)
{
    Listing listing({"notes/two.md", "zeta/z.md", "one.md", ".hidden.md"});
    // Four rows, because zeta is folded. entryNames() below looks inside folded folders as well
    // and so has a fifth entry, z.md. The hidden file is in neither list.
    EXPECT_EQ(listing.panel.visibleEntryNames(), (QStringList{"notes", "two.md", "zeta", "one.md"}));
    EXPECT_EQ(listing.panel.rowCount(), 4);
    EXPECT_EQ(listing.panel.entryNames(), (QStringList{"notes", "two.md", "zeta", "z.md", "one.md"}));
    EXPECT_EQ(listing.panel.folders().size(), 2u);
    EXPECT_EQ(listing.panel.expandedFolderCount(), 1);
    EXPECT_EQ(listing.panel.directory(), url(listing.root));
    EXPECT_EQ(listing.panel.header()->title(), QFileInfo(listing.root).fileName());
    EXPECT_EQ(listing.panel.header()->representedDirectory(), url(listing.root));
}

namespace {

// The panel's line saying that the listing was cut; nullptr when it has none.
QLabel* cutLine(const DirectoryPanel& panel)
{
    // Matches the exact wording, so a change of the panel's text has to be repeated here. A label
    // that is found may still be hidden, which is why callers ask isVisible() themselves.
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Only part of this folder is listed."))
            return label;
    }
    return nullptr;
}

} // namespace

TEST(DirectoryPanel, AListingCutByItsBoundSaysSoBelowTheHeader)
{
    Listing listing({"notes/two.md", "one.md"});
    listing.panel.show();
    // isVisible() is false for a label whose window is not shown. Without this wait the check for
    // a missing line would pass whatever the panel did.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&listing.panel));
    const QLabel* line = cutLine(listing.panel);
    EXPECT_FALSE(line && line->isVisible()) << "a whole listing says nothing";

    // The top level's three entries and the files in "many" come to one more than
    // the bound: one file of "many" and all of "notes" are left unread.
    ASSERT_TRUE(DirectoryFixtures::makeFiles(listing.root + "/many", int(DirectoryTree::maximumEntries) - 2));
    // The panel already lists this folder; showing it again has to read it afresh for "many" to
    // turn up.
    listing.panel.show(url(listing.root));
    line = cutLine(listing.panel);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isVisible());
    const QStringList names = listing.panel.entryNames();
    EXPECT_EQ(names.size(), qsizetype(DirectoryTree::maximumEntries));
    EXPECT_EQ(names.first(), QStringLiteral("many"));
    EXPECT_TRUE(names.contains(QStringLiteral("notes")) && names.contains(QStringLiteral("one.md")));
    EXPECT_FALSE(names.contains(QStringLiteral("two.md"))); // notes was not reached

    // Between the header and the rows, and drawn.
    QApplication::processEvents();
    // Layout requests are posted events, so geometry is read after the events above have been
    // handled. The comparisons need the header, the line and the outline view to share one parent,
    // because geometry() is relative to it.
    EXPECT_GE(line->geometry().top(), listing.panel.header()->geometry().bottom());
    EXPECT_GE(listing.panel.outlineView()->geometry().top(), line->geometry().bottom());
    const QImage image = listing.panel.grab(line->geometry()).toImage();
    // The corner pixel stands for the background. One pixel of another colour anywhere in the line
    // is enough, and both loops stop there.
    const QRgb background = image.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixel(x, y) != background;
    }
    EXPECT_TRUE(drawn);

    // Whole again after the folder is gone: the line goes too.
    ASSERT_TRUE(QDir(listing.root + "/many").removeRecursively());
    listing.panel.reload();
    // The pointer was fetched before the reload, so the label has to outlive it: hidden, not
    // deleted.
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(listing.panel.entryNames(), (QStringList{"notes", "two.md", "one.md"}));
}

TEST(DirectoryPanel, ShowExpandsNothingWithoutFoldersAndListsNothingForAMissingFolder)
{
    Listing files({"a.md", "b.md"});
    EXPECT_EQ(files.panel.visibleEntryNames(), (QStringList{"a.md", "b.md"}));
    EXPECT_EQ(files.panel.expandedFolderCount(), 0);

    const QString missing = files.root + "/gone";
    // A missing folder still becomes the shown one. The rows are emptied, while the title and the
    // represented directory follow the URL.
    files.panel.show(url(missing));
    EXPECT_EQ(files.panel.rowCount(), 0);
    EXPECT_TRUE(files.panel.entryNames().isEmpty());
    EXPECT_EQ(files.panel.header()->title(), QStringLiteral("gone"));
    EXPECT_EQ(files.panel.header()->representedDirectory(), url(missing));
}

TEST(DirectoryPanel, NothingHappensBeforeTheFirstShow)
{
    // A bare panel, because Listing would already have shown a folder in its constructor.
    DirectoryPanel panel;
    int created = 0;
    panel.onCreateNote = [&](const QUrl&) { ++created; };
    panel.createNote();
    panel.reload();
    EXPECT_FALSE(panel.createFolder(QStringLiteral("x")));
    panel.clickRow(0);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(panel.rowCount(), 0);
    // Tests as false until a folder has been shown, which is what tells this state from a folder
    // without entries.
    EXPECT_FALSE(panel.directory());
    EXPECT_TRUE(panel.header()->title().isEmpty());

    // An empty URL names no folder to make things in.
    panel.show(QUrl());
    panel.createNote();
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(panel.createFolder(QStringLiteral("x")));
    EXPECT_EQ(panel.rowCount(), 0);
}

namespace {

// Clicks the row's centre, or a point `x` points into the row.
void clickRow(const Listing& listing, const QString& relativePath, std::optional<int> x = std::nullopt)
{
    QTreeView* view = listing.panel.outlineView();
    // visualRect() is empty for a row inside a folded folder, so the row has to be visible. The
    // ASSERT then leaves just this helper, without a click, and the calling test goes on.
    const QRect rect = view->visualRect(listing.indexOf(relativePath));
    ASSERT_TRUE(rect.isValid()) << relativePath.toStdString();
    const QPoint point = x ? QPoint(rect.left() + *x, rect.center().y()) : rect.center();
    // The click goes to the viewport and not to the view, because visualRect() is in viewport
    // coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

} // namespace

TEST(DirectoryPanel, AClickOpensTheSelectedFileRow)
{
    Listing listing({"notes/two.md", "one.md", "picture.png"});
    listing.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&listing.panel));
    QStringList opened;
    listing.panel.onOpenFile = [&](const QUrl& file) { opened.append(QFileInfo(file.toLocalFile()).fileName()); };

    // The steps share one panel and build on each other: the selection carries over, and
    // openedAfter is the whole list so far, not what the step added. Moving a step changes what
    // the later ones expect.
    struct Step {
        const char* label;
        QString row;
        QStringList openedAfter;
    };
    const Step steps[] = {
        {"a folder row while nothing is selected opens nothing", "notes", {}},
        {"a file row opens that file once", "one.md", {"one.md"}},
        {"any kind of file", "picture.png", {"one.md", "picture.png"}},
        {"a folder row hands on the file still selected", "notes", {"one.md", "picture.png", "picture.png"}},
        {"a file one level in", "notes/two.md", {"one.md", "picture.png", "picture.png", "two.md"}},
    };
    for (const Step& step : steps) {
        // A folder row cannot take the selection, so a click on it leaves the last file selected.
        // In the fourth step that is still picture.png, which is handed on a second time.
        clickRow(listing, step.row);
        EXPECT_EQ(opened, step.openedAfter) << step.label;
    }
    EXPECT_EQ(listing.selectedNames(), QStringList{"two.md"});
}

TEST(DirectoryPanel, TheIconAndTheNameOfARowAreClickedLikeTheRestOfIt)
{
    Listing listing({"a.md", "b.md"});
    listing.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&listing.panel));
    QStringList opened;
    // The rows alternate between a.md and b.md, so the list shows for each of the three points
    // which row received the click. The last point is 190 of the panel's 220, well past the short
    // name.
    listing.panel.onOpenFile = [&](const QUrl& file) { opened.append(QFileInfo(file.toLocalFile()).fileName()); };
    clickRow(listing, "a.md", 8); // on the icon
    clickRow(listing, "b.md", 30); // on the name
    clickRow(listing, "a.md", 190); // empty space at the row's end
    EXPECT_EQ(opened, (QStringList{"a.md", "b.md", "a.md"}));
}

TEST(DirectoryPanel, ClickRowSelectsARowByIndexAndIgnoresOthers)
{
    Listing listing({"notes/two.md", "one.md"});
    QStringList opened;
    listing.panel.onOpenFile = [&](const QUrl& file) { opened.append(QFileInfo(file.toLocalFile()).fileName()); };
    // Rows: notes, two.md, one.md.
    for (int row : {-1, 3, 100})
        listing.panel.clickRow(row);
    // The three rows have the indexes 0 to 2, so 3 is the first one past the end. Neither it nor
    // -1 may select or open anything.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(listing.selectedNames().isEmpty());
    listing.panel.clickRow(0);
    EXPECT_TRUE(opened.isEmpty());
    listing.panel.clickRow(2);
    // Row 1 lies inside the folder notes: the index counts visible rows from top to bottom at
    // every depth, not the top-level entries.
    listing.panel.clickRow(1);
    EXPECT_EQ(opened, (QStringList{"one.md", "two.md"}));
    EXPECT_EQ(listing.selectedNames(), QStringList{"two.md"});
}

TEST(DirectoryPanel, SelectFileHighlightsAShownFileRowOrNothing)
{
    struct Case {
        const char* name;
        std::optional<QString> file; // relative to the listed folder
        QStringList selected;
    };
    const Case cases[] = {
        {"a top-level file", QStringLiteral("one.md"), {"one.md"}},
        {"a file in the expanded folder", QStringLiteral("notes/two.md"), {"two.md"}},
        {"the same file by a path with a dot in it", QStringLiteral("notes/./two.md"), {"two.md"}},
        {"a file inside a folded folder is no row", QStringLiteral("zeta/z.md"), {}},
        {"a folder is never highlighted", QStringLiteral("notes"), {}},
        {"a file outside the listing", QStringLiteral("../elsewhere.md"), {}},
        {"no file", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // A new listing for each case, so no selection carries over. Its visible rows are notes,
        // two.md, zeta and one.md, which makes row 3 the file one.md.
        Listing listing({"notes/two.md", "zeta/z.md", "one.md"});
        // Something highlighted before, as after a click.
        listing.panel.clickRow(3);
        ASSERT_EQ(listing.selectedNames(), QStringList{"one.md"});
        int opened = 0;
        // Set after the click above, which may open a file itself; just what selectFile() does is
        // counted.
        listing.panel.onOpenFile = [&](const QUrl&) { ++opened; };
        // Where the expected list is empty, the earlier highlight on one.md has to go. Keeping the
        // old selection for a file that is no row would fail these cases.
        listing.panel.selectFile(c.file ? std::optional(url(listing.root + u'/' + *c.file)) : std::nullopt);
        EXPECT_EQ(listing.selectedNames(), c.selected) << c.name;
        EXPECT_EQ(opened, 0) << c.name << ": highlighting opens nothing";
    }
}

TEST(DirectoryPanel, CreateNoteTakesTheFirstFreeUntitledNameInTheListedFolder)
{
    struct Case {
        const char* label;
        QStringList existing;
        QStringList madeInTurn;
    };
    // Names are tried from the lowest up, again for each note. With Untitled.md and Untitled 2.md
    // present, the first note gets the free 1; for the second, plain, 1 and 2 are taken, so it
    // gets 3.
    const Case cases[] = {
        {"an empty folder", {}, {"Untitled.md", "Untitled 1.md"}},
        {"two names taken", {"Untitled.md", "Untitled 1.md"}, {"Untitled 2.md", "Untitled 3.md"}},
        {"a gap is filled", {"Untitled.md", "Untitled 2.md"}, {"Untitled 1.md", "Untitled 3.md"}},
        {"a folder takes a name too", {"Untitled.md/"}, {"Untitled 1.md"}},
    };
    for (const Case& c : cases) {
        // The extra subfolder gives every case a nested row that can be selected before a note is
        // made.
        Listing listing(c.existing + QStringList{"sub/inner.md"});
        QStringList handedOver;
        listing.panel.onCreateNote = [&](const QUrl& note) {
            EXPECT_EQ(QFileInfo(note.toLocalFile()).path(), listing.root) << c.label;
            handedOver.append(QFileInfo(note.toLocalFile()).fileName());
        };
        for (const QString& name : c.madeInTurn) {
            // A selected row inside a subfolder does not move the new note there.
            listing.panel.outlineView()->selectionModel()->setCurrentIndex(
                listing.indexOf("sub/inner.md"), QItemSelectionModel::ClearAndSelect);
            listing.panel.createNote();
            const QFileInfo made(listing.root + u'/' + name);
            EXPECT_TRUE(made.isFile()) << c.label << " " << name.toStdString();
            // The note is on disk as an empty file by the time createNote() returns.
            EXPECT_EQ(made.size(), 0) << c.label;
            EXPECT_TRUE(listing.panel.entryNames().contains(name)) << c.label;
            // The new note replaces sub/inner.md as the selected row, so the inner row has to be
            // selected again for each note.
            EXPECT_EQ(listing.selectedNames(), QStringList{name}) << c.label;
        }
        EXPECT_EQ(handedOver, c.madeInTurn) << c.label;
    }
}

TEST(DirectoryPanel, CreateNoteNeverWritesThroughADanglingLink)
{
    const QString outside = DirectoryFixtures::makeScratchFolder();
    Listing listing({"a.md"});
    // QFileInfo::exists() follows links and is false for a dangling one. A check by it alone would
    // take Untitled.md as free, and a plain open for writing would then create target.md in the
    // outside folder.
    ASSERT_TRUE(DirectoryFixtures::link(listing.root, "Untitled.md", outside + "/target.md"));
    QStringList handedOver;
    listing.panel.onCreateNote = [&](const QUrl& note) { handedOver.append(QFileInfo(note.toLocalFile()).fileName()); };
    listing.panel.createNote();
    EXPECT_FALSE(QFileInfo::exists(outside + "/target.md"));
    // The link has to be left as it was: it counts as a taken name, so the note moves on to
    // Untitled 1.md.
    EXPECT_TRUE(QFileInfo(listing.root + "/Untitled.md").isSymLink());
    EXPECT_TRUE(QFileInfo(listing.root + "/Untitled 1.md").isFile());
    EXPECT_EQ(handedOver, QStringList{"Untitled 1.md"});
}

TEST(DirectoryPanel, CreateNoteInAVanishedFolderMakesNothingAndSaysNothing)
{
    Listing listing({"a.md"});
    // Removed after the panel has listed it, so the panel still holds rows and a directory that no
    // longer exist on disk.
    ASSERT_TRUE(QDir(listing.root).removeRecursively());
    int handedOver = 0;
    listing.panel.onCreateNote = [&](const QUrl&) { ++handedOver; };
    listing.panel.createNote();
    EXPECT_EQ(handedOver, 0);
    // The vanished folder must not be made again just to hold the note.
    EXPECT_FALSE(QFileInfo::exists(listing.root));
}

TEST(DirectoryPanel, CreateFolderMakesPlainNamesOnlyAndRefusesTakenOnes)
{
    Listing listing({"taken/", "file.md"});
    const std::optional<QUrl> made = listing.panel.createFolder(QStringLiteral("Made here"));
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, url(listing.root + "/Made here"));
    EXPECT_TRUE(QFileInfo(made->toLocalFile()).isDir());
    // Made here sorts ahead of taken, and both folders come before file.md, hence position 0.
    EXPECT_EQ(listing.panel.visibleEntryNames().indexOf("Made here"), 0); // a top-level row, folders first

    // The first two names exist already. An empty name, "." and ".." name nothing new, and a slash
    // would lead into another folder. The name with a zero character would be cut to "nul" by
    // calls that take C strings, so a folder of another name would appear.
    const QString refused[] = {
        QStringLiteral("taken"),
        QStringLiteral("file.md"),
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("a/b"),
        QStringLiteral("/"),
        QStringLiteral("../escape"),
        QStringLiteral("nul") + QChar(u'\0') + "x",
        QStringLiteral("missing/child"),
    };
    // Taken after the successful creation above, and with hidden entries, so that any leftover of
    // a refused name shows up.
    const QStringList before = QDir(listing.root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : refused)
        EXPECT_FALSE(listing.panel.createFolder(name)) << name.toStdString();
    EXPECT_EQ(QDir(listing.root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // "../escape" would land beside the scratch folder, where the comparison of its entries cannot
    // see it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(listing.root).path() + "/escape"));
}

TEST(DirectoryPanel, ReloadKeepsTheShownExpandedFoldersExpanded)
{
    Listing listing({"notes/deep/deeper/x.md", "notes/two.md", "zeta/inner/z.md", "one.md"});
    listing.expand("notes/deep");
    // The view stores the expanded state of a folder even while its parent is folded, so the inner
    // folder can be opened before zeta.
    listing.expand("zeta/inner");
    listing.expand("zeta");
    listing.collapse("zeta"); // zeta/inner stays expanded inside a folded parent
    ASSERT_TRUE(listing.isExpanded("notes"));
    ASSERT_TRUE(listing.isExpanded("zeta/inner"));

    // Making a note lists the folder again, so the reload is first tested through this call and
    // further down through reload() itself.
    listing.panel.createNote();
    EXPECT_TRUE(listing.isExpanded("notes"));
    EXPECT_TRUE(listing.isExpanded("notes/deep"));
    EXPECT_FALSE(listing.isExpanded("notes/deep/deeper"));
    EXPECT_FALSE(listing.isExpanded("zeta"));
    EXPECT_FALSE(listing.isExpanded("zeta/inner")); // it was no row, so it comes back folded
    EXPECT_EQ(listing.panel.visibleEntryNames(),
        (QStringList{"notes", "deep", "deeper", "two.md", "zeta", "one.md", "Untitled.md"}));

    listing.panel.reload();
    // These are notes and notes/deep. A second reload in a row loses nothing.
    EXPECT_EQ(listing.panel.expandedFolderCount(), 2);
}

TEST(DirectoryPanel, ToggleExpandAllReachesEveryDepth)
{
    Listing listing({"a/b/c/d.md", "a/e/", "f/g/h.md", "top.md"});
    listing.panel.collapseAll();
    ASSERT_EQ(listing.panel.expandedFolderCount(), 0);
    const int folded = listing.panel.rowCount();
    EXPECT_EQ(folded, 3);

    listing.panel.toggleExpandAll();
    // The six folders are a, a/b, a/b/c, a/e, f and f/g. With d.md, h.md and top.md that makes
    // nine rows, against three (a, f, top.md) when all is folded.
    EXPECT_EQ(listing.panel.expandedFolderCount(), 6);
    EXPECT_EQ(listing.panel.rowCount(), 9);
    listing.panel.toggleExpandAll();
    EXPECT_EQ(listing.panel.expandedFolderCount(), 0);
    EXPECT_EQ(listing.panel.rowCount(), folded);

    // One folder open deep inside a folded parent still counts as open: the toggle
    // folds, and leaves nothing open behind the scenes.
    listing.expand("a/b");
    ASSERT_EQ(listing.panel.rowCount(), folded);
    listing.panel.toggleExpandAll();
    EXPECT_EQ(listing.panel.expandedFolderCount(), 0);
    // Opening a by hand shows what is stored below it: b is a row, but its child c is not, so the
    // toggle did fold b.
    listing.expand("a");
    EXPECT_EQ(listing.panel.visibleEntryNames(), (QStringList{"a", "b", "e", "f", "top.md"}));
}

TEST(DirectoryPanel, TheHeaderButtonsDriveThePanel)
{
    Listing listing({"notes/two.md", "one.md"});
    int created = 0;
    listing.panel.onCreateNote = [&](const QUrl&) { ++created; };
    // The new note makes the panel list the folder again. The folder notes stays open through
    // that, which the first click on the expand button relies on.
    listing.panel.header()->newNoteButton()->click();
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(QFileInfo::exists(listing.root + "/Untitled.md"));

    listing.panel.header()->expandButton()->click(); // "notes" is open: fold everything
    EXPECT_EQ(listing.panel.expandedFolderCount(), 0);
    listing.panel.header()->expandButton()->click();
    EXPECT_EQ(listing.panel.expandedFolderCount(), 1);

    int chosen = 0;
    listing.panel.onChooseDirectory = [&] { ++chosen; };
    // The header passes the request on; choosing a folder is left to whoever set
    // onChooseDirectory.
    listing.panel.header()->chooseFolder();
    EXPECT_EQ(chosen, 1);
}

TEST(DirectoryPanel, TheNewFolderButtonAsksForTheName)
{
    Listing listing({"one.md"});
    QString message;
    // Has to be in place before the button is clicked, because the prompt is opened and answered
    // during that click. The message is copied out to be checked after the prompt is done.
    DialogAnswering::ScopedAnswerer answerer([&](QDialog& prompt) -> std::optional<int> {
        for (const QLabel* label : prompt.findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("The name")))
                message = label->text();
        }
        auto* field = prompt.findChild<QLineEdit*>();
        EXPECT_TRUE(field);
        // The lambda returns a value, so ASSERT cannot be used in it. The failure is recorded
        // above, and the early return avoids using a null field.
        if (!field)
            return std::nullopt;
        EXPECT_EQ(field->text(), QStringLiteral("New folder"));
        // The spaces and the line break around the name have to be trimmed: the folder checked
        // below is plainly "From the prompt".
        field->setText(QStringLiteral("  From the prompt \n"));
        prompt.accept();
        return prompt.result();
    });
    listing.panel.header()->newFolderButton()->click();
    EXPECT_EQ(
        message, QStringLiteral("The name of the folder to create in ") + QFileInfo(listing.root).fileName() + ".");
    EXPECT_TRUE(QFileInfo(listing.root + "/From the prompt").isDir());
    EXPECT_TRUE(listing.panel.entryNames().contains(QStringLiteral("From the prompt")));
}

TEST(DirectoryPanel, PickingARecentFolderListsItWithoutReorderingTheRecentFolders)
{
    Listing first({"first.md"});
    const QString second = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(second, {"second.md"}));
    // The folder remembered last comes first in the menu, so first.root is item 0 and this one is
    // item 1.
    DirectoryPanel::remember(url(second));
    DirectoryPanel::remember(url(first.root));
    const QVariant before = SettingsStore::value(QStringLiteral("BorvaneMarkdown.recentDirectories"));

    // Kept in a local because the menu holds the action used below.
    const std::unique_ptr<QMenu> menu = first.panel.header()->makeFolderMenu();
    QAction* secondItem = menu->actions().at(1);
    ASSERT_EQ(secondItem->text(), QFileInfo(second).fileName());
    secondItem->trigger();
    EXPECT_EQ(first.panel.directory(), url(second));
    EXPECT_EQ(first.panel.visibleEntryNames(), QStringList{"second.md"});
    // Had the pick been remembered again, second would have moved ahead of first.root and the
    // stored value would differ.
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.recentDirectories")), before);
}

namespace {

// In this palette just the type colour has far more red than green: the background has slightly
// less red (0.1 against 0.12) and the text has as much of both. That lets reddest() tell an icon
// from everything around it.
ThemePalette contrastingPalette()
{
    ThemePalette palette;
    palette.sidebarBackground = Color::sRGB(0.1, 0.12, 0.3);
    palette.text = Color::sRGB(1, 1, 0.9);
    palette.syntaxType = Color::sRGB(1, 0, 0);
    return palette;
}

// The strongest red, and the green beside it, among the pixels of `area`.
std::pair<int, int> reddest(const QImage& image, const QRect& area)
{
    // Ranks by red minus green, not by red alone: white (255, 255) scores 0 and loses to a blended
    // red of (200, 20), which scores 180. The start value scores -1, so an area where every pixel
    // has less red than green returns {-1, 0}.
    std::pair<int, int> best{-1, 0};
    // QRect's right() and bottom() are the last pixels inside it, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() - pixel.green() > best.first - best.second)
                best = {pixel.red(), pixel.green()};
        }
    }
    return best;
}

} // namespace

TEST(DirectoryPanel, ApplyingAPaletteRecoloursBackgroundsAndRows)
{
    Listing listing({"notes/two.md", "one.md"});
    listing.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&listing.panel));
    const ThemePalette palette = contrastingPalette();
    listing.panel.apply(palette);
    EXPECT_EQ(listing.panel.header()->themePalette(), palette);

    const QImage image = listing.panel.grab().toImage();
    const QColor background = palette.sidebarBackground.toQColor();
    // Points and image pixels are taken as equal here, which holds at a device pixel ratio of 1.
    EXPECT_EQ(image.pixelColor(110, 390).rgb(), background.rgb()); // below the rows
    EXPECT_EQ(image.pixelColor(3, 3).rgb(), background.rgb()); // the header

    // The folder row's icon is drawn in the theme's type colour.
    const QRect row = listing.panel.outlineView()->visualRect(listing.indexOf("notes"));
    // The icon's rectangle is in viewport coordinates while the image shows the whole panel, so it
    // is moved by the viewport's position in the panel.
    const QRect icon = DirectoryCellView::iconRect(row).translated(
        listing.panel.outlineView()->viewport()->mapTo(&listing.panel, QPoint(0, 0)));
    const auto [red, green] = reddest(image, icon);
    // Limits instead of the exact (255, 0), because smoothed edges mix the icon's colour with the
    // background.
    EXPECT_GT(red, 150);
    EXPECT_LT(green, 60);
}

TEST(DirectoryPanel, LooksRightOffscreen)
{
    Listing listing({"notes/two.md", "notes/a rather long note name that will not fit.md", "notes/deep/x.md",
        "zeta/z.md", "one.md", "README.md", "note2.md", "note10.md", ".hidden.md"});
    listing.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&listing.panel));
    // The rows start with notes, then its folder deep, then the long name, so index 2 is the long
    // name.
    listing.panel.clickRow(2);
    ThemePalette dark = contrastingPalette();
    dark.sidebarBackground = Color::sRGB(0.13, 0.14, 0.16);
    dark.text = Color::sRGB(0.9, 0.9, 0.92);
    dark.syntaxType = Color::sRGB(0.45, 0.7, 0.95);
    listing.panel.apply(dark);
    const QImage image = listing.panel.grab().toImage();
    EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(220, 400));
    // The selected row (the long name, third) is highlighted to its end.
    QTreeView* view = listing.panel.outlineView();
    const QModelIndex selected = view->selectionModel()->selectedIndexes().value(0);
    ASSERT_EQ(selected.data().toString(), QStringLiteral("a rather long note name that will not fit.md"));
    // One pixel in from the row's right end and two down from its top, clear of the middle of the
    // row where the text runs.
    const QPoint end = view->viewport()->mapTo(&listing.panel, view->visualRect(selected).topRight() + QPoint(-1, 2));
    // The position is in points and the image in device pixels, hence the factor.
    EXPECT_EQ(image.pixelColor(end * image.devicePixelRatio()).rgb(),
        view->palette().color(QPalette::Active, QPalette::Highlight).rgb());
    const QString path = QDir::tempPath() + QStringLiteral("/directory-panel.png");
    EXPECT_TRUE(image.save(path));
    // Where a person can look at it after a run.
    if (const QByteArray keep = qgetenv("BORVANE_KEEP_PNG"); !keep.isEmpty())
        image.save(QString::fromLocal8Bit(keep));
}
