#include "shell/BoundedRenderer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace BorvaneMarkdown {

const QString BoundedRenderer::notice
    = QStringLiteral("This document could not be typeset in time and is shown as plain text.");

// One render's state, shared by the shell and its worker thread; every field is
// read and written under `mutex`.
struct BoundedRenderer::Job {
    using Time = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool dropped = false; // past its limit: the result is discarded in the worker
    bool stopped = false; // the shell is gone: end after the parse
    bool styling = false; // between the parse and the end of the render
    std::optional<RenderedDocument> result;
    BoundedRenderer* owner = nullptr; // told when a dropped render ends; null once gone

    Clock clock;
    Time started;
    Duration pictureTime{};       // taken by the pictures decoded so far
    std::optional<Time> decoding; // since when a picture decodes, while one does

    // How much longer the render may run before it is late, as it stands; zero or
    // less when it is late already.
    Duration timeLeft(std::chrono::milliseconds limit) const
    {
        const Time now = clock();
        const Duration pictures = pictureTime + (decoding ? now - *decoding : Duration{});
        const Duration left = limit + std::min<Duration>(pictures, pictureAllowance) - (now - started);
        // While a picture decodes within the allowance, nothing else runs.
        return decoding && left > Duration{} ? left + std::max<Duration>(pictureAllowance - pictures, {}) : left;
    }
};

BoundedRenderer::BoundedRenderer(QObject* parent)
    : QObject(parent)
    , m_function(renderMarkdown)
{
}

BoundedRenderer::~BoundedRenderer()
{
    if (!m_dropped)
        return;
    std::unique_lock lock(m_dropped->mutex);
    m_dropped->owner = nullptr;
    m_dropped->stopped = true;
    m_dropped->changed.wait(lock, [this] { return !m_dropped->styling; });
}

RenderedDocument BoundedRenderer::renderMarkdown(const RenderRequest& request, const RenderHooks& hooks)
{
    MarkdownRenderer renderer(request.baseURL, request.fontSize, request.palette, request.softBreaksAsLineBreaks);
    renderer.setAfterParse(hooks.afterParse);
    renderer.setPictureTiming(hooks.pictures);
    return renderer.render(request.markdown);
}

std::chrono::milliseconds BoundedRenderer::timeLimit(qsizetype length) const
{
    if (m_fixedLimit)
        return *m_fixedLimit;
    return timeLimitPerMegabyte * (length / (1024 * 1024) + 1);
}

bool BoundedRenderer::isBusy() const
{
    if (!m_dropped)
        return false;
    std::lock_guard lock(m_dropped->mutex);
    return !m_dropped->done;
}

BoundedRenderer::Result BoundedRenderer::render(RenderRequest request)
{
    if (isBusy())
        return {Outcome::busy, {}};
    m_dropped.reset();
    const std::chrono::milliseconds limit = timeLimit(request.markdown.size());
    auto job = std::make_shared<Job>();
    job->owner = this;
    job->clock = m_clock;
    job->started = m_clock();
    std::thread([job, request = std::move(request), function = m_function] {
        RenderHooks hooks;
        hooks.afterParse = [&job] {
            std::lock_guard lock(job->mutex);
            job->styling = !job->stopped;
            return job->styling;
        };
        // A render nobody waits for decodes no more pictures: it ends the sooner.
        hooks.pictures.decodingBegins = [&job] {
            std::lock_guard lock(job->mutex);
            if (job->dropped || job->stopped || job->pictureTime >= pictureAllowance)
                return false;
            job->decoding = job->clock();
            return true;
        };
        hooks.pictures.decodingEnded = [&job] {
            std::lock_guard lock(job->mutex);
            job->pictureTime += job->clock() - *job->decoding;
            job->decoding.reset();
            // The waiting shell's deadline may be nearer now.
            job->changed.notify_all();
        };
        RenderedDocument document = function(request, hooks);
        std::lock_guard lock(job->mutex);
        job->styling = false;
        job->done = true;
        if (!job->dropped)
            job->result = std::move(document);
        else if (BoundedRenderer* owner = job->owner) {
            // Posted, not called: the shell learns of it on its own thread, and a
            // shell destroyed before then removes the call with itself.
            QMetaObject::invokeMethod(
                owner, [owner, finished = std::weak_ptr<Job>(job)] { owner->dropWhenDone(finished.lock()); },
                Qt::QueuedConnection);
        }
        job->changed.notify_all();
    }).detach();

    std::unique_lock lock(job->mutex);
    for (;;) {
        if (job->done)
            return {Outcome::rendered, std::move(*job->result)};
        const Job::Duration left = job->timeLeft(limit);
        if (left <= Job::Duration{})
            break;
        job->changed.wait_for(lock, left);
    }
    job->dropped = true;
    m_dropped = job;
    return {Outcome::tooSlow, {}};
}

void BoundedRenderer::dropWhenDone(const std::shared_ptr<Job>& job)
{
    // A later render may have replaced the job already; then nothing waits for it.
    if (!job || job != m_dropped)
        return;
    m_dropped.reset();
    Q_EMIT becameFree();
}

AttributedString BoundedRenderer::plainText(
    const QString& markdown, double fontSize, const ThemePalette& palette, const QString& notice)
{
    TextAttributes noticeStyle;
    noticeStyle.font = Font::system(fontSize);
    noticeStyle.foreground = palette.blockquote;
    AttributedString text(notice + QStringLiteral("\n\n"), noticeStyle);
    TextAttributes plain;
    plain.font = Font::monospaced(fontSize * 0.95);
    plain.foreground = palette.text;
    text.append(markdown, plain);
    return text;
}

} // namespace BorvaneMarkdown
