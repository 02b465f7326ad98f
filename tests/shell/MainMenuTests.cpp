/*
 * Checks the menu bar that a launched AppDelegate builds, first its structure and then the effect
 * of its items. For the structure, builtRows() flattens the bar into MenuRow values, which are
 * compared with the list written out in expectedRows() and with mainMenuTable(); a change to the
 * menus therefore has to be made in the table and in the list here. For the effects, findItem()
 * looks up an action by its path, the test triggers it and then inspects the delegate's window and
 * views. Tests of items that follow the focus activate the window and set the focus first.
 */
#include "MenuTestSupport.h"

#include "shell/FindBar.h"
#include "shell/MainMenuTable.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/CommandPalette.h"
#include "views/Preferences.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include <functional>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::MenuTestSupport;

namespace {

// One row of the menu bar as built: "Menu/Item" (a submenu's items one level
// deeper), its keys in portable text joined by ", ", or "-" for a separator.
struct MenuRow {
    QString path;
    QString keys;
    // Path and keys both count, so a moved item and a changed key each make the comparison of two
    // row lists fail.
    friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MenuRow. Without it a failed comparison would print the rows as raw bytes.
void PrintTo(const MenuRow& row, std::ostream* stream)
{
    *stream << row.path.toStdString() << " [" << row.keys.toStdString() << "]";
}

// Portable text does not vary with the platform or the language, so it can be compared with fixed
// strings. The order of the shortcuts is kept: Zoom In gives "Ctrl++, Ctrl+=", and an item without
// keys gives an empty string.
QString keyText(const QAction* item)
{
    QStringList keys;
    for (const QKeySequence& key : item->shortcuts())
        keys.append(key.toString(QKeySequence::PortableText));
    return keys.join(QStringLiteral(", "));
}

// Appends depth first: an item that opens a submenu gets its own row, then the submenu's items
// follow under a longer prefix. "Edit/Find" is followed by "Edit/Find/Find…", and only then comes
// "Edit/Settings…".
void collectRows(const QMenu* menu, const QString& prefix, std::vector<MenuRow>& rows)
{
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            rows.push_back({prefix + QStringLiteral("-"), QString()});
            continue;
        }
        rows.push_back({prefix + item->text(), keyText(item)});
        if (item->menu())
            collectRows(item->menu(), prefix + item->text() + QStringLiteral("/"), rows);
    }
}

// Leaves out the Theme menu unless asked for it, because its entry in the table has no items and
// its rows would match neither list. The rows are in the order of the bar.
std::vector<MenuRow> builtRows(const AppDelegate& delegate, bool withThemeMenu = false)
{
    std::vector<MenuRow> rows;
    for (QAction* top : delegate.window()->menuBar()->actions()) {
        if (top->text() == themeMenuTitle && !withThemeMenu)
            continue;
        collectRows(top->menu(), top->text() + QStringLiteral("/"), rows);
    }
    return rows;
}

// Follows the path one level per part and returns null as soon as a part has no match. For
// "Edit/Find/Find…" it searches the bar, then the Edit menu, then the Find submenu. Titles must
// match exactly, including the ellipsis.
QAction* findItem(const AppDelegate& delegate, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QList<QAction*> items = delegate.window()->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& part : parts) {
        // Cleared for each part, or a miss on a deeper level would return the parent found just
        // before.
        found = nullptr;
        for (QAction* item : items) {
            if (item->text() == part) {
                found = item;
                break;
            }
        }
        if (!found)
            return nullptr;
        if (found->menu())
            items = found->menu()->actions();
    }
    return found;
}

