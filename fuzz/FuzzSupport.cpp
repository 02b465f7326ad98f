/*
 * Turns fuzzer bytes into text and checks the results that the targets get from it. A failed check
 * ends in fail(), which never returns, so later steps can rely on the earlier ones.
 */
#include "FuzzSupport.h"

#include "platform/Unicode.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace BorvaneMarkdown::Fuzz {

void fail(const char* file, int line, const char* condition)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

QString text(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void ensureGuiApplication()
{
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and needs argv for as long as it lives, so these
        // are static.
        static int argc = 1;
        static char name[] = "BorvaneFuzz";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv); // lives for the whole process
    }();
    (void)application;
}

bool isInside(TextRange range, qsizetype length)
{
    // Subtracting avoids the overflow that location + length could cause: in a text of 10,
    // location 8 leaves room for 2, so length 3 fails.
    return range.location >= 0 && range.length >= 0 && range.location <= length
        && range.length <= length - range.location;
}

std::vector<qsizetype> characterBoundaries(QStringView text)
{
    std::vector<qsizetype> boundaries;
    for (const TextRange& character : Unicode::graphemeClusters(text))
        boundaries.push_back(character.location);
    // Keeps the list non-empty: an empty text gives just {0}.
    boundaries.push_back(text.size());
    return boundaries;
}

void checkStyledText(const AttributedString& styled)
{
    const QString& string = styled.string();
    qsizetype expected = 0;
    for (const AttributedString::Run& run : styled.runs()) {
        FUZZ_CHECK(run.range.location == expected);
        FUZZ_CHECK(run.range.length >= 1);
        FUZZ_CHECK(isInside(run.range, styled.length()));
        if (run.attributes.attachment) {
            for (qsizetype i = run.range.location; i < run.range.end(); ++i)
                FUZZ_CHECK(string[i] == QChar::ObjectReplacementCharacter);
        }
        expected = run.range.end();
    }
    // Catches runs that stop short of the end; without runs, only an empty text passes.
    FUZZ_CHECK(expected == styled.length());
}

} // namespace BorvaneMarkdown::Fuzz
