// Ordinary documents of many large pictures: every picture is decoded on every render,
// so what holds the window is the decoding.

#include "PicturesWindowBenchmarks.h"

#include "WindowHold.h"

#include "shell/AppDelegate.h"
#include "shell/BoundedRenderer.h"
#include "shell/ReaderTextView.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace BorvaneMarkdown::PicturesWindowBenchmarks {

namespace {

constexpr int pictureCount = 30;

struct Kind {
    const char* name;
    QSize size;
    const char* suffix;
    QImage::Format format; // of the pixels written: Format_RGBX64 writes 16 bits a channel
};

const Kind kinds[] = {
    {"thirty-5000x5000-pngs-8-bit", QSize(5000, 5000), "png", QImage::Format_RGB32},
    {"thirty-5000x5000-pngs-16-bit", QSize(5000, 5000), "png", QImage::Format_RGBX64},
    {"thirty-12-megapixel-jpegs", QSize(4000, 3000), "jpg", QImage::Format_RGB32},
};

// A gradient of its own for each picture, with a little noise, so that no two files
// are alike and they compress as photographs do rather than as flat colour.
QImage picture(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(index);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(8u));
            line[x] = qRgb((x * 255 / size.width() + index * 37 + noise) & 255,
                (y * 255 / size.height() + index * 91 + noise) & 255, (index * 53 + noise) & 255);
        }
    }
    return image;
}

// The document of `kind` in `folder`, with its pictures; its path, empty when a file
// could not be written. A few lines of text around each picture make it about 5 KB.
QString writeDocument(const QDir& folder, const Kind& kind)
{
    const QString prefix = QString::fromLatin1(kind.name);
    std::atomic<bool> written = true;
    std::atomic<int> next = 0;
    // Making the files takes minutes on one thread.
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&] {
            for (int index = next++; index < pictureCount; index = next++) {
                const QImage pixels = picture(index, kind.size).convertToFormat(kind.format);
                QImageWriter writer(folder.filePath(QStringLiteral("%1-%2.%3").arg(prefix).arg(index).arg(QLatin1String(kind.suffix))));
                writer.setQuality(kind.suffix == std::string_view("png") ? 80 : 90); // a quick zlib level for PNG
                if (!writer.write(pixels))
                    written = false;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    QString markdown = QStringLiteral("# Thirty pictures\n\n");
    for (int index = 0; index < pictureCount; ++index) {
        markdown += QStringLiteral("## Picture %1\n\nA paragraph about picture %1, long enough to read as the text "
                                   "of an ordinary note beside it.\n\n![picture %1](%2-%1.%3)\n\n")
                        .arg(index)
                        .arg(prefix, QLatin1String(kind.suffix));
    }
    const QString path = folder.filePath(prefix + QStringLiteral(".md"));
    QFile file(path);
    if (!written || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(markdown.toUtf8()) < 0)
        return QString();
    return path;
}

void openPictures(benchmark::State& state, const Kind& kind)
{
    // Made once, however often the row runs.
    static QTemporaryDir scratch;
    static QHash<const Kind*, QString> documents;
    if (!documents.contains(&kind))
        documents.insert(&kind, writeDocument(QDir(scratch.path()), kind));
    const QString path = documents.value(&kind);
    if (path.isEmpty()) {
        state.SkipWithError("the pictures could not be written");
        return;
    }
    bool plain = false;
    qsizetype placeholders = 0;
    WindowHold::timeOpening(state, path, [&](const AppDelegate& delegate) {
        const QString preview = delegate.textView()->document()->toPlainText();
        plain = preview.startsWith(BoundedRenderer::notice);
        placeholders = preview.count(QStringLiteral("[image: "));
    });
    state.counters["plain"] = plain ? 1 : 0;
    state.counters["placeholders"] = double(placeholders);
}

} // namespace

void registerAll()
{
    for (const Kind& kind : kinds) {
        WindowHold::registerRow("PicturesWindow/" + std::string(kind.name),
            [&kind](benchmark::State& state) { openPictures(state, kind); });
    }
}

} // namespace BorvaneMarkdown::PicturesWindowBenchmarks
