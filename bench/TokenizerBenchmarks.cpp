// Each code tokenizer in MB/s, on about 100 KB of typical code of its language.

#include "TokenizerBenchmarks.h"

#include "rendering/SyntaxHighlighter.h"

#include <benchmark/benchmark.h>

namespace BorvaneMarkdown::TokenizerBenchmarks {

namespace {

// One row of the table below, which registerAll() turns into one benchmark. A language without a
// row is simply not measured.
struct Sample {
    SyntaxLanguage language;
    // Zero-terminated UTF-8 that must not be empty, since registerAll() divides by its length. It
    // must also bear repeating: each piece closes its strings and block comments and ends in a
    // line break, so that a trailing line comment, as in the Python piece, does not run into the
    // next copy.
    const char* code;
};

// A few lines of ordinary code per language, repeated: comments, strings, numbers,
// keywords, calls and the language's own forms.
const Sample samples[] = {
    {SyntaxLanguage::swift, "// Sums the values.\n@MainActor func total(of values: [Int]) -> Int {\n"
                            "    let base = 0x1F /* start */\n    return values.reduce(base) { $0 + $1 } // \"sum\"\n}\n"},
    {SyntaxLanguage::python, "# Sums the values.\ndef total(values):\n    \"\"\"Adds them up.\"\"\"\n"
                             "    return sum(v * 1.5e3 for v in values if v is not None)  # 'sum'\n"},
    {SyntaxLanguage::javascript, "// Sums the values.\nexport function total(values) {\n"
                                 "  const base = 0b101; /* start */\n  return values.reduce((a, b) => a + b, `s${base}`);\n}\n"},
    {SyntaxLanguage::typescript, "// Sums the values.\nexport function total(values: number[]): number {\n"
                                 "  const base: number = 1_000; /* start */\n  return values.reduce((a, b) => a + b, base);\n}\n"},
    {SyntaxLanguage::rust, "// Sums the values.\n#[derive(Debug)]\nfn total(values: &[i64]) -> i64 {\n"
                           "    let base = 0o17; /* start */\n    values.iter().fold(base, |a, b| a + b) // r#\"x\"#\n}\n"},
    {SyntaxLanguage::go, "// Sums the values.\nfunc total(values []int) int {\n\tbase := 0x1F /* start */\n"
                         "\tfor _, v := range values {\n\t\tbase += v\n\t}\n\treturn base // `raw`\n}\n"},
    {SyntaxLanguage::json, "{\"name\": \"borvane\", \"version\": 1.5, \"tags\": [\"a\", \"b\"], \"ok\": true, \"none\": null},\n"},
    {SyntaxLanguage::c, "#include <stdio.h>\n/* Sums the values. */\nstatic int total(const int *values, size_t n) {\n"
                        "    int base = 0x1F; char c = 'a';\n    for (size_t i = 0; i < n; ++i) base += values[i]; // sum\n"
                        "    return base;\n}\n"},
    {SyntaxLanguage::shell, "# Sums the values.\nfor f in *.md; do\n  echo \"file: $f\" $'tab\\t' # done\n"
                            "  if [ -s \"$f\" ]; then cat \"$f\"; fi\ndone\n"},
    {SyntaxLanguage::html, "<!-- A card. -->\n<div class=\"card\" id='main'><a href=\"/docs/index.html\">Docs</a>"
                           "<img src=x.png alt=\"logo\"/></div>\n"},
    {SyntaxLanguage::css, "/* A card. */\n@media screen and (min-width: 40em) {\n  .card > a:hover { color: #1a2b3c !important;"
                          " margin: 0 auto 1.5rem; background: url(\"x.png\"); }\n}\n"},
    {SyntaxLanguage::yaml, "# Settings.\nname: \"borvane\"\nversion: 1.5\nanchors:\n  - &base yes\n  - *base\n"
                           "  - 'quoted: text'\nflags: {on: true, off: null}\n"},
    {SyntaxLanguage::sql, "-- Totals per author.\nSELECT author, COUNT(*) AS n FROM posts WHERE title LIKE 'a%'"
                          " GROUP BY author ORDER BY n DESC LIMIT 10; /* top */\n"},
    {SyntaxLanguage::ruby, "# Sums the values.\ndef total(values)\n  values.inject(0) { |a, b| a + b } # \"sum\"\nend\n"
                           "puts total([1, 2, 3]) unless ENV['QUIET']\n"},
    {SyntaxLanguage::php, "<?php\n// Sums the values.\nfunction total(array $values): int {\n"
                          "    return array_sum($values) + 0x1F; # 'sum'\n}\n/* end */ echo total([1, 2]);\n"},
};

// Body of one benchmark. The library may call it several times with growing iteration counts, so
// it keeps no state between calls.
void tokenize(benchmark::State& state, SyntaxLanguage language, const QString& code)
{
    // Checked once before timing: the tokenizer finds something in its sample.
    if (SyntaxHighlighter::tokens(code, language).empty()) {
        // An empty result would otherwise pass for a very fast tokenizer. The error marks this
        // benchmark alone; the others still run.
        state.SkipWithError("no tokens");
        return;
    }
    // The clock starts with this loop, so the check above is not timed. DoNotOptimize keeps the
    // compiler from dropping a result that nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(SyntaxHighlighter::tokens(code, language));
    // Bytes over all iterations, from which the library works out the rate: 200 passes over
    // 100,050 bytes give 20,010,000. The UTF-8 conversion comes after the loop, so it is not
    // timed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * code.toUtf8().size());
}

} // namespace

// Has to be called before the library runs its benchmarks, as it only registers them.
void registerAll()
{
    for (const Sample& sample : samples) {
        const QString piece = QString::fromUtf8(sample.code);
        // Whole copies, to just over 100,000 UTF-16 units: a piece of 150 units gives 666 + 1 =
        // 667 copies, or 100,050 units. The + 1 makes up for the division rounding down.
        const QString code = piece.repeated(static_cast<qsizetype>(100 * 1000 / piece.size() + 1));
        // The lambda runs after this function has returned, so it captures the language and the
        // text by value; a reference to the local `code` would dangle.
        benchmark::RegisterBenchmark(("Tokenizer/" + rawValue(sample.language).toStdString()).c_str(),
                                     [language = sample.language, code](benchmark::State& state) {
                                         tokenize(state, language, code);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace BorvaneMarkdown::TokenizerBenchmarks
