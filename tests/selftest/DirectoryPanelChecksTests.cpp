/*
 * Runs the directory panel group of the self-test inside the test process and checks both its
 * report and its side effects. Each run gets its own recorder, made active only for the inner
 * block around the group, and the results are read afterwards. The recent folders setting and the
 * temporary folder are shared with the group, so the tests set them up first and compare them
 * after it.
 */
#include "platform/SettingsStore.h"
#include "selftest/SelfTest.h"

#include "TestSupport.h"
#include "views/DirectoryFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

const QString key = QStringLiteral("BorvaneMarkdown.recentDirectories");

struct CapturedRun {
    QStringList lines;
    // The sink appends to lines through this, so lines is declared first and exists before the run
    // can report anything.
    SelfTestRun run{[this](const QString& line) { lines.append(line); }};
};

// Hidden entries are included so that a leftover whose name or attribute hides it from a plain
// listing is still found.
QStringList scratchItems()
{
    return QDir::temp().entryList({QStringLiteral("borvane-selftest-*")}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

TEST(DirectoryPanelChecks, PassTwiceAndLeaveTheRecentFoldersAndTheTemporaryFolderAsTheyWere)
{
    // Whatever is stored comes back exactly: a list, a value that is no list, nothing.
    const QVariant stored[] = {
        QVariant(QStringList{QStringLiteral("/somewhere/notes"), QStringLiteral("/elsewhere")}),
        QVariant(QStringLiteral("/a single text")),
        QVariant(),
    };
    for (const QVariant& before : stored) {
        // An invalid QVariant stands for "nothing stored", so the key is removed rather than set
        // to an empty value.
        if (before.isValid())
            SettingsStore::setValue(key, before);
        else
            SettingsStore::remove(key);
        // The second pass starts from what the first one left, which shows that the group can be
        // repeated.
        for (int run = 0; run < 2; ++run) {
            CapturedRun captured;
            {
                SelfTestRun::Activation activation(captured.run);
                SelfTest::testDirectoryPanel();
            }
            EXPECT_EQ(captured.run.checks(), 25);
            EXPECT_EQ(captured.run.failures(), 0) << captured.lines.join(u'\n').toStdString();
            // count compares whole lines, so this check name has to appear exactly twice in one
            // run.
            EXPECT_EQ(captured.lines.count(QStringLiteral("  ok    directory panel lists the folder")), 2);
            // Index 13 means 13 lines come before the second heading: a blank line, the first
            // heading, ten lines and another blank line.
            EXPECT_EQ(captured.lines.indexOf(QStringLiteral("Folder listing actions")), 13);
            EXPECT_EQ(SettingsStore::contains(key), before.isValid());
            EXPECT_EQ(SettingsStore::value(key), before);
            EXPECT_TRUE(scratchItems().isEmpty()) << scratchItems().join(u' ').toStdString();
        }
    }
}

TEST(DirectoryPanelChecks, AFixtureThatCannotBeMadeEndsTheGroupWithOneFailure)
{
    SettingsStore::setValue(key, QStringList{QStringLiteral("/kept")});
    const QStringList here = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // A temporary folder that does not exist: the scratch folder cannot be made in
    // it, nor anywhere else.
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", (TestSupport::scratchHome() + QStringLiteral("/missing/tmp")).toLocal8Bit());
    CapturedRun captured;
    {
        SelfTestRun::Activation activation(captured.run);
        SelfTest::testDirectoryPanel();
    }
    // Restored before the comparisons, so that what follows uses the usual temporary folder again.
    qputenv("TMPDIR", temporary);
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), here);
    EXPECT_EQ(captured.run.checks(), 1);
    EXPECT_EQ(captured.run.failures(), 1);
    EXPECT_EQ(captured.lines,
        (QStringList{QString(), QStringLiteral("Directory panel"),
            QStringLiteral("  FAIL  directory panel fixture could be made")}));
    EXPECT_EQ(SettingsStore::value(key), QVariant(QStringList{QStringLiteral("/kept")}));
    // The parent is tested, not just "missing/tmp", because creating the path step by step would
    // leave it behind.
    EXPECT_FALSE(QFileInfo::exists(TestSupport::scratchHome() + QStringLiteral("/missing")));
}
