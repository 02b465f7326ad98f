/*
 * Checks the PDF export from the arithmetic of page breaks to the finished file. The pagination
 * tests feed hand-made line boxes to paginate(), and the name tests need no file either. The
 * writing tests each work in a folder of their own, export to it, and read the result back through
 * QPdfDocument as page count, text or rendered pixels. Failures are provoked by replacing the
 * rename or disk calls, or by limiting the file size, only around the export, so that reading back
 * runs under normal conditions.
 */
#include "rendering/PDFExporter.h"

#include "FileSystemFixtures.h"
#include "TestSupport.h"
#include "platform/Appearance.h"
#include "rendering/Markdown.h"
#include "rendering/ThemeManager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using BorvaneMarkdown::FileSystemFixtures::FileSizeLimit;
using BorvaneMarkdown::FileSystemFixtures::reasonText;
using BorvaneMarkdown::FileSystemFixtures::ReplacedDiskCalls;
using BorvaneMarkdown::FileSystemFixtures::ReplacedRename;

namespace {

using ExportError = PDFExporter::ExportError;

// ---- pagination -------------------------------------------------------------

LineBox line(qsizetype location, qsizetype length, double top, double bottom)
{
    // Glyph range first, then the vertical extent; coordinates run down the whole text, not down a
    // page.
    return {{location, length}, top, bottom};
}

// An expected page is its glyph range followed by the top, in the same running coordinates, at
// which it starts.
struct PaginateCase {
    const char* name;
    std::vector<LineBox> lines;
    std::vector<PDFExporterPage> expected;
};

TEST(PDFPaginationTest, CutsLinesIntoPagesOfWholeLines)
{
    const double height = 684;
    // A line stays on the page while its bottom minus the page's top is at most the height. With a
    // page starting at 605, a bottom of 1289 gives 684 and stays, while 1290.5 gives 685.5 and
    // opens a page at its own top, 1290. A page that holds no line yet takes the next one however
    // tall it is. Lines of length 0 open no page, even when they end past the edge as 690 does,
    // and input without characters still yields one empty page.
    const PaginateCase cases[] = {
        {"no lines", {}, {{{0, 0}, 0}}},
        {"only a line without characters", {line(0, 0, 0, 20)}, {{{0, 0}, 0}}},
        {"a short document", {line(0, 5, 0, 20), line(5, 7, 24, 44)}, {{{0, 12}, 0}}},
        {"a line ending exactly at the page height stays", {line(0, 5, 0, 600), line(5, 5, 604, 684)}, {{{0, 10}, 0}}},
        {"one point more starts a page at that line's top", {line(0, 5, 0, 600), line(5, 5, 605, 685)},
            {{{0, 5}, 0}, {{5, 5}, 605}}},
        {"the second page measures from its own top",
            {line(0, 5, 0, 600), line(5, 5, 605, 685), line(10, 5, 700, 1289), line(15, 5, 1290, 1290.5)},
            {{{0, 5}, 0}, {{5, 10}, 605}, {{15, 5}, 1290}}},
        {"a line taller than a page stands alone", {line(0, 5, 0, 20), line(5, 1, 24, 1024), line(6, 5, 1030, 1050)},
            {{{0, 5}, 0}, {{5, 1}, 24}, {{6, 5}, 1030}}},
        {"a first line taller than a page stands alone", {line(0, 1, 0, 900), line(1, 5, 904, 920)},
            {{{0, 1}, 0}, {{1, 5}, 904}}},
        {"two tall lines each take a page", {line(0, 1, 0, 700), line(1, 1, 700, 1400)}, {{{0, 1}, 0}, {{1, 1}, 700}}},
        {"a last line without characters starts no page", {line(0, 3, 0, 20), line(3, 0, 20, 40), line(3, 0, 670, 690)},
            {{{0, 3}, 0}}},
    };
    for (const PaginateCase& c : cases)
        EXPECT_EQ(PDFExporter::paginate(c.lines, height), c.expected) << c.name;
}

TEST(PDFPaginationTest, PagesTileTheLinesInOrder)
{
    std::vector<LineBox> lines;
    qsizetype location = 0;
    // The lines are 18 to 20 high at steps of 21.5, so there are small gaps between them, and
    // lengths cycle from 1 to 7. The last line ends at 10747.5, well past ten pages of 684.
    for (int i = 0; i < 500; ++i) {
        const qsizetype length = 1 + i % 7;
        const double top = i * 21.5;
        lines.push_back(line(location, length, top, top + 18 + (i % 3)));
        location += length;
    }
    const std::vector<PDFExporterPage> pages = PDFExporter::paginate(lines, 684);
    ASSERT_GT(pages.size(), 10u);
    // Every line lands on exactly one page, which holds it whole.
    std::size_t page = 0;
    // The page index only moves forward: it advances while the next page starts at or before this
    // line's first glyph, which leaves it on the last page that can hold the line.
    for (const LineBox& box : lines) {
        while (page + 1 < pages.size() && pages[page + 1].glyphs.location <= box.glyphs.location)
            ++page;
        EXPECT_TRUE(pages[page].glyphs.contains(box.glyphs.location));
        EXPECT_GE(box.top, pages[page].top);
        EXPECT_LE(box.bottom - pages[page].top, 684);
    }
    // The first page starts at 0, each later one starts where its predecessor ends, and the last
    // ends with the text, so no glyph is skipped or repeated.
    EXPECT_EQ(pages.front().glyphs.location, 0);
    for (std::size_t i = 1; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].glyphs.location, pages[i - 1].glyphs.end());
    EXPECT_EQ(pages.back().glyphs.end(), location);
}

