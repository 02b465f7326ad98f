#include "DocumentSessionFixtures.h"

#include "shell/BoundedRenderer.h"
#include "shell/LongLineWrapping.h"
#include "views/Preferences.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <atomic>
#include <future>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::DocumentSessionFixtures;
using namespace std::chrono_literals;

namespace {

// A render that does not end before the test lets it: the stand-in for a parse
// that takes minutes. Released at the latest when it goes out of scope; what the
// worker reports lives as long as the worker needs it.
class HeldRender {
public:
    HeldRender()
        : m_state(std::make_shared<State>())
    {
        m_state->released = m_state->release.get_future().share();
    }
    ~HeldRender() { release(); }

    BoundedRenderer::RenderFunction function(const QString& text)
    {
        return [state = m_state, text](const RenderRequest&, const RenderHooks& hooks) {
            ++state->started;
            state->released.wait();
            state->proceeded = hooks.afterParse();
            ++state->ended;
            return RenderedDocument{AttributedString(text), {}};
        };
    }
    void release()
    {
        if (!m_state->isReleased.exchange(true))
            m_state->release.set_value();
    }
    // How many renders have begun, once the first has: a worker's thread may not
    // have run yet when its render is given up on a loaded machine.
    int startedOnceBegun() const
    {
        return QTest::qWaitFor([this] { return m_state->started > 0; }, 30000) ? int(m_state->started) : 0;
    }
    int ended() const { return m_state->ended; }
    bool proceeded() const { return m_state->proceeded; }

private:
    struct State {
        std::promise<void> release;
        std::shared_future<void> released;
        std::atomic<bool> isReleased = false;
        std::atomic<int> started = 0;
        std::atomic<int> ended = 0;
        std::atomic<bool> proceeded = false;
    };
    std::shared_ptr<State> m_state;
};

RenderRequest request(const QString& markdown)
{
    RenderRequest made;
    made.markdown = markdown;
    made.baseURL = QUrl::fromLocalFile(QStringLiteral("/docs/"));
    return made;
}

QString previewText(const AppDelegate& delegate)
{
    return delegate.textView()->document()->toPlainText();
}

// From now on the shell's renders are held by `held`, each given a short limit
// before the preview goes plain.
void holdRenders(AppDelegate& delegate, HeldRender& held)
{
    delegate.previewRenderer().setTimeLimit(20ms);
    delegate.previewRenderer().setRenderFunction(held.function(QStringLiteral("late render")));
}

// A shell showing `markdown` whose preview renders are held from now on.
std::unique_ptr<AppDelegate> shellWithHeldRenders(const QString& markdown, HeldRender& held)
{
    const QString path = writeDocument(QStringLiteral("held.md"), markdown.toUtf8());
    auto delegate = launched({path});
    holdRenders(*delegate, held);
    return delegate;
}

// From now on the renderer's renders are real ones, under a limit no real render of a
// test's text misses, however cold or loaded the process is.
void rendersForReal(BoundedRenderer& renderer)
{
    renderer.setRenderFunction(BoundedRenderer::renderMarkdown);
    renderer.setTimeLimit(60s);
}

} // namespace

TEST(BoundedRenderer, ARenderWithinItsLimitIsReturnedAsRendered)
{
    BoundedRenderer renderer;
    const BoundedRenderer::Result result = renderer.render(request(QStringLiteral("# Title\n\nbody")));
    ASSERT_EQ(result.outcome, BoundedRenderer::Outcome::rendered);
    EXPECT_EQ(result.document.attributed.string().left(5), QStringLiteral("Title"));
    ASSERT_EQ(result.document.headings.size(), 1U);
    EXPECT_FALSE(renderer.isBusy());
}

