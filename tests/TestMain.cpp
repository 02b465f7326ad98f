#include "DialogAnswering.h"
#include "TestSupport.h"

#include "platform/ApplicationIdentity.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace BorvaneMarkdown::TestSupport {

namespace {

QString& scratchPath()
{
    static QString path;
    return path;
}

// Makes the scratch home and its folders and points the user's locations at them.
void settleScratchHome(const QDir& root)
{
    const std::pair<const char*, const char*> locations[] = {{"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"}, {"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"}};
    for (const auto& [variable, folder] : locations) {
        const QString path = root.filePath(QString::fromLatin1(folder));
        root.mkpath(path);
        qputenv(variable, path.toLocal8Bit());
    }
    // Private, as a temporary folder is made.
    for (const QString& path : {root.path(), root.filePath(QStringLiteral("runtime"))})
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Every test starts from the home a process of its own would have: no settings,
// themes or files that an earlier test of the same run left behind, and the
// locations pointing into it even where a test pointed one elsewhere. CTest runs each
// test alone, but a suite run as one process (a developer's habit) must agree with it.
class FreshHomeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        QDir root(scratchHome());
        root.removeRecursively();
        settleScratchHome(root);
        // What the store read came from the home just removed.
        SettingsStore::readAgain();
    }
};

void installFreshHomeEachTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeEachTest);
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
    BorvaneMarkdown::TestSupport::settleScratchHome(QDir(home.path()));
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
    BorvaneMarkdown::TestSupport::installFreshHomeEachTest();
    return RUN_ALL_TESTS();
}
