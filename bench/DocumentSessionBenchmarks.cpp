// What typing costs in a real window: the work each keystroke does at once, and the
// live update 0.2 s after the last one, on documents of the render benchmarks' sizes.

#include "DocumentSessionBenchmarks.h"

#include "BenchmarkInputs.h"
#include "PeakMemory.h"
#include "RenderBenchmarks.h"
#include "WindowHold.h"

#include "shell/AppDelegate.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/HeadingSidebar.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace BorvaneMarkdown::DocumentSessionBenchmarks {

namespace {

// A launched shell showing `markdown` in the source view, caret at the end, in a
// window of an ordinary size; null when the document could not be opened.
std::unique_ptr<AppDelegate> shellTyping(const QString& markdown, const char* label)
{
    const QString path
        = BenchmarkInputs::scratchFile(markdown, QStringLiteral("typing-%1.md").arg(QLatin1String(label)));
    if (path.isEmpty())
        return nullptr;
    auto delegate = std::make_unique<AppDelegate>(QStringList{QStringLiteral("BorvaneMarkdown"), path});
    delegate->applicationDidFinishLaunching();
    if (delegate->sessions().size() != 1 || delegate->sessions().front().title != QFileInfo(path).fileName())
        return nullptr;
    delegate->window()->resize(1200, 800);
    delegate->setMode(ReaderMode::source);
    QApplication::processEvents();
    delegate->sourceTextView()->moveCursor(QTextCursor::End);
    return delegate;
}

void typeOneCharacter(AppDelegate& delegate)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(delegate.sourceTextView(), &press);
}

// One keystroke is recorded: the text is the document's, marked, and a live update waits.
bool keystrokeIsRecorded(AppDelegate& delegate)
{
    const QString before = delegate.sessions().front().markdown;
    typeOneCharacter(delegate);
    const AppDelegate::DocumentSession& session = delegate.sessions().front();
    return session.markdown == before + u'x' && session.hasUnsavedChanges && delegate.liveUpdate()
        && delegate.liveUpdate()->isActive() && delegate.window()->windowTitle().endsWith(QStringLiteral(" — Edited"));
}

void keystroke(benchmark::State& state, const QString& markdown, const char* label)
{
    const std::unique_ptr<AppDelegate> delegate = shellTyping(markdown, label);
    if (!delegate || !keystrokeIsRecorded(*delegate)) {
        state.SkipWithError("the keystroke was not recorded");
        return;
    }
    // The event loop never turns here, so the live update never runs in between.
    for (auto _ : state)
        typeOneCharacter(*delegate);
    state.SetBytesProcessed(state.iterations() * markdown.toUtf8().size());
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
}

void liveUpdate(benchmark::State& state, const QString& markdown, const char* label)
{
    const std::unique_ptr<AppDelegate> delegate = shellTyping(markdown, label);
    if (!delegate || !keystrokeIsRecorded(*delegate)) {
        state.SkipWithError("the keystroke was not recorded");
        return;
    }
    // The typed character reaches the preview.
    const QString before = delegate->textView()->document()->toPlainText();
    delegate->liveUpdateFired();
    if (delegate->textView()->document()->toPlainText() == before || delegate->headings().empty()) {
        state.SkipWithError("the live update did not show the typed text");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        typeOneCharacter(*delegate);
        state.ResumeTiming();
        delegate->liveUpdateFired();
    }
    state.SetBytesProcessed(state.iterations() * markdown.toUtf8().size());
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
}

// A document opened in a tab of a running window until the window answers again:
// the file read, the render, the outline, the scroll map and the minimap. The tab is
// closed again between iterations, untimed.
void opening(benchmark::State& state, const QString& markdown, const char* label)
{
    const QString path = BenchmarkInputs::scratchFile(markdown, QStringLiteral("open-%1.md").arg(QLatin1String(label)));
    auto delegate = std::make_unique<AppDelegate>(QStringList{QStringLiteral("BorvaneMarkdown")});
    delegate->applicationDidFinishLaunching();
    delegate->window()->resize(1200, 800);
    WindowHold::drainEvents();
    for (auto _ : state) {
        if (!delegate->openDocument(QUrl::fromLocalFile(path))) {
            state.SkipWithError("the document did not open");
            return;
        }
        WindowHold::drainEvents();
        state.PauseTiming();
        delegate->closeCurrentTab();
        WindowHold::drainEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * markdown.toUtf8().size());
}