TEST(BoundedRenderer, ALateRenderIsDroppedAndNoSecondWorkerStartsUntilItEnds)
{
    HeldRender held;
    BoundedRenderer renderer;
    renderer.setTimeLimit(10ms);
    renderer.setRenderFunction(held.function(QStringLiteral("late")));
    EXPECT_EQ(renderer.render(request(QStringLiteral("a"))).outcome, BoundedRenderer::Outcome::tooSlow);
    EXPECT_TRUE(renderer.isBusy());
    // Later renders neither wait nor start a worker of their own.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(renderer.render(request(QStringLiteral("b"))).outcome, BoundedRenderer::Outcome::busy);
    EXPECT_EQ(held.startedOnceBegun(), 1);

    QSignalSpy freed(&renderer, &BoundedRenderer::becameFree);
    held.release();
    ASSERT_TRUE(freed.wait(5000));
    EXPECT_TRUE(held.proceeded()); // its owner still exists
    EXPECT_FALSE(renderer.isBusy());
    rendersForReal(renderer);
    const BoundedRenderer::Result next = renderer.render(request(QStringLiteral("fresh")));
    ASSERT_EQ(next.outcome, BoundedRenderer::Outcome::rendered);
    EXPECT_EQ(next.document.attributed.string().trimmed(), QStringLiteral("fresh"));
}

TEST(BoundedRenderer, AWorkerWhoseShellIsGoneStopsAfterItsParse)
{
    HeldRender held;
    {
        BoundedRenderer renderer;
        renderer.setTimeLimit(10ms);
        renderer.setRenderFunction(held.function(QStringLiteral("late")));
        EXPECT_EQ(renderer.render(request(QStringLiteral("a"))).outcome, BoundedRenderer::Outcome::tooSlow);
    }
    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.ended() == 1; }, 5000));
    EXPECT_FALSE(held.proceeded());
}

TEST(BoundedRenderer, TheLimitGrowsWithEachStartedMegabyte)
{
    const BoundedRenderer renderer;
    EXPECT_EQ(renderer.timeLimit(0), BoundedRenderer::timeLimitPerMegabyte);
    EXPECT_EQ(renderer.timeLimit(1024 * 1024 - 1), BoundedRenderer::timeLimitPerMegabyte);
    EXPECT_EQ(renderer.timeLimit(10 * 1024 * 1024), 11 * BoundedRenderer::timeLimitPerMegabyte);
}

TEST(PreviewTimeLimit, ADocumentPastTheLimitIsShownPlainlyUnderTheNoticeAndTheWindowGoesOn)
{
    HeldRender held;
    auto delegate = shellWithHeldRenders(QStringLiteral("# Title\n\nSome *text*.\n"), held);
    delegate->render();
    EXPECT_EQ(previewText(*delegate), BoundedRenderer::notice + QStringLiteral("\n\n# Title\n\nSome *text*.\n"));
    EXPECT_TRUE(delegate->headings().empty());

    // The event loop runs, and typing is recorded, while the render is still held.
    bool timerFired = false;
    QTimer::singleShot(0, delegate.get(), [&] { timerFired = true; });
    settle();
    EXPECT_TRUE(timerFired);
    delegate->setMode(ReaderMode::source);
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("More"));
    EXPECT_TRUE(selected(*delegate).hasUnsavedChanges);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate->liveUpdate()->isActive(); }, 5000));
    // The live update found the worker busy: the new text, plainly, at once.
    EXPECT_TRUE(previewText(*delegate).endsWith(QStringLiteral("Some *text*.\nMore")));
    EXPECT_EQ(held.startedOnceBegun(), 1);

    // Once the held render ends, its result is dropped and the newest text rendered.
    rendersForReal(delegate->previewRenderer());
    QSignalSpy freed(&delegate->previewRenderer(), &BoundedRenderer::becameFree);
    held.release();
    ASSERT_TRUE(freed.wait(5000));
    settle();
    EXPECT_FALSE(previewText(*delegate).contains(QStringLiteral("late render")));
    EXPECT_TRUE(previewText(*delegate).startsWith(QStringLiteral("Title\n")));
    EXPECT_TRUE(previewText(*delegate).contains(QStringLiteral("More")));
    EXPECT_EQ(delegate->headings().size(), 1U);
}

