#pragma once

#include "rendering/SyntaxLanguage.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <unordered_set>

namespace BorvaneMarkdown::SyntaxTables {

// A set of words with exact, case-sensitive lookup of a view (no copy is made).
class WordSet {
public:
    WordSet() = default;

    bool contains(QStringView word) const;
    qsizetype size() const { return static_cast<qsizetype>(m_words.size()); }
    bool isEmpty() const { return m_words.empty(); }
    // The length of the longest word, in UTF-16 units (0 when empty): a longer
    // view is never in the set.
    qsizetype longestWord() const { return m_longestWord; }

    friend WordSet wordSet(QStringView list);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(QStringView word) const noexcept { return qHash(word); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };

    std::unordered_set<QString, Hash, Equal> m_words;
    qsizetype m_longestWord = 0;
};

// The words of a list separated by single spaces; empty pieces are dropped.
WordSet wordSet(QStringView list);

// The keyword and type words of a language, built once on first use and shared.
// html and css have none; yaml has only keywords (true false null yes no on off).
const WordSet& keywords(SyntaxLanguage language);
const WordSet& types(SyntaxLanguage language);

} // namespace BorvaneMarkdown::SyntaxTables
