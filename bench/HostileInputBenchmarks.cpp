// The classic hostile inputs: how much time our code adds on top of cmark-gfm's
// parse, at two sizes, so BenchmarkMain can show that the share grows linearly.

#include "HostileInputBenchmarks.h"

#include "PathologicalInputs.h"

#include "rendering/Markdown.h"
#include "rendering/MarkdownNode.h"

#include <benchmark/benchmark.h>

namespace BorvaneMarkdown::HostileInputBenchmarks {

namespace {

// Only spaces change, so "deep nesting" becomes "deep-nesting"; a slash in a case name would pass
// through and add a level to the benchmark name.
std::string slug(const char* name)
{
    std::string result;
    for (const char* c = name; *c; ++c)
        result += *c == ' ' ? '-' : *c;
    return result;
}

} // namespace

std::vector<Measured> registerAll()
{
    // Static because the render lambdas use it without capturing it, and they run after this
    // function has returned.
    static const ThemePalette palette;
    std::vector<Measured> measured;
    for (const PathologicalInputs::Case& hostile : PathologicalInputs::cases()) {
        // Integer division: a typical size of 1000 gives 125 and 1000, so linear work grows about
        // eightfold between the two.
        for (const int size : {hostile.typicalSize / 8, hostile.typicalSize}) {
            const QString markdown = hostile.make(size);
            const std::string prefix = "Hostile/" + slug(hostile.name) + "/";
            const std::string suffix = "/" + std::to_string(size);
            Measured entry{hostile.name, size, markdown.toUtf8().size(), prefix + "Parse" + suffix,
                           prefix + "Render" + suffix};
            // The text is captured by value because the body runs long after this loop's variables
            // are gone.
            benchmark::RegisterBenchmark(entry.parseBenchmark.c_str(), [markdown](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(MarkdownTree::parse(markdown));
            })->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(3)->ReportAggregatesOnly(true);
            benchmark::RegisterBenchmark(entry.renderBenchmark.c_str(), [markdown](benchmark::State& state) {
                for (auto _ : state) {
                    // A new renderer for each iteration, so no state kept in one instance carries
                    // over; its construction is part of the time.
                    MarkdownRenderer renderer(QUrl::fromLocalFile(QStringLiteral("/nonexistent-borvane-bench/")), 15,
                                              palette, false);
                    benchmark::DoNotOptimize(renderer.render(markdown));
                }
            })->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(3)->ReportAggregatesOnly(true);
            // Moved only once both registrations have read the names out of it.
            measured.push_back(std::move(entry));
        }
    }
    return measured;
}

} // namespace BorvaneMarkdown::HostileInputBenchmarks
