// The preview's render of real-world Markdown, step by step, beside the two
// baselines on the same input: cmark-gfm alone (the parse with our extensions, and
// its HTML renderer) and Qt's own QTextDocument::setMarkdown. Layout is at a fixed
// width in every case. Each runs three times; BenchmarkMain prints the ratios of the
// medians.

#include "BenchmarkInputs.h"
#include "PeakMemory.h"
#include "RenderBenchmarks.h"

#include "platform/TextDocumentConverter.h"
#include "rendering/Markdown.h"
#include "rendering/MarkdownNode.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace BorvaneMarkdown::RenderBenchmarks {

namespace {

constexpr double layoutWidth = 800;

const ThemePalette& palette()
{
    static const ThemePalette value;
    return value;
}

RenderedDocument ourRender(const QString& markdown)
{
    return MarkdownRenderer(QUrl::fromLocalFile(QStringLiteral("/nonexistent-borvane-bench/")), 15, palette(), false)
        .render(markdown);
}

// Setting the width is not enough to time a layout: asking for documentSize() makes Qt finish
// laying out the whole document.
void layOut(QTextDocument& document)
{
    document.setTextWidth(layoutWidth);
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
}

// The same chain as the separate steps, with the freeing of the styled text and the document
// counted as well.
void ourWholeRender(const QString& markdown)
{
    const RenderedDocument rendered = ourRender(markdown);
    const std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(rendered.attributed);
    layOut(*document);
}

void qtRender(const QString& markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    layOut(document);
}

// cmark-gfm as our parse uses it: the table, strikethrough and autolink extensions.
struct CmarkParse {
    // Both are owned here. The parser outlives the parse because cmarkToHTML() still needs its
    // list of extensions.
    cmark_parser* parser = nullptr;
    cmark_node* document = nullptr;

    explicit CmarkParse(const QByteArray& utf8)
    {
        // Must come before the lookups below: an unregistered extension is not found, and the null
        // check would then quietly leave it out of the parse.
        cmark_gfm_core_extensions_ensure_registered();
        parser = cmark_parser_new(CMARK_OPT_DEFAULT);
        for (const char* name : {"table", "strikethrough", "autolink"}) {
            if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
                cmark_parser_attach_syntax_extension(parser, extension);
        }
        cmark_parser_feed(parser, utf8.constData(), static_cast<size_t>(utf8.size()));
        // Finishing hands the tree to the caller, so freeing the parser does not free it and the
        // destructor releases both.
        document = cmark_parser_finish(parser);
    }
    ~CmarkParse()
    {
        cmark_node_free(document);
        cmark_parser_free(parser);
    }
    // A copy would free the same tree and parser twice.
    CmarkParse(const CmarkParse&) = delete;
    CmarkParse& operator=(const CmarkParse&) = delete;
};

void cmarkToHTML(const QByteArray& utf8)
{
    const CmarkParse parsed(utf8);
    // The renderer needs the extensions to write their nodes, such as tables. The string comes
    // from cmark's default allocator, so the caller releases it with free().
    char* html = cmark_render_html(parsed.document, CMARK_OPT_DEFAULT, cmark_parser_get_syntax_extensions(parsed.parser));
    benchmark::DoNotOptimize(html);
    std::free(html);
}

// Called after the timing loop, when the iteration count is final and the conversion to UTF-8
// costs no measured time. Bytes are counted in UTF-8, not in QString's UTF-16 units: 20 iterations
// over 1,000,000 bytes report 20,000,000.
void setBytes(benchmark::State& state, const QString& markdown)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * markdown.toUtf8().size());
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
}

// Qt's setMarkdown silently drops the text after some HTML blocks; a ratio against it
// only means something when its document holds about as much text as ours.
constexpr double comparableShare = 0.9;

// Keyed by size label, filled by registerAll() and read by qtBaselineProblem(). A size whose
// baseline is comparable has no entry.
std::map<std::string, std::string>& qtBaselineProblems()
{
    static std::map<std::string, std::string> problems;
    return problems;
}

