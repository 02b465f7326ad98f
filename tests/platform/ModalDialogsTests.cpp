/*
 * Checks that modal dialogs can be answered by code instead of by a person. A dialog passed to
 * ModalDialogs::run goes to the installed answerer, and the number it returns becomes the result
 * of run. Scoped answerers stack on top of it: the newest is asked first, and nullopt hands the
 * dialog to the one beneath. The installed answerer is shared state, so it has to be put back
 * before a test ends. The file panel test does without run and drives the panel through
 * chooseFile.
 */
#include "platform/ModalDialogs.h"

#include "DialogAnswering.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace BorvaneMarkdown {
namespace {

TEST(ModalDialogs, TheInstalledAnswererTakesEveryDialogAndIsRestoredAfterwards)
{
    QStringList seen;
    // The lambda holds seen by reference, so it must be uninstalled before this function returns.
    // It answers 7 although accept() sets the dialog's own result to Accepted, which is 1; the two
    // numbers show that run passes on the answerer's value and leaves result() to the dialog.
    ModalDialogs::Answerer before = ModalDialogs::setAnswerer([&seen](QDialog& dialog) {
        seen.append(dialog.windowTitle());
        dialog.accept();
        return 7;
    });
    QDialog first;
    first.setWindowTitle(QStringLiteral("First"));
    EXPECT_EQ(ModalDialogs::run(first), 7);
    EXPECT_EQ(first.result(), QDialog::Accepted);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(seen, QStringList{QStringLiteral("First")});

    // setAnswerer returns the answerer it displaces, so one call reinstates the earlier one and
    // yields the lambda; a filled mine shows that the lambda had stayed installed until now.
    ModalDialogs::Answerer mine = ModalDialogs::setAnswerer(std::move(before));
    ASSERT_TRUE(mine);
    QDialog second;
    second.setWindowTitle(QStringLiteral("Second"));
    {
        // A scoped answerer hands on what it does not take, and restores on leaving.
        DialogAnswering::ScopedAnswerer outer([](QDialog& dialog) -> std::optional<int> {
            dialog.reject();
            return 3;
        });
        // Built last, so asked first: its nullopt sends the dialog on to outer, which gives the 3.
        // The two are destroyed in reverse order, inner before outer.
        DialogAnswering::ScopedAnswerer inner([](QDialog&) -> std::optional<int> { return std::nullopt; });
        EXPECT_EQ(ModalDialogs::run(second), 3);
    }
    // Still only "First": the recording lambda was no longer installed when the second dialog ran.
    EXPECT_EQ(seen.size(), 1);
}

TEST(DialogAnswering, AlertButtonsAreReadInTheirOrderAndClickedByTitle)
{
    DialogAnswering::ScopedAnswerer answerer([](QDialog& dialog) -> std::optional<int> {
        // The cast is unchecked and holds because only a QMessageBox is run while this answerer is
        // in place.
        auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(DialogAnswering::buttonTitles(box).size(), 3);
        EXPECT_TRUE(DialogAnswering::buttonTitles(box).contains(QStringLiteral("Don't Save")));
        return DialogAnswering::clickButton(box, QStringLiteral("Don't Save"));
    });
    QMessageBox box;
    box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    ModalDialogs::run(box);
    EXPECT_EQ(box.clickedButton(), discard);

    // A title no button has backs out with Escape, which reaches the escape button.
    DialogAnswering::ScopedAnswerer backOut([](QDialog& dialog) -> std::optional<int> {
        return DialogAnswering::clickButton(static_cast<QMessageBox&>(dialog), QStringLiteral("Maybe"));
    });
    // The same box runs again with both answerers alive; backOut is the newer and takes it, so the
    // clicked button moves from discard to cancel.
    ModalDialogs::run(box);
    EXPECT_EQ(box.clickedButton(), cancel);
}

// The save panel proposes a name that exists; once its folder has loaded, the list
// holds that file selected. Choosing another name must still save under it.
TEST(DialogAnswering, AFileChosenInASavePanelWinsOverTheNameItProposed)
{
    const QDir folder(TestSupport::scratchHome());
    QFile proposed(folder.filePath(QStringLiteral("README.md")));
    ASSERT_TRUE(proposed.open(QIODevice::WriteOnly));
    proposed.close();

    QFileDialog panel;
    // Only Qt's own widget dialog has the file system model that findChild looks for below.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setDirectory(folder);
    auto* model = panel.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    panel.show();
    panel.selectFile(QStringLiteral("README.md"));
    // Bounded: the folder's listing arrives from the model's own thread.
    QElapsedTimer clock;
    clock.start();
    // value(0) gives an empty string while nothing is selected, so an empty list is no special
    // case.
    while (panel.selectedFiles().value(0) != folder.filePath(QStringLiteral("README.md")) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    EXPECT_EQ(DialogAnswering::chooseFile(panel, folder.filePath(QStringLiteral("copy.md"))), QDialog::Accepted);
    EXPECT_EQ(panel.selectedFiles(), QStringList{folder.filePath(QStringLiteral("copy.md"))});
}

} // namespace
} // namespace BorvaneMarkdown