const std::vector<MenuRow>& expectedRows()
{
    // In the order collectRows() produces, with a submenu's own row ahead of its items. Being
    // static, the list is built once and the returned reference stays valid.
    static const std::vector<MenuRow> rows{
        {"File/Open…", "Ctrl+O"},
        {"File/New Tab", "Ctrl+T"},
        {"File/Close Tab", "Ctrl+W"},
        {"File/Save", "Ctrl+S"},
        {"File/Import Theme…", "Ctrl+Shift+I"},
        {"File/Export as PDF…", "Ctrl+Shift+E"},
        {"File/Quit Borvane Markdown", "Ctrl+Q"},
        {"Edit/Undo", "Ctrl+Z"},
        {"Edit/Redo", "Ctrl+Shift+Z"},
        {"Edit/Cut", "Ctrl+X"},
        {"Edit/Copy", "Ctrl+C"},
        {"Edit/Paste", "Ctrl+V"},
        {"Edit/Select All", "Ctrl+A"},
        {"Edit/Find", ""},
        {"Edit/Find/Find…", "Ctrl+F"},
        {"Edit/Find/Find Next", "Ctrl+G"},
        {"Edit/Find/Find Previous", "Ctrl+Shift+G"},
        {"Edit/Settings…", "Ctrl+,"},
        {"View/Source", "Ctrl+1"},
        {"View/Preview", "Ctrl+2"},
        {"View/Toggle Folder Listing", "Ctrl+Alt+D"},
        {"View/Toggle Table of Contents", "Ctrl+Alt+S"},
        {"View/Toggle Split View", "Ctrl+Alt+\\"},
        {"View/Toggle Preview Pane", ""},
        {"View/Toggle Minimap", "Ctrl+Alt+M"},
        {"View/Distraction-Free Mode", "Ctrl+Shift+D"},
        {"View/Command Palette", "Ctrl+Shift+P"},
        {"View/Go to Line…", "Ctrl+L"},
        {"View/Zoom In", "Ctrl++, Ctrl+="},
        {"View/Zoom Out", "Ctrl+-"},
        {"View/Actual Size", "Ctrl+0"},
        {"Window/Minimize", "Ctrl+M"},
        {"Window/Zoom", ""},
        {"Window/Close Window", ""},
        {"Help/Borvane Markdown Guide", "Ctrl+?"},
        {"Help/Markdown Examples", ""},
        {"Help/Borvane Markdown Website", ""},
        {"Help/About Borvane Markdown", ""},
    };
    return rows;
}

TEST(MainMenu, HasTheMenusInOrder)
{
    auto delegate = launched();
    QStringList titles;
    for (QAction* top : delegate->window()->menuBar()->actions()) {
        titles.append(top->text());
        // The helpers above use top->menu() without a check, so an entry of the bar without a menu
        // is reported here by its title.
        EXPECT_NE(top->menu(), nullptr) << top->text().toStdString();
    }
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Theme", "Window", "Help"}));
}

TEST(MainMenu, HasEveryItemWithItsKeysInOrder)
{
    auto delegate = launched();
    EXPECT_EQ(builtRows(*delegate), expectedRows());
}

TEST(MainMenu, TheBarIsBuiltFromTheTable)
{
    // Every item of the table, and nothing else, in the bar.
    auto delegate = launched();
    std::vector<MenuRow> fromTable;
    // A std::function, because the lambda calls itself for submenus and needs a name to capture.
    // An empty submenu ends the recursion.
    const std::function<void(const std::vector<MainMenuItem>&, const QString&)> walk
        = [&](const std::vector<MainMenuItem>& items, const QString& prefix) {
              for (const MainMenuItem& item : items) {
                  // The table holds its keys as text. They are compared with what keyText() reads
                  // back from the actions, so the table has to spell them in Qt's portable form.
                  fromTable.push_back({prefix + item.title, item.keys.join(QStringLiteral(", "))});
                  walk(item.submenu, prefix + item.title + QStringLiteral("/"));
              }
          };
    // The table lists the Theme menu by title alone. That is checked here, and builtRows() skips
    // the menu on its side, so both lists cover the same menus.
    for (const MainMenu& menu : mainMenuTable()) {
        if (menu.title != themeMenuTitle)
            walk(menu.items, menu.title + QStringLiteral("/"));
        else
            EXPECT_TRUE(menu.items.empty());
    }
    EXPECT_EQ(fromTable, builtRows(*delegate));
}

TEST(MainMenu, NoKeyIsSharedAnywhereInTheBar)
{
    auto delegate = launched();
    // Maps each key to the item that has it, over all menus including Theme. The 32 expected below
    // are the keys in expectedRows(): 31 items have one, and Zoom In has a second.
    QHash<QKeySequence, QString> owners;
    const std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* item : menu->actions()) {
            for (const QKeySequence& key : item->shortcuts()) {
                EXPECT_FALSE(key.isEmpty()) << item->text().toStdString();
                // Qt treats a shortcut that two enabled actions share as ambiguous and triggers
                // neither, so a clash would silence both items. The message names the two.
                EXPECT_FALSE(owners.contains(key)) << key.toString().toStdString() << ": " << item->text().toStdString()
                                                   << " and " << owners.value(key).toStdString();
                // A shared key replaces its earlier owner, so a clash also brings the final count
                // below 32.
                owners.insert(key, item->text());
            }
            if (item->menu())
                walk(item->menu());
        }
    };
    for (QAction* top : delegate->window()->menuBar()->actions())
        walk(top->menu());
    // The keys of the table, the theme menu's none.
    EXPECT_EQ(owners.size(), 32);
    EXPECT_EQ(owners.value(QKeySequence(QStringLiteral("Ctrl+W"))), QStringLiteral("Close Tab"));
}

