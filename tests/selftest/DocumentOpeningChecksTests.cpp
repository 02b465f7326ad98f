/*
 * Runs the document opening group of the self-test and checks the lines it prints, once with a
 * working temporary folder and once for each way of making that folder unusable. TMPDIR steers
 * where the group puts its fixtures, so it is changed just before a run and put back straight
 * after. The recorder collects each printed line next to the counts of checks and failures, and
 * the tests hold the two against each other.
 */
#include "selftest/SelfTest.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

struct CapturedRun {
    QStringList lines;
    SelfTestRun run{[this](const QString& line) { lines.append(line); }};
};

// The activation lasts until the function returns, so what the group reports goes to this recorder
// and not to one from another run.
CapturedRun runDocumentOpening()
{
    CapturedRun captured;
    SelfTestRun::Activation activation(captured.run);
    SelfTest::testDocumentOpeningAndNavigation();
    return captured;
}

// The pattern matches the start of the folder names this group uses, which differs from the prefix
// the other groups' tests look for.
QStringList scratchFolders()
{
    return QDir::temp().entryList({QStringLiteral("BorvaneMarkdown-checks-*")}, QDir::AllEntries | QDir::Hidden);
}

TEST(DocumentOpeningChecks, RecordFourteenPassingChecksAndLeaveNothingBehind)
{
    const CapturedRun captured = runDocumentOpening();
    EXPECT_EQ(captured.run.checks(), 14);
    EXPECT_EQ(captured.run.failures(), 0) << captured.lines.join(u'\n').toStdString();
    // One blank line, one heading and 14 checks make 16 lines. The assertion stops the test before
    // the indexing below could run past the end.
    ASSERT_EQ(captured.lines.size(), 16);
    EXPECT_EQ(captured.lines[0], QString());
    EXPECT_EQ(captured.lines[1], QStringLiteral("Document opening and navigation"));
    EXPECT_EQ(captured.lines[2], QStringLiteral("  ok    opens UTF8.md without losing characters"));
    EXPECT_EQ(captured.lines[3], QStringLiteral("  ok    opens UTF16.md without losing characters"));
    EXPECT_EQ(captured.lines[4], QStringLiteral("  ok    missing file reports an error"));
    EXPECT_EQ(captured.lines[15], QStringLiteral("  ok    bottom clamps to the document"));
    EXPECT_TRUE(scratchFolders().isEmpty()) << scratchFolders().join(u' ').toStdString();
}

struct UnusableTemporaryFolder {
    const char* name;
    QString path;
    // Holds just the beginning of the expected line, since the end of a scratch folder's name
    // changes from run to run.
    QString failure;
};

TEST(DocumentOpeningChecks, FixturesThatCannotBeMadeGiveOneFailureAndTheRestStillRuns)
{
    // A plain file where the temporary folder should be: nothing can be made in it.
    const QString file = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("not-a-folder"));
    QFile plain(file);
    // Opening for writing is enough to create the empty file; no bytes are needed for it to block
    // a folder.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const UnusableTemporaryFolder cases[] = {
        {"a file", file,
            QStringLiteral("  FAIL  document fixtures can be read: The folder “") + file
                + QStringLiteral("/BorvaneMarkdown-checks-")},
        {"missing", QDir(TestSupport::scratchHome()).filePath(QStringLiteral("missing/tmp")),
            QStringLiteral("  FAIL  document fixtures can be read: There is no temporary folder.")},
    };
    const QByteArray temporary = qgetenv("TMPDIR");
    for (const UnusableTemporaryFolder& c : cases) {
        qputenv("TMPDIR", c.path.toLocal8Bit());
        const CapturedRun captured = runDocumentOpening();
        // Put back before the assertions, because a failing ASSERT returns from the test at once
        // and would leave the broken path set.
        qputenv("TMPDIR", temporary);
        // One failure takes the place of three checks: 14 - 3 + 1 = 12. With the blank line and
        // the heading that gives the 14 lines expected below.
        EXPECT_EQ(captured.run.checks(), 12) << c.name;
        EXPECT_EQ(captured.run.failures(), 1) << c.name;
        ASSERT_EQ(captured.lines.size(), 14) << c.name;
        EXPECT_TRUE(captured.lines[2].startsWith(c.failure)) << captured.lines[2].toStdString();
        EXPECT_EQ(captured.lines[3], QStringLiteral("  ok    empty document has no source lines")) << c.name;
    }
}

} // namespace
