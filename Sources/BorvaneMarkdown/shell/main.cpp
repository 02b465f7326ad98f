#include "platform/ApplicationIdentity.h"
#include "selftest/SelfTest.h"

#include <QApplication>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt removes the arguments it understands from argv, so the road is chosen on a
// copy made first; the comparison is with whole arguments, the program's own path
// included.
QStringList copyArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = copyArguments(argc, argv);
    const bool selfTest = arguments.contains(QStringLiteral("--selftest"));
    if (selfTest) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The report is the only output: Qt's own messages, from start-up on, never
        // reach standard error.
        qInstallMessageHandler(discardMessages);
    }

    BorvaneMarkdown::ApplicationIdentity::install();
    QApplication application(argc, argv);

    if (selfTest) {
        // Numbers in the report print with "." whatever the user's locale.
        std::setlocale(LC_NUMERIC, "C");
        return BorvaneMarkdown::SelfTest::run();
    }

    std::puts("Borvane Markdown: the window is not built yet; run with --selftest for the built-in checks.");
    return EXIT_SUCCESS;
}
