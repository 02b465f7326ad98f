/*
 * Stands in for a user at the running window: it triggers menu actions, answers the modal dialogs
 * that appear, and reads back titles, texts, settings and files for a test to compare. Scripted
 * answers wait in a queue; the answerer installed at construction routes each dialog to a handler,
 * which records the dialog before any answer is taken. A test therefore queues its answers before
 * the step that raises the dialogs and collects the records afterwards with takeSeen. The free
 * functions share no state and reach the window through AppDelegate.
 */
#include "UserSession.h"

#include "../shell/ShellFixtures.h"
#include "DialogAnswering.h"

#include "platform/SettingsStore.h"
#include "shell/GoToLinePrompt.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/TabBarView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace BorvaneMarkdown::EndToEnd {

// The callback captures this, so the object must keep its address; the deleted copies guarantee
// that. m_answerer is declared last, hence built after the queue and the records and destroyed
// before them.
UserAnswers::UserAnswers()
    : m_answerer([this](QDialog& dialog) { return answerModal(dialog); })
{
}

std::vector<DialogSeen> UserAnswers::takeSeen()
{
    // A leftover answer fails the test without leaving the function, so the queue is still cleared
    // and the next script starts empty.
    EXPECT_TRUE(m_answers.isEmpty()) << "answers never asked for: " << m_answers.join(", ").toStdString();
    m_answers.clear();
    return std::exchange(m_seen, {});
}

QString UserAnswers::nextAnswer(bool& scripted)
{
    // The flag separates an exhausted queue from a scripted empty string, which both return empty
    // text. Go to Line needs the difference: it cancels for the first, but clicks "Go" on an
    // untouched field for the second.
    scripted = !m_answers.isEmpty();
    return scripted ? m_answers.takeFirst() : QString();
}

int UserAnswers::answerModal(QDialog& dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog))
        return answerAlert(*box);
    if (auto* panel = qobject_cast<QFileDialog*>(&dialog))
        return answerFileDialog(*panel);
    if (auto* prompt = dynamic_cast<GoToLinePrompt*>(&dialog))
        return answerGoToLine(*prompt);
    // An unrecognised dialog takes nothing from the queue, so the next answer stays in place for
    // the dialog after it.
    m_seen.push_back({DialogSeen::Kind::other, dialog.windowTitle(), {}, {}, {}});
    dialog.reject();
    return dialog.result();
}

int UserAnswers::answerAlert(QMessageBox& box)
{
    DialogSeen seen{DialogSeen::Kind::alert, box.text(), box.informativeText(), {}, {}};
    seen.buttons = DialogAnswering::buttonTitles(box);
    m_seen.push_back(seen);
    bool scripted = false;
    // The answer is used up even when no button bears that title, so later dialogs still get their
    // own answers.
    const QString wanted = nextAnswer(scripted);
    // Not the answer the script expected (or none): the user backs out.
    if (!scripted || !seen.buttons.contains(wanted))
        return DialogAnswering::pressEscape(box);
    return DialogAnswering::clickButton(box, wanted);
}

int UserAnswers::answerFileDialog(QFileDialog& panel)
{
    DialogSeen seen{DialogSeen::Kind::fileDialog, panel.windowTitle(), {}, {}, {}};
    // isVisibleTo asks whether the label would show once the panel does, so the panel itself need
    // not be on screen yet.
    if (auto* message = panel.findChild<QLabel*>(QStringLiteral("panelMessage"));
        message && message->isVisibleTo(&panel))
        seen.informativeText = message->text();
    seen.proposedName = DialogAnswering::fileNameField(panel);
    m_seen.push_back(seen);
    bool scripted = false;
    // The flag is not looked at here: an exhausted queue gives an empty path, which cancels just
    // as a scripted empty one does.
    return DialogAnswering::chooseFile(panel, nextAnswer(scripted));
}

