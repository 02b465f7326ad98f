#include "NewUserPath.h"

#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace BorvaneMarkdown::EndToEnd {

namespace {

// The one question a modified document's close or Quit asks, about `title`.
void expectTheQuestion(UserAnswers& user, const QString& title)
{
    const std::vector<DialogSeen> seen = user.takeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, DialogSeen::Kind::alert);
    EXPECT_EQ(seen[0].text, QStringLiteral("Save changes to “") + title + QStringLiteral("”?"));
    EXPECT_EQ(seen[0].informativeText, QStringLiteral("Your changes will be lost if you don't save them."));
    EXPECT_EQ(
        seen[0].buttons, (QStringList{QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}));
}

// Types `text` at the end of the selected document's source, with the source shown.
void typeAtTheEnd(AppDelegate& d, const QString& text)
{
    choose(d, QStringLiteral("View"), QStringLiteral("Source"));
    ASSERT_EQ(d.activeTextView(), d.sourceTextView());
    QTest::keyClick(d.sourceTextView(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(d.sourceTextView(), text);
}

} // namespace

// 9. Closing the modified tab: Cancel keeps it, Save writes it and closes it; Don't
// Save closes another modified tab and leaves its file alone.
void NewUserPath::closesTheTabWithUnsavedChanges()
{
    AppDelegate& d = delegate();
    ASSERT_EQ(selectedTabTitle(d), QStringLiteral("notes.md"));
    m_user.willAnswer({QStringLiteral("Cancel")});
    choose(d, QStringLiteral("File"), QStringLiteral("Close Tab"));
    ASSERT_NO_FATAL_FAILURE(expectTheQuestion(m_user, QStringLiteral("notes.md")));
    EXPECT_EQ(tabBarTitles(d), (QStringList{QStringLiteral("README.md"), QStringLiteral("notes.md*")}));
    EXPECT_EQ(selectedTabTitle(d), QStringLiteral("notes.md"));
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("notes.md — Edited"));
    expectNothingLost("Close Tab, Cancel");

    m_user.willAnswer({QStringLiteral("Save")});
    choose(d, QStringLiteral("File"), QStringLiteral("Close Tab"));
    ASSERT_NO_FATAL_FAILURE(expectTheQuestion(m_user, QStringLiteral("notes.md")));
    // Byte for byte what was typed, in the file's own CRLF line ends.
    m_expectedFiles[m_notesPath] = typedNotesFile();
    m_expectedTexts.pop_back();
    EXPECT_EQ(tabBarTitles(d), QStringList{QStringLiteral("README.md")});
    EXPECT_EQ(selectedTabTitle(d), QStringLiteral("README.md"));
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("README.md"));
    expectNothingLost("Close Tab, Save");

    // The guide, edited in its turn, closed without saving: its file is untouched.
    ASSERT_NO_FATAL_FAILURE(typeAtTheEnd(d, QStringLiteral("A note in the margin.")));
    m_expectedTexts[0].second = m_guideText + QStringLiteral("A note in the margin.");
    EXPECT_EQ(tabBarTitles(d), QStringList{QStringLiteral("README.md*")});
    expectNothingLost("the guide edited");
    m_user.willAnswer({QStringLiteral("Don't Save")});
    choose(d, QStringLiteral("File"), QStringLiteral("Close Tab"));
    ASSERT_NO_FATAL_FAILURE(expectTheQuestion(m_user, QStringLiteral("README.md")));
    m_expectedTexts.clear();
    EXPECT_TRUE(tabBarTitles(d).isEmpty());
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Borvane Markdown"));
    EXPECT_TRUE(previewText(d).startsWith(QStringLiteral("No document open.\n\n"))) << previewText(d).toStdString();
    expectNothingLost("Close Tab, Don't Save");
}

// 10. Quit with a modified document: Cancel keeps everything and the application
// running; Don't Save lets it end its event loop.
void NewUserPath::quitsWithUnsavedChanges()
{
    AppDelegate& d = delegate();
    m_user.willAnswer({m_draftPath});
    choose(d, QStringLiteral("File"), QStringLiteral("Open…"));
    const std::vector<DialogSeen> panel = m_user.takeSeen();
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].kind, DialogSeen::Kind::fileDialog);
    const QString draft = QStringLiteral("# Draft\n\nA first line.\n");
    m_expectedTexts = {{QStringLiteral("draft.md"), draft}};
    EXPECT_EQ(tabBarTitles(d), QStringList{QStringLiteral("draft.md")});
    EXPECT_EQ(d.mode(), ReaderMode::preview) << "opened in the default view";
    EXPECT_TRUE(previewText(d).startsWith(QStringLiteral("Draft\n")));
    expectNothingLost("File > Open…");

    ASSERT_NO_FATAL_FAILURE(typeAtTheEnd(d, QStringLiteral("Another line.")));
    m_expectedTexts[0].second = draft + QStringLiteral("Another line.");
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("draft.md — Edited"));

    // Cancel: the loop goes on until the test ends it itself (with 7).
    m_user.willAnswer({QStringLiteral("Cancel")});
    const int kept = runEventLoop([&] {
        choose(d, QStringLiteral("File"), QStringLiteral("Quit Borvane Markdown"));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(kept, 7) << "the application ended its event loop after Cancel";
    ASSERT_NO_FATAL_FAILURE(expectTheQuestion(m_user, QStringLiteral("draft.md")));
    EXPECT_TRUE(d.window()->isVisible());
    EXPECT_EQ(tabBarTitles(d), QStringList{QStringLiteral("draft.md*")});
    expectNothingLost("Quit, Cancel");

    // Don't Save: the application ends its own loop, with status 0.
    bool aboutToQuit = false;
    const QMetaObject::Connection watching
        = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { aboutToQuit = true; });
    m_user.willAnswer({QStringLiteral("Don't Save")});
    const int ended = runEventLoop([&] { choose(d, QStringLiteral("File"), QStringLiteral("Quit Borvane Markdown")); });
    QObject::disconnect(watching);
    EXPECT_EQ(ended, 0) << "99: the application never quit";
    EXPECT_TRUE(aboutToQuit);
    ASSERT_NO_FATAL_FAILURE(expectTheQuestion(m_user, QStringLiteral("draft.md")));
    EXPECT_FALSE(d.window()->isVisible());
    // Quitting closes no tab: the text stays as typed, unmarked, the file as it was.
    ASSERT_EQ(d.sessions().size(), 1u);
    EXPECT_FALSE(d.sessions().front().hasUnsavedChanges);
    expectNothingLost("Quit, Don't Save");
}

} // namespace BorvaneMarkdown::EndToEnd
