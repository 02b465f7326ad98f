/*
 * Saves documents through a launched delegate and compares the bytes on disk with those written
 * before, for files in several encodings and for one holding a byte that UTF-8 cannot contain. The
 * tests that save or close do so under an AlertCatcher, which records the alerts and answers them
 * with the labels it was given. A cancelled question must leave the file and the unsaved mark as
 * they were; an accepted one writes the replacement character.
 */
#include "ClosingFixtures.h"

#include <QStringEncoder>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// The question names the file, so a test that expects it has to open a document called damaged.md.
const QString replacedQuestion = QStringLiteral("“damaged.md” holds bytes that are not valid UTF-8.");
// The sample: UTF-8 "Grüße " and one byte, FF, that no UTF-8 text holds.
const QByteArray damagedBytes("\x47\x72\xc3\xbc\xc3\x9f\x65\x20\xff\x0a");

QByteArray withMark(const QString& text, QStringConverter::Encoding encoding)
{
    // Without WriteBom the encoder puts no mark ahead of the text. The QByteArray return type
    // matters too: encode() gives a lazy object that refers to the encoder, and it has to become
    // bytes while the encoder is alive.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Documents are saved as UTF-8: a UTF-8 file comes back byte for byte, a file in
// another encoding as its own text in UTF-8, with no question either way.
TEST(SavingEncodings, AnUneditedSaveWritesTheTextBackAsUtf8)
{
    // The e after ß is spelled \x65 because a hex escape takes in every hex digit that follows it,
    // and e is one.
    const struct {
        const char* name;
        QByteArray bytes;
        QString shown;
        QByteArray written; // empty: the same bytes
    } cases[] = {
        {"UTF-8", "# Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x99\x82\n", QStringLiteral("# Grüße 🙂\n"), {}},
        {"UTF-8 with a mark", "\xEF\xBB\xBF# Caf\xC3\xA9\n", QStringLiteral("# Café\n"), {}},
        {"UTF-8 with CR LF", "# Title\r\n\r\nCaf\xC3\xA9\r\n", QStringLiteral("# Title\n\nCafé\n"), {}},
        {"Latin-1", "# Caf\xE9 cr\xE8me\n", QStringLiteral("# Café crème\n"), QStringLiteral("# Café crème\n").toUtf8()},
        {"Latin-1 with CR LF", "# Gr\xFC\xDF\x65\r\n", QStringLiteral("# Grüße\n"),
            QStringLiteral("# Grüße\r\n").toUtf8()},
        {"UTF-16 LE with a mark", withMark(QStringLiteral("# Café 🙂\r\n"), QStringConverter::Utf16LE),
            QStringLiteral("# Café 🙂\n"), QStringLiteral("# Café 🙂\r\n").toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeDocument(QStringLiteral("kind.md"), c.bytes);
        auto delegate = launched({path});
        EXPECT_EQ(delegate->selectedSession()->markdown, c.shown);
        AlertCatcher alerts;
        EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
        EXPECT_TRUE(alerts.texts().isEmpty());
        // Line ends survive although the session shows only LF: the 9 bytes of "Latin-1 with CR
        // LF" come back as 11, since ü and ß grow to two bytes each and the CR stays.
        EXPECT_EQ(fileBytes(path), c.written.isEmpty() ? c.bytes : c.written);
    }
}

TEST(SavingEncodings, AFewBadBytesShowAsReplacementsAndTheRestAsWritten)
{
    const QString path = writeDocument(QStringLiteral("damaged.md"), damagedBytes);
    auto delegate = launched({path});
    // The 10 bytes become 8 characters: ü and ß take two bytes each, and FF alone turns into one
    // U+FFFD.
    EXPECT_EQ(delegate->selectedSession()->markdown, QStringLiteral("Grüße ") + QChar(0xFFFD) + u'\n');
    EXPECT_EQ(delegate->sourceTextView()->toPlainText(), delegate->selectedSession()->markdown);
}

// With a byte-order mark or without, the same question; the mark is written back.
TEST(SavingEncodings, ReplacingBadBytesOnSaveAsksFirst)
{
    const QByteArray mark("\xEF\xBB\xBF");
    for (const auto& [marked, edited] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        SCOPED_TRACE(marked ? "with a mark" : "without a mark");
        SCOPED_TRACE(edited ? "edited" : "not edited");
        const QByteArray original = (marked ? mark : QByteArray()) + damagedBytes;
        const QString path = writeDocument(QStringLiteral("damaged.md"), original);
        auto delegate = launched({path});
        ASSERT_NE(delegate->selectedSession(), nullptr);
        EXPECT_EQ(delegate->selectedSession()->markdown, QStringLiteral("Grüße ") + QChar(0xFFFD) + u'\n');
        if (edited)
            typeIntoSource(*delegate, QStringLiteral("neu"));
        {
            AlertCatcher alerts({QStringLiteral("Cancel")});
            EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
            ASSERT_EQ(alerts.texts(), QStringList{replacedQuestion});
            EXPECT_TRUE(alerts.informativeTexts()[0].contains(QChar(0xFFFD)));
            EXPECT_EQ(alerts.formats()[0], Qt::PlainText);
            EXPECT_EQ(sortedLabels(alerts.buttons()[0]),
                (QStringList{QStringLiteral("Cancel"), QStringLiteral("Replace and Save")}));
            EXPECT_EQ(fileBytes(path), original) << "the file is untouched";
            // Cancelling neither sets nor clears the mark.
            EXPECT_EQ(delegate->selectedSession()->hasUnsavedChanges, edited);
        }
        AlertCatcher alerts({QStringLiteral("Replace and Save")});
        EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
        EXPECT_EQ(alerts.texts(), QStringList{replacedQuestion});
        // U+FFFD is EF BF BD in UTF-8, so the 10 damaged bytes become 12, or 18 with both the mark
        // and the typed text.
        const QByteArray expected = (marked ? mark : QByteArray()) + QByteArray("Gr\xC3\xBC\xC3\x9F\x65 \xEF\xBF\xBD\n")
            + (edited ? "neu" : "");
        EXPECT_EQ(fileBytes(path), expected);
        EXPECT_FALSE(delegate->selectedSession()->hasUnsavedChanges);
        // What is written now is what the file holds: the next save asks nothing.
        EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
        // This catcher has watched both saves, so a count still at 1 means the second raised no
        // alert.
        EXPECT_EQ(alerts.texts().size(), 1);
        EXPECT_EQ(fileBytes(path), expected);
    }
}

TEST(SavingEncodings, ClosingWithSaveAndACancelledReplacementKeepsTheTab)
{
    const QString path = writeDocument(QStringLiteral("damaged.md"), damagedBytes);
    auto delegate = launched({path});
    typeIntoSource(*delegate, QStringLiteral("neu"));
    // The answers are used in order: Save for the closing question, then Cancel for the
    // replacement it leads to. That Cancel has to stop the closing as well, or the typed text
    // would be lost with the tab.
    AlertCatcher alerts({QStringLiteral("Save"), QStringLiteral("Cancel")});
    delegate->closeCurrentTab();
    EXPECT_EQ(alerts.texts(), (QStringList{QStringLiteral("Save changes to “damaged.md”?"), replacedQuestion}));
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("damaged.md")});
    EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    EXPECT_EQ(fileBytes(path), damagedBytes);
}

} // namespace
