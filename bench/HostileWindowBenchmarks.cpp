// The inputs that used to freeze the window: cmark-gfm's quadratic parses and a
// table wide enough to make Qt's line layout quadratic, and megabytes of tiny blocks,
// where every per-block cost of the window adds up.

#include "HostileWindowBenchmarks.h"

#include "WindowHold.h"

#include "shell/AppDelegate.h"
#include "shell/BoundedRenderer.h"
#include "shell/ReaderTextView.h"
#include "shell/TallDocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>

namespace BorvaneMarkdown::HostileWindowBenchmarks {

namespace {

struct Case {
    const char* name;
    QString (*make)();
};

QString quoteThenEmphasis()
{
    return QString(100000, u'>') + QStringLiteral("a*").repeated(100000);
}
QString deepListThenEmptyLines()
{
    return QStringLiteral("- ").repeated(5000) + QStringLiteral("a\n") + QString(100000, u'\n');
}
QString wideTable()
{
    QString header;
    QString rule;
    QString row;
    for (int i = 0; i < 4000; ++i) {
        header += QStringLiteral("| h%1 ").arg(i);
        rule += QStringLiteral("|---");
        row += QStringLiteral("| c%1 ").arg(i);
    }
    return header + QStringLiteral("|\n") + rule + QStringLiteral("|\n") + (row + QStringLiteral("|\n")).repeated(3);
}

// A megabyte in blocks of a few characters each: what holds the window is no longer
// the typesetting but Qt's cost per block of the two text documents.
QString millionEmptyLines()
{
    return QStringLiteral("a\n") + QString(1000000, u'\n');
}
QString quarterMillionHeadings()
{
    return QStringLiteral("# a\n").repeated(250000);
}
QString shortParagraphs()
{
    return QStringLiteral("a\n\n").repeated(330000);
}

const Case cases[] = {
    {"quote-then-emphasis", quoteThenEmphasis},
    {"deep-list-then-empty-lines", deepListThenEmptyLines},
    {"table-of-4000-columns", wideTable},
    {"a-million-empty-lines", millionEmptyLines},
    {"a-quarter-million-headings", quarterMillionHeadings},
    {"a-third-of-a-million-paragraphs", shortParagraphs},
};

void openHostile(benchmark::State& state, const Case& hostile)
{
    static QTemporaryDir scratch;
    const QString path = QDir(scratch.path()).filePath(QString::fromLatin1(hostile.name) + QStringLiteral(".md"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(hostile.make().toUtf8()) < 0) {
        state.SkipWithError("the document could not be written");
        return;
    }
    file.close();
    bool plain = false;
    WindowHold::timeOpening(state, path, [&plain](const AppDelegate& delegate) {
        const QString preview = delegate.textView()->document()->toPlainText();
        plain = preview.startsWith(BoundedRenderer::notice) || preview.startsWith(TallDocuments::plainTextNotice);
    });
    state.counters["plain"] = plain ? 1 : 0;
}

} // namespace

void registerAll()
{
    for (const Case& hostile : cases) {
        WindowHold::registerRow("HostileWindow/" + std::string(hostile.name),
            [&hostile](benchmark::State& state) { openHostile(state, hostile); });
    }
}

} // namespace BorvaneMarkdown::HostileWindowBenchmarks
