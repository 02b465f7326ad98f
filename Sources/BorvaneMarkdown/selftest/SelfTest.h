#pragma once

#include "platform/Color.h"
#include "selftest/SelfTestRun.h"
#include "selftest/ValueText.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <type_traits>

namespace BorvaneMarkdown {
class DirectoryPanel;
}

namespace BorvaneMarkdown::SelfTest {

// The built-in checks run by "--selftest": groups of checks over the components,
// each printed under its heading, then a summary. Returns the exit status: 0 when
// every check passed, 1 otherwise. The one production run; it writes to stdout.
int run();

// Record into the active run (see SelfTestRun::Activation); outside a run they do
// nothing.
void heading(const QString& text);
void info(const QString& text);
void check(const QString& name, bool ok);

template <typename T>
void checkEqual(const QString& name, const T& actual, const std::type_identity_t<T>& expected)
{
    SelfTestRun* run = SelfTestRun::active();
    if (!run)
        return;
    const bool same = SelfTestValues::equal(actual, expected);
    run->checkEqualResult(name, same, same ? QString() : SelfTestValues::text(expected),
                          same ? QString() : SelfTestValues::text(actual));
}

// The folder of the built-in theme files: the application's resource folder's
// "Themes", else "Resources/Themes" beside the folder of the program named by the
// first argument, else "Sources/BorvaneMarkdown/Resources/Themes" under the current
// folder; the first that exists, or nothing.
std::optional<QString> bundledThemesDirectory();

// Relative luminance (WCAG) of a colour; alpha is ignored.
double luminance(const Color& color);
// Whether one colour is readable on the other: a contrast ratio of at least 4.5.
bool isReadable(const Color& foreground, const Color& background);

// The groups, in the order run() calls them.
void testColorParsing();
void testThemeParsing();
void testTextContrast();
void testFuzzyMatcher();
void testRendererUsesTheme();
void testRendererRegressions();
void testReadme();
void testDocumentOpeningAndNavigation();
void testEmojiShortcodes();
void testMinimapModel();
void testScrollSync();
void testSourceStyler();
void testCommandPalette();
void testHeadingSidebar();
void testTabBar();
void testStatusBar();
void testPaneControls();
void testDocumentDivider();
void testMinimapGrip();
void testZoomControl();
void testDirectoryPanel();
// The second half of testDirectoryPanel(): making notes and folders in the listed
// scratch folder `root`, expanding and folding.
void testDirectoryPanelMakingThings(DirectoryPanel& panel, const QUrl& root);
void testEditingAndSaving();
void testPDFExport();
void testSyntaxHighlighting();

} // namespace BorvaneMarkdown::SelfTest
