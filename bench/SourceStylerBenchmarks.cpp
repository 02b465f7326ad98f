#include "BenchmarkInputs.h"

#include "rendering/SourceStyler.h"

#include <QTextDocument>

#include <benchmark/benchmark.h>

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

// The live update after an edit that changed no colours: styling plus comparing
// every block's formats, nothing laid out again.
void restyleUnchanged(benchmark::State& state)
{
    QTextDocument document;
    document.setPlainText(BenchmarkInputs::largeMarkdown(megabyte));
    const ThemePalette palette;
    SourceStyler::restyle(document, palette, editorFont());
    for (auto _ : state)
        SourceStyler::restyle(document, palette, editorFont());
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
}
BENCHMARK(restyleUnchanged)->Unit(benchmark::kMillisecond);

// A new palette: every block gets new formats and is laid out again.
void restyleNewPalette(benchmark::State& state)
{
    QTextDocument document;
    document.setPlainText(BenchmarkInputs::largeMarkdown(megabyte));
    const ThemePalette palettes[] = {paletteWithText(Color::white(0.9)), paletteWithText(Color::white(0.1))};
    int turn = 0;
    for (auto _ : state)
        SourceStyler::restyle(document, palettes[turn++ % 2], editorFont());
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
}
BENCHMARK(restyleNewPalette)->Unit(benchmark::kMillisecond);

// About 1 MiB of lines on which the link pattern backtracks quadratically: the
// per-line budget keeps it near the cost of ordinary text.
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
BENCHMARK(attributedSourceHostileLines)->Arg(512)->Arg(8192)->Arg(megabyte)->Unit(benchmark::kMillisecond);

} // namespace