TEST(PreviewTimeLimit, ALateRenderNeverReachesTheDocumentOpenedSinceNorAClosedWindow)
{
    HeldRender held;
    const QString other = writeDocument(QStringLiteral("other.md"), "# Other\n");
    auto delegate = shellWithHeldRenders(QStringLiteral("# Slow\n"), held);
    delegate->render();
    ASSERT_TRUE(previewText(*delegate).startsWith(BoundedRenderer::notice));
    // Opened while the render is held, a document waits plainly and is rendered once
    // the held render ends.
    ASSERT_TRUE(delegate->openFile(other));
    EXPECT_EQ(previewText(*delegate), BoundedRenderer::notice + QStringLiteral("\n\n# Other\n"));
    rendersForReal(delegate->previewRenderer());
    QSignalSpy freed(&delegate->previewRenderer(), &BoundedRenderer::becameFree);
    held.release();
    ASSERT_TRUE(freed.wait(5000));
    settle();
    EXPECT_EQ(previewText(*delegate).trimmed(), QStringLiteral("Other"));

    // Every tab closed while a render is held: the empty state stays.
    HeldRender second;
    holdRenders(*delegate, second);
    delegate->render();
    ASSERT_TRUE(previewText(*delegate).startsWith(BoundedRenderer::notice));
    delegate->closeCurrentTab();
    delegate->closeCurrentTab();
    settle();
    ASSERT_TRUE(delegate->sessions().empty());
    const QString emptyState = previewText(*delegate);
    EXPECT_TRUE(emptyState.startsWith(QStringLiteral("No document open.")));
    QSignalSpy freedAgain(&delegate->previewRenderer(), &BoundedRenderer::becameFree);
    second.release();
    ASSERT_TRUE(freedAgain.wait(5000));
    settle();
    EXPECT_EQ(previewText(*delegate), emptyState);
}

TEST(LongLineWrapping, ARunWithoutBreaksWrapsAnywhereInBothViewsAndOrdinaryTextAtWords)
{
    const qsizetype limit = LongLineWrapping::longestUnbrokenRun;
    const struct {
        QString text;
        bool anywhere;
    } cases[] = {
        {QStringLiteral("a*").repeated(limit), true},
        {QString(limit, u'x') + u' ' + QString(limit, u'y'), false},
        {QStringLiteral("Ordinary words, ").repeated(limit), false},
        {QString(limit + 1, u'>'), true},
    };
    for (const auto& [text, anywhere] : cases)
        EXPECT_EQ(LongLineWrapping::needsWrapAnywhere(text), anywhere) << text.left(20).toStdString();

    const QString longRun = writeDocument(QStringLiteral("long-run.md"), QString(2 * limit, u'x').toUtf8());
    const QString ordinary = writeDocument(QStringLiteral("ordinary.md"), "Some words.\n");
    auto delegate = launched({ordinary, longRun});
    for (const auto& [title, mode] : {std::pair{QStringLiteral("long-run.md"), QTextOption::WrapAnywhere},
             std::pair{QStringLiteral("ordinary.md"), QTextOption::WrapAtWordBoundaryOrAnywhere}}) {
        for (const AppDelegate::DocumentSession& session : delegate->sessions()) {
            if (session.title == title)
                delegate->selectSession(session.id);
        }
        EXPECT_EQ(delegate->textView()->wordWrapMode(), mode) << title.toStdString();
        EXPECT_EQ(delegate->sourceTextView()->wordWrapMode(), mode) << title.toStdString();
    }
}

TEST(PreviewTimeLimit, TheSettingsSampleOfTheSelectedDocumentRendersWithinTheLimitToo)
{
    HeldRender held;
    auto delegate = shellWithHeldRenders(QStringLiteral("# Sample\n"), held);
    delegate->showPreferences();
    const QString sample = delegate->prefsController()->previewTextView()->document()->toPlainText();
    EXPECT_EQ(sample, BoundedRenderer::notice + QStringLiteral("\n\n# Sample\n"));
    EXPECT_EQ(held.startedOnceBegun(), 1);
    delegate->prefsController()->window()->hide();
}
