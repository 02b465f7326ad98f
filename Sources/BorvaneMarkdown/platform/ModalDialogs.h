#pragma once

#include <functional>

class QDialog;

namespace BorvaneMarkdown::ModalDialogs {

// Every modal dialog of the program (alerts, file panels, prompts) is run through
// here, so that one seam decides how it is answered.
//
// run() shows `dialog` modally and returns its result code: QDialog::Accepted or
// Rejected, or for a QMessageBox the code of the button that closed it (read the
// clicked button from the box as usual). The dialog is fully configured when it
// arrives here.
int run(QDialog& dialog);

// A function that answers a dialog in place of its user: it reads the configured
// dialog, sets what would have been chosen (a file, a field's text, a clicked
// button), closes it with done()/accept()/reject() or a button's click(), and
// returns the dialog's result. The dialog is never shown while an answerer is set.
using Answerer = std::function<int(QDialog&)>;

// Installs `answerer` for every following run() and returns the one it replaces;
// an empty function restores the real, shown dialogs.
Answerer setAnswerer(Answerer answerer);

} // namespace BorvaneMarkdown::ModalDialogs