// ---- suggested names --------------------------------------------------------

TEST(PDFExporterTest, SuggestsAFileName)
{
    struct Case {
        std::optional<QUrl> url;
        QString title;
        QString expected;
    };
    const auto file
        = [](const char* path) { return std::optional<QUrl>(QUrl::fromLocalFile(QString::fromUtf8(path))); };
    // A file's name wins over the title and loses only its last suffix, so archive.tar.md keeps
    // its .tar. A name whose only dot comes first has no suffix to lose: .notes becomes
    // .notes.pdf. Without a file, or with an empty URL, the title is used with each slash turned
    // into a dash, and an empty title falls back to Document.
    const Case cases[] = {
        {file("/tmp/notes.md"), QStringLiteral("notes"), QStringLiteral("notes.pdf")},
        {file("/tmp/notes.md"), QStringLiteral("Other"), QStringLiteral("notes.pdf")},
        {std::nullopt, QStringLiteral("a/b"), QStringLiteral("a-b.pdf")},
        {std::nullopt, QString(), QStringLiteral("Document.pdf")},
        {std::nullopt, QStringLiteral("Notes"), QStringLiteral("Notes.pdf")},
        {std::nullopt, QStringLiteral("/"), QStringLiteral("-.pdf")},
        {file("/tmp/archive.tar.md"), QString(), QStringLiteral("archive.tar.pdf")},
        {file("/tmp/README"), QString(), QStringLiteral("README.pdf")},
        {file("/tmp/.notes"), QString(), QStringLiteral(".notes.pdf")},
        {file("/tmp/my notes.markdown"), QString(), QStringLiteral("my notes.pdf")},
        {file("/tmp/Caf\u00e9 \U0001F642.md"), QString(), QStringLiteral("Caf\u00e9 \U0001F642.pdf")},
        {QUrl(), QStringLiteral("Untitled"), QStringLiteral("Untitled.pdf")},
        {file("/tmp/.md"), QStringLiteral("Hidden"), QStringLiteral(".md.pdf")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PDFExporter::suggestedFileName(c.url, c.title), c.expected)
            << (c.url ? c.url->toString() : QStringLiteral("no file")).toStdString() << " / " << c.title.toStdString();
}

// ---- writing ----------------------------------------------------------------

class PDFExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per test, so a run of the whole suite in one process keeps them apart.
        folder = QDir(TestSupport::scratchHome())
                     .filePath(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    // Uses the paper palette, so the text carries colours meant for a white page whatever the
    // application's look.
    static RenderedDocument render(const QString& markdown)
    {
        MarkdownRenderer renderer(
            QUrl::fromLocalFile(QStringLiteral("/tmp")), 15, ThemeManager::shared().paperPalette(), false);
        return renderer.render(markdown);
    }

    static QString pageText(QPdfDocument& pdf, int page) { return pdf.getAllText(page).text(); }

    // Hidden entries are listed too, so a temporary file with a leading dot would show up in the
    // comparisons.
    QStringList entries() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QString folder;
};

TEST_F(PDFExportTest, WritesOneLetterPageWithTheTitle)
{
    const QString file = path(QStringLiteral("short.pdf"));
    // Even an empty text makes a page, because the title is drawn on it.
    EXPECT_EQ(PDFExporter::exportDocument(AttributedString(), QStringLiteral("Export test"), QUrl::fromLocalFile(file)),
        std::nullopt);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 1);
    // US Letter in points: 8.5 by 11 inches at 72 points an inch.
    EXPECT_EQ(pdf.pagePointSize(0), QSizeF(612, 792));
    EXPECT_TRUE(pageText(pdf, 0).contains(QStringLiteral("Export test")));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("short.pdf")}); // no temporary file left behind
}