TEST(MainMenu, OnlyTheThemeMenuHasSeparators)
{
    auto delegate = launched();
    for (const MenuRow& row : builtRows(*delegate))
        EXPECT_FALSE(row.path.endsWith(QStringLiteral("/-"))) << row.path.toStdString();
    // Starts out false and stays true after the first separator found, so one separator at the top
    // level of the Theme menu is enough.
    bool themeSeparator = false;
    for (const MenuRow& row : builtRows(*delegate, true))
        themeSeparator = themeSeparator || row.path == QStringLiteral("Theme/-");
    EXPECT_TRUE(themeSeparator);
}

// Items whose effect shows in the window, each triggered from the menu.
struct ItemCase {
    const char* path;
    // Looks for the effect after the item has run. It gets the answerer as well as the delegate,
    // because Open and Import Theme show up here only as a file dialog that was asked for.
    std::function<bool(const AppDelegate&, const ModalAnswerer&)> happened;
};

class MenuItemEffects : public ::testing::TestWithParam<ItemCase> { };

TEST_P(MenuItemEffects, RunTheirCommand)
{
    auto delegate = launched();
    // In place before the item is triggered, since some of the items open a file dialog that has
    // to be answered for the test to go on.
    ModalAnswerer answerer;
    QAction* item = findItem(*delegate, QString::fromUtf8(GetParam().path));
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Comes before the check because a window state or a newly shown panel need not be there the
    // moment trigger() returns.
    settle();
    EXPECT_TRUE(GetParam().happened(*delegate, answerer));
}

// The two toggles expect the table of contents and the minimap to be gone, which relies on both
// being shown after launch. "Theme/Import Theme…" is not in expectedRows() and is found in the
// built bar alone.
INSTANTIATE_TEST_SUITE_P(Items, MenuItemEffects,
    ::testing::Values(
        ItemCase{"File/Open…", [](const AppDelegate&, const ModalAnswerer& a) { return a.fileDialogs().size() == 1; }},
        ItemCase{"File/Import Theme…",
            [](const AppDelegate&, const ModalAnswerer& a) {
                // The count is tested first, so the lines below index the list only when it has an
                // entry.
                return a.fileDialogs().size() == 1
                    && a.fileDialogs()[0].title == QStringLiteral("Import Theme")
                    && a.fileDialogs()[0].message == QStringLiteral("Choose an .ravindel-theme file");
            }},
        ItemCase{"Theme/Import Theme…",
            [](const AppDelegate&, const ModalAnswerer& a) { return a.fileDialogs().size() == 1; }},
        ItemCase{"Edit/Settings…",
            [](const AppDelegate& d, const ModalAnswerer&) { return d.prefsController() != nullptr; }},
        ItemCase{"View/Toggle Table of Contents",
            [](const AppDelegate& d, const ModalAnswerer&) { return d.sidebarScroll()->isHidden(); }},
        ItemCase{"View/Toggle Minimap", [](const AppDelegate& d, const ModalAnswerer&) { return !d.minimapVisible(); }},
        ItemCase{"View/Command Palette",
            [](const AppDelegate& d, const ModalAnswerer&) { return d.paletteController()->isPresented(); }},
        ItemCase{"Edit/Find/Find…",
            [](const AppDelegate& d, const ModalAnswerer&) {
                // A view has no find bar until Find has been used on it, hence the null check
                // before isVisible().
                return d.textView()->findBar() && d.textView()->findBar()->isVisible();
            }},
        ItemCase{"Window/Zoom", [](const AppDelegate& d, const ModalAnswerer&) { return d.window()->isMaximized(); }},
        ItemCase{
            "Window/Minimize", [](const AppDelegate& d, const ModalAnswerer&) { return d.window()->isMinimized(); }},
        ItemCase{
            "Window/Close Window", [](const AppDelegate& d, const ModalAnswerer&) { return d.window()->isHidden(); }},
        ItemCase{"Help/Markdown Examples",
            [](const AppDelegate& d, const ModalAnswerer&) { return titles(d).contains(QStringLiteral("test.md")); }}),
    [](const ::testing::TestParamInfo<ItemCase>& info) {
        // googletest allows only letters, digits and underscores in these names, and they must be
        // unique. "File/Open…" becomes "File_Open_", and the menu's name at the front keeps the
        // two Import Theme items apart.
        QString name = QString::fromUtf8(info.param.path);
        for (QChar& c : name) {
            if (!c.isLetterOrNumber())
                c = QLatin1Char('_');
        }
        return name.toStdString();
    });

TEST(MainMenu, TheGuideItemOpensTheGuide)
{
    // With one document already open, the title list shows that the guide gets a tab of its own
    // after it and does not replace it.
    auto delegate = launched({writeDocument(QStringLiteral("a.md"), "# A\n")});
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("a.md")});
    findItem(*delegate, QStringLiteral("Help/Borvane Markdown Guide"))->trigger();
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("a.md"), QStringLiteral("README.md")}));
}

