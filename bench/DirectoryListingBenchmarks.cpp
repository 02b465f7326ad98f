// Listing a folder reads its tree on the main thread, up to a bound of entries read;
// the bound is chosen so that the largest listing holds the window well under a
// second. These measure a listing at the bound.

#include "DirectoryListingBenchmarks.h"

#include "views/DirectoryPanel.h"
#include "views/DirectoryTree.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace BorvaneMarkdown::DirectoryListingBenchmarks {

namespace {

// Creates `folder` with its missing parents and puts `count` empty files in it. Each QFile closes
// at the end of its round, so only one is open at a time.
bool makeFiles(const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/note-%2.md").arg(folder).arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// Exactly the bound's entries: 100 folders of 199 files each.
bool makeTreeAtTheBound(const QString& root)
{
    // The folders count as entries too, hence the one subtracted below: a bound of 20000 gives
    // 20000 / 100 - 1 = 199 files, and 100 * (199 + 1) = 20000. The assertion keeps the division
    // exact.
    static_assert(DirectoryTree::maximumEntries % 200 == 0);
    const int folders = 100;
    const int files = int(DirectoryTree::maximumEntries) / folders - 1;
    for (int i = 0; i < folders; ++i) {
        if (!makeFiles(QStringLiteral("%1/folder-%2").arg(root).arg(i), files))
            return false;
    }
    return true;
}

bool makeFlatFolder(const QString& root)
{
    return makeFiles(root, 2 * int(DirectoryTree::maximumEntries));
}

// One file in each of nine folders, and 9 * 8 = 72 links between them. Following links goes round
// in circles here, as f0/to-f1/to-f0 is f0 again, and each further level has 8 times as many
// paths.
bool makeLinkFarm(const QString& root)
{
    const int count = 9;
    for (int i = 0; i < count; ++i) {
        if (!makeFiles(QStringLiteral("%1/f%2").arg(root).arg(i), 1))
            return false;
    }
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            // The target is relative to the folder that holds the link: in f0, to-f3 points to
            // ../f3.
            if (i != j
                && !QFile::link(
                    QStringLiteral("../f%1").arg(j), QStringLiteral("%1/f%2/to-f%3").arg(root).arg(i).arg(j)))
                return false;
        }
    }
    return true;
}

// Exactly one of `make` and `path` is set. `name` ends the benchmark's name and also names the
// scratch subfolder, so it must be unique.
struct Input {
    const char* name;
    bool (*make)(const QString& root); // nullptr: a folder of the machine, `path`
    const char* path;
};

// The registered benchmarks keep references to these elements, so the array has to outlive the
// run.
const Input inputs[] = {
    {"a-tree-at-the-bound", makeTreeAtTheBound, nullptr},
    {"a-folder-of-twice-the-bound", makeFlatFolder, nullptr},
    {"nine-linked-folders", makeLinkFarm, nullptr},
    {"root", nullptr, "/"},
    {"usr", nullptr, "/usr"},
    {"sys-class-net", nullptr, "/sys/class/net"},
};

// The folder to list, made on first use; empty when it could not be made.
QString folderOf(const Input& input)
{
    if (!input.make)
        return QString::fromLatin1(input.path);
    // One temporary folder shared by the inputs that are made, kept until the program ends, so the
    // roads and their repetitions list the same files.
    static QTemporaryDir scratch;
    const QString root = scratch.filePath(QString::fromLatin1(input.name));
    if (!QDir(root).exists() && (!scratch.isValid() || !input.make(root)))
        return {};
    return root;
}

void reportTree(benchmark::State& state, DirectoryNode* root)
{
    state.counters["nodes"] = double(DirectoryTree::flattened(root).size());
    state.counters["cut"] = DirectoryTree::isCut(root) ? 1 : 0;
}

// Times only the reading: freeing the tree is paused out. The loop leaves no tree behind, so one
// more is read, untimed, for the counters.
void tree(benchmark::State& state, const QString& folder)
{
    std::unique_ptr<DirectoryNode> root;
    for (auto _ : state) {
        root = DirectoryTree::makeTree(QUrl::fromLocalFile(folder));
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    root = DirectoryTree::makeTree(QUrl::fromLocalFile(folder));
    reportTree(state, root.get());
}

// The panel on screen at the size the window gives it, listing nothing yet.
void showEmpty(DirectoryPanel& panel)
{
    panel.resize(220, 800);
    // Qualified because the panel's own show(), which takes a URL, hides QWidget's.
    panel.QWidget::show();
    QApplication::processEvents();
}

// The events are processed inside the timing, so work that show() leaves queued counts too.
void panel(benchmark::State& state, const QString& folder)
{
    DirectoryPanel panel;
    showEmpty(panel);
    for (auto _ : state) {
        panel.show(QUrl::fromLocalFile(folder));
        QApplication::processEvents();
    }
    state.counters["rows"] = panel.rowCount();
}

// The folder is listed before the timing starts, and the collapse between rounds is paused out.
// The loop ends collapsed, so the folders are expanded once more before the rows are counted.
void expandAll(benchmark::State& state, const QString& folder)
{
    DirectoryPanel panel;
    showEmpty(panel);
    panel.show(QUrl::fromLocalFile(folder));
    QApplication::processEvents();
    for (auto _ : state) {
        panel.expandAll();
        QApplication::processEvents();
        state.PauseTiming();
        panel.collapseAll();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    panel.expandAll();
    state.counters["rows"] = panel.rowCount();
}

struct Road {
    const char* name;
    void (*body)(benchmark::State&, const QString& folder);
};

const Road roads[] = {{"Tree", tree}, {"Panel", panel}, {"ExpandAll", expandAll}};

} // namespace

// Pairs each of the six inputs with each of the three roads, which gives 18 benchmarks with names
// like "Listing/Tree/usr".
void registerAll()
{
    for (const Input& input : inputs) {
        for (const Road& road : roads) {
            benchmark::RegisterBenchmark(("Listing/" + std::string(road.name) + "/" + input.name).c_str(),
                [body = road.body, &input](benchmark::State& state) {
                    // Making the folder comes before the body's timed loop, so its cost stays out
                    // of the result.
                    const QString folder = folderOf(input);
                    if (folder.isEmpty())
                        state.SkipWithError("the folder could not be made");
                    else
                        body(state, folder);
                })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        }
    }
}

} // namespace BorvaneMarkdown::DirectoryListingBenchmarks
