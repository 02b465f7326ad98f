#include "platform/ApplicationIdentity.h"
#include "platform/InstanceChannel.h"
#include "selftest/SelfTest.h"
#include "shell/AppDelegate.h"

#include <QApplication>
#include <QSessionManager>
#include <QStringList>
#include <QTimer>

#include <clocale>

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

void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) { }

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

    // A later launch hands its documents to the instance already running and ends.
    BorvaneMarkdown::InstanceChannel channel(BorvaneMarkdown::InstanceChannel::defaultSocketPath());
    if (channel.claim(BorvaneMarkdown::AppDelegate::documentArguments(arguments))
        == BorvaneMarkdown::InstanceChannel::Claim::handedOver)
        return 0;

    BorvaneMarkdown::AppDelegate delegate(arguments);
    channel.onPathsReceived = [&delegate](const QStringList& paths) { delegate.handOverReceived(paths); };
    // The end of the desktop session asks about unsaved documents as Quit does.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
        [&delegate](QSessionManager& manager) { delegate.commitData(manager); });
    QApplication::setQuitOnLastWindowClosed(
        BorvaneMarkdown::AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    // Launching finishes once the event loop runs, as the desktop's own start does.
    QTimer::singleShot(0, &delegate, &BorvaneMarkdown::AppDelegate::applicationDidFinishLaunching);
    application.exec();
    return 0;
}
