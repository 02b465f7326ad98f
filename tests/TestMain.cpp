#include "DialogAnswering.h"
#include "TestSupport.h"

#include "platform/ApplicationIdentity.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace BorvaneMarkdown::TestSupport {

namespace {
QString& scratchPath()
{
    static QString path;
    return path;
}
} // namespace

QString scratchHome() { return scratchPath(); }

} // namespace BorvaneMarkdown::TestSupport

int main(int argc, char** argv)
{
    // Isolate the process before Qt reads any location: no test may touch the
    // user's real settings, themes or temporary files.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/borvane-tests-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QDir root(home.path());
    for (const char* folder : {"config", "data", "runtime", "tmp"})
        root.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toLocal8Bit());
    qputenv("TMPDIR", root.filePath(QStringLiteral("tmp")).toLocal8Bit());
    // The user's display scaling, font resolution, style and desktop theme would change
    // sizes, fonts and colours the tests compare: every run sees the same screen.
    for (const char* setting : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI",
             "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME"})
        qunsetenv(setting);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BorvaneMarkdown::TestSupport::scratchPath() = home.path();

    ::testing::InitGoogleTest(&argc, argv);
    BorvaneMarkdown::ApplicationIdentity::install();
    QApplication application(argc, argv);
    BorvaneMarkdown::DialogAnswering::installUnansweredDialogGuard();
    return RUN_ALL_TESTS();
}
