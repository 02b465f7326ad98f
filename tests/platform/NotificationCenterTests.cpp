/*
 * Checks when and to whom NotificationCenter delivers. Observers registered under a name run
 * inside post itself, in the order they were added, and may change the registrations from their
 * own callback.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

TEST(NotificationCenter, DeliversAtOnceInOrderToObserversOfTheNameOnly)
{
    NotificationCenter center;
    std::vector<int> calls;
    center.addObserver(QStringLiteral("A"), [&] { calls.push_back(1); });
    center.addObserver(QStringLiteral("B"), [&] { calls.push_back(99); });
    center.addObserver(QStringLiteral("A"), [&] { calls.push_back(2); });
    center.post(QStringLiteral("A"));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(NotificationCenter, ObserversMayRemoveAndAddDuringAPost)
{
    NotificationCenter center;
    std::vector<int> calls;
    // Declared before the first observer so that its lambda can capture it by reference; the real
    // token is stored further down, before the post that reads it.
    NotificationCenter::Token second = 0;
    center.addObserver(QStringLiteral("A"), [&] {
        calls.push_back(1);
        center.removeObserver(second); // not called in this post any more
        center.addObserver(QStringLiteral("A"), [&] { calls.push_back(3); });
    });
    second = center.addObserver(QStringLiteral("A"), [&] { calls.push_back(2); });
    center.post(QStringLiteral("A"));
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    // The first observer adds yet another one here, which again waits for a later post. The single
    // 3 comes from the observer added during the first post.
    center.post(QStringLiteral("A"));
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(NotificationCenter, AnObserverMayRemoveItselfWhileRunning)
{
    NotificationCenter center;
    int calls = 0;
    NotificationCenter::Token self = 0;
    self = center.addObserver(QStringLiteral("A"), [&] {
        ++calls;
        center.removeObserver(self);
    });
    center.post(QStringLiteral("A"));
    center.post(QStringLiteral("A"));
    EXPECT_EQ(calls, 1);
}
