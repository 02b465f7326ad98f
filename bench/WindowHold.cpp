/*
 * Launches shells in-process and pumps Qt's event queue by hand, so the measured time ends when
 * that pumping returns.
 */
#include "WindowHold.h"

#include "shell/AppDelegate.h"
#include "shell/ReaderWindow.h"

#include <QApplication>

#include <memory>

namespace BorvaneMarkdown::WindowHold {

void timeOpening(benchmark::State& state, const QString& path, const std::function<void(const AppDelegate&)>& inspect)
{
    for (auto _ : state) {
        auto delegate = std::make_unique<AppDelegate>(QStringList{QStringLiteral("BorvaneMarkdown"), path});
        delegate->applicationDidFinishLaunching();
        delegate->window()->resize(1200, 800);
        QApplication::processEvents();
        state.PauseTiming();
        inspect(*delegate);
        // Destroyed while the clock is stopped, so teardown is not timed and the next iteration
        // starts without this shell.
        delegate.reset();
        state.ResumeTiming();
    }
}

void drainEvents()
{
    QApplication::processEvents();
    QApplication::processEvents();
    // processEvents() leaves deletions deferred outside a running event loop pending, so they are
    // sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void registerRow(const std::string& name, std::function<void(benchmark::State&)> run)
{
    // One fixed iteration keeps the library from repeating a slow run to fill its minimum time.
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

} // namespace BorvaneMarkdown::WindowHold
