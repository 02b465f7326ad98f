#pragma once

#include "DialogAnswering.h"
#include "TestSupport.h"

#include "shell/AppDelegate.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

class QAction;
class QDialog;
class QFileDialog;
class QMenu;
class QMessageBox;
class QWidget;

namespace BorvaneMarkdown {
class GoToLinePrompt;
}

namespace BorvaneMarkdown::EndToEnd {

// One modal dialog the user met, as it was shown.
struct DialogSeen {
    enum class Kind { alert, fileDialog, goToLine, other };
    Kind kind = Kind::other;
    // An alert's message; a file dialog's caption; the Go to Line prompt's message.
    QString text;
    // An alert's informative text; the file dialog's message inside itself; the
    // prompt's range of lines.
    QString informativeText;
    // An alert's buttons, left to right.
    QStringList buttons;
    // The file name a file dialog proposed.
    QString proposedName;
};

// Plays the user in front of every modal dialog while it lives: each dialog takes
// the next scripted answer, in order. An alert gets the button of that title
// clicked; a file dialog gets that path chosen (an empty one cancels); the Go to
// Line prompt gets that text typed and "Go" clicked. A dialog with no answer left
// is dismissed (Escape, Cancel) and still recorded, so the test sees it came.
class UserAnswers {
public:
    UserAnswers();
    UserAnswers(const UserAnswers&) = delete;
    UserAnswers& operator=(const UserAnswers&) = delete;

    void willAnswer(const QStringList& answers) { m_answers += answers; }
    // The dialogs met since the last call, and no more answers pending.
    std::vector<DialogSeen> takeSeen();
    int answersLeft() const { return static_cast<int>(m_answers.size()); }

private:
    int answerModal(QDialog& dialog);
    int answerAlert(QMessageBox& box);
    int answerFileDialog(QFileDialog& panel);
    int answerGoToLine(GoToLinePrompt& prompt);
    QString nextAnswer(bool& scripted);

    QStringList m_answers;
    std::vector<DialogSeen> m_seen;
    DialogAnswering::ScopedAnswerer m_answerer;
};

// The item titled `title` in the menu bar's menu `menu` (one level of submenus
// searched too); null when the window has none.
QAction* menuItem(const AppDelegate& delegate, const QString& menu, const QString& title);
// Chooses that item as the user does from the menu bar: it must be there and enabled.
void choose(const AppDelegate& delegate, const QString& menu, const QString& title);

// The titles of the Theme menu's items ("-" for a separator), and of the checked ones.
QStringList themeMenuTitles(const AppDelegate& delegate);
QStringList checkedThemeMenuTitles(const AppDelegate& delegate);

// settings.json as it is on disk now (empty when there is none or it does not parse).
QJsonObject settingsOnDisk();

// The texts the two document views show, block breaks as line feeds.
QString previewText(const AppDelegate& delegate);
QString sourceText(const AppDelegate& delegate);

// The tab titles in the tab bar, in order, with "*" after a modified one, and the
// selected tab's title ("" with none).
QStringList tabBarTitles(const AppDelegate& delegate);
QString selectedTabTitle(const AppDelegate& delegate);

// The file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// With BORVANE_SNAPSHOT_DIR set, keeps a picture of the window there as `name`.png.
void keepSnapshot(const AppDelegate& delegate, const QString& name);

// Runs the event loop until `done` holds or `timeoutMs` passed; whether it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);
// Lets deferred steps and layouts run.
void settle();

} // namespace BorvaneMarkdown::EndToEnd