TEST_F(PDFExportTest, ReportsAFolderThatDoesNotExistAndWritesNothing)
{
    const QString missing = path(QStringLiteral("no/such/folder"));
    const std::optional<ExportError> error = PDFExporter::exportDocument(render(QStringLiteral("# Hello\n")).attributed,
        QStringLiteral("Hello"), QUrl::fromLocalFile(missing + QStringLiteral("/out.pdf")));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, ExportError::Kind::cannotCreateFile);
    EXPECT_EQ(error->description(), QStringLiteral("The folder it belongs in does not exist."));
    // The export must not create the missing folders on its own.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(PDFExportTest, ReportsDestinationsThatCannotBeFiles)
{
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("taken.pdf")));
    // An optional converts to true when it holds an error. The three destinations are an existing
    // folder, an empty URL and a URL that is not a local file; the folder must survive as the only
    // entry.
    EXPECT_TRUE(PDFExporter::exportDocument(
        AttributedString(), QStringLiteral("x"), QUrl::fromLocalFile(path(QStringLiteral("taken.pdf")))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken.pdf"))).isDir());
    EXPECT_TRUE(PDFExporter::exportDocument(AttributedString(), QStringLiteral("x"), QUrl()));
    EXPECT_TRUE(PDFExporter::exportDocument(
        AttributedString(), QStringLiteral("x"), QUrl(QStringLiteral("https://example.org/out.pdf"))));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("taken.pdf")});
}

// The writer's own sentence says what happened, also where the PDF is in place.
TEST_F(PDFExportTest, AFailedWriteIsShownInTheWritersOwnWords)
{
    // A member left empty in a case replaces nothing there, so each case disturbs a single step of
    // the write.
    const struct {
        const char* name;
        SafeFileWriter::Rename rename;
        SystemFileCalls::DiskCalls calls;
        QString description;
        QByteArray onDisk; // the start of what the file holds afterwards
    } cases[] = {
        {"a file made at the name meanwhile",
            [](const char* from, const char* to, unsigned flags) {
                // Runs at the last moment before the real rename. Opening the file creates it,
                // which is enough for the rename to find the name taken and fail with EEXIST; its
                // bytes are flushed at the latest when the QFile is destroyed on return.
                QFile file(QFile::decodeName(to));
                if (file.open(QIODevice::WriteOnly))
                    file.write("theirs");
                return SystemFileCalls::renameWithFlags(from, to, flags);
            },
            {},
            QStringLiteral("Another application made a file of that name meanwhile; it was left as it is (%1).")
                .arg(reasonText(EEXIST)),
            "theirs"},
        {"a folder that cannot be synced", {},
            {.fsync =
                    [](int descriptor) {
                        // Fails for folders only. The PDF's own sync goes through, and the error
                        // arises when the file already has its final name, which is why the
                        // contents expected below are a PDF.
                        struct stat status { };
                        if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
                            errno = EIO;
                            return -1;
                        }
                        return ::fsync(descriptor);
                    }},
            QStringLiteral("The file was written, but the disk could not confirm it was kept (%1).")
                .arg(reasonText(EIO)),
            "%PDF-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("new.pdf"));
        // Both cases use the same name, and the first leaves a file there. It has to be free again
        // so that the export creates a new file instead of replacing one.
        QFile::remove(file);
        std::optional<ExportError> error;
        {
            // Both replacements live only for this block, around the export itself.
            const ReplacedRename rename(c.rename);
            const ReplacedDiskCalls calls(c.calls);
            error = PDFExporter::exportDocument(
                render(QStringLiteral("# Hello\n")).attributed, QStringLiteral("Hello"), QUrl::fromLocalFile(file));
        }
        // A missing error turns into an empty string, which fails the comparison instead of
        // reading an empty optional.
        EXPECT_EQ(error ? error->description() : QString(), c.description);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(c.onDisk));
        EXPECT_EQ(entries(), QStringList{QStringLiteral("new.pdf")});
    }
}

