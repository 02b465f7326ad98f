/*
 * Leads an application with two open documents out by three roads, answering its alerts from a
 * script, and checks what is asked, what reaches the disk, which documents stay marked and whether
 * the window remains. Each test builds the delegate first and the AlertCatcher second, so the
 * answers are in place before anything can ask. The first test runs one table of scripts over all
 * three roads, because they must settle documents alike. The others cover unedited documents, a
 * second request, a failed save and a bare close event.
 */
#include "ClosingFixtures.h"

#include <QCloseEvent>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// Two documents, both edited; "two.md" is selected.
std::unique_ptr<AppDelegate> twoModified()
{
    // The order of the names is the tab order, and so the order in which the questions are
    // expected. Each session is selected before typing, because typeIntoSource() is not told which
    // document to edit.
    auto delegate = launchedWith({QStringLiteral("one.md"), QStringLiteral("two.md")});
    delegate->selectSession(idOf(*delegate, QStringLiteral("one.md")));
    typeIntoSource(*delegate, QStringLiteral("first edit"));
    delegate->selectSession(idOf(*delegate, QStringLiteral("two.md")));
    typeIntoSource(*delegate, QStringLiteral("second edit"));
    return delegate;
}

// The title must belong to an open session with a url: both are dereferenced unchecked.
QString pathOf(const AppDelegate& delegate, const QString& title)
{
    return sessionTitled(delegate, title)->url->toLocalFile();
}

// One script of answers and the state it must leave. The flags and file contents are those after
// the attempt; a discarded document counts as unmodified although its file lacks the edit.
struct QuitCase {
    const char* name;
    QStringList answers;
    bool quits;
    int questions;
    bool firstModified;
    bool secondModified;
    QByteArray firstFile;
    QByteArray secondFile;
};

// The three roads out: Quit, the window's close button, and the settling itself
// (what the session's end runs).
enum class Road { quit, closeWindow, settle };

// Answers whether leaving went through, judged differently on each road: terminate() is judged by
// the window having gone, the other two by their own return value.
bool leave(AppDelegate& delegate, Road road)
{
    switch (road) {
    case Road::quit:
        delegate.terminate();
        return !delegate.window()->isVisible();
    case Road::closeWindow:
        return delegate.window()->close();
    case Road::settle:
        return delegate.applicationShouldTerminate();
    }
    return false;
}

// Six scripts on three roads make 18 runs, each on a new delegate because a run changes marks and
// files. With Save then Cancel, the first answer writes one.md and clears its mark; the second
// stops the quit, so two.md keeps its mark and its old file.
TEST(Quitting, SettlesEveryModifiedDocumentOnEachRoad)
{
    const QuitCase cases[] = {
        {"Don't Save then Cancel refuses; the first stays unmarked", {"Don't Save", "Cancel"}, false, 2, false, true,
            "# one.md\n", "# two.md\n"},
        {"Cancel at once changes nothing", {"Cancel"}, false, 1, true, true, "# one.md\n", "# two.md\n"},
        {"Save then Cancel keeps the first saved", {"Save", "Cancel"}, false, 2, false, true, "# one.md\nfirst edit",
            "# two.md\n"},
        {"Save and Save writes both", {"Save", "Save"}, true, 2, false, false, "# one.md\nfirst edit",
            "# two.md\nsecond edit"},
        {"Don't Save twice drops the edits", {"Don't Save", "Don't Save"}, true, 2, false, false, "# one.md\n",
            "# two.md\n"},
        {"Escape is Cancel", {""}, false, 1, true, true, "# one.md\n", "# two.md\n"},
    };
    for (Road road : {Road::quit, Road::closeWindow, Road::settle}) {
        for (const QuitCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", road " << static_cast<int>(road));
            auto delegate = twoModified();
            AlertCatcher alerts(c.answers);
            EXPECT_EQ(leave(*delegate, road), c.quits);
            // Fatal on a mismatch, because the lines below index the list of texts.
            ASSERT_EQ(alerts.texts().size(), c.questions);
            // Asked in tab order.
            EXPECT_EQ(alerts.texts()[0], QStringLiteral("Save changes to “one.md”?"));
            if (c.questions > 1)
                EXPECT_EQ(alerts.texts()[1], QStringLiteral("Save changes to “two.md”?"));
            const AppDelegate::DocumentSession* first = sessionTitled(*delegate, QStringLiteral("one.md"));
            const AppDelegate::DocumentSession* second = sessionTitled(*delegate, QStringLiteral("two.md"));
            ASSERT_TRUE(first && second) << "quitting closes no tab";
            EXPECT_EQ(first->hasUnsavedChanges, c.firstModified);
            EXPECT_EQ(second->hasUnsavedChanges, c.secondModified);
            // A discarded document keeps its text while it stays open.
            EXPECT_EQ(first->markdown, QStringLiteral("# one.md\nfirst edit"));
            EXPECT_EQ(second->markdown, QStringLiteral("# two.md\nsecond edit"));
            EXPECT_EQ(delegate->tabBar()->tabs().front().isModified, c.firstModified);
            EXPECT_EQ(fileBytes(pathOf(*delegate, QStringLiteral("one.md"))), c.firstFile);
            EXPECT_EQ(fileBytes(pathOf(*delegate, QStringLiteral("two.md"))), c.secondFile);
            // Settling only answers whether the application may end, so the window is not judged
            // on that road.
            if (road != Road::settle)
                EXPECT_EQ(delegate->window()->isVisible(), !c.quits);
        }
    }
}

