/*
 * Lets a test run code that opens modal dialogs without anyone at the screen, and inspect those
 * dialogs afterwards. The answerer registers a callback for its lifetime; each dialog is sorted by
 * type, described in a record, then closed, and the code that opened it carries on. Tests read the
 * records through the const accessors.
 */
#pragma once

#include "DialogAnswering.h"
#include "ShellFixtures.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

#include <optional>
#include <vector>

namespace BorvaneMarkdown::MenuTestSupport {

// Answers every modal dialog that comes up while it lives: a file dialog chooses
// `fileToChoose` (or is cancelled without one), a message box is closed with OK
// and its texts kept, any other dialog is cancelled.
class ModalAnswerer {
public:
    struct FileDialogSeen {
        QString title;
        QString message; // the line the panel shows inside itself
        QFileDialog::FileMode fileMode;
        bool nonNative;
        QStringList nameFilters;
    };
    struct AlertSeen {
        QString text;
        QString informativeText;
        Qt::TextFormat textFormat;
        // Empty when the box has no informative label, so a missing label is distinct from any
        // real format.
        std::optional<Qt::TextFormat> informativeFormat;
    };

    explicit ModalAnswerer(std::optional<QString> fileToChoose = std::nullopt)
        : m_fileToChoose(std::move(fileToChoose))
        , m_answerer([this](QDialog& dialog) { return answer(dialog); })
    {
    }

    const std::vector<FileDialogSeen>& fileDialogs() const { return m_fileDialogs; }
    const std::vector<AlertSeen>& alerts() const { return m_alerts; }
    int otherDialogs() const { return m_otherDialogs; }

private:
    std::optional<int> answer(QDialog& dialog)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            std::optional<Qt::TextFormat> informative;
            // QMessageBox offers no getter for this format, so the label is looked up by the
            // object name Qt gives it.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                informative = label->textFormat();
            // Recorded before the click, while the box is still open.
            m_alerts.push_back({box->text(), box->informativeText(), box->textFormat(), informative});
            return DialogAnswering::clickButton(*box, QMessageBox::Ok);
        }
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            auto* line = files->findChild<QLabel*>(QStringLiteral("panelMessage"));
            m_fileDialogs.push_back({files->windowTitle(), line ? line->text() : QString(), files->fileMode(),
                files->testOption(QFileDialog::DontUseNativeDialog), files->nameFilters()});
            // Without a chosen file an empty path is passed, which cancels the dialog.
            return DialogAnswering::chooseFile(*files, m_fileToChoose.value_or(QString()));
        }
        ++m_otherDialogs;
        dialog.reject();
        // reject() has just set this result, so the caller sees a cancelled dialog.
        return dialog.result();
    }

    std::optional<QString> m_fileToChoose;
    std::vector<FileDialogSeen> m_fileDialogs;
    std::vector<AlertSeen> m_alerts;
    int m_otherDialogs = 0;
    // Declared last: built after the records its callback fills, and destroyed before them.
    DialogAnswering::ScopedAnswerer m_answerer;
};

} // namespace BorvaneMarkdown::MenuTestSupport