// Each paragraph holds its number once and closes with the same words, so a test can look for a
// single paragraph or count them all. With 0 paragraphs only the heading remains.
QString longMarkdown(int paragraphs)
{
    QString markdown = QStringLiteral("# Long document\n\n");
    for (int i = 1; i <= paragraphs; ++i)
        markdown += QStringLiteral("Paragraph %1 runs on for a while so that it wraps onto a second line of the "
                                   "column, with **bold** and `code` in it.\n\n")
                        .arg(i);
    return markdown;
}

TEST_F(PDFExportTest, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    const struct {
        const char* name;
        int paragraphs;
        rlim_t limit;
    } cases[] = {
        // Under 16 KB a buffered writer keeps the bytes until it commits.
        {"a short PDF", 0, 2048},
        {"a long PDF", 200, 8192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("kept.pdf"));
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(old.write("old contents"), 12);
        }
        // Rendered before the limit applies, so only the export itself runs under it.
        const AttributedString text = render(longMarkdown(c.paragraphs)).attributed;
        std::optional<ExportError> error;
        {
            const FileSizeLimit limit(c.limit);
            // If the limit could not be set, the export would succeed and the checks below would
            // say nothing about failed writes.
            ASSERT_TRUE(limit.isActive());
            error = PDFExporter::exportDocument(text, QStringLiteral("Long document"), QUrl::fromLocalFile(file));
        }
        // EFBIG is the error POSIX gives a write that would pass the process's file size limit.
        EXPECT_EQ(error ? error->description() : QString(),
            QStringLiteral("The file could not be written completely (%1).").arg(reasonText(EFBIG)));
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old contents"));
        EXPECT_EQ(entries(), QStringList{QStringLiteral("kept.pdf")});

        // Without the limit the same export goes through and replaces the file.
        EXPECT_EQ(
            PDFExporter::exportDocument(text, QStringLiteral("Long document"), QUrl::fromLocalFile(file)), std::nullopt);
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
        EXPECT_EQ(pdf.pageCount() > 1, c.paragraphs > 1);
        // The complete PDF is larger than the limit, which confirms that the failure above came
        // from the limit being reached.
        EXPECT_GT(QFileInfo(file).size(), qint64(c.limit));
    }
}

TEST_F(PDFExportTest, ReadsBackEveryLineOfAManyPageExport)
{
    const int paragraphs = 120;
    const QString file = path(QStringLiteral("long.pdf"));
    ASSERT_EQ(PDFExporter::exportDocument(render(longMarkdown(paragraphs)).attributed, QStringLiteral("Long document"),
                  QUrl::fromLocalFile(file)),
        std::nullopt);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_GT(pdf.pageCount(), 3);

    QStringList texts;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        EXPECT_EQ(pdf.pagePointSize(page), QSizeF(612, 792)) << page;
        texts.append(pageText(pdf, page));
        EXPECT_FALSE(texts.last().trimmed().isEmpty()) << "page " << page << " is blank";
    }
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Long document")));
    // Each paragraph's wrapped lines are found whole, on one page, in order: no line
    // is cut at a page edge or drawn twice.
    int page = 0;
    // The number is followed by its next word, so a search for paragraph 1 does not match 11 or
    // 12. Counting over all pages finds both a lost paragraph and one drawn twice.
    for (int i = 1; i <= paragraphs; ++i) {
        const QString start = QStringLiteral("Paragraph %1 runs").arg(i);
        int found = 0;
        for (const QString& text : std::as_const(texts))
            found += static_cast<int>(text.count(start + u' '));
        EXPECT_EQ(found, 1) << start.toStdString();
        // The page index is kept between paragraphs and never goes back. A paragraph that appears
        // only on an earlier page than the one before it sends the index to the end of the list,
        // and the check below fails.
        while (page < texts.size() && !texts[page].contains(start + u' '))
            ++page;
        EXPECT_LT(page, texts.size()) << start.toStdString() << " is out of order";
    }
    // The closing words must be there as often as the opening ones, so the last line of each
    // paragraph arrived too.
    const QString all = texts.join(u'\n');
    EXPECT_EQ(all.count(QStringLiteral("in it.")), paragraphs);
}

