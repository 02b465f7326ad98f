/*
 * Fills the Settings window's live sample with the current document, the guide or a built-in text,
 * drawn in the palette in effect. refreshPreview() drives it: it asks the provider for a document,
 * lets sampleSource() settle what to show, styles that Markdown as source or as rendered text, and
 * puts the result into the text view as a new QTextDocument. A guide that can't be read or decoded
 * is not reported; the built-in text takes its place.
 */
#include "views/Preferences.h"

#include "platform/ApplicationFolder.h"
#include "platform/Font.h"
#include "platform/RegularFileReader.h"
#include "platform/TextDocumentConverter.h"
#include "platform/TextFile.h"
#include "rendering/Markdown.h"
#include "rendering/SourceStyler.h"
#include "views/SegmentedControl.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

namespace BorvaneMarkdown {

namespace {

// The guide's text when the file is a regular file (a FIFO would block the read)
// that reads as UTF-8.
std::optional<QString> readGuide(const QString& path)
{
    const std::variant<RegularFileReader::Contents, RegularFileReader::Failure> read
        = RegularFileReader::read(path, TextFile::maximumSize);
    const auto* contents = std::get_if<RegularFileReader::Contents>(&read);
    if (!contents)
        return std::nullopt;
    // Stateless makes a multi-byte sequence cut off at the end an error instead of keeping it for
    // a next call. The decoding itself happens on conversion to QString, so hasError() has to be
    // asked after that line.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(contents->bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString PreferencesWindowController::builtInSampleText()
{
    static const QStringList lines = {
        QStringLiteral("# Borvane Markdown"),
        QString(),
        QStringLiteral("Read your notes in **Preview**, or inspect the highlighted **Source**."),
        QString(),
        QStringLiteral("> Your document, in a comfortable reading theme."),
        QString(),
        QStringLiteral("## Find your place"),
        QString(),
        QStringLiteral("- Jump through the heading outline or minimap."),
        QStringLiteral("- Find text with Ctrl+F and commands with Ctrl+Shift+P."),
        QStringLiteral("- Keep several documents open in tabs."),
        QString(),
        QStringLiteral("```swift"),
        QStringLiteral("let title = \"Borvane Markdown\""),
        QStringLiteral("print(title)"),
        QStringLiteral("```"),
        QString(),
        QStringLiteral("| View | Purpose |"),
        QStringLiteral("| --- | --- |"),
        QStringLiteral("| Preview | Read formatted Markdown |"),
        QStringLiteral("| Source | See the plain-text syntax |"),
    };
    return lines.join(u'\n');
}

PreferencesWindowController::PreviewSource PreferencesWindowController::sampleSource(
    const std::optional<PreviewSource>& provided, const std::optional<QString>& guidePath)
{
    // Only the presence of a document counts, not its length: an empty open document gives an
    // empty sample, not the guide.
    if (provided)
        return *provided;
    if (guidePath) {
        // The folder is made absolute so that the guide's relative links and pictures resolve: a
        // guide at /opt/app/README.md gives the base /opt/app.
        if (std::optional<QString> guide = readGuide(*guidePath))
            return {*guide, QUrl::fromLocalFile(QFileInfo(*guidePath).absolutePath())};
    }
    return {builtInSampleText(), QUrl::fromLocalFile(QStringLiteral("/tmp"))};
}

void PreferencesWindowController::refreshPreview()
{
    if (!m_previewTextView)
        return;
    const ThemePalette palette = m_themeManager.effectivePalette();
    std::optional<PreviewSource> provided;
    if (previewProvider)
        provided = previewProvider();
    // The guide is read afresh each time, as the document may change too.
    const PreviewSource source
        = sampleSource(provided, ApplicationFolder::resource(QStringLiteral("README"), QStringLiteral("md")));

    AttributedString text;
    // Segment 1 is "Source". It comes first, so a sampleRenderer set by the shell is used for the
    // rendered sample only.
    if (m_previewModeControl && m_previewModeControl->selectedSegment() == 1) {
        text = SourceStyler::attributedSource(source.markdown, palette, Font::monospaced(12));
    } else if (sampleRenderer) {
        text = sampleRenderer(source, palette);
    } else {
        // The stored soft-break rule is the documents', not the sample's.
        MarkdownRenderer renderer(source.baseURL, 13, palette, false);
        text = renderer.render(source.markdown).attributed;
    }

    // Filled while detached, then swapped in: filling a shown document is far slower.
    std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(text);
    // setDocumentMargin() also writes its value into the root frame's format, so it must run
    // before the frame's margins are set; called later it would wipe out the 18 and 16 points.
    document->setDocumentMargin(0);
    QTextFrameFormat inset = document->rootFrame()->frameFormat();
    inset.setLeftMargin(18);
    inset.setRightMargin(18);
    inset.setTopMargin(16);
    inset.setBottomMargin(16);
    document->rootFrame()->setFrameFormat(inset);

    QPalette look = m_previewTextView->palette();
    look.setColor(QPalette::Base, palette.background.toQColor());
    look.setColor(QPalette::Text, palette.text.toQColor());
    look.setColor(QPalette::Highlight, palette.selectionBackground.toQColor());
    look.setColor(QPalette::HighlightedText, palette.text.toQColor());
    m_previewTextView->setPalette(look);
    // The text view does not take ownership, so m_previewDocument has to hold the new document for
    // as long as it is shown.
    m_previewTextView->setDocument(document.get());
    m_previewDocument = std::move(document); // the old document goes once it is no longer shown
}

} // namespace BorvaneMarkdown
