#pragma once

#include "ShellFixtures.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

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
        QFileDialog::FileMode fileMode;
        bool nonNative;
        QStringList nameFilters;
    };
    struct AlertSeen {
        QString text;
        QString informativeText;
        Qt::TextFormat textFormat;
        std::optional<Qt::TextFormat> informativeFormat;
    };

    explicit ModalAnswerer(std::optional<QString> fileToChoose = std::nullopt)
        : m_fileToChoose(std::move(fileToChoose))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    const std::vector<FileDialogSeen>& fileDialogs() const { return m_fileDialogs; }
    const std::vector<AlertSeen>& alerts() const { return m_alerts; }
    int otherDialogs() const { return m_otherDialogs; }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            std::optional<Qt::TextFormat> informative;
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                informative = label->textFormat();
            m_alerts.push_back({box->text(), box->informativeText(), box->textFormat(), informative});
            box->done(QMessageBox::Ok);
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            m_fileDialogs.push_back({files->windowTitle(), files->fileMode(),
                files->testOption(QFileDialog::DontUseNativeDialog), files->nameFilters()});
            ShellFixtures::chooseInFileDialog(files, m_fileToChoose.value_or(QString()));
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            ++m_otherDialogs;
            dialog->reject();
        }
    }

    std::optional<QString> m_fileToChoose;
    QTimer m_timer;
    std::vector<FileDialogSeen> m_fileDialogs;
    std::vector<AlertSeen> m_alerts;
    int m_otherDialogs = 0;
};

} // namespace BorvaneMarkdown::MenuTestSupport
