#include "FileSystemFixtures.h"
#include "ShellFixtures.h"
#include "rendering/ThemeTestFiles.h"

#include "rendering/ThemeManager.h"

#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstring>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::FileSystemFixtures;

namespace {

// The limit managed machines set (`prlimit --fsize=1000000`).
constexpr rlim_t managedMachineLimit = 1000000;

// How a program started under a limit ended, and what it printed.
struct LimitedRun {
    bool endedNormally = false;
    int exitCode = -1;
    QString ending; // for a failure message
    QStringList lines; // its standard output
};

// Runs `program` with `arguments` as a managed machine starts a program: under the
// file-size limit `limit`, with SIGXFSZ at its default disposition (this test
// process may have inherited it ignored, and exec would hand that on).
LimitedRun runUnderALimit(const QString& program, const QStringList& arguments, rlim_t limit)
{
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // After the fork, before the exec: only async-signal-safe calls.
    child.setChildProcessModifier([limit] {
        rlimit lowered{limit, limit};
        rlimit current{};
        if (::getrlimit(RLIMIT_FSIZE, &current) == 0 && current.rlim_max < limit)
            lowered = {current.rlim_max, current.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0 || ::signal(SIGXFSZ, SIG_DFL) == SIG_ERR)
            ::_exit(3); // reads as "exited with status 3"
    });
    child.start();
    if (!child.waitForFinished(100000)) {
        child.kill();
        child.waitForFinished();
        return LimitedRun{false, -1, QStringLiteral("did not finish in 100 s"), {}};
    }
    LimitedRun run;
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.endedNormally = child.exitStatus() == QProcess::NormalExit;
    run.exitCode = child.exitCode();
    run.ending = run.endedNormally ? QStringLiteral("exited with status %1").arg(run.exitCode)
                                   : QStringLiteral("ended by signal %1 (%2)")
                                         .arg(run.exitCode)
                                         .arg(QString::fromLocal8Bit(::strsignal(run.exitCode)));
    return run;
}

// What the program's user saw, as FileSizeLimitChild reports it.
struct ChildReport {
    QStringList alerts;
    QStringList informativeTexts;
    QString modified;
    QString title;
    QStringList unexpected; // any other line
};

ChildReport parsed(const QStringList& lines)
{
    ChildReport report;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        const QString key = line.left(colon);
        const QString value = colon < 0 ? QString() : line.mid(colon + 2);
        if (key == QStringLiteral("alert"))
            report.alerts.append(value);
        else if (key == QStringLiteral("informative"))
            report.informativeTexts.append(value);
        else if (key == QStringLiteral("modified"))
            report.modified = value;
        else if (key == QStringLiteral("title"))
            report.title = value;
        else
            report.unexpected.append(line);
    }
    return report;
}

// Text past the limit in short paragraphs, each line different.
QByteArray largeDocument()
{
    QByteArray text = "# Field notes\n\n";
    for (int line = 0; text.size() < 1200 * 1000; ++line)
        text += "Entry " + QByteArray::number(line) + ": the river rose " + QByteArray::number(line * 7 % 113)
            + " centimetres overnight and the ferry waited at pier " + QByteArray::number(line % 17) + ".\n\n";
    return text;
}

TEST(WritingUnderAFileSizeLimit, ReportsTheFailureKeepsTheFileAndLeavesNothingBehind)
{
    const QString document = writeDocument(QStringLiteral("notes/big.md"), largeDocument());
    const QString earlierExport = writeDocument(QStringLiteral("exports/big.pdf"), "%PDF-1.4\n% an earlier export\n");
    const QString themes = ThemeManager::userThemesDirectory();
    const QString earlierImport = QDir(themes).filePath(QStringLiteral("Harbour.ravindel-theme"));
    ASSERT_TRUE(ThemeTestFiles::writeFile(themes, QStringLiteral("Harbour.ravindel-theme"),
        ThemeTestFiles::themeText({QStringLiteral("Name: Harbour"), QStringLiteral("Author: Earlier")}).toUtf8()));
    // The same theme again, grown past the limit by a long comment.
    const QString largeTheme = writeDocument(QStringLiteral("downloads/Harbour.ravindel-theme"),
        ThemeTestFiles::themeText({QStringLiteral("Name: Harbour"), QStringLiteral("Author: Later"),
                                      QStringLiteral("Notes: ") + QString(1200 * 1000, u'~')})
            .toUtf8());

    const struct {
        const char* name;
        QStringList arguments;
        QString kept; // the file that must stay byte for byte as it was
        QString alert;
        QString reason; // in the alert's informative text
    } cases[] = {
        {"saving the document", {QStringLiteral("save"), document}, document, QStringLiteral("Could not save “big.md”"),
            reasonText(EFBIG)},
        {"exporting it over an earlier PDF", {QStringLiteral("export-pdf"), document, earlierExport}, earlierExport,
            QStringLiteral("Could not export the PDF."), reasonText(EFBIG)},
        {"importing a theme over an earlier import", {QStringLiteral("import-theme"), document, largeTheme},
            earlierImport, QStringLiteral("Could not import theme"), reasonText(EFBIG)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QFileInfo(c.kept).path();
        const std::optional<FileFacts> before = factsOf(c.kept);
        ASSERT_TRUE(before);
        const QStringList entries = entriesOf(folder);

        const LimitedRun run
            = runUnderALimit(QStringLiteral(BORVANE_FILE_SIZE_LIMIT_CHILD), c.arguments, managedMachineLimit);
        EXPECT_TRUE(run.endedNormally && run.exitCode == 0) << "the program " << run.ending.toStdString();
        if (!run.endedNormally)
            continue;
        const ChildReport report = parsed(run.lines);
        EXPECT_EQ(report.unexpected, QStringList());
        ASSERT_EQ(report.alerts, QStringList{c.alert});
        EXPECT_TRUE(report.informativeTexts[0].contains(c.reason)) << report.informativeTexts[0].toStdString();
        EXPECT_EQ(factsOf(c.kept), before);
        EXPECT_EQ(entriesOf(folder), entries) << "nothing is left behind";
        EXPECT_EQ(report.modified, QStringLiteral("yes"));
        EXPECT_EQ(report.title, QStringLiteral("big.md — Edited"));
    }
}

// The program itself, on the road that writes files without a window: its
// self-test saves a document and exports a PDF. Under a limit of nothing every such
// write fails, and the report says so.
TEST(WritingUnderAFileSizeLimit, TheProgramReportsTheWritesItsSelfTestCouldNotMake)
{
    const LimitedRun run = runUnderALimit(QStringLiteral(BORVANE_PROGRAM), {QStringLiteral("--selftest")}, 0);
    ASSERT_TRUE(run.endedNormally) << "the program " << run.ending.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_TRUE(run.lines.contains(QStringLiteral("  FAIL  a document can be saved")))
        << run.lines.join(u'\n').toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^FAIL — \\d+ of \\d+ checks failed$")).match(run.lines.last()).hasMatch())
        << run.lines.last().toStdString();
}

} // namespace
