// BorvaneBenchmarks: runs every benchmark (Google Benchmark flags apply, e.g.
// --benchmark_filter=Render or Session), then prints the ratios that matter at a glance: our
// whole render against Qt's setMarkdown and against cmark-gfm's parse, and how our
// share of each hostile input's time grows with its size.

#include "BenchmarkInputs.h"
#include "DirectoryListingBenchmarks.h"
#include "DocumentSessionBenchmarks.h"
#include "HostileInputBenchmarks.h"
#include "HostileWindowBenchmarks.h"
#include "PasteBenchmarks.h"
#include "PicturesWindowBenchmarks.h"
#include "RenderBenchmarks.h"
#include "TokenizerBenchmarks.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

using namespace BorvaneMarkdown;

namespace {

// Passes every run on to the console and keeps each one's time per iteration, by
// the name it was registered under (without the min_time and other suffixes).
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so a saved run reads as plain text.
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // A benchmark can arrive in more than one call, and a later time replaces the one stored under
    // the same name. Failed runs are left out, so seconds() finds nothing for them.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            // With repetitions, the median stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Mean, stddev and the other aggregates carry the same function_name as the median and
            // would overwrite it if let through. The accumulated time covers all iterations: 0.6 s
            // over 3 iterations is stored as 0.2 s.
            if (run.run_type == Run::RT_Iteration || median)
                m_seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Empty for a benchmark that was filtered out, failed or was not registered under `name`,
    // which the reports below tell apart from a measured time.
    std::optional<double> seconds(const std::string& name) const
    {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? std::nullopt : std::optional<double>(found->second);
    }

private:
    std::map<std::string, double> m_seconds;
};

// `format` must take exactly one double. A missing value prints a dash, so a partly filtered run
// still yields a full table.
void printCell(std::optional<double> value, const char* format)
{
    if (value)
        std::printf(format, *value);
    else
        std::printf("%10s", "-");
}

// Empty when either time is missing or the divisor is not positive.
std::optional<double> ratio(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b || *b <= 0)
        return std::nullopt;
    return *a / *b;
}

// Works by name alone: `ours` or `theirs` is joined with a size label into a name such as
// "Render/Ours/Whole/<label>" and looked up in the results. The names must match what
// RenderBenchmarks registers; a misspelt one gives a dash, not an error.
void printRenderRatios(const CollectingReporter& results)
{
    auto time = [&results](const std::string& who, const char* size) {
        return results.seconds("Render/" + who + "/" + size);
    };
    std::printf("\n%s\n", qPrintable(BenchmarkInputs::largeMarkdownNote()));
    // This text is 35 characters long, the width of the label column in the rows below, so the
    // size labels stand over their ratios.
    std::printf("Ratios, same input, lower is better");
    for (const RenderBenchmarks::SizedInput& size : RenderBenchmarks::sizes())
        std::printf("%10s", size.label);
    std::printf("\n");
    const struct {
        const char* label;
        const char* ours;
        const char* theirs;
        bool againstQt;
    } rows[] = {
        {"ours whole / Qt setMarkdown+layout", "Ours/Whole", "Qt/SetMarkdownAndLayout", true},
        {"ours styled text / Qt setMarkdown  ", "Ours/2-StyledText", "Qt/SetMarkdown", true},
        {"ours whole / cmark-gfm parse       ", "Ours/Whole", "CmarkGFM/Parse", false},
        {"ours styled text / cmark-gfm parse ", "Ours/2-StyledText", "CmarkGFM/Parse", false},
        {"ours parse / cmark-gfm parse       ", "Ours/1-Parse", "CmarkGFM/Parse", false},
    };
    for (const auto& row : rows) {
        std::printf("%-35s", row.label);
        for (const RenderBenchmarks::SizedInput& size : RenderBenchmarks::sizes()) {
            // Only the rows marked againstQt are held back by a problem with Qt's baseline; the
            // reason follows the table, once per size.
            if (row.againstQt && !RenderBenchmarks::qtBaselineProblem(size.label).empty())
                std::printf("%10s", "withheld");
            else
                printCell(ratio(time(row.ours, size.label), time(row.theirs, size.label)), "%10.2f");
        }
        std::printf("\n");
    }
    for (const RenderBenchmarks::SizedInput& size : RenderBenchmarks::sizes()) {
        if (const std::string problem = RenderBenchmarks::qtBaselineProblem(size.label); !problem.empty())
            std::printf("No ratio against Qt at %s: %s\n", size.label, problem.c_str());
    }
}

