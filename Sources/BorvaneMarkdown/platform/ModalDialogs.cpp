#include "platform/ModalDialogs.h"

#include <QDialog>

#include <utility>

namespace BorvaneMarkdown::ModalDialogs {

namespace {

Answerer& installedAnswerer()
{
    static Answerer answerer;
    return answerer;
}

} // namespace

int run(QDialog& dialog)
{
    // A copy, so an answerer that installs another one while it runs stays alive.
    if (Answerer answerer = installedAnswerer())
        return answerer(dialog);
    return dialog.exec();
}

Answerer setAnswerer(Answerer answerer)
{
    return std::exchange(installedAnswerer(), std::move(answerer));
}

} // namespace BorvaneMarkdown::ModalDialogs
