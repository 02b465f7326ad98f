// A program the file-size limit tests start under a limit of their choosing. It
// starts as the application does, opens one document in the shell, types a letter
// into it and runs one command that writes a file, then reports what its user saw:
//
//   FileSizeLimitChild save DOCUMENT
//   FileSizeLimitChild export-pdf DOCUMENT PDF-TO-CHOOSE
//   FileSizeLimitChild import-theme DOCUMENT THEME-TO-CHOOSE
//
// Standard output: "alert: <text>" and "informative: <text>" for each alert, in
// order, then "modified: yes" or "modified: no" for the document and "title: <the
// window's title>". Exit status 0 once reported, 2 for arguments it does not take.

#include "ClosingFixtures.h"

#include "platform/ApplicationIdentity.h"
#include "platform/FileSizeLimitSignal.h"

#include <QApplication>
#include <QDialog>

#include <iostream>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

void print(const QString& key, const QString& value)
{
    std::cout << key.toStdString() << ": " << value.toStdString() << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    FileSizeLimitSignal::failWritesInsteadOfEnding();
    const QStringList arguments = [&] {
        QStringList all;
        for (int i = 1; i < argc; ++i)
            all.append(QString::fromLocal8Bit(argv[i]));
        return all;
    }();
    const QString command = arguments.value(0);
    const bool choosesAFile = command == QStringLiteral("export-pdf") || command == QStringLiteral("import-theme");
    if (!(command == QStringLiteral("save") || choosesAFile) || arguments.size() != (choosesAFile ? 3 : 2)) {
        std::cerr
            << "usage: FileSizeLimitChild save DOCUMENT | export-pdf DOCUMENT PDF | import-theme DOCUMENT THEME\n";
        return 2;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ApplicationIdentity::install();
    QApplication application(argc, argv);
    // A dialog nobody here answers is reported and closed, never left waiting.
    ModalDialogs::setAnswerer([](QDialog& dialog) {
        print(QStringLiteral("unanswered dialog"), dialog.windowTitle());
        dialog.reject();
        return dialog.result();
    });

    AppDelegate delegate(QStringList{QStringLiteral("BorvaneMarkdown"), arguments[1]});
    delegate.applicationDidFinishLaunching();
    settle();
    if (!delegate.selectedSession()) {
        print(QStringLiteral("not opened"), arguments[1]);
        return 0;
    }
    typeIntoSource(delegate, QStringLiteral("x"));
    settle();

    AlertCatcher alerts;
    if (choosesAFile)
        alerts.answerFileDialogs({arguments[2]});
    if (command == QStringLiteral("save"))
        delegate.saveDocument();
    else if (command == QStringLiteral("export-pdf"))
        delegate.exportPDF();
    else
        delegate.importTheme();
    settle();

    for (qsizetype i = 0; i < alerts.texts().size(); ++i) {
        print(QStringLiteral("alert"), alerts.texts()[i]);
        print(QStringLiteral("informative"), alerts.informativeTexts()[i]);
    }
    print(QStringLiteral("modified"),
        delegate.selectedSession()->hasUnsavedChanges ? QStringLiteral("yes") : QStringLiteral("no"));
    print(QStringLiteral("title"), delegate.window()->windowTitle());
    std::cout.flush();
    return 0;
}
