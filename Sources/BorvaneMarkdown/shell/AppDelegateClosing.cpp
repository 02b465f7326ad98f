#include "shell/AppDelegate.h"

#include "platform/ModalDialogs.h"
#include "shell/ReaderWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

std::optional<std::size_t> indexOfSession(const std::vector<AppDelegate::DocumentSession>& sessions, const QUuid& id)
{
    const auto found = std::find_if(
        sessions.begin(), sessions.end(), [&](const AppDelegate::DocumentSession& s) { return s.id == id; });
    if (found == sessions.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - sessions.begin());
}

// Both labels of an alert show their texts as written: titles come from file names.
void showPlainTexts(QMessageBox& alert)
{
    alert.setTextFormat(Qt::PlainText);
    if (QLabel* informative = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
}

// A warning question with the window's title and `text` over `informativeText`.
void setUpQuestion(QMessageBox& question, const QString& text, const QString& informativeText)
{
    question.setIcon(QMessageBox::Warning);
    question.setWindowTitle(QStringLiteral("Borvane Markdown"));
    question.setText(text);
    question.setInformativeText(informativeText);
    showPlainTexts(question);
}

} // namespace

void AppDelegate::closeSession(const QUuid& id)
{
    const std::optional<std::size_t> found = indexOfSession(m_sessions, id);
    if (!found)
        return;
    const bool asked = m_sessions[*found].hasUnsavedChanges;
    if (asked) {
        switch (askAboutUnsavedChanges(m_sessions[*found])) {
        case UnsavedChoice::save:
            if (!save(id))
                return;
            break;
        case UnsavedChoice::discard:
            clearUnsavedChanges(id);
            break;
        case UnsavedChoice::cancel:
            return;
        }
    }
    // Looked up again: the record moved if anything ran while the question was open.
    const std::optional<std::size_t> index = indexOfSession(m_sessions, id);
    if (!index)
        return;
    const bool wasSelected = m_selectedSessionID == id;
    m_sessions.erase(m_sessions.begin() + static_cast<std::ptrdiff_t>(*index));
    if (wasSelected && !m_sessions.empty()) {
        const QUuid next = m_sessions[std::min(*index, m_sessions.size() - 1)].id;
        m_selectedSessionID = next;
        if (!asked) {
            // Selecting the neighbour refreshes the tab bar and renders it already.
            selectSession(next);
            return;
        }
    } else if (wasSelected) {
        m_selectedSessionID.reset();
    }
    refreshTabBar();
    DocumentSession* shown = mutableSelectedSession();
    if (!asked || !shown) {
        render();
        return;
    }
    // The alert is closed, but the window system takes it off the screen only once
    // the event loop runs again: the render, long for a large document, waits for
    // that turn instead of leaving the alert in view. Meanwhile the tab bar, the
    // title and the source view (which takes typing at once) show the document, in
    // a font it fits in.
    updateWindowTitle();
    applySourceStyling(shown->markdown);
    QTimer::singleShot(0, this, [this, selected = shown->id] {
        if (m_selectedSessionID == selected)
            selectSession(selected);
    });
}

void AppDelegate::closeCurrentTab()
{
    if (m_selectedSessionID)
        closeSession(*m_selectedSessionID);
}

AppDelegate::UnsavedChoice AppDelegate::askAboutUnsavedChanges(const DocumentSession& session)
{
    QMessageBox alert(m_window.get());
    setUpQuestion(alert, QStringLiteral("Save changes to “") + session.title + QStringLiteral("”?"),
        QStringLiteral("Your changes will be lost if you don't save them."));
    QPushButton* saveButton = alert.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discardButton = alert.addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancelButton = alert.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    alert.setDefaultButton(saveButton);
    alert.setEscapeButton(cancelButton);
    if (m_window)
        QApplication::setActiveWindow(m_window.get());
    ModalDialogs::run(alert);
    if (alert.clickedButton() == saveButton)
        return UnsavedChoice::save;
    if (alert.clickedButton() == discardButton)
        return UnsavedChoice::discard;
    return UnsavedChoice::cancel;
}

bool AppDelegate::askBeforeSaving(const QString& text, const QString& informativeText, const QString& proceed)
{
    QMessageBox question(m_window.get());
    setUpQuestion(question, text, informativeText);
    QPushButton* proceedButton = question.addButton(proceed, QMessageBox::AcceptRole);
    QPushButton* cancelButton = question.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    question.setDefaultButton(cancelButton);
    question.setEscapeButton(cancelButton);
    if (m_window)
        QApplication::setActiveWindow(m_window.get());
    ModalDialogs::run(question);
    return question.clickedButton() == proceedButton;
}

bool AppDelegate::settleUnsavedChanges()
{
    // Another road out while the questions are open (the session ends during a Quit)
    // waits for the answers already being given.
    if (m_settling)
        return false;
    m_settling = true;
    bool settled = true;
    // By id, in tab order: the list is read afresh after every question.
    std::vector<QUuid> ids;
    ids.reserve(m_sessions.size());
    for (const DocumentSession& session : m_sessions)
        ids.push_back(session.id);
    for (const QUuid& id : ids) {
        const std::optional<std::size_t> index = indexOfSession(m_sessions, id);
        if (!index || !m_sessions[*index].hasUnsavedChanges)
            continue;
        const UnsavedChoice choice = askAboutUnsavedChanges(m_sessions[*index]);
        if (choice == UnsavedChoice::cancel || (choice == UnsavedChoice::save && !save(id))) {
            settled = false;
            break;
        }
        if (choice == UnsavedChoice::discard)
            clearUnsavedChanges(id);
    }
    m_settling = false;
    return settled;
}

void AppDelegate::terminate()
{
    // Closing the window is the road that settles the documents (closeEvent asks
    // windowShouldClose()); a refusal keeps everything open.
    if (m_window && !m_window->close())
        return;
    QCoreApplication::quit();
}

void AppDelegate::commitData(QSessionManager& manager)
{
    const bool anyModified = std::any_of(
        m_sessions.begin(), m_sessions.end(), [](const DocumentSession& s) { return s.hasUnsavedChanges; });
    if (!anyModified)
        return;
    // Without leave to ask, the only way not to drop a modified document unasked is
    // to keep the session from ending.
    if (!manager.allowsInteraction() || !settleUnsavedChanges())
        manager.cancel();
    manager.release();
}

void AppDelegate::showWarning(const QString& text, const QString& informativeText)
{
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Borvane Markdown"), text, QMessageBox::Ok, m_window.get());
    alert.setInformativeText(informativeText);
    showPlainTexts(alert);
    if (m_window)
        QApplication::setActiveWindow(m_window.get());
    ModalDialogs::run(alert);
}

} // namespace BorvaneMarkdown
