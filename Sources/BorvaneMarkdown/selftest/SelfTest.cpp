/*
 * Drives the self-test and gives the groups their shared helpers. run() makes a report, makes it
 * the active one, calls the functions of a fixed table in order and turns the tallies into an exit
 * status. The groups take no arguments: heading(), info() and check() look up the active run on
 * every call and forward to it, so results reach whichever run is innermost at that moment.
 */
#include "selftest/SelfTest.h"

#include "platform/ApplicationFolder.h"
#include "platform/Contrast.h"
#include "selftest/HomeFootprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace BorvaneMarkdown::SelfTest {

namespace {

void writeToStandardOutput(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    // The byte count is passed explicitly, so a line holding a null character is still written
    // whole.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

using Group = void (*)();

// Every group, in report order.
constexpr Group groups[] = {
    testColorParsing,
    testThemeParsing,
    testTextContrast,
    testFuzzyMatcher,
    testRendererUsesTheme,
    testRendererRegressions,
    testReadme,
    testDocumentOpeningAndNavigation,
    testEmojiShortcodes,
    testMinimapModel,
    testScrollSync,
    testSourceStyler,
    testCommandPalette,
    testHeadingSidebar,
    testTabBar,
    testStatusBar,
    testPaneControls,
    testDocumentDivider,
    testMinimapGrip,
    testZoomControl,
    testDirectoryPanel,
    testEditingAndSaving,
    testPDFExport,
    testSyntaxHighlighting,
};

} // namespace

int run()
{
    // Constructed before the first group and used again only after finish(), so the two points
    // enclose everything the groups do.
    const HomeFootprint footprint;
    SelfTestRun report(writeToStandardOutput);
    // Must exist before the first group is called, since check() drops its result when no run is
    // active.
    SelfTestRun::Activation activation(report);
    report.begin();
    for (Group group : groups)
        group();
    const int status = report.finish();
    footprint.removeWhatTheRunLeft();
    std::fflush(stdout);
    return status;
}

void heading(const QString& text)
{
    if (SelfTestRun* run = SelfTestRun::active())
        run->heading(text);
}

void info(const QString& text)
{
    if (SelfTestRun* run = SelfTestRun::active())
        run->info(text);
}

void check(const QString& name, bool ok)
{
    if (SelfTestRun* run = SelfTestRun::active())
        run->check(name, ok);
}

std::optional<QString> bundledThemesDirectory()
{
    QStringList candidates;
    if (const std::optional<QString> resources = ApplicationFolder::resourcesPath())
        candidates.append(QDir(*resources).filePath(QStringLiteral("Themes")));
    const QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) {
        QFileInfo program(arguments.constFirst());
        // canonicalFilePath() follows symbolic links but is empty for a path that does not exist;
        // the absolute path then stands in.
        const QString resolved
            = program.canonicalFilePath().isEmpty() ? program.absoluteFilePath() : program.canonicalFilePath();
        // Goes up two levels: /opt/app/bin/prog gives /opt/app, and the candidate becomes
        // /opt/app/Resources/Themes.
        const QString applicationFolder = QFileInfo(QFileInfo(resolved).absolutePath()).absolutePath();
        candidates.append(QDir(applicationFolder).filePath(QStringLiteral("Resources/Themes")));
    }
    candidates.append(QDir::current().filePath(QStringLiteral("Sources/BorvaneMarkdown/Resources/Themes")));
    for (const QString& candidate : std::as_const(candidates)) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

double luminance(const Color& color)
{
    return Contrast::luminance(color);
}

bool isReadable(const Color& foreground, const Color& background)
{
    return Contrast::ratio(foreground, background) >= Contrast::readableRatio;
}

} // namespace BorvaneMarkdown::SelfTest
