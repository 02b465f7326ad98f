/*
 * Drives a CommandPaletteController through its cycle of presenting, searching, moving the
 * selection, and closing with or without running a command, and checks the panel, list and label
 * after each step. The fixture's commands and onDismiss callback append to one list of events,
 * which shows what ran and in what order. Keys reach the controller either directly through
 * handleKeyPress or as events sent to the search field. The last tests check the list model by
 * itself and the lifetimes of controller and window against each other.
 */
#include "platform/Appearance.h"
#include "platform/Contrast.h"

#include "PaletteTestSupport.h"
#include "views/CommandPalette.h"
#include "views/CommandPaletteList.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using PaletteTestSupport::fixedPalette;

namespace {

// The action is empty unless one is passed, so only commands given an action can leave a trace in
// the events when they run.
ReaderCommand command(
    const QString& title, const QString& category, const QString& subtitle, std::function<void()> action = {})
{
    ReaderCommand made;
    made.id = title;
    made.title = title;
    made.category = category;
    made.subtitle = subtitle;
    made.action = std::move(action);
    return made;
}

// Calls the handler directly to get its answer, whether the key was taken, which depends on
// neither focus nor the search field.
bool press(CommandPaletteController& controller, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return controller.handleKeyPress(event);
}

// Types through the search field as a user would, so its own change handling runs.
void type(QLineEdit* field, const QString& text)
{
    for (QChar character : text) {
        // The key code is 0 because the line edit inserts the text of the event. One event per
        // character makes the field's change handling run after each of them.
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        // sendEvent delivers at once and leaves ownership with the caller, so an event on the
        // stack is fine here; postEvent would need one on the heap.
        QCoreApplication::sendEvent(field, &event);
    }
}

void backspace(QLineEdit* field, int times)
{
    for (int i = 0; i < times; ++i) {
        // Unlike a typed character, this is recognised by its key code and carries no text.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &event);
    }
}

// Reads the view's own selection model, so it reports what the list really shows as selected.
// Gives -1 when no row is selected, because constFirst must not be called on an empty list.
int selectedRow(const CommandPaletteController& controller)
{
    const QModelIndexList rows = controller.tableView()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// Holds three enabled commands and an unpresented controller for each test. Only "Toggle Minimap"
// has an action, so "toggle" among the events means that this command ran, and "dismiss" means
// that onDismiss was called.
class CommandPaletteTest : public ::testing::Test {
protected:
    CommandPaletteTest()
    {
        commands = {
            command(QStringLiteral("Toggle Minimap"), QStringLiteral("View"), QStringLiteral("Document overview strip"),
                [this] { events.append(QStringLiteral("toggle")); }),
            command(QStringLiteral("Import Theme\u2026"), QStringLiteral("File"),
                QStringLiteral("Save the rendered document as a PDF")),
            command(QStringLiteral("Go to Line\u2026"), QStringLiteral("Navigate"), QString()),
        };
        controller.onDismiss = [this] { events.append(QStringLiteral("dismiss")); };
    }

    // Closes a palette the test left open while all members still exist.
    ~CommandPaletteTest() override { controller.dismiss(false); }

    // setText does not emit textEdited, so the list is refreshed by an explicit call. Tests of the
    // field's own change handling use type and backspace instead.
    void search(const QString& text)
    {
        controller.searchField()->setText(text);
        controller.refilter();
    }

    // Must stay declared before the controller: members are destroyed in reverse order, and the
    // controller's callback appends to this list.
    QStringList events;
    std::vector<ReaderCommand> commands;
    CommandPaletteController controller;
};

TEST_F(CommandPaletteTest, PresentingListsEveryEnabledCommandAndSelectsTheFirst)
{
    ReaderCommand hidden = command(QStringLiteral("Hidden"), QStringLiteral("View"), QString());
    hidden.isEnabled = [] { return false; };
    // Placed between enabled commands, so the titles below also show that dropping it leaves the
    // others in order.
    commands.insert(commands.begin() + 1, hidden);
    controller.present(commands, nullptr);

    EXPECT_TRUE(controller.isPresented());
    EXPECT_TRUE(controller.panel()->isVisible());
    EXPECT_EQ(controller.visibleCommandTitles(),
        (QStringList{QStringLiteral("Toggle Minimap"), QStringLiteral("Import Theme\u2026"),
            QStringLiteral("Go to Line\u2026")}));
    EXPECT_EQ(selectedRow(controller), 0);
    EXPECT_EQ(controller.subtitleLabel()->text(), QStringLiteral("3 commands"));
    EXPECT_EQ(controller.firstRenderedTitle(), std::optional<QString>(QStringLiteral("Toggle Minimap")));
    // Hidden stays hidden for every query.
    search(QStringLiteral("hid"));
    // No other command matches "hid", not even through its category or subtitle, so one listed row
    // would have to be the disabled command.
    EXPECT_TRUE(controller.filtered().empty());
}

TEST_F(CommandPaletteTest, EachPresentationStartsAt560By380WithAnEmptySearch)
{
    controller.present(commands, nullptr);
    EXPECT_EQ(controller.panel()->size(), QSize(560, 380));
    search(QStringLiteral("mini"));
    // Both the search text and the size are changed before closing, so the checks below pass only
    // if presenting resets them.
    controller.panel()->resize(900, 700);
    controller.dismiss(false);

    controller.present(commands, nullptr);
    EXPECT_EQ(controller.panel()->size(), QSize(560, 380));
    EXPECT_TRUE(controller.searchField()->text().isEmpty());
    EXPECT_EQ(controller.filtered().size(), 3u);
    // Presenting again while presented starts over too.
    search(QStringLiteral("mini"));
    controller.present(commands, nullptr);
    EXPECT_EQ(controller.filtered().size(), 3u);
    EXPECT_EQ(controller.panel()->size(), QSize(560, 380));
}

TEST_F(CommandPaletteTest, FiltersByTitleThenThroughTheSubtitle)
{
    controller.present(commands, nullptr);
    search(QStringLiteral("mini"));
    EXPECT_EQ(controller.visibleCommandTitles(), QStringList{QStringLiteral("Toggle Minimap")});
    // After a search the label shows the count, although a row is selected. With no rows the
    // selection is -1 and the first rendered title is empty, as the "zzz" search shows.
    EXPECT_EQ(controller.subtitleLabel()->text(), QStringLiteral("1 match"));
    search(QStringLiteral("pdf"));
    EXPECT_EQ(controller.visibleCommandTitles(), QStringList{QStringLiteral("Import Theme\u2026")});
    search(QStringLiteral("zzz"));
    EXPECT_TRUE(controller.visibleCommandTitles().isEmpty());
    EXPECT_EQ(controller.subtitleLabel()->text(), QStringLiteral("0 matches"));
    EXPECT_EQ(controller.firstRenderedTitle(), std::nullopt);
    EXPECT_EQ(selectedRow(controller), -1);
}

TEST_F(CommandPaletteTest, TypingAndClearingTheSearchFieldRefilters)
{
    controller.present(commands, nullptr);
    type(controller.searchField(), QStringLiteral("go"));
    // "go" also matches "Toggle Minimap" through its joined text, by a "g" in the title and an "o"
    // in "Document". So only the best row is fixed here, and the expected count is taken from
    // filtered().
    EXPECT_EQ(controller.visibleCommandTitles().constFirst(), QStringLiteral("Go to Line\u2026"));
    EXPECT_EQ(controller.subtitleLabel()->text(),
        CommandFilter::countText(static_cast<qsizetype>(controller.filtered().size()), false));
    // Two characters were typed, so two backspaces empty the query and bring back the full list
    // and the "commands" wording.
    backspace(controller.searchField(), 2);
    EXPECT_EQ(controller.filtered().size(), 3u);
    EXPECT_EQ(controller.subtitleLabel()->text(), QStringLiteral("3 commands"));
}

TEST_F(CommandPaletteTest, ArrowKeysMoveTheSelectionWithinTheRows)
{
    controller.present(commands, nullptr);
    EXPECT_TRUE(press(controller, Qt::Key_Down));
    EXPECT_EQ(selectedRow(controller), 1);
    // Moving the selection replaces the count in the label with the selected row's category and
    // subtitle.
    EXPECT_EQ(controller.subtitleLabel()->text(), QStringLiteral("File \u00B7 Save the rendered document as a PDF"));
    EXPECT_TRUE(press(controller, Qt::Key_Down));
    // This third press would lead from row 2 to row 3, which does not exist, so the selection
    // stays at 2. The third press up below likewise stays at 0 and does not wrap round.
    EXPECT_TRUE(press(controller, Qt::Key_Down));
    EXPECT_EQ(selectedRow(controller), 2);
    // A row without a subtitle shows its category alone.
    EXPECT_EQ(controller.subtitleLabel()->text(), QStringLiteral("Navigate"));
    EXPECT_TRUE(press(controller, Qt::Key_Up));
    EXPECT_TRUE(press(controller, Qt::Key_Up));
    EXPECT_TRUE(press(controller, Qt::Key_Up));
    EXPECT_EQ(selectedRow(controller), 0);
    EXPECT_EQ(controller.subtitleLabel()->text(), QStringLiteral("View \u00B7 Document overview strip"));
}

TEST_F(CommandPaletteTest, KeysWithNoRowsAreHandledAndChangeNothing)
{
    controller.present(commands, nullptr);
    search(QStringLiteral("zzz"));
    EXPECT_TRUE(press(controller, Qt::Key_Down));
    EXPECT_TRUE(press(controller, Qt::Key_Up));
    EXPECT_EQ(selectedRow(controller), -1);
    EXPECT_EQ(controller.subtitleLabel()->text(), QStringLiteral("0 matches"));
    // Return is taken even without a selected row, but it must neither close the palette nor call
    // onDismiss.
    EXPECT_TRUE(press(controller, Qt::Key_Return));
    EXPECT_TRUE(controller.isPresented());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CommandPaletteTest, OnlyItsOwnKeysAreHandled)
{
    controller.present(commands, nullptr);
    EXPECT_FALSE(press(controller, Qt::Key_A));
    EXPECT_FALSE(press(controller, Qt::Key_Left));
    // Modifiers count: Down with Shift is refused and the selection stays on row 0. Enter on the
    // keypad arrives with KeypadModifier, which must not keep it from running the selected
    // command.
    EXPECT_FALSE(press(controller, Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_EQ(selectedRow(controller), 0);
    EXPECT_TRUE(press(controller, Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(events, (QStringList{QStringLiteral("dismiss"), QStringLiteral("toggle")}));
}

TEST_F(CommandPaletteTest, ReturnClosesCallsOnDismissOnceThenRunsTheCommand)
{
    controller.present(commands, nullptr);
    search(QStringLiteral("mini"));
    // Through the search field, as the keyboard delivers it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(controller.searchField(), &enter);
    // onDismiss comes first, so whatever the action does to the focus is not undone by a later
    // call.
    EXPECT_EQ(events, (QStringList{QStringLiteral("dismiss"), QStringLiteral("toggle")}));
    EXPECT_FALSE(controller.isPresented());
    EXPECT_FALSE(controller.panel()->isVisible());

    // Once closed, further attempts to dismiss or run must not call onDismiss again. Escape still
    // reports itself as handled.
    controller.dismiss(true);
    controller.runSelected();
    EXPECT_TRUE(press(controller, Qt::Key_Escape));
    EXPECT_EQ(events.count(QStringLiteral("dismiss")), 1);
}

TEST_F(CommandPaletteTest, EscapeClosesWithFocusRestoredAndRunsNothing)
{
    controller.present(commands, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(controller.searchField(), &escape);
    // The first row was selected, yet its action left no event: closing this way only calls
    // onDismiss.
    EXPECT_EQ(events, QStringList{QStringLiteral("dismiss")});
    EXPECT_FALSE(controller.panel()->isVisible());
}

TEST_F(CommandPaletteTest, LosingTheApplicationOrThePanelFocusClosesWithoutOnDismiss)
{
    controller.present(commands, nullptr);
    // Emitting the application's own signal checks that the controller is connected to it, as the
    // event sent to the panel below checks its event handling. The two direct calls further down
    // check the handlers themselves.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(controller.isPresented());
    EXPECT_FALSE(controller.panel()->isVisible());

    controller.present(commands, nullptr);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(controller.panel(), &deactivate);
    EXPECT_FALSE(controller.isPresented());

    controller.present(commands, nullptr);
    controller.applicationDidResignActive();
    EXPECT_FALSE(controller.isPresented());
    controller.present(commands, nullptr);
    controller.windowDidResignKey();
    EXPECT_FALSE(controller.isPresented());
    // None of the four closings above called onDismiss. The focus has already gone elsewhere by
    // then, and restoring it would take it back.
    EXPECT_TRUE(events.isEmpty());
    // Each presentation may still restore focus once.
    controller.present(commands, nullptr);
    controller.dismiss(true);
    EXPECT_EQ(events, QStringList{QStringLiteral("dismiss")});
}

TEST_F(CommandPaletteTest, AnotherWindowTakingTheFocusClosesThePalette)
{
    controller.present(commands, nullptr);
    // Lets the activation caused by presenting settle first. The check after it makes sure that
    // the palette is closed by the other window and not already by these events.
    QCoreApplication::processEvents();
    ASSERT_TRUE(controller.isPresented());
    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    // The change of focus reaches the panel only when events are processed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.isPresented());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CommandPaletteTest, PresentsOverItsWindowOrCentredOnTheScreen)
{
    QWidget window;
    window.setGeometry(100, 120, 1000, 800);
    window.show();
    controller.present(commands, &window);
    // The frame includes any window decoration, unlike the geometry set above. The offsets 280 and
    // 190 are half of the 560 by 380 panel; for a window without decoration the panel lands at 100
    // + 500 - 280 = 320 and 120 + 400 - 190 = 330.
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(
        controller.panel()->pos(), QPoint(frame.x() + frame.width() / 2 - 280, frame.y() + frame.height() / 2 - 190));
    EXPECT_EQ(controller.panel()->windowHandle()->transientParent(), window.windowHandle());
    controller.dismiss(false);
    // Closing must clear the link to the window, or the hidden panel would stay tied to it and to
    // the next presentation without a window.
    EXPECT_EQ(controller.panel()->windowHandle()->transientParent(), nullptr);

    controller.present(commands, nullptr);
    // The available area leaves out space reserved by the system, such as a task bar, so the
    // centre can differ from that of the whole screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(controller.panel()->pos(), QPoint(area.x() + area.width() / 2 - 280, area.y() + area.height() / 2 - 190));
    EXPECT_EQ(controller.panel()->windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(controller.panel()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(controller.panel()->windowType(), Qt::Tool);
}

TEST_F(CommandPaletteTest, TitlesAndSubtitlesArePlainText)
{
    commands = {command(QStringLiteral("<b>Bold</b> &amp;"), QStringLiteral("<i>View</i>"), QString())};
    controller.present(commands, nullptr);
    EXPECT_EQ(controller.firstRenderedTitle(), std::optional<QString>(QStringLiteral("<b>Bold</b> &amp;")));
    // A QLabel guesses the format by default and would render "<i>View</i>" as italics, so the
    // plain format has to be set explicitly.
    EXPECT_EQ(controller.subtitleLabel()->textFormat(), Qt::PlainText);
}

TEST_F(CommandPaletteTest, ApplyRecoloursThePanelFromThePalette)
{
    // Both looks go through the same controller, so the second round also shows that no colour of
    // the first is left behind.
    for (const bool dark : {true, false}) {
        const ThemePalette palette = fixedPalette(dark);
        controller.apply(palette);
        EXPECT_EQ(controller.palette(), palette);
        const QPalette& look = controller.panel()->palette();
        EXPECT_EQ(look.color(QPalette::Window), palette.background.toQColor());
        EXPECT_EQ(look.color(QPalette::Base), palette.background.toQColor());
        EXPECT_EQ(look.color(QPalette::Button), palette.background.toQColor());
        // The rest of the widget palette is the dark or light look's.
        EXPECT_EQ(look.color(QPalette::Shadow), Appearance::lookPalette(dark).color(QPalette::Shadow));
        EXPECT_EQ(controller.searchField()->palette().color(QPalette::Text), palette.text.toQColor());
        // The quieter texts are the text colour at 0.4 and 0.6, made more opaque where
        // that would not read on the background.
        EXPECT_EQ(controller.searchField()->palette().color(QPalette::PlaceholderText),
            Contrast::readableTint(palette.text, 0.4, palette.background).toQColor());
        EXPECT_EQ(controller.subtitleLabel()->palette().color(QPalette::WindowText),
            Contrast::readableTint(palette.text, 0.6, palette.background).toQColor());
    }
}

TEST_F(CommandPaletteTest, RowCellsColourTheMatchedTitleCharacters)
{
    const ThemePalette palette = fixedPalette(true);
    controller.apply(palette);
    controller.present(commands, nullptr);
    search(QStringLiteral("tm"));
    // The cast gives null for any other delegate type, which the next check catches before
    // cellText is called.
    auto* delegate = qobject_cast<CommandRowDelegate*>(controller.tableView()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const AttributedString cell = delegate->cellText(controller.tableView()->model()->index(0, 0));
    ASSERT_EQ(cell.string(), QStringLiteral("Toggle Minimap"));
    for (qsizetype i = 0; i < cell.length(); ++i) {
        // "T" is at 0 and "M" at 7, after the seven characters of "Toggle ". Checking every
        // position also catches a colour that spreads to a neighbour.
        const bool matched = i == 0 || i == 7;
        EXPECT_EQ(cell.attributes(i).foreground, matched ? palette.heading : palette.text) << i;
        EXPECT_EQ(cell.attributes(i).font, Font::system(13)) << i;
    }
}

TEST(CommandListModel, PassesTheModelTester)
{
    CommandListModel model;
    // Attached before the rows are set, so it sees the signals of each change. In fatal mode an
    // inconsistency ends the test program at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ReaderCommand one;
    one.title = QStringLiteral("One");
    // Two identical rows are allowed; rows are told apart by position only.
    model.setRows({{one, std::nullopt}, {one, std::nullopt}});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("One"));
    // Row 2 is one past the end, so the index is invalid and the data must be too.
    EXPECT_FALSE(model.data(model.index(2, 0)).isValid());
    model.setRows({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(CommandPaletteLifetime, OutlivesItsWindowAndMayGoWhilePresented)
{
    std::vector<ReaderCommand> commands(1);
    commands[0].title = QStringLiteral("Zoom In");
    CommandPaletteController controller;
    {
        // The window is destroyed at the end of this block while the palette is still presented
        // over it. The panel must survive that and be usable again.
        QWidget window;
        window.show();
        controller.present(commands, &window);
    }
    EXPECT_EQ(controller.panel()->windowHandle()->transientParent(), nullptr);
    controller.dismiss(false);
    controller.present(commands, nullptr);
    EXPECT_TRUE(controller.isPresented());
    controller.dismiss(false);

    QWidget window;
    window.show();
    auto presented = std::make_unique<CommandPaletteController>();
    presented->present(commands, &window);
    // The opposite order: the controller goes first, while presented. Processing events afterwards
    // gives any work still queued a chance to run without it, and the window must stay open.
    presented.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}

} // namespace
