#include "BenchmarkInputs.h"

#include "rendering/SourceStyler.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace BorvaneMarkdown;

namespace {

constexpr qsizetype megabyte = 1 << 20;

ThemePalette paletteWithText(const Color& text)
{
    ThemePalette palette;
    palette.text = text;
    return palette;
}

const Font& editorFont()
{
    static const Font font = Font::monospaced(13);
    return font;
}

// Styled text must keep every character: checked once, before timing.
bool keepsItsCharacters(const QString& markdown)
{
    return SourceStyler::attributedSource(markdown, ThemePalette(), editorFont()).string() == markdown;
}

// Colouring a whole document, at 256 KiB to 2 MiB: the fitted complexity shows it
// stays linear.
void attributedSource(benchmark::State& state)
{
    const QString markdown = BenchmarkInputs::largeMarkdown(state.range(0));
    if (!keepsItsCharacters(markdown)) {
        state.SkipWithError("the styled text lost characters");
        return;
    }
    const ThemePalette palette;
    for (auto _ : state)
        benchmark::DoNotOptimize(SourceStyler::attributedSource(markdown, palette, editorFont()));
    state.SetBytesProcessed(state.iterations() * markdown.toUtf8().size());
    state.SetComplexityN(state.range(0));
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
}
BENCHMARK(attributedSource)
    ->RangeMultiplier(2)
    ->Range(megabyte / 4, 2 * megabyte)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// A document of about `bytes` of Markdown, coloured once; nothing when the colouring
// changed its text or gave it no formats.
std::unique_ptr<QTextDocument> colouredDocument(qsizetype bytes, const ThemePalette& palette)
{
    auto document = std::make_unique<QTextDocument>();
    const QString markdown = BenchmarkInputs::largeMarkdown(bytes);
    document->setPlainText(markdown);
    SourceStyler::restyle(*document, palette, editorFont());
    const bool sound = document->toRawText().replace(QChar::ParagraphSeparator, u'\n') == markdown
        && !document->firstBlock().layout()->formats().isEmpty();
    return sound ? std::move(document) : nullptr;
}

// The live update after an edit that changed no colours: styling plus comparing
// every block's formats, nothing laid out again.
void restyleUnchanged(benchmark::State& state)
{
    const ThemePalette palette;
    const std::unique_ptr<QTextDocument> document = colouredDocument(megabyte, palette);
    if (!document) {
        state.SkipWithError("restyling changed the text or coloured nothing");
        return;
    }
    for (auto _ : state)
        SourceStyler::restyle(*document, palette, editorFont());
    state.SetBytesProcessed(state.iterations() * BenchmarkInputs::largeMarkdown(megabyte).toUtf8().size());
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
}
BENCHMARK(restyleUnchanged)->Unit(benchmark::kMillisecond);

// A new palette: every block gets new formats and is marked for layout again (the
// document has no view here, so the layout itself is not timed).
void restyleNewPalette(benchmark::State& state)
{
    const ThemePalette palettes[] = {paletteWithText(Color::white(0.9)), paletteWithText(Color::white(0.1))};
    const std::unique_ptr<QTextDocument> document = colouredDocument(megabyte, palettes[1]);
    if (!document) {
        state.SkipWithError("restyling changed the text or coloured nothing");
        return;
    }
    int turn = 0;
    for (auto _ : state)
        SourceStyler::restyle(*document, palettes[turn++ % 2], editorFont());
    state.SetBytesProcessed(state.iterations() * BenchmarkInputs::largeMarkdown(megabyte).toUtf8().size());
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
}
BENCHMARK(restyleNewPalette)->Unit(benchmark::kMillisecond);

// About 1 MiB of lines on which the link pattern backtracks quadratically: the
// per-line budget bounds the work. Lines of about 160 units are the worst case (each
// spends its whole budget floor of one engine step).
void attributedSourceHostileLines(benchmark::State& state)
{
    const QString markdown = BenchmarkInputs::hostileMarkdown(
        static_cast<int>(megabyte / state.range(0)), static_cast<int>(state.range(0)));
    if (!keepsItsCharacters(markdown)) {
        state.SkipWithError("the styled text lost characters");
        return;
    }
    const ThemePalette palette;
    for (auto _ : state)
        benchmark::DoNotOptimize(SourceStyler::attributedSource(markdown, palette, editorFont()));
    state.SetBytesProcessed(state.iterations() * markdown.size());
}
BENCHMARK(attributedSourceHostileLines)->Arg(160)->Arg(8192)->Arg(megabyte)->Unit(benchmark::kMillisecond);

} // namespace
