/*
 * Supplies the Markdown texts that benchmarks run on, and temporary files to hold them. Large
 * input is built by cycling through one list of lines, read from a corpus file at a path fixed at
 * compile time or, failing that, generated in code. That list is chosen once per process, so
 * repeated calls with the same size give the same text.
 */
#include "BenchmarkInputs.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace BorvaneMarkdown::BenchmarkInputs {

namespace {

const QString corpusFile = QStringLiteral(BORVANE_CORPUS_DIR "/commonmark-spec-0.31.2.md");

QStringList corpusLines()
{
    // A file that cannot be opened gives an empty list, which makes sourceLines() fall back. An
    // empty file still gives one empty line, because split() returns at least one element.
    QFile file(corpusFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

QStringList generatedLines()
{
    // Sections differ only in the number in their heading and links, so the output is the same on
    // every run.
    QStringList lines;
    for (int section = 0; section < 8; ++section) {
        const QString n = QString::number(section);
        lines << QStringLiteral("# Section ") + n << QString()
              << QStringLiteral("A paragraph with **bold**, *italic*, _emphasis_, ~~struck~~ and `code` text, a "
                                "[link](https://example.org/")
                + n + QStringLiteral(") and https://example.com/") + n
              << QStringLiteral("snake_case_name, 2*3*4 and a [a(b](c) near miss, caf\u00E9 _x_ and \U0001F642 **b**.")
              << QString() << QStringLiteral("> A quote with **no** inline styles.") << QString()
              << QStringLiteral("- An item") << QStringLiteral("  - [ ] a task") << QStringLiteral("12. numbered")
              << QString() << QStringLiteral("| a | b |") << QStringLiteral("|---|---|")
              << QStringLiteral("| **x** | `y` |") << QString() << QStringLiteral("---") << QString()
              << QStringLiteral("```swift") << QStringLiteral("// a comment")
              << QStringLiteral("func greet(name: String) -> String {")
              << QStringLiteral("    let greeting = \"hello\" + name") << QStringLiteral("    return greeting")
              << QStringLiteral("}") << QStringLiteral("```") << QString() << QStringLiteral("```python")
              << QStringLiteral("def area(r):") << QStringLiteral("    return 3.14 * r ** 2  # square")
              << QStringLiteral("```") << QString() << QStringLiteral("~~~") << QStringLiteral("plain fence")
              << QStringLiteral("~~~") << QString();
    }
    return lines;
}

QStringList sourceLines()
{
    // Never empty, whichever source is used: largeMarkdown() takes an index modulo its size.
    static const QStringList lines = [] {
        const QStringList corpus = corpusLines();
        return corpus.isEmpty() ? generatedLines() : corpus;
    }();
    return lines;
}

} // namespace

QString largeMarkdown(qsizetype bytes)
{
    const QStringList lines = sourceLines();
    QString text;
    qsizetype size = 0;
    // Counts UTF-8 bytes, not QString units, and stops only after a whole line. With the lines
    // "ab" and "" and 5 bytes asked for, the size runs 3, 4, 7 and the text is "ab", "", "ab".
    for (qsizetype i = 0; size < bytes; i = (i + 1) % lines.size()) {
        const QString& line = lines[i];
        size += line.toUtf8().size() + 1;
        text += line;
        text += u'\n';
    }
    return text;
}

QString largeMarkdownOrigin()
{
    return QFile::exists(corpusFile) ? QStringLiteral("corpus") : QStringLiteral("generated (no corpus)");
}

QString largeMarkdownNote()
{
    return QFile::exists(corpusFile)
        ? QStringLiteral("Input: the corpus file %1").arg(corpusFile)
        : QStringLiteral("Input: GENERATED TEXT, the corpus file %1 is missing; the figures do not compare with "
                         "runs on the corpus")
              .arg(corpusFile);
}

QString scratchFolder()
{
    // Created on the first call and shared by later ones; its destructor deletes the folder and
    // its files at normal exit.
    static QTemporaryDir folder;
    return folder.path();
}

QString scratchFile(const QString& text, const QString& name)
{
    // A name used before overwrites the earlier file. Failure to open or write gives an empty
    // string.
    const QString path = QDir(scratchFolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return QString();
    return path;
}

QString hostileMarkdown(int lines, int width)
{
    // Width 3 gives "[[[]x": nested openings with a single closing bracket and no link target.
    const QString line = QString(width, u'[') + QStringLiteral("]x\n");
    return line.repeated(lines);
}

} // namespace BorvaneMarkdown::BenchmarkInputs
