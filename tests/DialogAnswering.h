#pragma once

#include "platform/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

// The one way tests answer the program's modal dialogs. The program runs every
// dialog through ModalDialogs::run(); a test installs an answerer there, which gets
// each dialog fully configured, acts on it as its user would and returns at once. No
// timer, no wait and no keyboard focus is involved, so the answer cannot race the
// dialog or depend on the machine's load.
namespace BorvaneMarkdown::DialogAnswering {

// Installs `answer` while it lives. `answer` returns the dialog's result when it
// took the dialog, or nothing to hand it on to the answerer installed before (the
// process-wide one fails the test: see installUnansweredDialogGuard()).
class ScopedAnswerer {
public:
    using Answer = std::function<std::optional<int>(QDialog&)>;

    explicit ScopedAnswerer(Answer answer)
    {
        m_previous = ModalDialogs::setAnswerer([this, answer = std::move(answer)](QDialog& dialog) {
            if (std::optional<int> result = answer(dialog))
                return *result;
            return m_previous ? m_previous(dialog) : dialog.exec();
        });
    }
    ~ScopedAnswerer() { ModalDialogs::setAnswerer(std::move(m_previous)); }
    ScopedAnswerer(const ScopedAnswerer&) = delete;
    ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;

private:
    ModalDialogs::Answerer m_previous;
};

// For the whole test process: a dialog that no test answers fails the running test
// and is rejected, instead of waiting for a user who is not there.
inline void installUnansweredDialogGuard()
{
    ModalDialogs::setAnswerer([](QDialog& dialog) {
        ADD_FAILURE() << "a dialog came up that the test does not answer: \""
                      << dialog.windowTitle().toStdString() << "\" ("
                      << dialog.metaObject()->className() << ")";
        dialog.reject();
        return dialog.result();
    });
}

// Brings `dialog` up without a nested event loop, so its layout, its default and
// its Escape buttons are settled as the user would see them.
inline void open(QDialog& dialog)
{
    if (!dialog.isVisible())
        dialog.show();
}

// The box's buttons, left to right as they are laid out.
inline QList<QAbstractButton*> buttonsInOrder(QMessageBox& box)
{
    open(box);
    QList<QAbstractButton*> shown = box.buttons();
    auto* row = box.findChild<QDialogButtonBox*>();
    QLayout* layout = row ? row->layout() : nullptr;
    if (layout) {
        std::sort(shown.begin(), shown.end(), [layout](QAbstractButton* a, QAbstractButton* b) {
            return layout->indexOf(a) < layout->indexOf(b);
        });
    }
    return shown;
}

inline QStringList buttonTitles(QMessageBox& box)
{
    QStringList titles;
    for (QAbstractButton* button : buttonsInOrder(box))
        titles.append(button->text());
    return titles;
}

// Presses Escape in the box, as its user backs out; the box's result.
inline int pressEscape(QMessageBox& box)
{
    open(box);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
    if (box.isVisible()) {
        ADD_FAILURE() << "Escape did not close \"" << box.text().toStdString() << "\"";
        box.done(QMessageBox::Cancel);
    }
    return box.result();
}

// Clicks the button titled `title`, or presses Escape when the box has none; the
// box's result.
inline int clickButton(QMessageBox& box, const QString& title)
{
    for (QAbstractButton* button : buttonsInOrder(box)) {
        if (button->text() == title) {
            button->click();
            return box.result();
        }
    }
    return pressEscape(box);
}

// Clicks the box's standard `button`, or closes it with OK when it has none.
inline int clickButton(QMessageBox& box, QMessageBox::StandardButton button)
{
    open(box);
    if (QAbstractButton* found = box.button(button)) {
        found->click();
        return box.result();
    }
    box.done(QMessageBox::Ok);
    return box.result();
}

// What the file dialog's name field shows (the name a save panel proposes).
inline QString fileNameField(QFileDialog& panel)
{
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return field ? field->text() : QString();
}

// Chooses `paths` in the file dialog as its user would, by the folder and the
// names typed into its name field, and confirms; no path cancels. The selection
// the dialog's list may hold from its own proposal is cleared first, since the
// dialog prefers it to the typed names. The dialog's result.
inline int chooseFiles(QFileDialog& panel, const QStringList& paths)
{
    if (paths.isEmpty() || paths.first().isEmpty()) {
        panel.reject();
        return panel.result();
    }
    const QFileInfo first(paths.first());
    panel.setDirectory(first.absolutePath());
    for (auto* view : panel.findChildren<QAbstractItemView*>()) {
        if (view->selectionModel())
            view->selectionModel()->clear();
    }
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    QString typed = names.first();
    if (names.size() > 1) {
        for (QString& name : names)
            name = u'"' + name + u'"';
        typed = names.join(u' ');
    }
    if (auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        field->setText(typed);
    // done() rather than the Open/Save button: the button would ask again before
    // replacing an existing file, in a dialog of Qt's own that no seam reaches.
    static_cast<QDialog&>(panel).done(QDialog::Accepted); // QFileDialog::done is protected
    return panel.result();
}

inline int chooseFile(QFileDialog& panel, const QString& path)
{
    return chooseFiles(panel, path.isEmpty() ? QStringList() : QStringList{path});
}

} // namespace BorvaneMarkdown::DialogAnswering
