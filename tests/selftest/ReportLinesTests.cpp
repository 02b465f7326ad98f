/*
 * Compares the self-test's printed report with a text file of expected lines, group by group, and
 * then checks the report of the real application. The parameterised test runs each group in this
 * process and looks up its section by name, while a separate test keeps the sections and the group
 * table equal. The last test starts the application as a child process and rebuilds its headings
 * and check count from standard output. Because the groups and the headings are separate tables, a
 * new group needs an entry in each table it affects and a section in the file.
 */
#include "selftest/SelfTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// The groups whose lines ReportLines.txt holds, in report order.
struct Group {
    // Serves as the section name in the file and as the suffix of the test name, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    void (*run)();
};

// GoogleTest finds this overload through the argument's namespace and prints the name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Group& group, std::ostream* out) { *out << group.name; }

// Rows do not pair one to one with the headings: testDirectoryPanel prints two headings and
// testPDFExport prints none.
const Group groups[] = {
    {"testColorParsing", SelfTest::testColorParsing},
    {"testThemeParsing", SelfTest::testThemeParsing},
    {"testTextContrast", SelfTest::testTextContrast},
    {"testFuzzyMatcher", SelfTest::testFuzzyMatcher},
    {"testRendererUsesTheme", SelfTest::testRendererUsesTheme},
    {"testRendererRegressions", SelfTest::testRendererRegressions},
    {"testReadme", SelfTest::testReadme},
    {"testDocumentOpeningAndNavigation", SelfTest::testDocumentOpeningAndNavigation},
    {"testEmojiShortcodes", SelfTest::testEmojiShortcodes},
    {"testMinimapModel", SelfTest::testMinimapModel},
    {"testScrollSync", SelfTest::testScrollSync},
    {"testSourceStyler", SelfTest::testSourceStyler},
    {"testCommandPalette", SelfTest::testCommandPalette},
    {"testHeadingSidebar", SelfTest::testHeadingSidebar},
    {"testTabBar", SelfTest::testTabBar},
    {"testStatusBar", SelfTest::testStatusBar},
    {"testPaneControls", SelfTest::testPaneControls},
    {"testDocumentDivider", SelfTest::testDocumentDivider},
    {"testMinimapGrip", SelfTest::testMinimapGrip},
    {"testZoomControl", SelfTest::testZoomControl},
    {"testDirectoryPanel", SelfTest::testDirectoryPanel},
    {"testEditingAndSaving", SelfTest::testEditingAndSaving},
    {"testPDFExport", SelfTest::testPDFExport},
    {"testSyntaxHighlighting", SelfTest::testSyntaxHighlighting},
};

// Every heading of the report, in order.
const char* const headings[] = {
    "Color parsing (RGBA hex)",
    "Theme parsing",
    "Custom text contrast",
    "Fuzzy matcher",
    "Renderer applies the theme palette",
    "Renderer release regressions",
    "README sample and large document",
    "Document opening and navigation",
    "Emoji shortcodes",
    "Minimap model",
    "Source / preview map",
    "Source styling",
    "Command palette",
    "Heading sidebar layout",
    "Tab bar",
    "Status bar",
    "Pane controls",
    "Document divider",
    "Minimap grip",
    "Zoom control",
    "Directory panel",
    "Folder listing actions",
    "Editing and saving",
    "Syntax highlighting",
};

// The file's sections: the lines under each "[name]", comments left out.
QMap<QString, QStringList> expectedSections()
{
    // The path comes from a macro that must expand to a string literal. If the file cannot be
    // opened the map is empty, and the tests that use it fail on the missing names.
    QFile file(QStringLiteral(BORVANE_REPORT_LINES));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QStringList> sections;
    QString current;
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // A final line feed makes split return one empty entry at the end. Just that one is removed,
    // since other blank lines belong to the expected report.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (const QString& line : std::as_const(lines)) {
        if (line.startsWith(u'#'))
            continue;
        // For "[testReadme]", 12 characters long, mid(1, 10) gives "testReadme".
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = line.mid(1, line.size() - 2);
            // operator[] inserts an empty list, so a section without lines still counts as
            // present.
            sections[current];
        } else if (!current.isEmpty()) {
            // Blank lines are kept because groups print one before a heading. Lines ahead of the
            // first section are dropped.
            sections[current].append(line);
        }
    }
    return sections;
}