// Letters only: the two documents draw list markers, rules and table borders differently.
int letterCount(const QTextDocument& document)
{
    const QString text = document.toPlainText();
    return static_cast<int>(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }));
}

// The share must lie between 0.9 and about 1.11, so too much text fails as well as too little.
// With 1000 letters of ours, 850 of Qt's give 0.85 and a message saying 85 %, while 950 give an
// empty string.
std::string compareQtBaseline(const QString& markdown)
{
    const std::unique_ptr<QTextDocument> ours = TextDocumentConverter::toTextDocument(ourRender(markdown).attributed);
    QTextDocument qt;
    qt.setMarkdown(markdown);
    const int ourLetters = letterCount(*ours);
    const int qtLetters = letterCount(qt);
    // The floor of 1 avoids dividing by zero when our document has no letters.
    const double share = static_cast<double>(qtLetters) / std::max(1, ourLetters);
    if (share >= comparableShare && share <= 1 / comparableShare)
        return {};
    return "Qt's setMarkdown document holds " + std::to_string(qtLetters) + " letters, ours "
        + std::to_string(ourLetters) + " (" + std::to_string(std::lround(share * 100))
        + " %): it did not render the same text";
}

// Each benchmark takes its input by size; the names carry the size label.
using Body = void (*)(benchmark::State&, const QString&);

void oursParse(benchmark::State& state, const QString& markdown)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownTree::parse(markdown));
    setBytes(state, markdown);
}

// Starts from the Markdown, so this figure contains the parse that oursParse() times alone. The
// conversion and layout steps do not: adding steps 2, 3 and 4 approximates the whole, while adding
// step 1 too would count the parse twice.
void oursStyledText(benchmark::State& state, const QString& markdown)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ourRender(markdown));
    setBytes(state, markdown);
}

void oursConversion(benchmark::State& state, const QString& markdown)
{
    // Rendered once before the loop, so only the conversion is timed, along with freeing each
    // resulting document.
    const RenderedDocument rendered = ourRender(markdown);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextDocumentConverter::toTextDocument(rendered.attributed));
    setBytes(state, markdown);
}

void oursLayout(benchmark::State& state, const QString& markdown)
{
    const RenderedDocument rendered = ourRender(markdown);
    for (auto _ : state) {
        // Each iteration needs a new document, since one already laid out at this width would have
        // little left to do. Building and freeing it happen while the clock is stopped.
        state.PauseTiming();
        std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(rendered.attributed);
        state.ResumeTiming();
        layOut(*document);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    setBytes(state, markdown);
}

void oursWhole(benchmark::State& state, const QString& markdown)
{
    for (auto _ : state)
        ourWholeRender(markdown);
    setBytes(state, markdown);
}

void cmarkParse(benchmark::State& state, const QString& markdown)
{
    // Converted before the loop, so cmark is timed from the UTF-8 it takes as input, without the
    // cost of getting there from a QString.
    const QByteArray utf8 = markdown.toUtf8();
    for (auto _ : state) {
        const CmarkParse parsed(utf8);
        benchmark::DoNotOptimize(parsed.document);
    }
    setBytes(state, markdown);
}

void cmarkHTML(benchmark::State& state, const QString& markdown)
{
    const QByteArray utf8 = markdown.toUtf8();
    for (auto _ : state)
        cmarkToHTML(utf8);
    setBytes(state, markdown);
}

void qtSetMarkdown(benchmark::State& state, const QString& markdown)
{
    for (auto _ : state) {
        QTextDocument document;
        document.setMarkdown(markdown);
        // Reading the character count does not ask for a layout, which keeps this figure apart
        // from qtSetMarkdownAndLayout().
        benchmark::DoNotOptimize(document.characterCount());
    }
    setBytes(state, markdown);
}

void qtSetMarkdownAndLayout(benchmark::State& state, const QString& markdown)
{
    for (auto _ : state)
        qtRender(markdown);
    setBytes(state, markdown);
}

// Peak memory is measured once, outside the timing loop, as memory added per
// megabyte of Markdown.
void peakMemory(benchmark::State& state, const QString& markdown, const std::function<void()>& work)
{
    // The library expects a body to run its loop, so this one does a token read; the reported time
    // says nothing about the work.
    for (auto _ : state)
        benchmark::DoNotOptimize(markdown.size());
    state.SetLabel(BenchmarkInputs::largeMarkdownOrigin().toStdString());
    // Decimal megabytes on both sides: a peak of 30,000,000 bytes for 1,000,000 bytes of Markdown
    // gives 30. The counter is 0 when the kernel's counters are unavailable.
    const double megabytes = markdown.toUtf8().size() / 1e6;
    state.counters["peak_MB_per_MB"] = PeakMemory::peakBytes(work) / 1e6 / megabytes;
}

} // namespace

