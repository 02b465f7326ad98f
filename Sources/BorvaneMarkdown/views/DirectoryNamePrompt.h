#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace BorvaneMarkdown {

// The small modal dialog that asks for a new folder's name: the title as its
// message, the message below it, a text field holding the initial text (focused,
// selected), and the buttons "Create" (the default) and "Cancel".
class DirectoryNamePrompt final : public QDialog {
    Q_OBJECT

public:
    DirectoryNamePrompt(
        const QString& title, const QString& message, const QString& initial, QWidget* parent = nullptr);

    QLineEdit* textField() const { return m_textField; }
    QPushButton* createButton() const { return m_createButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // Once the dialog has closed: the text, trimmed of white space at both ends,
    // when "Create" closed it, unless that is empty or contains "/". Nothing after
    // "Cancel", Escape or closing the window.
    std::optional<QString> answer() const;

private:
    QLineEdit* m_textField; // children of the dialog
    QPushButton* m_createButton;
    QPushButton* m_cancelButton;
};

} // namespace BorvaneMarkdown