// Expects `measured` in pairs, the small size of a case directly followed by its large one. Each
// render time includes a parse, so our share is render minus parse. Example: parse 10 ms and
// render 12 ms, then 80 ms and 112 ms at 8 times the bytes, give shares of 2 and 32 ms and a
// growth of 32 / 2 / 8 = 2.
void printHostileGrowth(const CollectingReporter& results, const std::vector<HostileInputBenchmarks::Measured>& measured)
{
    std::printf("\nHostile inputs: our time on top of cmark-gfm's parse (ms, medians), small and 8x larger\n"
                "input; growth = how much faster than the input it grows (1 is linear; '-' where our\n"
                "share is too small to measure against the parse)\n");
    std::printf("%-36s %10s %10s %10s %10s %8s\n", "case", "parse", "ours", "parse 8x", "ours 8x", "growth");
    for (std::size_t i = 0; i + 1 < measured.size(); i += 2) {
        const HostileInputBenchmarks::Measured& small = measured[i];
        const HostileInputBenchmarks::Measured& large = measured[i + 1];
        const std::optional<double> smallParse = results.seconds(small.parseBenchmark);
        const std::optional<double> largeParse = results.seconds(large.parseBenchmark);
        const std::optional<double> smallRender = results.seconds(small.renderBenchmark);
        const std::optional<double> largeRender = results.seconds(large.renderBenchmark);
        // All four times are needed, so a case that a filter cut in part gets no row at all.
        if (!smallParse || !largeParse || !smallRender || !largeRender)
            continue;
        const double smallOurs = *smallRender - *smallParse;
        const double largeOurs = *largeRender - *largeParse;
        const double inputGrowth = static_cast<double>(large.bytes) / static_cast<double>(small.bytes);
        std::printf("%-36s %10.2f %10.2f %10.2f %10.2f", small.caseName.c_str(), *smallParse * 1e3, smallOurs * 1e3,
                    *largeParse * 1e3, largeOurs * 1e3);
        // Our share must stand out of the parse's own noise to say how it grows.
        const bool measurable = smallOurs > 0.05 * *smallParse && smallOurs > 50e-6;
        // Only the small share is tested, being the divisor: after a 10 ms parse it must exceed
        // 0.5 ms, after a 0.2 ms parse the fixed 50 µs decides. This also keeps zero and negative
        // shares, which noise can produce, out of the division.
        printCell(measurable ? std::optional<double>(largeOurs / smallOurs / inputGrowth) : std::nullopt, "%8.2f");
        std::printf("\n");
    }
}

} // namespace

// Fonts and text layout need an application object; no window is shown.
int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which reads it; a platform already chosen
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the benchmark flags out of argv, so an argument the library does not know ends the run
    // with 1 before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication application(argc, argv);

    RenderBenchmarks::registerAll();
    TokenizerBenchmarks::registerAll();
    DocumentSessionBenchmarks::registerAll();
    const std::vector<HostileInputBenchmarks::Measured> hostile = HostileInputBenchmarks::registerAll();
    PicturesWindowBenchmarks::registerAll();
    PasteBenchmarks::registerAll();
    HostileWindowBenchmarks::registerAll();
    DirectoryListingBenchmarks::registerAll();

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRenderRatios(reporter);
    printHostileGrowth(reporter, hostile);
    benchmark::Shutdown();
    return 0;
}
