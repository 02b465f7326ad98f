/*
 * Checks which Markdown text the settings window's sample pane shows and how it appears there. The
 * choice of source is tested first through static functions, without a window; the later tests
 * build a controller over the built-in themes, give it a preview provider and read the pane's text
 * document back. A provider set after construction takes effect at the next loadCurrent() or click
 * on the mode control, so the tests trigger one of these before comparing. Expected text for the
 * rendered mode comes from the renderer itself, while source mode must show the Markdown
 * unchanged.
 */
#include "PreferencesFixtures.h"

#include "platform/Font.h"
#include "rendering/Markdown.h"
#include "views/Preferences.h"
#include "views/SegmentedControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::PreferencesFixtures;
using Controller = PreferencesWindowController;
using Source = Controller::PreviewSource;

namespace {

// toRawText() separates blocks with U+2029, which is turned into a newline here so that the result
// compares with ordinary strings. Unlike toPlainText(), it leaves non-breaking spaces and U+2028
// line separators as they are, so a difference in those still shows up.
QString shownText(const Controller& controller)
{
    return controller.previewTextView()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

QString guidePath()
{
    return *ApplicationFolder::resource(QStringLiteral("README"), QStringLiteral("md"));
}

// Gives the expected text of a rendered sample by running the renderer directly. Only the
// characters are returned, so colours and fonts play no part in a comparison with shownText().
QString rendered(const QString& markdown, const QUrl& base, const ThemePalette& palette)
{
    return MarkdownRenderer(base, 13, palette, false).render(markdown).attributed.string();
}

// Each call makes its own uniquely named folder, so two files both called README.md can exist side
// by side in one test.
QString writeScratch(const QString& name, const QByteArray& bytes)
{
    const QString folder = freshFolder(QStringLiteral("guide-"));
    ThemeTestFiles::writeFile(folder, name, bytes);
    return folder + u'/' + name;
}

} // namespace

TEST(Preferences, TheBuiltInSampleText)
{
    const QString text = Controller::builtInSampleText();
    const QStringList lines = text.split(u'\n');
    // split() would add an empty last item for a trailing newline, so the count covers exactly the
    // text's own lines.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.front(), QStringLiteral("# Borvane Markdown"));
    EXPECT_EQ(lines.at(9), QStringLiteral("- Find text with Ctrl+F and commands with Ctrl+Shift+P."));
    EXPECT_EQ(lines.at(12), QStringLiteral("```swift"));
    EXPECT_EQ(lines.back(), QStringLiteral("| Source | See the plain-text syntax |"));
    EXPECT_FALSE(text.contains(QChar(0x2318))) << "no Command-key symbols on Linux";
    EXPECT_FALSE(text.endsWith(u'\n'));
}

TEST(Preferences, SampleSourceFallsBackFromDocumentToGuideToBuiltInText)
{
    const Source document{QStringLiteral("# Mine"), QUrl::fromLocalFile(QStringLiteral("/notes"))};
    // The bytes C3 A9 are the UTF-8 form of U+00E9, the character the guide row expects after
    // decoding.
    const QString guide = writeScratch(QStringLiteral("README.md"), "# Guide \xC3\xA9\n");
    // FF and FE never occur in valid UTF-8. The file exists and can be read, so only its encoding
    // can make the choice fall through to the built-in text.
    const QString notUtf8 = writeScratch(QStringLiteral("README.md"), "# Guide \xFF\xFE\n");
    // Stays empty, which serves two rows: a README.md path inside it that does not exist, and the
    // folder itself given as the guide.
    const QString folder = freshFolder(QStringLiteral("folder-"));
    QDir().mkpath(folder);
    const QString fifo = freshFolder(QStringLiteral("fifo-"));
    // Opening a FIFO for reading normally waits until a writer opens it. Nothing writes to this
    // one, so code that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const Source builtIn{Controller::builtInSampleText(), QUrl::fromLocalFile(QStringLiteral("/tmp"))};

    // The expected base URL matters as much as the text: a guide is based on the folder that holds
    // it, the built-in text on /tmp. The first row supplies both a document and a guide, which
    // shows that the document wins.
    const struct {
        const char* name;
        std::optional<Source> provided;
        std::optional<QString> guidePath;
        Source expected;
    } rows[] = {
        {"document", document, guide, document},
        {"guide", std::nullopt, guide,
            {QStringLiteral("# Guide \u00E9\n"), QUrl::fromLocalFile(QFileInfo(guide).absolutePath())}},
        {"guide not UTF-8", std::nullopt, notUtf8, builtIn}, {"no guide", std::nullopt, std::nullopt, builtIn},
        {"guide gone", std::nullopt, folder + QStringLiteral("/README.md"), builtIn},
        {"guide a folder", std::nullopt, folder, builtIn},
        {"guide a FIFO", std::nullopt, fifo, builtIn}, // must not block
    };
    for (const auto& row : rows)
        EXPECT_EQ(Controller::sampleSource(row.provided, row.guidePath), row.expected) << row.name;
}

TEST(Preferences, TheSampleShowsTheProvidedDocument)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    const QUrl base = QUrl::fromLocalFile(TestSupport::scratchHome());
    int asked = 0;
    controller.previewProvider = [&]() -> std::optional<Source> {
        ++asked;
        return Source{QStringLiteral("# Provided\n\nBody *text*."), base};
    };
    // The constructor has already filled the pane without this provider, so the sample must be
    // loaded again.
    controller.loadCurrent();
    EXPECT_GE(asked, 1);
    EXPECT_EQ(shownText(controller),
        rendered(QStringLiteral("# Provided\n\nBody *text*."), base, themes->effectivePalette()));
    // A fixed word beside the comparison above: two equally empty texts would pass that one. The
    // missing "# " also shows that the heading was rendered.
    EXPECT_TRUE(shownText(controller).startsWith(QStringLiteral("Provided")));
    EXPECT_TRUE(controller.previewTextView()->isReadOnly());
    EXPECT_EQ(controller.previewTextView()->palette().color(QPalette::Base),
        themes->effectivePalette().background.toQColor());
    const QTextFrameFormat inset = controller.previewTextView()->document()->rootFrame()->frameFormat();
    EXPECT_EQ(inset.leftMargin(), 18);
    EXPECT_EQ(inset.rightMargin(), 18);
    EXPECT_EQ(inset.topMargin(), 16);
    EXPECT_EQ(inset.bottomMargin(), 16);
}

