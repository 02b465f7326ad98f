/*
 * Drives PDF export and the About panel through a launched delegate, with catchers installed
 * beforehand to answer the dialogs that appear during the call. The export cases then read the
 * written file back with Qt's PDF module, or check the alert and panel records when no file should
 * result. The About cases inspect the credits as attributed text and again as the link label of a
 * real message box. URLs go to a replaced opener that records them, so the checks compare lists of
 * URLs.
 */
#include "ClosingFixtures.h"

#include "platform/SystemColors.h"
#include "shell/BoundedRenderer.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QSignalSpy>

#include <future>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// Looks for the typed line in the PDF and for its absence from the file on disk: the export has to
// take its text from the session, and must neither save it nor clear its modified flag.
TEST(ExportingPDF, WritesTheCurrentTextAndLeavesTheDocumentModified)
{
    const QString source = writeDocument(QStringLiteral("report.md"), "# Quarterly report\n\nFirst paragraph.\n");
    auto delegate = launched({source});
    typeIntoSource(*delegate, QStringLiteral("\nAn unsaved closing line."));
    const QString pdf = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("out/report.pdf"));
    // The folder has to exist before the export, which reports a missing one as an error.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pdf).path()));

    AlertCatcher alerts;
    alerts.answerFileDialogs({pdf});
    delegate->exportPDF();
    EXPECT_TRUE(alerts.texts().isEmpty());
    ASSERT_EQ(alerts.fileDialogCaptions(), QStringList{QStringLiteral("Export as PDF")});
    // The proposed name swaps the document's suffix: report.md gives report.pdf.
    EXPECT_EQ(alerts.proposedNames(), QStringList{QStringLiteral("report.pdf")});
    EXPECT_EQ(alerts.fileDialogMessages(), QStringList{QStringLiteral("Export the rendered document as a PDF.")});

    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF-"));
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), 1);
    const QString text = document.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("report.md"))) << "the title heads the page";
    EXPECT_TRUE(text.contains(QStringLiteral("Quarterly report")));
    EXPECT_TRUE(text.contains(QStringLiteral("An unsaved closing line."))) << text.toStdString();

    EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    EXPECT_EQ(fileBytes(source), QByteArray("# Quarterly report\n\nFirst paragraph.\n"));
}

TEST(ExportingPDF, ADocumentPastTheRenderLimitIsExportedAsPlainTextUnderTheNotice)
{
    const QString source = writeDocument(QStringLiteral("slow.md"), "# Slow heading\n\nSome *text*.\n");
    auto delegate = launched({source});
    // A render that ends only when the test lets it, long after its limit.
    std::promise<void> release;
    // The render function stays blocked until after exportPDF() has returned, so the export can
    // finish only by giving up on the render. Without the limit of 20 ms the two would wait for
    // each other.
    delegate->previewRenderer().setTimeLimit(std::chrono::milliseconds(20));
    // A plain future would make this lambda move-only; the shared one can be copied and waited on
    // by more than one render.
    delegate->previewRenderer().setRenderFunction(
        [released = release.get_future().share()](const RenderRequest&, const RenderHooks&) {
            released.wait();
            return RenderedDocument{AttributedString(QStringLiteral("late render")), {}};
        });
    const QString pdf = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("slow/slow.pdf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pdf).path()));
    AlertCatcher alerts;
    alerts.answerFileDialogs({pdf});
    delegate->exportPDF();
    // The spy is connected before the render is released, so the signal can't slip by between the
    // two steps.
    QSignalSpy freed(&delegate->previewRenderer(), &BoundedRenderer::becameFree);
    release.set_value();
    ASSERT_TRUE(freed.wait(5000));

    EXPECT_TRUE(alerts.texts().isEmpty());
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    const QString text = document.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("could not be typeset in time"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("# Slow heading")));
    // The released render did return its text, but too late to be in the file.
    EXPECT_FALSE(text.contains(QStringLiteral("late render")));
}

