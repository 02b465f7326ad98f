/*
 * Renders Markdown that points at generated PNG files and checks which pictures become
 * attachments, which become placeholder text and how many bytes of pixels the document holds. A
 * PictureFolder writes the files under the scratch home, the render resolves the names against
 * that folder, and heldPictures() reduces the result to counts that the tests compare. The limits
 * come from PictureLoader's constants, so most expected numbers are computed from them.
 */
#include "RendererTestSupport.h"
#include "TestSupport.h"

#include "platform/TextDocumentConverter.h"
#include "rendering/PictureLoader.h"

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::RendererTestSupport;

namespace {

// A folder of generated pictures; one colour each, so even large ones compress small.
class PictureFolder {
public:
    explicit PictureFolder(const QString& name)
        : m_path(TestSupport::scratchHome() + u'/' + name)
    {
        // Files left by an earlier run, or by the previous pass of a loop that reuses the name,
        // are gone before new ones are added.
        QDir(m_path).removeRecursively();
        QDir().mkpath(m_path);
    }

    // `format` Format_RGBX64 makes a PNG of 16 bits per channel.
    QString add(const QString& name, QSize size, QImage::Format format = QImage::Format_RGB32)
    {
        QImage picture(size, format);
        picture.fill(Qt::darkCyan);
        EXPECT_TRUE(picture.save(m_path + u'/' + name));
        return name;
    }

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

struct HeldPictures {
    int attachments = 0;
    int placeholders = 0;
    QSet<qint64> distinctImages;
    qint64 heldBytes = 0; // of the distinct images the attachments hold
};

// Walks the attribute runs and counts each attachment, but adds its bytes only the first time its
// cacheKey() appears. Copies of a QImage that share their pixels share that key, so thirty uses of
// one decoded picture give thirty attachments and one picture's bytes.
HeldPictures heldPictures(const RenderedDocument& document)
{
    HeldPictures held;
    const AttributedString& text = document.attributed;
    for (const AttributedString::Run& run : text.runs()) {
        if (const auto& attachment = run.attributes.attachment) {
            ++held.attachments;
            if (!held.distinctImages.contains(attachment->image.cacheKey())) {
                held.distinctImages.insert(attachment->image.cacheKey());
                held.heldBytes += attachment->image.sizeInBytes();
            }
        }
    }
    // Placeholders are plain text in the document, so they are counted by their opening words; a
    // test's own prose must not contain them.
    held.placeholders = static_cast<int>(text.string().count(QStringLiteral("[image: ")));
    return held;
}

} // namespace

TEST(MarkdownPictureBudget, APictureShownManyTimesIsDecodedOnceAtTheWidthItIsDrawn)
{
    PictureFolder folder(QStringLiteral("huge-picture"));
    folder.add(QStringLiteral("huge.png"), QSize(5000, 5000));
    QString markdown;
    // The two spellings name one file. A single distinct image below therefore shows that they
    // share one decoding.
    for (int i = 0; i < 30; ++i)
        markdown += i % 2 ? QStringLiteral("![huge](huge.png)\n\n") : QStringLiteral("![huge](./huge.png)\n\n");

    const HeldPictures held = heldPictures(render(markdown, distinctPalette(), false, folder.path()));
    EXPECT_EQ(held.attachments, 30);
    EXPECT_EQ(held.distinctImages.size(), 1);
    // The picture is square, so its height after scaling is at most the same limit, at 4 bytes a
    // pixel.
    const qint64 widest = qint64(PictureLoader::maximumDecodedWidth) * PictureLoader::maximumDecodedWidth * 4;
    EXPECT_LE(held.heldBytes, widest);

    // Drawn as the picture's own size says, not as the decoded pixels would.
    const RenderedDocument one = render(QStringLiteral("![huge](huge.png)"), distinctPalette(), false, folder.path());
    const auto& attachment = one.attributed.attributes(0).attachment;
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->size, QSizeF(640, 640));
    // The available width limits the drawn size until the picture's own 5000 is reached: 400 gives
    // 400, but 6000 gives 5000.
    EXPECT_EQ(TextDocumentConverter::attachmentSize(*attachment, 400), QSizeF(400, 400));
    EXPECT_EQ(TextDocumentConverter::attachmentSize(*attachment, 6000), QSizeF(5000, 5000));
}