TEST(Preferences, WithoutADocumentTheSampleShowsTheGuide)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    QFile file(guidePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(file.readAll());
    const QString expected
        = rendered(guide, QUrl::fromLocalFile(QFileInfo(guidePath()).absolutePath()), themes->effectivePalette());
    // Compared before any loadCurrent(), so construction alone must have filled the pane.
    EXPECT_EQ(shownText(controller), expected);

    // A provider that answers nothing (no document selected) gives the guide too.
    controller.previewProvider = [] { return std::optional<Source>(); };
    controller.loadCurrent();
    EXPECT_EQ(shownText(controller), expected);
}

TEST(Preferences, TheSourceSampleShowsTheTextInATwelvePointMonospacedFont)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    const QString markdown = QStringLiteral("# Title\n\nSome `code` and **bold**.");
    controller.previewProvider = [&] { return std::optional<Source>(Source{markdown, QUrl()}); };
    // No loadCurrent() here: the click itself has to fetch the provider's text and show it as
    // source.
    controller.previewModeControl()->segmentButton(1)->click();
    EXPECT_EQ(shownText(controller), markdown);
    const QTextBlock first = controller.previewTextView()->document()->firstBlock();
    // A fragment is a run of characters with one format, so this is the font at the start of the
    // heading line.
    const QFont font = first.begin().fragment().charFormat().font();
    EXPECT_DOUBLE_EQ(font.pointSizeF(), Units::qtPointSize(12));
    // The program's own monospaced choice; whether the machine's font file is marked
    // fixed-pitch is fontconfig's business (and unset for some monospaced families).
    EXPECT_EQ(font.family(), Font::monospaced(12).toQFont().family());
    // Coloured as Markdown source in the effective palette: the heading line in the
    // heading colour, the body in the text colour.
    const ThemePalette palette = themes->effectivePalette();
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), palette.heading.toQColor());
    // Source mode keeps one block per line: "# Title", the empty line, then the body, hence two
    // steps on from the first block.
    const QTextBlock body = first.next().next();
    ASSERT_EQ(body.text(), QStringLiteral("Some `code` and **bold**."));
    EXPECT_EQ(body.begin().fragment().charFormat().foreground().color(), palette.text.toQColor());
    EXPECT_EQ(controller.previewTextView()->palette().color(QPalette::Base),
        themes->effectivePalette().background.toQColor());

    // Back to the rendered sample.
    controller.previewModeControl()->segmentButton(0)->click();
    EXPECT_TRUE(shownText(controller).startsWith(QStringLiteral("Title")));
}

TEST(Preferences, TheSampleKeepsSoftBreaksAsSpaces)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    controller.previewProvider = [] { return std::optional<Source>(Source{QStringLiteral("one\ntwo"), QUrl()}); };
    controller.loadCurrent();
    EXPECT_TRUE(shownText(controller).startsWith(QStringLiteral("one two"))) << qPrintable(shownText(controller));
    controller.softBreaksCheckbox()->click();
    // The click must really have turned the setting on; otherwise the second comparison would only
    // repeat the first. The sample is then loaded again, so a renderer that followed the setting
    // would now show two lines.
    ASSERT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.softBreaksAsLineBreaks")), QVariant(true));
    controller.loadCurrent();
    EXPECT_TRUE(shownText(controller).startsWith(QStringLiteral("one two"))) << qPrintable(shownText(controller));
}
