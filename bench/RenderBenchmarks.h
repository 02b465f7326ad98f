#pragma once

#include <QtGlobal>

#include <string>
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

// Empty when Qt's setMarkdown baseline rendered about as many letters as ours for the
// input of that size (registerAll() checks), else why a ratio against it would mislead.
std::string qtBaselineProblem(const std::string& sizeLabel);

} // namespace BorvaneMarkdown::RenderBenchmarks