int UserAnswers::answerGoToLine(GoToLinePrompt& prompt)
{
    DialogAnswering::open(prompt);
    m_seen.push_back({DialogSeen::Kind::goToLine, prompt.messageLabel()->text(), prompt.informativeLabel()->text(),
        {prompt.goButton()->text(), prompt.cancelButton()->text()}, {}});
    bool scripted = false;
    const QString typed = nextAnswer(scripted);
    if (!scripted) {
        prompt.cancelButton()->click();
        return prompt.result();
    }
    // Key events pass through the field's own input handling, which setting its text directly
    // would bypass.
    QTest::keyClicks(prompt.field(), typed);
    prompt.goButton()->click();
    return prompt.result();
}

QAction* menuItem(const AppDelegate& delegate, const QString& menu, const QString& title)
{
    // Titles must match exactly, including any "&" that marks a mnemonic. An item is compared
    // before its submenu is entered, so a submenu's own title wins over an equal title inside it.
    for (QAction* top : delegate.window()->menuBar()->actions()) {
        if (top->text() != menu || !top->menu())
            continue;
        for (QAction* item : top->menu()->actions()) {
            if (item->text() == title)
                return item;
            if (item->menu()) {
                for (QAction* nested : item->menu()->actions()) {
                    if (nested->text() == title)
                        return nested;
                }
            }
        }
    }
    return nullptr;
}

void choose(const AppDelegate& delegate, const QString& menu, const QString& title)
{
    QAction* item = menuItem(delegate, menu, title);
    ASSERT_NE(item, nullptr) << "no item " << title.toStdString() << " in " << menu.toStdString();
    // trigger() would also fire a hidden item, which a user could not click. A failed assertion
    // leaves only this function; the calling test goes on.
    ASSERT_TRUE(item->isEnabled() && item->isVisible()) << title.toStdString();
    item->trigger();
}

QStringList themeMenuTitles(const AppDelegate& delegate)
{
    QStringList titles;
    if (QMenu* menu = delegate.themeMenu()) {
        for (const QAction* item : menu->actions())
            titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return titles;
}

QStringList checkedThemeMenuTitles(const AppDelegate& delegate)
{
    QStringList titles;
    if (QMenu* menu = delegate.themeMenu()) {
        for (const QAction* item : menu->actions()) {
            if (item->isChecked())
                titles.append(item->text());
        }
    }
    return titles;
}

QJsonObject settingsOnDisk()
{
    // A top-level value that is not an object, such as an array, also gives an empty result.
    return QJsonDocument::fromJson(fileBytes(SettingsStore::filePath())).object();
}

namespace {
// Raw text separates blocks with U+2029 and keeps non-breaking spaces, which toPlainText would
// turn into ordinary ones. Only the block separators are replaced here.
QString withLineFeeds(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}
} // namespace

QString previewText(const AppDelegate& delegate)
{
    return withLineFeeds(delegate.textView()->document()->toRawText());
}

QString sourceText(const AppDelegate& delegate)
{
    return withLineFeeds(delegate.sourceTextView()->document()->toRawText());
}

QStringList tabBarTitles(const AppDelegate& delegate)
{
    QStringList titles;
    for (const ReaderTab& tab : delegate.tabBar()->tabs())
        titles.append(tab.title + (tab.isModified ? QStringLiteral("*") : QString()));
    return titles;
}

QString selectedTabTitle(const AppDelegate& delegate)
{
    const std::optional<QUuid>& id = delegate.tabBar()->selectedID();
    for (const ReaderTab& tab : delegate.tabBar()->tabs()) {
        if (id && tab.id == *id)
            return tab.title;
    }
    return QString();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void keepSnapshot(const AppDelegate& delegate, const QString& name)
{
    const QString folder = qEnvironmentVariable("BORVANE_SNAPSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Missing parent folders are created too. The result of saving is ignored, so a picture that
    // cannot be written does not fail the test.
    QDir().mkpath(folder);
    delegate.window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // Events are processed between checks, and a condition that already holds returns at once.
    return QTest::qWaitFor(done, timeoutMs);
}

void settle()
{
    // Handling one event can schedule another, so a single pass may not be enough. The rounds do
    // not wait for time to pass: work behind a real delay needs waitUntil.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

} // namespace BorvaneMarkdown::EndToEnd