TEST_F(PDFExportTest, ALineTallerThanAPageGetsAPageOfItsOwn)
{
    auto tall = std::make_shared<TextAttachment>();
    tall->image = QImage(10, 100, QImage::Format_RGB32);
    tall->image.fill(Qt::darkBlue);
    // The drawn size counts, not the 10 by 100 pixels of the image: 1000 points is more than the
    // whole 792-point page.
    tall->size = QSizeF(100, 1000);
    AttributedString text(QStringLiteral("before\n"));
    TextAttributes picture;
    picture.attachment = tall;
    // An attachment needs a character to sit on; this one stands for the picture in the text.
    text.append(QString(QChar::ObjectReplacementCharacter), picture);
    text.append(AttributedString(QStringLiteral("\nafter")));
    const QString file = path(QStringLiteral("tall.pdf"));
    ASSERT_EQ(PDFExporter::exportDocument(text, QStringLiteral("Tall"), QUrl::fromLocalFile(file)), std::nullopt);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    // The page before ends early and the page after starts fresh, as the tall line shares its page
    // with neither neighbour.
    ASSERT_EQ(pdf.pageCount(), 3);
    EXPECT_TRUE(pageText(pdf, 0).contains(QStringLiteral("before")));
    EXPECT_FALSE(pageText(pdf, 0).contains(QStringLiteral("after")));
    EXPECT_TRUE(pageText(pdf, 2).contains(QStringLiteral("after")));
    // The picture runs to the page's bottom edge and is cut there, not past it onto
    // the page after.
    const QImage middle = pdf.render(1, QSize(612, 792));
    EXPECT_LT(qGray(middle.pixel(100, 785)), 100);
    const QImage last = pdf.render(2, QSize(612, 792));
    EXPECT_EQ(last.pixel(100, 60), qRgb(255, 255, 255));
}

TEST_F(PDFExportTest, TrailingLineBreaksAddNoBlankPages)
{
    const QString file = path(QStringLiteral("trailing.pdf"));
    // Two hundred empty lines would overflow the page at any readable size. The paragraph
    // separator and the CR LF at the end check that other kinds of line break are treated alike.
    const AttributedString text(QStringLiteral("Only words\n") + QString(200, u'\n') + QStringLiteral("\u2029\r\n"));
    ASSERT_EQ(PDFExporter::exportDocument(text, QStringLiteral("Trailing"), QUrl::fromLocalFile(file)), std::nullopt);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(pageText(pdf, 0).contains(QStringLiteral("Only words")));
}

// The darkest pixel of a rectangle of a rendered page.
int darkestGray(const QImage& image, const QRect& area)
{
    // Starts at white, so an empty rectangle counts as blank. QRect's bottom() and right() are the
    // last row and column inside it, hence the inclusive loops.
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TEST_F(PDFExportTest, TitleAndUncolouredTextAreDarkOnPaperUnderADarkLook)
{
    Appearance::force(true);
    AttributedString body(QStringLiteral("Plain words without a colour of their own"));
    // Only a font is set. The missing foreground is the point: the exporter has to supply a
    // colour, and the one for a dark look would be pale on paper.
    body.setAttributes({0, body.length()}, TextAttributes{.font = Font::system(15)});
    const QString file = path(QStringLiteral("dark.pdf"));
    const std::optional<ExportError> error
        = PDFExporter::exportDocument(body, QStringLiteral("Title on paper"), QUrl::fromLocalFile(file));
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // would keep the dark look for the tests that follow.
    Appearance::force(std::nullopt);
    ASSERT_EQ(error, std::nullopt);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    const QImage page = pdf.render(0, QSize(612, 792)).convertToFormat(QImage::Format_RGB32);
    // Margins stay white; the title line (24-point type from y = 54) and the body line
    // below it are drawn in the paper palette's dark text colour.
    EXPECT_EQ(darkestGray(page, QRect(0, 0, 612, 50)), 255);
    EXPECT_EQ(darkestGray(page, QRect(0, 0, 50, 792)), 255);
    EXPECT_LT(darkestGray(page, QRect(54, 54, 504, 30)), 80);
    EXPECT_LT(darkestGray(page, QRect(54, 90, 504, 30)), 80);
    // Confirms that the palette's own text colour is below the threshold of 80 used for the drawn
    // lines.
    const int paperText = qGray(ThemeManager::shared().paperPalette().text.toQColor().rgb());
    EXPECT_LT(paperText, 80);
}

} // namespace
