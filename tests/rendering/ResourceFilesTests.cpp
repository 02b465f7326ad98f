/*
 * Checks the resource files that go with the application: the guide, a test document and the
 * built-in themes. Files are read as text and searched with regular expressions, and theme colours
 * go through the application's own colour parser, so a value it cannot read fails here. The
 * resources folder must be known, because its path is used without a check.
 */
#include "platform/ApplicationFolder.h"
#include "rendering/Theme.h"
#include "selftest/SelfTest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

QString readResource(const QString& relativePath)
{
    QFile file(QDir(*ApplicationFolder::resourcesPath()).filePath(relativePath));
    // A file that cannot be opened looks the same as an empty one, so tests that depend on the
    // contents check for empty text first.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

std::optional<Color> property(const QString& theme, const QString& name)
{
    // Captures what stands between the colon and the next semicolon, so "--qz-text: #fff;" gives
    // "#fff". The name must be followed by the colon, apart from spaces, which keeps a longer name
    // with the same start from matching. The first declaration in the file is used.
    const QRegularExpression declaration(QRegularExpression::escape(name) + QStringLiteral("\\s*:\\s*([^;]+);"));
    const QRegularExpressionMatch match = declaration.match(theme);
    if (!match.hasMatch())
        return std::nullopt;
    return ThemeParser::color(match.captured(1).trimmed());
}

// The colours that each built-in theme has to declare. A name added here must be added to all of
// the theme files as well.
const QStringList colourProperties = {
    QStringLiteral("--qz-background"), QStringLiteral("--qz-text"), QStringLiteral("--qz-heading"),
    QStringLiteral("--qz-link"), QStringLiteral("--qz-code-bg"), QStringLiteral("--qz-code-text"),
    QStringLiteral("--qz-blockquote"), QStringLiteral("--qz-separator"), QStringLiteral("--qz-selection-bg"),
    QStringLiteral("--qz-toolbar-bg"), QStringLiteral("--qz-sidebar-bg"), QStringLiteral("--qz-minimap-bg"),
    QStringLiteral("--qz-line-number-color"), QStringLiteral("--qz-syntax-keyword"),
    QStringLiteral("--qz-syntax-string"), QStringLiteral("--qz-syntax-comment"),
    QStringLiteral("--qz-syntax-function"), QStringLiteral("--qz-syntax-type"), QStringLiteral("--qz-syntax-number"),
};

} // namespace

TEST(ResourceFiles, TheGuideHasItsTitleExamplesHeadingAndTable)
{
    const QString guide = readResource(QStringLiteral("README.md"));
    ASSERT_FALSE(guide.isEmpty());
    // In multiline mode the anchors match at each line, so the first match is the first heading of
    // the guide. The lazy group leaves blanks at the end of the line out of the captured title.
    const QRegularExpression heading(QStringLiteral("^#{1,6}[ \\t]+(.*?)[ \\t]*$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch first = heading.match(guide);
    ASSERT_TRUE(first.hasMatch());
    EXPECT_EQ(first.captured(1), QStringLiteral("Borvane Markdown"));
    EXPECT_TRUE(guide.contains(QRegularExpression(QStringLiteral("^#{1,6} Markdown examples$"),
                                                  QRegularExpression::MultilineOption)));
    // Looks for a table header containing the words, directly followed by its delimiter row of
    // dashes, colons and bars, since without that row the lines would not form a table.
    EXPECT_TRUE(guide.contains(QRegularExpression(QStringLiteral("^\\|[^\\n]*Write this[^\\n]*\\|\\n\\|[ :|-]+\\|$"),
                                                  QRegularExpression::MultilineOption)));
    EXPECT_FALSE(readResource(QStringLiteral("test.md")).isEmpty());
}

TEST(ResourceFiles, FiveBuiltInThemesWithEveryColourAndReadableText)
{
    const QDir themes(QDir(*ApplicationFolder::resourcesPath()).filePath(QStringLiteral("Themes")));
    // Sorting by name gives the list a fixed order to compare. The comparison is exact, so adding,
    // removing or renaming a theme means changing the names below.
    QStringList files = themes.entryList({QStringLiteral("*.ravindel-theme")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("dawn.ravindel-theme"), QStringLiteral("default-dark.ravindel-theme"),
                                  QStringLiteral("default-light.ravindel-theme"), QStringLiteral("dusk.ravindel-theme"),
                                  QStringLiteral("glacier.ravindel-theme")}));
    for (const QString& file : std::as_const(files)) {
        const QString theme = readResource(QStringLiteral("Themes/") + file);
        EXPECT_TRUE(theme.contains(QStringLiteral(":root"))) << file.toStdString();
        EXPECT_TRUE(theme.contains(QStringLiteral("/* Author: Borvane Markdown */"))) << file.toStdString();
        for (const QString& name : colourProperties)
            EXPECT_TRUE(property(theme, name).has_value()) << file.toStdString() << " " << name.toStdString();
        const auto text = property(theme, QStringLiteral("--qz-text"));
        const auto background = property(theme, QStringLiteral("--qz-background"));
        const auto codeText = property(theme, QStringLiteral("--qz-code-text"));
        const auto codeBackground = property(theme, QStringLiteral("--qz-code-bg"));
        // A missing colour has already been reported by the loop above. This condition just keeps
        // the contrast checks from reading an empty optional.
        if (text && background && codeText && codeBackground) {
            // Body text and code sit on different backgrounds, so each pair is judged separately.
            EXPECT_TRUE(SelfTest::isReadable(*text, *background)) << file.toStdString();
            EXPECT_TRUE(SelfTest::isReadable(*codeText, *codeBackground)) << file.toStdString();
        }
    }
}
