// Hostile documents render without a crash, in bounded output, with sane styled
// text. Each case runs in its own process (CTest runs every test alone), so one that
// crashed or hung could not hide the others. How the time grows is measured by the
// benchmarks, not here.

#include "PathologicalInputs.h"

#include "platform/Unicode.h"
#include "rendering/Markdown.h"
#include "rendering/ThemePalette.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

RenderedDocument render(const QString& markdown)
{
    static const ThemePalette palette;
    return MarkdownRenderer(QUrl::fromLocalFile(QStringLiteral("/nonexistent-borvane-docs/")), 15, palette, false)
        .render(markdown);
}

// The styled text is whole (runs cover it in order), the headings lie inside it,
// and it stays within a constant factor of the input: a document cannot make the
// preview blow up.
void expectSane(const QString& markdown, const RenderedDocument& rendered)
{
    const AttributedString& styled = rendered.attributed;
    qsizetype expected = 0;
    for (const AttributedString::Run& run : styled.runs()) {
        ASSERT_EQ(run.range.location, expected);
        ASSERT_GE(run.range.length, 1);
        expected = run.range.end();
    }
    EXPECT_EQ(expected, styled.length());
    EXPECT_LE(styled.length(), 16 * markdown.size() + 1000);
    for (const Heading& heading : rendered.headings) {
        ASSERT_GE(heading.range.location, 0);
        ASSERT_LE(heading.range.end(), styled.length());
    }
}

class PathologicalRender : public testing::TestWithParam<PathologicalInputs::Case> {};

TEST_P(PathologicalRender, RendersInBoundedOutput)
{
    const PathologicalInputs::Case& hostile = GetParam();
    const QString markdown = hostile.make(hostile.typicalSize);
    const RenderedDocument rendered = render(markdown);
    expectSane(markdown, rendered);
    const QString expectedText = QString::fromUtf16(hostile.expectedText);
    if (!expectedText.isEmpty())
        EXPECT_TRUE(rendered.attributed.string().contains(expectedText)) << hostile.name;
}

std::string caseName(const testing::TestParamInfo<PathologicalInputs::Case>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PathologicalRender, testing::ValuesIn(PathologicalInputs::cases()), caseName);

TEST(PathologicalRender, OneMillionIdenticalLines)
{
    const QString markdown = QStringLiteral("The same line of text, again.\n").repeated(1000000);
    const RenderedDocument rendered = render(markdown);
    expectSane(markdown, rendered);
    // One paragraph: each line break a space, the paragraph's two breaks at the end.
    const QString& text = rendered.attributed.string();
    EXPECT_EQ(text.size(), markdown.size() + 1);
    EXPECT_TRUE(text.endsWith(QStringLiteral("again.\n\n")));
    EXPECT_EQ(text.count(u'\n'), 2);
}

TEST(PathologicalRender, OneMillionIdenticalListItems)
{
    const QString markdown = QStringLiteral("- item\n").repeated(1000000);
    const RenderedDocument rendered = render(markdown);
    expectSane(markdown, rendered);
    EXPECT_EQ(rendered.attributed.string().count(QStringLiteral("\u2022 item\n")), 1000000);
}

// Every example of the CommonMark reference text, when a copy of it lies in the
// shared corpus beside the project (it is not part of the project).
TEST(CommonMarkExamples, EveryExampleRenders)
{
    QFile file(QStringLiteral(BORVANE_SHARED_CORPUS "/commonmark-spec-0.31.2.md"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no copy of the CommonMark reference text at " << BORVANE_SHARED_CORPUS;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const QString fence = QString(32, u'`');
    int examples = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] != fence + QStringLiteral(" example"))
            continue;
        QString markdown;
        qsizetype j = i + 1;
        for (; j < lines.size() && lines[j] != QStringLiteral("."); ++j)
            markdown += lines[j] + u'\n';
        markdown.replace(QChar(0x2192), u'\t'); // the reference text shows tabs as arrows
        const RenderedDocument rendered = render(markdown);
        SCOPED_TRACE(QStringLiteral("example at line %1").arg(i + 1).toStdString());
        expectSane(markdown, rendered);
        ++examples;
        i = j;
    }
    EXPECT_GE(examples, 600);
}

} // namespace
