#include "rendering/CssNestedRules.h"

namespace BorvaneMarkdown::SyntaxHighlighter {

NestedRuleTable::NestedRuleTable(const Scanner& scanner)
{
    const qsizetype count = scanner.characterCount();
    m_answers.assign(static_cast<std::size_t>(count) + 1, false);
    // For each ")" not yet matched by a "(" to its left: the answer just after it.
    // A "(" skips to just after its matching ")" (where the depth is zero again),
    // so its answer is the one saved there; with no match the text ends first: no.
    std::vector<bool> afterClosers;
    for (qsizetype i = count - 1; i >= 0; --i) {
        const QStringView c = scanner.characterAt(i);
        const bool next = m_answers[static_cast<std::size_t>(i) + 1];
        bool answer = next;
        if (c == u"{") {
            answer = true;
        } else if (c == u";" || c == u"}") {
            answer = false;
        } else if (c == u"(") {
            answer = !afterClosers.empty() && afterClosers.back();
            if (!afterClosers.empty())
                afterClosers.pop_back();
        } else if (c == u")") {
            afterClosers.push_back(next);
        }
        m_answers[static_cast<std::size_t>(i)] = answer;
    }
}

bool NestedRuleTable::isNestedRule(qsizetype position) const
{
    if (position < 0 || position >= static_cast<qsizetype>(m_answers.size()))
        return false;
    return m_answers[static_cast<std::size_t>(position)];
}

} // namespace BorvaneMarkdown::SyntaxHighlighter
