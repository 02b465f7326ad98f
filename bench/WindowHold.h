#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace BorvaneMarkdown {
class AppDelegate;
}

namespace BorvaneMarkdown::WindowHold {

// Times, once per iteration of `state`, how long opening the document at `path`
// holds the window: the launch of a shell that shows it, with the preview's render,
// conversion and layout, until the window has nothing left to do. `inspect` sees
// each opened shell before it is closed, outside the timing.
void timeOpening(benchmark::State& state, const QString& path, const std::function<void(const AppDelegate&)>& inspect);

// Lets everything a shell deferred run, the deletions included.
void drainEvents();

// Registers the row `name`: `run` once per repetition, in milliseconds of real time
// (a window's hold is not the process's CPU time).
void registerRow(const std::string& name, std::function<void(benchmark::State&)> run);

} // namespace BorvaneMarkdown::WindowHold
