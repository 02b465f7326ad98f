#pragma once

#include "TestSupport.h"
#include "UserSession.h"

#include "platform/InstanceChannel.h"
#include "shell/AppDelegate.h"

#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace BorvaneMarkdown::EndToEnd {

enum class Layout { single, split, previewPane };

// What the window shows after a step of the layouts.
struct LayoutShown {
    Layout layout;
    bool bars; // mode bar, tab bar, status bar, outline and minimap
    bool switchEnabled;
    bool sourceIsActive;
    ReaderMode mode;
};

struct LayoutStep {
    const char* name;
    std::function<void()> action;
    LayoutShown shown;
};

// One user's session, from the first launch to Quit, in one window: the shell is
// started as the program's own main starts it (its instance channel listening for
// later launches), and driven through its menus, keys, palette and dialogs. Each
// step checks what the window shows and that no document and no setting was lost.
class NewUserPath : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    AppDelegate& delegate() { return *m_delegate; }

    // The steps, in the order a new user takes them.
    void startsWithTheGuide();
    void opensADocumentFromTheCommandLine();
    void typesIntoTheSource();
    void switchesTheLayouts();
    void runsCommandsFromThePalette();
    void changesTheTheme();
    void importsATheme();
    void exportsAPDF();
    void closesTheTabWithUnsavedChanges();
    void quitsWithUnsavedChanges();

    // The notes document as written to disk (CRLF line ends), as the shell holds it
    // (LF), and after the user's typing.
    static QByteArray notesFile();
    static QString notesText();
    static QString typedNotesText();
    // The typed notes as a save writes them: in the file's own line ends.
    static QByteArray typedNotesFile();

    // Runs the application's event loop, as main does, with `action` as its first
    // event; the loop's exit code. A loop the application does not end is ended
    // with 99 after 30 s.
    static int runEventLoop(const std::function<void()>& action);

    void expectLayout(const LayoutShown& shown);
    // Every view of the window in the shell's palette.
    void expectWindowPalette();
    // The open documents are m_expectedTexts (titles and texts, in tab order), the
    // files on disk are m_expectedFiles, and settings.json holds m_stored (and
    // neither pane key the user never touched).
    void expectNothingLost(const char* step);

    std::unique_ptr<InstanceChannel> m_channel;
    std::unique_ptr<AppDelegate> m_delegate;
    // Made with the fixture, inside the running test: the application exists.
    UserAnswers m_user;

    QString m_guidePath;
    QString m_guideText;
    QString m_notesPath;
    QString m_draftPath;
    std::vector<std::pair<QString, QString>> m_expectedTexts;
    std::map<QString, QByteArray> m_expectedFiles; // by path
    QJsonObject m_stored;
};

} // namespace BorvaneMarkdown::EndToEnd
