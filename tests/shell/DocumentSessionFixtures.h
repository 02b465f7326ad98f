#pragma once

#include "ShellFixtures.h"

#include "shell/ReaderTextView.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace BorvaneMarkdown::DocumentSessionFixtures {

// The selected document's record; fails the test when there is none.
inline const AppDelegate::DocumentSession& selected(const AppDelegate& delegate)
{
    const AppDelegate::DocumentSession* session = delegate.selectedSession();
    EXPECT_NE(session, nullptr);
    static const AppDelegate::DocumentSession none;
    return session ? *session : none;
}

// Types `text` into the source view as keystrokes, at its caret.
inline void type(AppDelegate& delegate, const QString& text)
{
    QTest::keyClicks(delegate.sourceTextView(), text);
}

// The caret of the source view at the end of its text.
inline void caretToEnd(AppDelegate& delegate)
{
    delegate.sourceTextView()->moveCursor(QTextCursor::End);
}

// The source view's text, block breaks as LF.
inline QString sourceText(const AppDelegate& delegate)
{
    QString text = delegate.sourceTextView()->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// Counts the documents swapped into a text view: one per render of the preview.
class SwapCounter {
public:
    explicit SwapCounter(QTextEdit* view)
    {
        m_connection = QObject::connect(view, &QTextEdit::textChanged, [this] { ++m_count; });
    }
    ~SwapCounter() { QObject::disconnect(m_connection); }
    int count() const { return m_count; }

private:
    QMetaObject::Connection m_connection;
    int m_count = 0;
};

// Answers the open panel while it lives: chooses `names` (in that order) in
// `folder`, or cancels when `names` is empty. Keeps what the panel offered.
class OpenPanelAnswer {
public:
    OpenPanelAnswer(QString folder, QStringList names)
        : m_folder(std::move(folder))
        , m_names(std::move(names))
    {
    }
    int shown() const { return m_shown; }
    const QStringList& nameFilters() const { return m_nameFilters; }
    QFileDialog::FileMode fileMode() const { return m_fileMode; }
    bool native() const { return m_native; }

private:
    std::optional<int> answer(QDialog& dialog)
    {
        auto* panel = qobject_cast<QFileDialog*>(&dialog);
        if (!panel)
            return std::nullopt;
        ++m_shown;
        m_nameFilters = panel->nameFilters();
        m_fileMode = panel->fileMode();
        m_native = !panel->testOption(QFileDialog::DontUseNativeDialog);
        QStringList paths;
        for (const QString& name : m_names)
            paths.append(QDir(m_folder).filePath(name));
        return DialogAnswering::chooseFiles(*panel, paths);
    }

    QString m_folder;
    QStringList m_names;
    int m_shown = 0;
    QStringList m_nameFilters;
    QFileDialog::FileMode m_fileMode = QFileDialog::AnyFile;
    bool m_native = false;
    DialogAnswering::ScopedAnswerer m_answerer{[this](QDialog& dialog) { return answer(dialog); }};
};

} // namespace BorvaneMarkdown::DocumentSessionFixtures
