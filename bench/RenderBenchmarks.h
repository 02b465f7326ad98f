#pragma once

#include <QtGlobal>

#include <vector>

namespace BorvaneMarkdown::RenderBenchmarks {

// The input sizes of the render benchmarks, with the labels their names end in.
struct SizedInput {
    const char* label;
    qsizetype bytes;
};
const std::vector<SizedInput>& sizes();

// Registers "Render/<who>/<step>/<size>" for our render's steps and the two
// baselines, and "PeakMemory/<who>/1MB".
void registerAll();

} // namespace BorvaneMarkdown::RenderBenchmarks