TEST(MarkdownPictureBudget, PicturesPastTheRenderBudgetShowTheirPlaceholder)
{
    // Tall pictures at the decoded width: each holds a known share of the budget, at
    // 32 bits a pixel whatever the depth of the file.
    const QSize size(PictureLoader::maximumDecodedWidth, 8000);
    const qint64 bytesEach = qint64(size.width()) * size.height() * 4;
    // Division rounds down to the whole pictures that fit, so two more than that must leave
    // exactly two placeholders.
    const int fitting = static_cast<int>(PictureLoader::budgetBytes / bytesEach);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGBX64}) {
        SCOPED_TRACE(format);
        PictureFolder folder(QStringLiteral("many-pictures"));
        QString markdown;
        for (int i = 0; i < fitting + 2; ++i) {
            const QString name = folder.add(QStringLiteral("tall-%1.png").arg(i), size, format);
            markdown += QStringLiteral("![tall %1](%2)\n\n").arg(i).arg(name);
        }

        const RenderedDocument document = render(markdown, distinctPalette(), false, folder.path());
        const HeldPictures held = heldPictures(document);
        EXPECT_EQ(held.attachments, fitting);
        EXPECT_EQ(held.placeholders, 2);
        EXPECT_LE(held.heldBytes, PictureLoader::budgetBytes);
        // The numbering starts at 0, so the last of the fitting + 2 pictures is number fitting +
        // 1.
        const qsizetype last = find(document, QStringLiteral("[image: tall %1]").arg(fitting + 1));
        ASSERT_GE(last, 0);
        EXPECT_EQ(document.attributed.attributes(last).foreground, distinctPalette().blockquote);
    }
}

TEST(MarkdownPictureBudget, APictureLargerThanQtsDefaultLimitIsDecodedWhenItFitsTheBudget)
{
    // 16 bits a channel decode whole before they are scaled: 136 MB, past Qt's
    // default of 128 MB but within the render's budget.
    PictureFolder folder(QStringLiteral("deep-picture"));
    const QSize size(5000, 3400);
    ASSERT_GT(qint64(size.width()) * size.height() * 8, 128LL * 1024 * 1024);
    folder.add(QStringLiteral("deep.png"), size, QImage::Format_RGBX64);

    const RenderedDocument document = render(QStringLiteral("![deep](deep.png)"), distinctPalette(), false, folder.path());
    const HeldPictures held = heldPictures(document);
    EXPECT_EQ(held.attachments, 1);
    EXPECT_EQ(held.placeholders, 0);
    // The height shrinks by the same factor as the width and loses its fraction: at a width of
    // 1280, 3400 * 1280 / 5000 = 870.4 gives 870 rows.
    EXPECT_EQ(held.heldBytes, qint64(PictureLoader::maximumDecodedWidth) * 870 * 4);
}

TEST(MarkdownPictureBudget, PicturesTheTimingRefusesShowTheirPlaceholderAndEveryDecodingItAllowsEnds)
{
    PictureFolder folder(QStringLiteral("timed-pictures"));
    QString markdown;
    for (int i = 0; i < 4; ++i)
        markdown += QStringLiteral("![timed %1](%2)\n\n").arg(i).arg(folder.add(QStringLiteral("timed-%1.png").arg(i), QSize(30, 20)));
    markdown += QStringLiteral("![timed 0 again](timed-0.png)\n");

    int asked = 0;
    int ended = 0;
    MarkdownRenderer renderer(QUrl::fromLocalFile(folder.path() + u'/'), 15, distinctPalette(), false);
    // The first callback allows a decoding, the second hears that one ended. Pictures 0 and 1 are
    // allowed, 2 and 3 refused, and the repeat of 0 reuses its image without a question: four
    // questions, two endings.
    renderer.setPictureTiming({[&] { return ++asked <= 2; }, [&] { ++ended; }});
    const RenderedDocument document = renderer.render(markdown);

    const HeldPictures held = heldPictures(document);
    EXPECT_EQ(held.attachments, 3); // the first picture twice
    EXPECT_EQ(held.distinctImages.size(), 2);
    EXPECT_EQ(held.placeholders, 2);
    EXPECT_GE(find(document, QStringLiteral("[image: timed 3]")), 0);
    EXPECT_EQ(asked, 4) << "a picture decoded once is not asked for again";
    EXPECT_EQ(ended, 2);
}
