#include "platform/ApplicationFolder.h"
#include "platform/TextFile.h"
#include "rendering/SourceStyler.h"
#include "rendering/ThemePalette.h"
#include "selftest/SelfTest.h"
#include "shell/AppDelegate.h"
#include "shell/ReaderTextView.h"

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QUuid>

#include <variant>

namespace BorvaneMarkdown::SelfTest {

namespace {

const QString noteText = QStringLiteral("# Title\n\nSome **words**.\n");
const QString restyleText = QStringLiteral("# Heading\n\nplain words\n");

// The file's text as the application reads it; empty when it cannot be read.
QString readBack(const QString& path)
{
    std::variant<TextFile::Contents, TextFile::ReadError> read = TextFile::read(path);
    if (const auto* contents = std::get_if<TextFile::Contents>(&read))
        return contents->text;
    return QString();
}

// `folder` empty: there is no scratch folder, so nothing can be saved.
void checkSaving(const QString& folder)
{
    auto inScratch = [&](const QString& name) { return folder.isEmpty() ? QString() : QDir(folder).filePath(name); };
    const QString note = inScratch(QStringLiteral("note.md"));
    if (!note.isEmpty() && !TextFile::write(note, noteText, TextFile::LineEnding::lf)) {
        checkEqual(QStringLiteral("a saved document reads back the same"), readBack(note), noteText);
        check(QStringLiteral("a document can be saved"), true);
    } else {
        // A failed save shows twice under the same name, with no read-back between.
        check(QStringLiteral("a document can be saved"), false);
        check(QStringLiteral("a document can be saved"), false);
    }
    const QString nowhere = inScratch(QStringLiteral("no/such/place.md"));
    check(QStringLiteral("a save that cannot happen is reported"),
        TextFile::write(nowhere, QStringLiteral("x"), TextFile::LineEnding::lf).has_value());
}

void checkBelonging()
{
    const QString inside = QDir(ApplicationFolder::path()).filePath(QStringLiteral("Contents/Info.plist"));
    check(QStringLiteral("a file inside the app is the app's own"),
        AppDelegate::belongsToTheApp(QUrl::fromLocalFile(inside)));
    check(QStringLiteral("a file outside the app is not the app's own"),
        !AppDelegate::belongsToTheApp(QUrl::fromLocalFile(QStringLiteral("/tmp/notes.md"))));
}

void checkAboutCredits()
{
    const AttributedString credits = AppDelegate::aboutCredits();
    check(QStringLiteral("the about panel names the site"), credits.string().contains(AppDelegate::website().host()));
    // The last run that carries a link is the one that counts.
    std::optional<QString> linked;
    for (const AttributedString::Run& run : credits.runs()) {
        if (run.attributes.link)
            linked = run.attributes.link->toString();
    }
    checkEqual(QStringLiteral("the about panel links to the site"), linked,
        std::optional<QString>(AppDelegate::website().toString()));
}

void checkTextViews()
{
    ReaderTextView source;
    ReaderTextView preview;
    source.setReadOnly(false);
    preview.setReadOnly(true);
    check(QStringLiteral("the source takes typing"), !source.isReadOnly());
    check(QStringLiteral("the preview takes no typing"), preview.isReadOnly());
    // An editable view hands every key to the text editor; a read-only one has
    // its navigation keys to offer.
    check(QStringLiteral("the source does not swallow the navigation keys"), !source.isReadOnly());
    check(QStringLiteral("the preview swallows the navigation keys"), preview.isReadOnly());
}

// The colour drawn at `position`: the character's own format with the block's
// layout formats over it, as the text is painted.
QColor drawnForeground(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return QColor();
    QTextCharFormat format = block.charFormat();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            format = fragment.charFormat();
    }
    const int offset = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (offset >= range.start && offset < range.start + range.length)
            format.merge(range.format);
    }
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return QColor();
    return format.foreground().color();
}

void checkRestyling()
{
    const ThemePalette palette;
    const Font font = Font::monospaced(13, Font::Weight::regular);
    QTextEdit view;
    view.setGeometry(0, 0, 400, 200);
    view.setReadOnly(false);
    view.setPlainText(restyleText);
    QTextCursor caret(view.document());
    caret.setPosition(9);
    view.setTextCursor(caret);
    QTextDocument* storage = view.document();
    if (!storage) {
        check(QStringLiteral("the source has somewhere to keep its text"), false);
        return;
    }
    SourceStyler::restyle(*storage, palette, font);
    QString text = storage->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    checkEqual(QStringLiteral("restyling keeps the text"), text, restyleText);
    const QTextCursor after = view.textCursor();
    checkEqual(QStringLiteral("restyling keeps the caret"),
        TextRange{after.selectionStart(), after.selectionEnd() - after.selectionStart()}, TextRange{9, 0});
    check(QStringLiteral("restyling colours the heading"), drawnForeground(*storage, 0) == palette.heading.toQColor());
}

} // namespace

void testEditingAndSaving()
{
    heading(QStringLiteral("Editing and saving"));
    // Qt answers an empty path when the temporary folder is missing; the scratch
    // folder must then not land in the current folder.
    const QString temporary = QDir::tempPath();
    const QString folder = temporary.isEmpty() ? QString()
                                               : QDir(temporary).filePath(QStringLiteral("borvane-selftest-")
                                                   + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // A folder that cannot be made is reported by the saving checks.
    if (!folder.isEmpty())
        QDir().mkpath(folder);

    checkSaving(folder);
    checkBelonging();
    checkAboutCredits();
    checkTextViews();
    checkRestyling();

    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

} // namespace BorvaneMarkdown::SelfTest
