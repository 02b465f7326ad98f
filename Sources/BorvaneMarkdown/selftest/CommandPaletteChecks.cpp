/*
 * Self-tests for the fuzzy matcher and for the command palette built on a list of commands. The
 * palette test drives one controller through its whole life: present, filter, move with the arrow
 * keys, run, and close in several ways. Its steps depend on each other, since the filter text, the
 * open panel and the count of dismissals carry over from one check to the next. The small helpers
 * type, press keys and measure by calling the controller directly, without real user input.
 */
#include "selftest/SelfTest.h"
#include "views/CommandPalette.h"
#include "views/FuzzyMatcher.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace BorvaneMarkdown::SelfTest {

namespace {

// The panel's content is at least 550 by 370 points.
bool hasUsableSize(const CommandPaletteController& controller, bool width)
{
    // A missing panel fails the size check instead of crashing the run.
    const QWidget* content = controller.panel();
    if (!content)
        return false;
    return width ? content->rect().width() >= 550 : content->rect().height() >= 370;
}

std::size_t listedAfterTyping(CommandPaletteController& controller, const QString& text)
{
    controller.searchField()->setText(text);
    // Filtering is asked for outright, so the count read next belongs to this text.
    controller.refilter();
    return controller.filtered().size();
}

bool keyIsHandled(CommandPaletteController& controller, Qt::Key key)
{
    // The event goes straight to the controller's handler, so the check does not depend on which
    // window has keyboard focus.
    const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    return controller.handleKeyPress(press);
}

// Gives an empty list an absent value, distinct from a first title that is empty, in the form
// checkEqual() needs for firstRenderedTitle().
std::optional<QString> firstOf(const QStringList& titles)
{
    return titles.isEmpty() ? std::nullopt : std::optional<QString>(titles.constFirst());
}

} // namespace

void testFuzzyMatcher()
{
    heading(QStringLiteral("Fuzzy matcher"));
    const QString target = QStringLiteral("Zoom In");
    // The queries are lower case and the target is not, so these checks also demand that letter
    // case be ignored.
    check(QStringLiteral("exact match"), FuzzyMatcher::match(u"zoom", target).has_value());
    check(QStringLiteral("subsequence match"), FuzzyMatcher::match(u"zi", target).has_value());
    // Both letters occur in "Zoom In", but no "z" follows the "i"; a match has to keep the query's
    // order.
    check(QStringLiteral("out-of-order rejected"), !FuzzyMatcher::match(u"iz", target).has_value());
    check(QStringLiteral("missing char rejected"), !FuzzyMatcher::match(u"zzz", target).has_value());
    check(QStringLiteral("empty query matches"), FuzzyMatcher::match(u"", target).has_value());

    const std::optional<FuzzyMatcher::Match> wordStart = FuzzyMatcher::match(u"t", QStringLiteral("Toggle Minimap"));
    const std::optional<FuzzyMatcher::Match> insideWord = FuzzyMatcher::match(u"t", QStringLiteral("Zoom Out"));
    // A higher score is better. The "t" opens "Toggle" but closes "Out"; both optionals are tested
    // first, so a failed match fails the check rather than reading an absent score.
    check(
        QStringLiteral("word boundary scores higher"), wordStart && insideWord && insideWord->score < wordStart->score);
}

void testCommandPalette()
{
    heading(QStringLiteral("Command palette"));

    // Declared before the controller, whose callbacks hold references to them, so they outlive it.
    bool ran = false;
    int dismissals = 0;
    const std::vector<ReaderCommand> commands = {
        {QStringLiteral("a"), QStringLiteral("Toggle Minimap"), QStringLiteral("View"),
            QStringLiteral("Document overview strip"), [&ran] { ran = true; }},
        {QStringLiteral("b"), QStringLiteral("Import Theme\u2026"), QStringLiteral("File"),
            QStringLiteral("Save the rendered document as a PDF"), [] {}},
        {QStringLiteral("c"), QStringLiteral("Go to Line\u2026"), QStringLiteral("Navigate"),
            QStringLiteral("Jump to a line number"), [] {}},
    };

    CommandPaletteController controller;
    controller.onDismiss = [&dismissals] { ++dismissals; };
    controller.present(commands, nullptr);

    check(QStringLiteral("palette shows all commands"), controller.filtered().size() == 3);
    check(QStringLiteral("palette keeps a usable width"), hasUsableSize(controller, true));
    check(QStringLiteral("palette keeps a usable height"), hasUsableSize(controller, false));
    checkEqual(QStringLiteral("palette renders actual command text"), controller.firstRenderedTitle(),
        firstOf(controller.visibleCommandTitles()));

    check(QStringLiteral("palette filters by title"), listedAfterTyping(controller, QStringLiteral("mini")) == 1);
    checkEqual(QStringLiteral("palette keeps the best match"), firstOf(controller.visibleCommandTitles()),
        std::optional<QString>(QStringLiteral("Toggle Minimap")));
    // No title contains "pdf"; the second command is found through its description, so the search
    // must reach beyond titles.
    check(QStringLiteral("palette matches across words"), listedAfterTyping(controller, QStringLiteral("pdf")) == 1);
    check(QStringLiteral("palette shows nothing for no match"),
        listedAfterTyping(controller, QStringLiteral("zzz")) == 0);
    // These two rely on the list still being empty from "zzz", so they must come before the filter
    // is reset.
    check(QStringLiteral("Down arrow is safe with no matches"), keyIsHandled(controller, Qt::Key_Down));
    check(QStringLiteral("Up arrow is safe with no matches"), keyIsHandled(controller, Qt::Key_Up));
    check(QStringLiteral("palette resets to all commands"), listedAfterTyping(controller, QString()) == 3);

    // Leaves "Toggle Minimap" as the one row, the command whose action sets ran.
    listedAfterTyping(controller, QStringLiteral("mini"));
    controller.runSelected();
    check(QStringLiteral("palette runs the highlighted command"), ran);
    check(QStringLiteral("running a command closes the palette"), !controller.panel()->isVisible());
    // Running the command has already closed the palette and counted one dismissal; a second
    // dismissal of a closed palette must not add another.
    controller.dismiss(true);
    check(QStringLiteral("dismissal restores focus only once"), dismissals == 1);

    controller.present(commands, nullptr);
    // What the desktop reports when another application takes over, delivered to the
    // controller's own observer.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    check(QStringLiteral("switching apps dismisses the palette"), !controller.panel()->isVisible());
    // The count stays at 1: the panel closed, but onDismiss was not called, because focus now
    // belongs to the other application.
    check(QStringLiteral("switching apps does not steal focus back"), dismissals == 1);

    controller.present(commands, nullptr);
    // Called directly in place of a real loss of window focus.
    controller.windowDidResignKey();
    check(QStringLiteral("clicking another window dismisses the palette"), !controller.panel()->isVisible());
    // Measured while the panel is closed, so its size has to survive hiding as well as reopening.
    check(QStringLiteral("reopening the palette preserves its size"),
        hasUsableSize(controller, true) && hasUsableSize(controller, false));

    // Closes a palette that a failed check above may have left open.
    if (controller.isPresented())
        controller.dismiss(false);
}

} // namespace BorvaneMarkdown::SelfTest
