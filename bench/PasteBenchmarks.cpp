// What a paste into the source costs, and how much of it the check before it takes:
// Qt lays the inserted text out inside the insertion, so a paste that would make the
// text too tall for Qt's layout is caught before it, and that check must cost little
// next to the insertion itself.

#include "PasteBenchmarks.h"

#include "BenchmarkInputs.h"
#include "WindowHold.h"

#include "platform/Font.h"
#include "platform/LayoutHeightLimit.h"
#include "shell/AppDelegate.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "shell/TallDocuments.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QTextDocument>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace BorvaneMarkdown::PasteBenchmarks {

namespace {

const QString shortSource = QStringLiteral("# a\n");
const Font editorFont = Font::monospaced(13);

struct Input {
    const char* name;
    QString (*make)();
};

QString lineBreaks()
{
    return QString(1'000'000, u'\n');
}
QString ordinaryText()
{
    return BenchmarkInputs::largeMarkdown(1'000'000);
}

const Input inputs[] = {
    {"a-megabyte-of-line-breaks", lineBreaks},
    {"a-megabyte-of-ordinary-text", ordinaryText},
};

// A shown source view of an ordinary window's size holding the short source in
// `font`, the caret at its end.
std::unique_ptr<ReaderTextView> shortSourceView(const Font& font)
{
    auto view = std::make_unique<ReaderTextView>();
    view->setAcceptRichText(false);
    view->resize(1200, 800);
    view->show();
    view->document()->setDefaultFont(font.toQFont());
    view->setPlainText(shortSource);
    view->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    return view;
}

// The font the short source with `pasted` at its end fits in at `view`'s width.
Font fittingFont(const QString& pasted, double width)
{
    QTextDocument result;
    result.setPlainText(shortSource + pasted);
    return TallDocuments::sourceFont(result, editorFont, width).value_or(editorFont);
}

// Pastes the clipboard into `view` and finishes the layout, which Qt otherwise
// completes in the background; false when the text did not arrive whole.
bool pasteAndLayOut(ReaderTextView& view, const QString& pasted)
{
    view.paste();
    view.document()->documentLayout()->documentSize();
    return view.document()->characterCount() == shortSource.size() + pasted.size() + 1;
}

void qtInsertion(benchmark::State& state, const Input& input)
{
    const QString pasted = input.make();
    QApplication::clipboard()->setText(pasted);
    const Font font = fittingFont(pasted, shortSourceView(editorFont)->textWidth());
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ReaderTextView> view = shortSourceView(font);
        state.ResumeTiming();
        if (!pasteAndLayOut(*view, pasted)) {
            state.SkipWithError("the text was not pasted");
            break;
        }
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = font.pointSize;
}

void checkedInsertion(benchmark::State& state, const Input& input)
{
    const QString pasted = input.make();
    QApplication::clipboard()->setText(pasted);
    double points = editorFont.pointSize;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ReaderTextView> view = shortSourceView(editorFont);
        ReaderTextView& shown = *view;
        // The owner the window gives its source: the text gets a font it fits in.
        shown.onTallerLayout
            = [&shown](ReaderTextView::TallerLayout, const LayoutHeightLimit::HeightInFont& heightIn, double) {
                  const std::optional<Font> font = TallDocuments::sourceFont(heightIn, editorFont);
                  if (font)
                      shown.document()->setDefaultFont(font->toQFont());
                  return font.has_value();
              };
        state.ResumeTiming();
        if (!pasteAndLayOut(shown, pasted)) {
            state.SkipWithError("the text was not pasted");
            break;
        }
        state.PauseTiming();
        points = shown.document()->defaultFont().pointSizeF() / Units::qtPointSize(1);
        view.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = points;
}

const AppDelegate::DocumentSession* sessionTitled(const AppDelegate& delegate, const QString& title)
{
    for (const AppDelegate::DocumentSession& session : delegate.sessions()) {
        if (session.title == title)
            return &session;
    }
    return nullptr;
}

void window(benchmark::State& state, const Input& input)
{
    const QString pasted = input.make();
    const QString copiedPath = BenchmarkInputs::scratchFile(pasted, QStringLiteral("copied.md"));
    const QString shortPath = BenchmarkInputs::scratchFile(shortSource, QStringLiteral("short.md"));
    if (copiedPath.isEmpty() || shortPath.isEmpty()) {
        state.SkipWithError("the documents could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto delegate
            = std::make_unique<AppDelegate>(QStringList{QStringLiteral("BorvaneMarkdown"), copiedPath, shortPath});
        delegate->applicationDidFinishLaunching();
        delegate->window()->resize(1200, 800);
        delegate->setMode(ReaderMode::source);
        const AppDelegate::DocumentSession* copied = sessionTitled(*delegate, QStringLiteral("copied.md"));
        const AppDelegate::DocumentSession* target = sessionTitled(*delegate, QStringLiteral("short.md"));
        if (!copied || !target) {
            state.SkipWithError("the documents did not open");
            break;
        }
        const QUuid targetID = target->id;
        delegate->selectSession(copied->id);
        WindowHold::drainEvents();
        delegate->sourceTextView()->selectAll();
        delegate->sourceTextView()->copy();
        delegate->selectSession(targetID);
        WindowHold::drainEvents();
        delegate->sourceTextView()->moveCursor(QTextCursor::End);
        state.ResumeTiming();

        delegate->sourceTextView()->paste();
        WindowHold::drainEvents();
        // The live update follows a pause in typing; a paste that holds the window
        // longer than that pause meets it in the events above. The wait itself is no
        // hold, so a live update still waiting runs now (and its timer goes with the
        // shell, untimed).
        if (delegate->liveUpdate() && delegate->liveUpdate()->isActive())
            delegate->liveUpdateFired();

        state.PauseTiming();
        // What the copy put on the clipboard (Qt's plain text of the copied document).
        const QString copiedText = QApplication::clipboard()->text();
        const AppDelegate::DocumentSession* pastedInto = sessionTitled(*delegate, QStringLiteral("short.md"));
        if (copiedText.size() < pasted.size() / 2 || !pastedInto || pastedInto->markdown != shortSource + copiedText) {
            state.SkipWithError("the text was not pasted");
            break;
        }
        state.counters["points"] = pastedInto->sourceFontSize;
        delegate.reset();
        WindowHold::drainEvents();
        state.ResumeTiming();
    }
}

} // namespace

void registerAll()
{
    for (const Input& input : inputs) {
        const std::string name(input.name);
        WindowHold::registerRow(
            "Paste/QtInsertion/" + name, [&input](benchmark::State& state) { qtInsertion(state, input); });
        WindowHold::registerRow(
            "Paste/CheckedInsertion/" + name, [&input](benchmark::State& state) { checkedInsertion(state, input); });
        WindowHold::registerRow("Paste/Window/" + name, [&input](benchmark::State& state) { window(state, input); });
    }
}

} // namespace BorvaneMarkdown::PasteBenchmarks
