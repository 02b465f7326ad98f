#include "platform/ApplicationIdentity.h"
#include "platform/FileSizeLimitSignal.h"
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
    BorvaneMarkdown::FileSizeLimitSignal::failWritesInsteadOfEnding();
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

    BorvaneMarkdown::ApplicationIdentity::installWindowIcon();

    // The documents and switches, without the options Qt took for itself
    // ("-platform xcb" names no file).
    const QStringList applicationArguments = QCoreApplication::arguments();

    // A later launch hands its files and requests to the instance already running
    // and ends.
    using BorvaneMarkdown::InstanceChannel;
    InstanceChannel channel(InstanceChannel::defaultSocketPath());
    const InstanceChannel::HandOver request{BorvaneMarkdown::AppDelegate::fileArguments(applicationArguments),
        applicationArguments.contains(QStringLiteral("--preferences"))};
    if (channel.claim(request) == InstanceChannel::Claim::handedOver)
        return 0;

    BorvaneMarkdown::AppDelegate delegate(applicationArguments);
    channel.onHandOver = [&delegate](const InstanceChannel::HandOver& received) {
        delegate.handOverReceived(received.paths, received.showPreferences);
    };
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