TEST(MainMenu, FindActsOnTheViewOfTheLastModeSwitch)
{
    auto delegate = launched();
    // The find items carry the view they act on as a QObject pointer in their data, so the target
    // can be read without triggering anything.
    EXPECT_EQ(delegate->findItem()->data().value<QObject*>(), delegate->textView());
    // A pane alone leaves the items where they were...
    delegate->togglePane(ReaderPane::split);
    EXPECT_EQ(delegate->findNextItem()->data().value<QObject*>(), delegate->textView());
    // ...a mode switch points them at the active view, whichever has the focus.
    delegate->setMode(ReaderMode::preview);
    // Focus goes to the other view on purpose: the three items must still point at
    // sourceTextView() after the mode switch, and Find must open its bar there and leave
    // textView() without one.
    delegate->textView()->setFocus();
    for (QAction* item : {delegate->findItem(), delegate->findNextItem(), delegate->findPrevItem()})
        EXPECT_EQ(item->data().value<QObject*>(), delegate->sourceTextView());
    delegate->findItem()->trigger();
    ASSERT_NE(delegate->sourceTextView()->findBar(), nullptr);
    EXPECT_TRUE(delegate->sourceTextView()->findBar()->isVisible());
    EXPECT_EQ(delegate->textView()->findBar(), nullptr);
}

TEST(MainMenu, EditItemsActOnTheFocusedTextFieldOrView)
{
    // The text has no final newline. Select All would take it in, and selectedText() would return
    // it as a paragraph separator (U+2029) instead of "\n".
    auto delegate = launched({writeDocument(QStringLiteral("a.md"), "alpha beta")});
    delegate->setMode(ReaderMode::source);
    ReaderTextView* source = delegate->sourceTextView();
    // QApplication::focusWidget() reports a widget only when its window is active, so activation
    // comes before setFocus().
    QApplication::setActiveWindow(delegate->window());
    source->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), source);

    findItem(*delegate, QStringLiteral("Edit/Select All"))->trigger();
    EXPECT_EQ(source->textCursor().selectedText(), QStringLiteral("alpha beta"));
    findItem(*delegate, QStringLiteral("Edit/Copy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha beta"));
    // Empties the document and leaves "alpha beta" on the clipboard for the paste below. A paste
    // that went to the source view by mistake would then show up in the last check.
    findItem(*delegate, QStringLiteral("Edit/Cut"))->trigger();
    EXPECT_EQ(source->document()->toPlainText(), QString());

    // The find bar's field, once it has the focus, is what Paste reaches.
    findItem(*delegate, QStringLiteral("Edit/Find/Find…"))->trigger();
    QLineEdit* field = source->findBar()->searchField();
    // Opening the bar may have put text in the field, so it is cleared for the exact comparison
    // after Paste.
    field->clear();
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    findItem(*delegate, QStringLiteral("Edit/Paste"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("alpha beta"));
    EXPECT_EQ(source->document()->toPlainText(), QString());
}

TEST(MainMenu, PasteLeavesTheReadOnlyPreviewAlone)
{
    auto delegate = launched({writeDocument(QStringLiteral("a.md"), "alpha\n")});
    // Text is on the clipboard, so an unchanged preview cannot be explained by there being nothing
    // to paste.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QApplication::setActiveWindow(delegate->window());
    delegate->textView()->setFocus();
    // Taken from the view and not from the file, because the preview shows rendered text that need
    // not equal the Markdown source.
    const QString before = delegate->textView()->document()->toPlainText();
    findItem(*delegate, QStringLiteral("Edit/Paste"))->trigger();
    EXPECT_EQ(delegate->textView()->document()->toPlainText(), before);
}

TEST(MainMenu, KeysReachTheirItems)
{
    auto delegate = launched({writeDocument(QStringLiteral("a.md"), "# A\n")});
    ReaderWindow* window = delegate->window();
    QApplication::setActiveWindow(window);
    // Qt matches these shortcuts only while their window is active, so without this wait the key
    // presses could go by without reaching an item.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Fetched once and used for all the keys. keyClick() sends to the given widget, so
    // Ctrl+Shift+P still goes through the text view after Ctrl+F has opened the find bar.
    QWidget* target = delegate->activeTextView();

    QTest::keyClick(target, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(delegate->minimapVisible());
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(delegate->sidebarScroll()->isHidden());
    QTest::keyClick(target, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(delegate->textView()->findBar(), nullptr);
    EXPECT_TRUE(delegate->textView()->findBar()->isVisible());
    QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(delegate->paletteController()->isPresented());
}

} // namespace