// One render of the preview in a window showing it: the styled text, the document
// made from it, the swap and the layout; what opening a document is measured against.
void previewRender(benchmark::State& state, const QString& markdown, const char* label)
{
    const std::unique_ptr<AppDelegate> delegate = shellTyping(markdown, label);
    if (!delegate) {
        state.SkipWithError("the document did not open");
        return;
    }
    delegate->setMode(ReaderMode::preview);
    WindowHold::drainEvents();
    for (auto _ : state) {
        delegate->renderPreview(true);
        state.PauseTiming();
        WindowHold::drainEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * markdown.toUtf8().size());
}

// What each render of the selected document leaves in memory: the resident size's
// growth over the renders, per render.
void renderMemory(benchmark::State& state, const QString& markdown, const char* label)
{
    const std::unique_ptr<AppDelegate> delegate = shellTyping(markdown, label);
    if (!delegate) {
        state.SkipWithError("the document did not open");
        return;
    }
    delegate->setMode(ReaderMode::preview);
    // The first renders settle the caches of fonts and formats.
    for (int round = 0; round < 3; ++round) {
        delegate->render();
        WindowHold::drainEvents();
    }
    const double before = PeakMemory::residentBytes();
    for (auto _ : state) {
        delegate->render();
        WindowHold::drainEvents();
    }
    const double growth = PeakMemory::residentBytes() - before;
    state.counters["bytes_per_render"] = growth / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// `count` headings of every level, each followed by nothing else.
QString headingsOnly(int count)
{
    QString markdown;
    for (int index = 0; index < count; ++index)
        markdown += QString(index % 6 + 1, u'#') + QStringLiteral(" Heading %1\n").arg(index);
    return markdown;
}

// The outline's row heights as a render asks for them: right after the outline made
// its cells, whose first polish is still waiting in the event queue.
void outlineRowHeights(benchmark::State& state, int count)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto cells = std::make_unique<QWidget>();
        for (int row = 0; row < count; ++row)
            new HeadingSidebarCell(cells.get());
        state.ResumeTiming();
        double total = 0;
        for (int row = 0; row < count; ++row)
            total += HeadingSidebarLayout::rowHeight(QStringLiteral("Heading %1").arg(row), row % 6 + 1, 220);
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        cells.reset();
        WindowHold::drainEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

void registerAll()
{
    // Before any shell reads or writes a setting.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(variable, QDir(BenchmarkInputs::scratchFolder()).filePath(QString::fromLatin1(variable)).toLocal8Bit());

    using Body = void (*)(benchmark::State&, const QString&, const char*);
    const std::pair<const char*, Body> cases[] = {{"Keystroke", keystroke}, {"LiveUpdate", liveUpdate}};
    for (const RenderBenchmarks::SizedInput& size : RenderBenchmarks::sizes()) {
        const QString markdown = BenchmarkInputs::largeMarkdown(size.bytes);
        for (const auto& [name, body] : cases) {
            const char* label = size.label;
            benchmark::RegisterBenchmark(("Session/" + std::string(name) + "/" + label).c_str(),
                [body, markdown, label](benchmark::State& state) { body(state, markdown, label); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        }
    }

    const std::pair<const char*, QString> openings[]
        = {{"1MB", BenchmarkInputs::largeMarkdown(1 << 20)}, {"10MB", BenchmarkInputs::largeMarkdown(10 << 20)},
            {"10000headings", headingsOnly(10000)}, {"20000headings", headingsOnly(20000)}};
    for (const auto& [label, markdown] : openings) {
        benchmark::RegisterBenchmark(("Session/Open/" + std::string(label)).c_str(),
            [markdown = markdown, label = label](benchmark::State& state) { opening(state, markdown, label); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("Session/RenderPreview/" + std::string(label)).c_str(),
            [markdown = markdown, label = label](benchmark::State& state) { previewRender(state, markdown, label); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    const QString memoryInput = BenchmarkInputs::largeMarkdown(75 * 1024);
    benchmark::RegisterBenchmark("Session/RenderMemory/75KB",
        [memoryInput](benchmark::State& state) { renderMemory(state, memoryInput, "memory"); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    benchmark::RegisterBenchmark(
        "Outline/RowHeights/10000", [](benchmark::State& state) { outlineRowHeights(state, 10000); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

} // namespace BorvaneMarkdown::DocumentSessionBenchmarks
