/*
 * Checks how BoundedRenderer charges picture decoding against its time limit, first with scripted
 * steps, then through the shell's preview and PDF export. The render function moves a fake clock
 * forward from inside the render, while the renderer reads the same clock to judge lateness. The
 * decoding hooks mark which stretches of time belong to pictures. In the scripted tests a promise
 * keeps a late render open, so it is released only after render() has returned its outcome.
 */
#include "ShellFixtures.h"

#include "platform/TextDocumentConverter.h"
#include "shell/BoundedRenderer.h"
#include "shell/ReaderTextView.h"

#include <QPdfDocument>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <atomic>
#include <future>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace std::chrono_literals;

namespace {

// A clock that moves only when a test moves it, so what a render "takes" is what
// the test says, however loaded the machine is.
class FakeClock {
public:
    BoundedRenderer::Clock clock() const
    {
        // The closure owns a share of the counter, not a pointer to this object, so it stays valid
        // after the FakeClock is gone and sees each later advance.
        return [now = m_now] { return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(now->load())); };
    }
    void advance(std::chrono::nanoseconds by) { *m_now += by.count(); }

private:
    // Copies of a FakeClock share this one counter, so a copy captured by a render function moves
    // the renderer's clock too. It is atomic because one thread may advance it while another reads
    // it.
    std::shared_ptr<std::atomic<std::int64_t>> m_now = std::make_shared<std::atomic<std::int64_t>>(0);
};

RenderRequest request()
{
    RenderRequest made;
    made.markdown = QStringLiteral("text");
    made.baseURL = QUrl::fromLocalFile(QStringLiteral("/docs/"));
    return made;
}

constexpr std::chrono::milliseconds limit = 50ms;
constexpr std::chrono::milliseconds allowance = BoundedRenderer::pictureAllowance;

// One step of a render that the fake clock times: a picture's decoding, or other work.
struct Step {
    bool picture;
    std::chrono::milliseconds takes;
};

} // namespace

TEST(BoundedRenderer, TimeSpentDecodingPicturesIsGrantedOnTopOfTheLimitUpToTheAllowance)
{
    // With a limit of 50 ms, a picture taking the allowance plus 25 ms charges 25 ms to the limit
    // and still renders; one taking the allowance plus 51 ms overruns it. Unused allowance is not
    // transferable: 51 ms of other work is late even with half the allowance left.
    const struct {
        const char* name;
        std::vector<Step> steps;
        BoundedRenderer::Outcome outcome;
        // Holds one entry for each picture step and none for other work, so the case with only
        // other work expects an empty list.
        std::vector<bool> allowed; // what each picture step was told
    } cases[] = {
        {"pictures far longer than the limit", {{true, allowance / 4}, {true, allowance / 4}, {true, allowance / 4}},
            BoundedRenderer::Outcome::rendered, {true, true, true}},
        {"no picture once the allowance is spent", {{true, allowance}, {true, 1ms}}, BoundedRenderer::Outcome::rendered,
            {true, false}},
        {"a picture past the allowance takes from the limit", {{true, allowance + limit / 2}},
            BoundedRenderer::Outcome::rendered, {true}},
        {"a picture past the allowance and the limit", {{true, allowance + limit + 1ms}},
            BoundedRenderer::Outcome::tooSlow, {true}},
        {"other work past the limit", {{false, limit + 1ms}}, BoundedRenderer::Outcome::tooSlow, {}},
        {"pictures lend nothing to other work", {{true, allowance / 2}, {false, limit + 1ms}},
            BoundedRenderer::Outcome::tooSlow, {true}},
    };
    for (const auto& [name, steps, outcome, allowed] : cases) {
        SCOPED_TRACE(name);
        FakeClock clock;
        std::promise<void> release;
        auto told = std::make_shared<std::vector<bool>>();
        BoundedRenderer renderer;
        renderer.setTimeLimit(limit);
        renderer.setClock(clock.clock());
        const bool late = outcome == BoundedRenderer::Outcome::tooSlow;
        renderer.setRenderFunction([&steps, clock, told, late, released = release.get_future().share()](
                                       const RenderRequest&, const RenderHooks& hooks) mutable {
            for (const Step& step : steps) {
                // Other work never asks. A refused picture still moves the clock below, but as
                // ordinary work, and skips decodingEnded because no decoding began.
                const bool decoding = step.picture && hooks.pictures.decodingBegins();
                if (step.picture)
                    told->push_back(decoding);
                // Must come between the two hooks, or a picture's time would count as other work.
                clock.advance(step.takes);
                if (decoding)
                    hooks.pictures.decodingEnded();
            }
            // Each render holds a while before it ends, so that it is judged as it
            // stands; one that should be late holds until it is found late (one
            // wrongly waited for is let go after a while).
            released.wait_for(late ? 10s : 4 * limit);
            return RenderedDocument{AttributedString(QStringLiteral("done")), {}};
        });
        EXPECT_EQ(renderer.render(request()).outcome, outcome);
        release.set_value();
        // A late worker is still running when render() returns. The vector it fills has no lock,
        // so it is read only once the renderer is free again.
        if (late)
            ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isBusy(); }, 20000));
        EXPECT_EQ(*told, allowed);
    }
}

