// What typing costs in a real window: the work each keystroke does at once, and the
// live update 0.2 s after the last one, on documents of the render benchmarks' sizes.

#include "DocumentSessionBenchmarks.h"

#include "BenchmarkInputs.h"
#include "RenderBenchmarks.h"

#include "shell/AppDelegate.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace BorvaneMarkdown::DocumentSessionBenchmarks {

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir folder;
    return folder;
}

// A launched shell showing `markdown` in the source view, caret at the end, in a
// window of an ordinary size; null when the document could not be opened.
std::unique_ptr<AppDelegate> shellTyping(const QString& markdown, const char* label)
{
    const QString path = QDir(scratch().path()).filePath(QStringLiteral("typing-%1.md").arg(QLatin1String(label)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(markdown.toUtf8()) < 0)
        return nullptr;
    file.close();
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

} // namespace

void registerAll()
{
    // Before any shell reads or writes a setting.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(variable, QDir(scratch().path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());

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
}

} // namespace BorvaneMarkdown::DocumentSessionBenchmarks