// The measured figures of the info line, which no file can hold.
QString withoutMeasurement(const QString& line)
{
    static const QRegularExpression info(QStringLiteral("^  info  rendered \\d+ UTF-8 bytes in \\d+\\.\\d{3} seconds$"));
    // The whole line must match. An info line in another form stays as it is and then shows up as
    // a difference from the file.
    return info.match(line).hasMatch() ? QStringLiteral("  info  rendered N UTF-8 bytes in S seconds") : line;
}

class ReportLines : public ::testing::TestWithParam<Group> { };

TEST_P(ReportLines, GroupPrintsExactlyItsHeadingAndCheckNamesInOrder)
{
    const QMap<QString, QStringList> sections = expectedSections();
    const QString name = QString::fromLatin1(GetParam().name);
    // value() would give an empty list for an unknown name, so a missing section is reported here
    // by name.
    ASSERT_TRUE(sections.contains(name)) << "no section for " << GetParam().name;

    QStringList lines;
    // Each line is normalised as it arrives, so the file can hold the fixed "N" and "S" form of
    // the info line.
    SelfTestRun run([&lines](const QString& line) { lines.append(withoutMeasurement(line)); });
    {
        SelfTestRun::Activation activation(run);
        GetParam().run();
    }
    EXPECT_EQ(run.failures(), 0);
    // Comparing joined text lets GoogleTest show a line-by-line difference instead of two long
    // lists.
    EXPECT_EQ(lines.join(u'\n').toStdString(), sections.value(name).join(u'\n').toStdString());
}

// The last argument turns each group's name into the test name, so that a single group can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Groups, ReportLines, ::testing::ValuesIn(groups),
    [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.name); });

TEST(ReportLinesFile, HoldsASectionForEveryGroupAndNoOther)
{
    QStringList names;
    for (const Group& group : groups)
        names.append(QString::fromLatin1(group.name));
    // The table is in report order, so it is sorted to match the map; names missing on either side
    // and names listed twice in the table both fail.
    names.sort();
    EXPECT_EQ(expectedSections().keys(), names); // a map's keys come sorted
}

// The application's own run: headings in table order, every line a pass line, and a
// summary that counts them.
TEST(ReportLinesRun, TheApplicationPrintsTheGroupsInTableOrderAndCountsEveryCheck)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/BorvaneMarkdown"));
    process.setArguments({QStringLiteral("--selftest")});
    process.start();
    // Waits at most 120000 ms, two minutes. The exit status and the output are read only once the
    // process has ended.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardError().isEmpty());

    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.constLast().isEmpty()); // the last line ends in a line feed
    lines.removeLast();
    // Title, rule, closing rule and summary are the least a report can hold, and the indexes from
    // both ends below rely on these four.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Borvane Markdown self-test"));
    EXPECT_EQ(lines[1], QString(60, u'='));
    EXPECT_EQ(lines[lines.size() - 2], QString(60, u'='));

    QStringList printed;
    qsizetype checks = 0;
    // Walks the body between the two rules. The lines "", "Tab bar" and two "ok" lines add one
    // heading to printed and two to checks.
    for (qsizetype i = 2; i < lines.size() - 2; ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) {
            // A blank line announces a heading, so another line must follow it before the closing
            // rule.
            ASSERT_LT(i + 1, lines.size() - 2);
            printed.append(lines[i + 1]);
            // Skips the heading just taken, which would otherwise be judged as a report line
            // below.
            ++i;
        } else if (line.startsWith(QStringLiteral("  ok    "))) {
            ++checks;
        } else {
            // What is neither a heading nor a pass must be an info line, so a "FAIL" line ends up
            // here and is shown in full.
            EXPECT_TRUE(line.startsWith(QStringLiteral("  info  "))) << line.toStdString();
        }
    }
    // The summary's number is compared with the lines counted above, not with a fixed total, so
    // adding a check needs no change here.
    EXPECT_EQ(lines.constLast(), QStringLiteral("PASS \u2014 ") + QString::number(checks) + QStringLiteral(" checks"));

    qsizetype at = 0;
    for (const char* heading : headings) {
        // Stops at the first heading with nothing left to match, before printed is indexed past
        // its end.
        ASSERT_LT(at, printed.size()) << "missing: " << heading;
        EXPECT_EQ(printed[at], QString::fromUtf8(heading)) << "missing or out of order";
        ++at;
    }
    // The loop has matched each table entry by now, so a difference means that the application
    // printed more headings than the table lists.
    EXPECT_EQ(at, printed.size()) << "unexpected heading: " << printed.value(at).toStdString();
}

} // namespace