TEST(BoundedRenderer, ARenderGivenUpOnDecodesNoMorePictures)
{
    FakeClock clock;
    std::promise<void> release;
    // -1 means the worker has not asked yet, 0 that it was refused, 1 that it was allowed.
    auto told = std::make_shared<std::atomic<int>>(-1);
    BoundedRenderer renderer;
    renderer.setTimeLimit(limit);
    renderer.setClock(clock.clock());
    renderer.setRenderFunction([clock, told, released = release.get_future().share()](
                                   const RenderRequest&, const RenderHooks& hooks) mutable {
        // Moving the clock to 51 ms before holding makes the render late while its worker is still
        // alive; the worker then asks for a picture only after being given up on.
        clock.advance(limit + 1ms);
        released.wait();
        *told = hooks.pictures.decodingBegins() ? 1 : 0;
        return RenderedDocument{};
    });
    ASSERT_EQ(renderer.render(request()).outcome, BoundedRenderer::Outcome::tooSlow);
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *told != -1; }, 20000));
    EXPECT_EQ(*told, 0);
}

namespace {

// The picture fragments of a text document.
int pictureCount(const QTextDocument& document)
{
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            pictures += fragment.fragment().charFormat().objectType() == TextDocumentConverter::attachmentObjectType;
    }
    return pictures;
}

// The pixels of `image` within a few steps of `colour`.
int pixelsNear(const QImage& image, QColor colour)
{
    int near = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The differences of the three channels are summed: 5 + 5 + 10 = 20 counts as near, 10
            // + 10 + 10 = 30 does not.
            near += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                        + std::abs(pixel.blue() - colour.blue())
                    < 24;
        }
    }
    return near;
}

} // namespace

TEST(PictureTime, PicturesSlowerThanTheLimitAreTypesetInThePreviewAndThePdfUntilTheirAllowanceIsSpent)
{
    // Four pictures that each take a little over a third of the allowance to decode,
    // by a clock that only the decoding moves: the Markdown alone is never late.
    const QColor colour(200, 40, 160);
    const QDir home(TestSupport::scratchHome());
    ASSERT_TRUE(home.mkpath(QStringLiteral("pictures")));
    QString markdown = QStringLiteral("# Pictures\n\n");
    for (int i = 1; i <= 4; ++i) {
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(colour);
        const QString name = QStringLiteral("pictures/p%1.png").arg(i);
        ASSERT_TRUE(picture.save(home.filePath(name)));
        markdown += QStringLiteral("![picture %1](%2)\n\n").arg(i).arg(name);
    }
    const QString path = writeDocument(QStringLiteral("pictures.md"), markdown.toUtf8());
    auto delegate = launched({path});
    FakeClock clock;
    BoundedRenderer& renderer = delegate->previewRenderer();
    renderer.setTimeLimit(1s);
    renderer.setClock(clock.clock());
    renderer.setRenderFunction([clock](const RenderRequest& request, const RenderHooks& hooks) mutable {
        RenderHooks slow = hooks;
        // Wraps only the ending hook, so the renderer's own decodingBegins still decides. The
        // clock moves before the original hook is called, which puts the delay inside the
        // picture's time.
        slow.pictures.decodingEnded = [clock, ended = hooks.pictures.decodingEnded]() mutable {
            // After two pictures about two thirds of the allowance is gone, so the third may
            // begin. Three use it up with 1 to 3 ms over, whatever the division rounds off, so the
            // fourth is refused; the excess fits easily in the 1 s limit.
            clock.advance(allowance / 3 + 1ms);
            ended();
        };
        return BoundedRenderer::renderMarkdown(request, slow);
    });

    delegate->render();
    const QString preview = delegate->textView()->document()->toPlainText();
    EXPECT_FALSE(preview.startsWith(BoundedRenderer::notice)) << preview.toStdString();
    EXPECT_EQ(pictureCount(*delegate->textView()->document()), 3);
    // A refused picture leaves its alternative text in this form instead of failing the render.
    EXPECT_EQ(preview.count(QStringLiteral("[image: ")), 1);
    EXPECT_TRUE(preview.contains(QStringLiteral("[image: picture 4]")));

    const QString pdf = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("pictures.pdf"));
    AlertCatcher alerts;
    alerts.answerFileDialogs({pdf});
    // The export needs an allowance of its own: had the preview's spending carried over, no
    // picture would be drawn and the pixel count below would fail.
    delegate->exportPDF();
    EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.texts().join(u'|').toStdString();
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    QString text;
    int picturePixels = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        text += document.getAllText(page).text();
        picturePixels += pixelsNear(document.render(page, QSize(612, 792)), colour);
    }
    EXPECT_FALSE(text.contains(QStringLiteral("could not be typeset in time"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[image: picture 4]"))) << text.toStdString();
    // Three pictures of 120 x 80 points, drawn at 1 pixel a point.
    EXPECT_GT(picturePixels, 3 * 120 * 80 * 9 / 10);
    // Three pictures cover 28800 pixels. The lower bound, 25920, tolerates a tenth lost, as at
    // blended edges; the upper, 38400, rules out a complete fourth picture.
    EXPECT_LT(picturePixels, 4 * 120 * 80);
}
