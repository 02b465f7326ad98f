#include "rendering/WikiLinkScanner.h"

namespace BorvaneMarkdown::WikiLinkScanner {

std::vector<WikiLinkMatch> matches(QStringView text)
{
    const qsizetype size = text.size();
    // nextStop[i]: the first position at or after i holding "]" or "|"; nextBracket[i]
    // the first holding "]". Built once from the right, so each start is O(1).
    std::vector<qsizetype> nextStop(static_cast<std::size_t>(size) + 1, size);
    std::vector<qsizetype> nextBracket(static_cast<std::size_t>(size) + 1, size);
    for (qsizetype i = size - 1; i >= 0; --i) {
        const QChar c = text[i];
        nextStop[i] = (c == u']' || c == u'|') ? i : nextStop[i + 1];
        nextBracket[i] = c == u']' ? i : nextBracket[i + 1];
    }
    auto closesAt = [&](qsizetype i) { return i + 1 < size && text[i] == u']' && text[i + 1] == u']'; };

    std::vector<WikiLinkMatch> found;
    qsizetype start = 0;
    while (start + 1 < size) {
        if (text[start] != u'[' || text[start + 1] != u'[') {
            ++start;
            continue;
        }
        // The target holds neither "]" nor "|", so it can only end at the first of them.
        const qsizetype targetStart = start + 2;
        const qsizetype stop = nextStop[targetStart];
        if (stop > targetStart && stop < size) {
            if (text[stop] == u']' && closesAt(stop)) {
                found.push_back({{start, stop + 2 - start}, {targetStart, stop - targetStart}, std::nullopt});
                start = stop + 2;
                continue;
            }
            if (text[stop] == u'|') {
                const qsizetype labelStart = stop + 1;
                const qsizetype bracket = nextBracket[labelStart];
                if (bracket > labelStart && closesAt(bracket)) {
                    found.push_back({{start, bracket + 2 - start},
                                     {targetStart, stop - targetStart},
                                     TextRange{labelStart, bracket - labelStart}});
                    start = bracket + 2;
                    continue;
                }
            }
        }
        ++start;
    }
    return found;
}

} // namespace BorvaneMarkdown::WikiLinkScanner