TEST(Quitting, AsksNothingWithoutModifiedDocuments)
{
    for (Road road : {Road::quit, Road::closeWindow, Road::settle}) {
        auto delegate = launchedWith({QStringLiteral("one.md"), QStringLiteral("two.md")});
        AlertCatcher alerts;
        EXPECT_TRUE(leave(*delegate, road));
        settle();
        EXPECT_TRUE(alerts.texts().isEmpty());
    }
}

TEST(Quitting, AsksNothingTwiceAfterTheDocumentsAreSettled)
{
    auto delegate = twoModified();
    AlertCatcher alerts({QStringLiteral("Don't Save"), QStringLiteral("Don't Save")});
    // The window closes first (the desktop quits after its last window), then the
    // application is asked again.
    EXPECT_TRUE(delegate->window()->close());
    // Both marks were cleared by the close, so this second request must pass without a third
    // question.
    EXPECT_TRUE(delegate->applicationShouldTerminate());
    EXPECT_EQ(alerts.texts().size(), 2);
}

TEST(Quitting, AFailedSaveStopsTheQuit)
{
    auto delegate = twoModified();
    // The file has to go first: mkpath() cannot make a folder where a file of that name stands.
    ASSERT_TRUE(QFile::remove(pathOf(*delegate, QStringLiteral("one.md"))));
    // A folder where the file was: it cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(pathOf(*delegate, QStringLiteral("one.md"))));
    AlertCatcher alerts({QStringLiteral("Save")});
    delegate->terminate();
    EXPECT_TRUE(delegate->window()->isVisible());
    // The question about one.md and the failure notice make two; going on to two.md would make
    // three.
    ASSERT_EQ(alerts.texts().size(), 2) << "the second document is not asked about";
    EXPECT_EQ(alerts.texts()[1], QStringLiteral("Could not save “one.md”"));
    EXPECT_TRUE(sessionTitled(*delegate, QStringLiteral("one.md"))->hasUnsavedChanges);
    EXPECT_TRUE(sessionTitled(*delegate, QStringLiteral("two.md"))->hasUnsavedChanges);
    // The scratch home may be shared when the tests run in one process.
    QDir(pathOf(*delegate, QStringLiteral("one.md"))).removeRecursively();
}

TEST(Quitting, TheWindowsCloseEventIsRefusedWhileADocumentIsKept)
{
    auto delegate = twoModified();
    AlertCatcher alerts({QStringLiteral("Cancel")});
    // A close event starts out accepted, so finding it unaccepted proves that the window refused
    // it.
    QCloseEvent event;
    QApplication::sendEvent(delegate->window(), &event);
    EXPECT_FALSE(event.isAccepted());
}

} // namespace
