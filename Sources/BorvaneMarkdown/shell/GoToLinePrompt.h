#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace BorvaneMarkdown {

// The "Go to Line" question: a message, the range of lines, an empty number field
// and the buttons "Go" (the default) and "Cancel". Modal; found by tests through
// QApplication::activeModalWidget(). Main thread only.
class GoToLinePrompt final : public QDialog {
public:
    GoToLinePrompt(qsizetype lineCount, QWidget* parent = nullptr);

    // Runs the prompt; the field's text when "Go" was chosen, none otherwise.
    std::optional<QString> ask();

    // The line number a field's text names in a document of `lineCount` lines: the
    // text with spaces and tabs trimmed at both ends (nothing else: a line break
    // stays and spoils it), then an optional single "+" or "-" and one or more ASCII
    // digits, without overflow, within 1 ... lineCount. None otherwise.
    static std::optional<qsizetype> lineNumber(const QString& text, qsizetype lineCount);

    QLabel* messageLabel() const { return m_message; }
    QLabel* informativeLabel() const { return m_informative; }
    QLineEdit* field() const { return m_field; }
    QPushButton* goButton() const { return m_go; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_message; // children of the dialog
    QLabel* m_informative;
    QLineEdit* m_field;
    QPushButton* m_go;
    QPushButton* m_cancel;
};

} // namespace BorvaneMarkdown