// Meaningful only after registerAll(): before it, or for an unknown label, the result is empty
// just as for a good baseline.
std::string qtBaselineProblem(const std::string& sizeLabel)
{
    const auto found = qtBaselineProblems().find(sizeLabel);
    return found == qtBaselineProblems().end() ? std::string() : found->second;
}

// Keep the largest last: registerAll() takes the final entry for the memory benchmarks, whose
// names end in a fixed "1MB".
const std::vector<SizedInput>& sizes()
{
    static const std::vector<SizedInput> all = {
        {"10KB", 10 * 1000},
        {"100KB", 100 * 1000},
        {"1MB", 1000 * 1000},
    };
    return all;
}

void registerAll()
{
    // These names are the middle part of the full ones, as in "Render/Ours/4-Layout/100KB".
    const std::pair<const char*, Body> steps[] = {
        {"Ours/1-Parse", oursParse},
        {"Ours/2-StyledText", oursStyledText},
        {"Ours/3-Conversion", oursConversion},
        {"Ours/4-Layout", oursLayout},
        {"Ours/Whole", oursWhole},
        {"CmarkGFM/Parse", cmarkParse},
        {"CmarkGFM/ParseAndHTML", cmarkHTML},
        {"Qt/SetMarkdown", qtSetMarkdown},
        {"Qt/SetMarkdownAndLayout", qtSetMarkdownAndLayout},
    };
    for (const SizedInput& size : sizes()) {
        const QString markdown = BenchmarkInputs::largeMarkdown(size.bytes);
        // Runs while registering, so each size costs one extra untimed render by both sides even
        // if a filter later skips its benchmarks.
        if (const std::string problem = compareQtBaseline(markdown); !problem.empty())
            qtBaselineProblems()[size.label] = problem;
        for (const auto& [name, body] : steps) {
            // Function pointer and text are captured by value, since the benchmarks run after this
            // function returns.
            benchmark::RegisterBenchmark(("Render/" + std::string(name) + "/" + size.label).c_str(),
                                         [body, markdown](benchmark::State& state) { body(state, markdown); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        }
    }
    // Memory on the largest input only: per megabyte it is the same at every size.
    const QString large = BenchmarkInputs::largeMarkdown(sizes().back().bytes);
    // Every entry starts from the same QString, so cmark's peak includes the UTF-8 copy made for
    // it.
    const std::pair<const char*, std::function<void()>> memory[] = {
        {"Ours/Whole", [large] { ourWholeRender(large); }},
        {"CmarkGFM/Parse", [large] { const CmarkParse parsed(large.toUtf8()); }},
        {"Qt/SetMarkdownAndLayout", [large] { qtRender(large); }},
    };
    for (const auto& [name, work] : memory) {
        // A single iteration also stops the library from calling the body repeatedly to find a
        // suitable count, which would repeat the costly work each time.
        benchmark::RegisterBenchmark(("PeakMemory/" + std::string(name) + "/1MB").c_str(),
                                     [large, work = work](benchmark::State& state) { peakMemory(state, large, work); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace BorvaneMarkdown::RenderBenchmarks
