#pragma once

#include "ShellFixtures.h"

#include "shell/GoToLinePrompt.h"
#include "shell/ReaderWindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include <memory>
#include <optional>

namespace BorvaneMarkdown::NavigationFixtures {

// A long document: `sections` headings "Section N", each over `paragraphs` lines of
// text and a blank line.
inline QByteArray longDocument(int sections, int paragraphs = 12)
{
    QByteArray text;
    for (int s = 1; s <= sections; ++s) {
        text += "# Section " + QByteArray::number(s) + "\n\n";
        for (int p = 1; p <= paragraphs; ++p)
            text += "Paragraph " + QByteArray::number(p) + " of section " + QByteArray::number(s) + ".\n\n";
    }
    return text;
}

// Answers the modal dialogs that come up while it lives: the Go to Line prompt gets
// `goToLineAnswer` typed and "Go" clicked (none: "Cancel"); a message box has its
// button `messageAnswer` clicked after its texts were kept.
class ModalAnswers {
public:
    explicit ModalAnswers(std::optional<QString> goToLineAnswer = std::nullopt,
        QMessageBox::StandardButton messageAnswer = QMessageBox::Cancel)
        : m_goToLineAnswer(std::move(goToLineAnswer))
        , m_messageAnswer(messageAnswer)
    {
    }

    int prompts() const { return m_prompts; }
    const QStringList& promptTexts() const { return m_promptTexts; }
    QSize fieldSize() const { return m_fieldSize; }
    const QStringList& messages() const { return m_messages; }
    const QStringList& informativeTexts() const { return m_informativeTexts; }
    const QList<Qt::TextFormat>& formats() const { return m_formats; }

private:
    std::optional<int> answer(QDialog& dialog)
    {
        if (auto* prompt = dynamic_cast<GoToLinePrompt*>(&dialog)) {
            DialogAnswering::open(*prompt);
            ++m_prompts;
            m_promptTexts = {prompt->windowTitle(), prompt->messageLabel()->text(),
                prompt->informativeLabel()->text(), prompt->goButton()->text(), prompt->cancelButton()->text(),
                prompt->field()->text()};
            m_fieldSize = prompt->field()->size();
            if (m_goToLineAnswer) {
                prompt->field()->setText(*m_goToLineAnswer);
                prompt->goButton()->click();
            } else {
                prompt->cancelButton()->click();
            }
            return prompt->result();
        }
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            m_messages.append(box->text());
            m_informativeTexts.append(box->informativeText());
            m_formats.append(box->textFormat());
            return DialogAnswering::clickButton(*box, m_messageAnswer);
        }
        return std::nullopt;
    }

    std::optional<QString> m_goToLineAnswer;
    QMessageBox::StandardButton m_messageAnswer;
    int m_prompts = 0;
    QStringList m_promptTexts;
    QSize m_fieldSize;
    QStringList m_messages;
    QStringList m_informativeTexts;
    QList<Qt::TextFormat> m_formats;
    DialogAnswering::ScopedAnswerer m_answerer{[this](QDialog& dialog) { return answer(dialog); }};
};

// A launched shell showing `text` in a 1000 x 700 window, its scroll map and strip
// brought up to date (the window's new size laid the texts out again; the map
// follows renders).
inline std::unique_ptr<AppDelegate> launchedWith(const QByteArray& text, const QString& name = QStringLiteral("doc.md"))
{
    auto delegate = ShellFixtures::launched({ShellFixtures::writeDocument(name, text)});
    delegate->window()->resize(1000, 700);
    ShellFixtures::settle();
    delegate->rebuildSourceMap();
    delegate->updateMinimap();
    return delegate;
}

// The view's vertical scroll offset.
inline int offsetOf(const QTextEdit* view)
{
    return view->verticalScrollBar()->value();
}

} // namespace BorvaneMarkdown::NavigationFixtures