TEST(ExportingPDF, ACancelledPanelWritesNothing)
{
    auto delegate = launchedWith({QStringLiteral("note.md")});
    AlertCatcher alerts;
    // An empty path stands for cancelling the panel.
    alerts.answerFileDialogs({QString()});
    delegate->exportPDF();
    EXPECT_EQ(alerts.fileDialogCaptions().size(), 1);
    EXPECT_TRUE(alerts.texts().isEmpty());
    // The listing covers only the top level of the scratch home, not its subfolders.
    EXPECT_TRUE(QDir(TestSupport::scratchHome()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

TEST(ExportingPDF, SaysSoWithoutADocument)
{
    auto delegate = launchedWith({QStringLiteral("note.md")});
    // This closes the only tab, so no session is left to export.
    delegate->closeCurrentTab();
    AlertCatcher alerts;
    delegate->exportPDF();
    ASSERT_EQ(alerts.texts(), QStringList{QStringLiteral("There is no document to export.")});
    EXPECT_EQ(alerts.informativeTexts(), QStringList{QStringLiteral("Open a Markdown file first.")});
    // The refusal comes before any file panel is shown.
    EXPECT_TRUE(alerts.fileDialogCaptions().isEmpty());
}

TEST(ExportingPDF, AFailedExportShowsItsAlert)
{
    auto delegate = launchedWith({QStringLiteral("note.md")});
    // The chosen folder goes away before the file is written.
    const QString folder = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("vanishing"));
    ASSERT_TRUE(QDir().mkpath(folder));
    AlertCatcher alerts;
    alerts.answerFileDialogs({QDir(folder).filePath(QStringLiteral("note.pdf"))});
    // Runs once the panel has its answer, so the path was valid when chosen and it is the write
    // that fails.
    alerts.afterFileDialog = [folder] { QDir(folder).removeRecursively(); };
    delegate->exportPDF();
    ASSERT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not export the PDF.")});
    // The writer's own words: the file system's failures reach the user as they are.
    EXPECT_EQ(alerts.informativeTexts(), QStringList{QStringLiteral("The folder it belongs in does not exist.")});
}

TEST(About, TheCreditsNameAndLinkTheSite)
{
    const QUrl& site = AppDelegate::website();
    EXPECT_EQ(site.scheme(), QStringLiteral("https"));
    EXPECT_TRUE(site.path().isEmpty()) << "no path, no trailing slash";
    // A port, query or fragment would make the full string longer than scheme and host, and fail
    // here.
    EXPECT_EQ(site.toString(), QStringLiteral("https://") + site.host());

    const AttributedString credits = AppDelegate::aboutCredits();
    EXPECT_EQ(credits.string(), site.host());
    const std::vector<AttributedString::Run> runs = credits.runs();
    // A single run means the attributes checked below cover the whole text. The assertion also
    // guards the call to front().
    ASSERT_EQ(runs.size(), 1u);
    const TextAttributes& attributes = runs.front().attributes;
    EXPECT_EQ(attributes.link, std::optional<QUrl>(site));
    EXPECT_EQ(attributes.underline, 1);
    EXPECT_EQ(attributes.foreground, std::optional<Color>(SystemColors::color(SystemColor::link)));
    ASSERT_TRUE(attributes.font);
    EXPECT_EQ(*attributes.font, Font::system(11));
}

TEST(About, ThePanelShowsTheNameAndTheCreditsAsALink)
{
    auto delegate = launchedWith({QStringLiteral("note.md")});
    std::vector<QUrl> opened;
    delegate->urlOpener = [&opened](const QUrl& url) { opened.push_back(url); };
    QString linkText;
    DialogAnswering::ScopedAnswerer answerer([&](QDialog& dialog) -> std::optional<int> {
        auto* panel = qobject_cast<QMessageBox*>(&dialog);
        // ASSERT macros return without a value, which a lambda returning an optional can't do,
        // hence EXPECT followed by an explicit return.
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return std::nullopt;
        EXPECT_EQ(panel->textFormat(), Qt::PlainText);
        EXPECT_TRUE(panel->text().startsWith(QStringLiteral("Borvane Markdown")));
        // Qt's message box gives its informative label this object name; the lookup depends on it.
        auto* informative = panel->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        EXPECT_NE(informative, nullptr);
        if (informative) {
            linkText = informative->text();
            // Emitting the label's signal stands in for a click on the link, and must happen while
            // the panel is still open.
            Q_EMIT informative->linkActivated(AppDelegate::website().toString());
        }
        return DialogAnswering::clickButton(*panel, QMessageBox::Ok);
    });
    delegate->showAbout();
    // The text stays empty if no message box appears, so this fails for a missing panel too.
    EXPECT_EQ(linkText, QStringLiteral("<a href=\"https://borvane.app\">borvane.app</a>"));
    EXPECT_EQ(opened, std::vector<QUrl>{AppDelegate::website()});
}

TEST(About, TheProductPageOpensInTheBrowser)
{
    auto delegate = launchedWith({QStringLiteral("note.md")});
    std::vector<QUrl> opened;
    delegate->urlOpener = [&opened](const QUrl& url) { opened.push_back(url); };
    delegate->openProductWebsite();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://borvane.app/markdown")));
    // The product page has a path, unlike the site in the credits, but must share its host.
    EXPECT_EQ(opened.front().host(), AppDelegate::website().host());
}

} // namespace
