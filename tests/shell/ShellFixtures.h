#pragma once

#include "DialogAnswering.h"
#include "TestSupport.h"

#include "shell/AppDelegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace BorvaneMarkdown::ShellFixtures {

// A file in the test's scratch folder holding `text`; its path.
inline QString writeDocument(const QString& name, const QByteArray& text)
{
    const QString path = QDir(TestSupport::scratchHome()).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
    return path;
}

// A shell made with `arguments` after the program's path.
inline std::unique_ptr<AppDelegate> makeDelegate(const QStringList& arguments = {})
{
    return std::make_unique<AppDelegate>(QStringList{QStringLiteral("BorvaneMarkdown")} + arguments);
}

// A shell that has gone through its launch.
inline std::unique_ptr<AppDelegate> launched(const QStringList& arguments = {})
{
    std::unique_ptr<AppDelegate> delegate = makeDelegate(arguments);
    delegate->applicationDidFinishLaunching();
    return delegate;
}

// Lets deferred steps and layouts run.
inline void settle()
{
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// The titles of the open documents, in tab order.
inline QStringList titles(const AppDelegate& delegate)
{
    QStringList result;
    for (const AppDelegate::DocumentSession& session : delegate.sessions())
        result.append(session.title);
    return result;
}

// Answers every alert that comes up while it lives, keeping their texts: with the
// button of the next text in `answers` while there are any ("" or a text no button
// has: Escape), else with OK. File dialogs take the next path of
// answerFileDialogs() (an empty one cancels; none left: cancel).
class AlertCatcher {
public:
    explicit AlertCatcher(QStringList answers = {})
        : m_answers(std::move(answers))
        , m_answerer([this](QDialog& dialog) -> std::optional<int> {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                return answer(*box);
            if (auto* panel = qobject_cast<QFileDialog*>(&dialog))
                return answer(*panel);
            return std::nullopt;
        })
    {
    }
    void answerFileDialogs(QStringList paths) { m_paths = std::move(paths); }
    // Runs after each file dialog was answered, before the code that opened it goes on.
    std::function<void()> afterFileDialog;
    // Runs while each alert is open, before it is answered: what another program
    // does while the user reads it.
    std::function<void(const QMessageBox&)> whileAlertIsOpen;

    const QStringList& texts() const { return m_texts; }
    const QStringList& informativeTexts() const { return m_informativeTexts; }
    const QList<Qt::TextFormat>& formats() const { return m_formats; }
    // Each alert's buttons, left to right as shown.
    const QList<QStringList>& buttons() const { return m_buttons; }
    // Each file dialog's caption and the file name it proposed.
    const QStringList& fileDialogCaptions() const { return m_captions; }
    const QStringList& proposedNames() const { return m_proposedNames; }
    // The message each file dialog shows inside itself.
    const QStringList& fileDialogMessages() const { return m_messages; }

private:
    int answer(QMessageBox& box)
    {
        m_texts.append(box.text());
        m_informativeTexts.append(box.informativeText());
        m_formats.append(box.textFormat());
        m_buttons.append(DialogAnswering::buttonTitles(box));
        if (whileAlertIsOpen)
            whileAlertIsOpen(box);
        if (m_answers.isEmpty())
            return DialogAnswering::clickButton(box, QMessageBox::Ok);
        return DialogAnswering::clickButton(box, m_answers.takeFirst());
    }

    int answer(QFileDialog& panel)
    {
        m_captions.append(panel.windowTitle());
        auto* message = panel.findChild<QLabel*>(QStringLiteral("panelMessage"));
        m_messages.append(message && message->isVisibleTo(&panel) ? message->text() : QString());
        m_proposedNames.append(DialogAnswering::fileNameField(panel));
        const QString path = m_paths.isEmpty() ? QString() : m_paths.takeFirst();
        const int result = DialogAnswering::chooseFile(panel, path);
        if (result == QDialog::Accepted && afterFileDialog)
            afterFileDialog();
        return result;
    }

    QStringList m_answers;
    QStringList m_paths;
    QStringList m_texts;
    QStringList m_informativeTexts;
    QList<Qt::TextFormat> m_formats;
    QList<QStringList> m_buttons;
    QStringList m_captions;
    QStringList m_proposedNames;
    QStringList m_messages;
    DialogAnswering::ScopedAnswerer m_answerer;
};

} // namespace BorvaneMarkdown::ShellFixtures
