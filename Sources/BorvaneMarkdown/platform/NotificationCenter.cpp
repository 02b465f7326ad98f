#include "platform/NotificationCenter.h"

#include <algorithm>

namespace BorvaneMarkdown {

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, std::function<void()> observer)
{
    const Token token = m_nextToken++;
    m_entries.push_back({token, name, std::move(observer)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    std::erase_if(m_entries, [token](const Entry& entry) { return entry.token == token; });
}

void NotificationCenter::post(const QString& name)
{
    // Observers may add or remove observers while they run, so walk a snapshot of
    // the tokens and look each one up again before calling it.
    std::vector<Token> tokens;
    for (const Entry& entry : m_entries) {
        if (entry.name == name)
            tokens.push_back(entry.token);
    }
    for (Token token : tokens) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [token](const Entry& entry) { return entry.token == token; });
        if (it == m_entries.end())
            continue;
        const std::function<void()> observer = it->observer; // the entry may go away while it runs
        observer();
    }
}

} // namespace BorvaneMarkdown
