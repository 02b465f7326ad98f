#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

namespace BorvaneMarkdown::HostileInputBenchmarks {

// One hostile case at one size, and the names of its two benchmarks: the parse
// alone and the whole render (parse included).
struct Measured {
    std::string caseName;
    int size = 0;
    qsizetype bytes = 0;
    std::string parseBenchmark;
    std::string renderBenchmark;
};

// Registers "Hostile/<case>/Parse/<n>" and "Hostile/<case>/Render/<n>" for every
// hostile case at two sizes eight times apart; returns what was registered.
std::vector<Measured> registerAll();

} // namespace BorvaneMarkdown::HostileInputBenchmarks
