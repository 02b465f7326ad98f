#pragma once

#include "rendering/Markdown.h"
#include "rendering/PictureTiming.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace BorvaneMarkdown {

// Everything one render needs, copied: a worker thread never reads the shell's
// documents, views, palette or settings.
struct RenderRequest {
    QString markdown;
    QUrl baseURL;
    double fontSize = 15;
    ThemePalette palette;
    bool softBreaksAsLineBreaks = false;
};

// What a render is given by the renderer that waits for it.
struct RenderHooks {
    // Called between the parse and the styling; when it returns false the render
    // stops there with an empty result.
    std::function<bool()> afterParse;
    // Times the decoding of the render's pictures, which has time of its own.
    PictureTiming pictures;
};

// Renders Markdown on a worker thread and waits for it at most a time limit, so no
// input can hold the window for long. A parse cannot be cancelled: a render past its
// limit is left to finish and its result is dropped in the worker, never delivered.
// At most one such render runs at a time; while it does, further renders are not
// started (they report `busy`) and `becameFree` follows when it ends.
// Decoding pictures does not count against the limit, which is meant for hostile
// Markdown: a render may take its limit plus the time its pictures took, counted up
// to `pictureAllowance`. Once that allowance is spent (or the render is given up
// on), the pictures not yet decoded show their placeholders.
class BoundedRenderer : public QObject {
    Q_OBJECT

public:
    enum class Outcome { rendered, tooSlow, busy };
    struct Result {
        Outcome outcome = Outcome::busy;
        RenderedDocument document; // the render when `rendered`
    };

    // Renders a request, calling the hooks as it goes.
    using RenderFunction = std::function<RenderedDocument(const RenderRequest&, const RenderHooks&)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A render may take this long per started megabyte of Markdown.
    static constexpr std::chrono::milliseconds timeLimitPerMegabyte{1000};
    // And this much more at most for decoding its pictures.
    static constexpr std::chrono::milliseconds pictureAllowance{20000};

    // The render function used unless a test sets another: a MarkdownRenderer.
    static RenderedDocument renderMarkdown(const RenderRequest& request, const RenderHooks& hooks);

    explicit BoundedRenderer(QObject* parent = nullptr);
    // Waits for a dropped render only while it styles (a bounded step), never while it
    // parses: such a worker stops after its parse without touching anything of Qt's.
    ~BoundedRenderer() override;

    Result render(RenderRequest request);
    // The limit for a Markdown text of `length` UTF-16 units.
    std::chrono::milliseconds timeLimit(qsizetype length) const;
    bool isBusy() const;

    // For tests: how renders run, a fixed limit, and the clock that times them.
    void setRenderFunction(RenderFunction function) { m_function = std::move(function); }
    void setTimeLimit(std::chrono::milliseconds limit) { m_fixedLimit = limit; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The text shown when a document cannot be typeset in time: a one-line notice,
    // then the Markdown as it is, in the monospaced font.
    static AttributedString plainText(const QString& markdown, double fontSize, const ThemePalette& palette,
        const QString& notice = BoundedRenderer::notice);
    static const QString notice;

Q_SIGNALS:
    // A render left past its limit has ended; a new one can start.
    void becameFree();

private:
    struct Job;
    void dropWhenDone(const std::shared_ptr<Job>& job);

    RenderFunction m_function;
    std::optional<std::chrono::milliseconds> m_fixedLimit;
    Clock m_clock = std::chrono::steady_clock::now;
    std::shared_ptr<Job> m_dropped; // the render left running past its limit, if any
};

} // namespace BorvaneMarkdown
