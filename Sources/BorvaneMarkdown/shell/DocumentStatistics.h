#pragma once

#include <QStringView>
#include <QtGlobal>

namespace BorvaneMarkdown {

// The numbers the status bar shows for a document's text. Characters are
// user-perceived characters (extended grapheme clusters, from ICU): a CR LF pair or
// a letter with its combining marks is one. A word is a maximal run of characters
// whose first code point is not White_Space (blanks, tabs, line breaks, no-break
// and ideographic spaces). One pass over the text, without allocating for ASCII.
struct DocumentStatistics {
    qint64 words = 0;
    qint64 characters = 0;

    friend bool operator==(const DocumentStatistics&, const DocumentStatistics&) = default;

    static DocumentStatistics of(QStringView text);
    // Reading time at 220 words a minute, rounded up: 0 for no words, 1 for 1 to 220.
    static qint64 minutes(qint64 words);
};

} // namespace BorvaneMarkdown
