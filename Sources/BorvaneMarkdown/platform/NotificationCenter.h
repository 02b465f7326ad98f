#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace BorvaneMarkdown {

// Named notifications without payload, delivered at once: post() calls every
// observer of the name synchronously, in the order they were added, on the posting
// thread. An observer removed during a post is not called afterwards; one added
// during a post is first called by the next post.
class NotificationCenter {
public:
    using Token = std::uint64_t;

    static NotificationCenter& shared();

    Token addObserver(const QString& name, std::function<void()> observer);
    void removeObserver(Token token);
    void post(const QString& name);

private:
    struct Entry {
        Token token;
        QString name;
        std::function<void()> observer;
    };

    std::vector<Entry> m_entries;
    Token m_nextToken = 1;
};

} // namespace BorvaneMarkdown
