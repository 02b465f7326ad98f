/*
 * Checks the two stateless steps of keyboard navigation: key() turns typed characters and
 * modifiers into a navigation key or nothing, and scrollOffset() turns such a key into a new
 * offset within the document. A single g gives no key, so top has to come from a caller that
 * remembers the first g of a pair.
 */
#include "shell/ReaderNavigation.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using Key = ReaderNavigation::Key;

namespace {

struct KeyCase {
    const char* name;
    QString characters;
    Qt::KeyboardModifiers modifiers;
    std::optional<Key> expected;
};

TEST(ReaderNavigationTest, MapsOnlyTheNavigationKeys)
{
    // The character decides, not Shift: G counts with or without it, while j with Shift does not.
    // Control, Alt and Meta rule a key out, and the keypad flag is ignored.
    const KeyCase cases[] = {
        {"j", QStringLiteral("j"), Qt::NoModifier, Key::down},
        {"k", QStringLiteral("k"), Qt::NoModifier, Key::up},
        {"G typed with Shift", QStringLiteral("G"), Qt::ShiftModifier, Key::bottom},
        {"G without Shift (caps lock)", QStringLiteral("G"), Qt::NoModifier, Key::bottom},
        {"Shift-j", QStringLiteral("j"), Qt::ShiftModifier, std::nullopt},
        {"Shift-k", QStringLiteral("k"), Qt::ShiftModifier, std::nullopt},
        {"J", QStringLiteral("J"), Qt::ShiftModifier, std::nullopt},
        {"K", QStringLiteral("K"), Qt::NoModifier, std::nullopt},
        {"g is never top by itself", QStringLiteral("g"), Qt::NoModifier, std::nullopt},
        {"Ctrl-G stays Find Next", QStringLiteral("g"), Qt::ControlModifier, std::nullopt},
        {"Ctrl-Shift-G stays Find Previous", QStringLiteral("G"), Qt::ControlModifier | Qt::ShiftModifier,
            std::nullopt},
        {"Alt-j", QStringLiteral("j"), Qt::AltModifier, std::nullopt},
        {"Meta-k", QStringLiteral("k"), Qt::MetaModifier, std::nullopt},
        {"keypad j still counts", QStringLiteral("j"), Qt::KeypadModifier, Key::down},
        {"two characters", QStringLiteral("jj"), Qt::NoModifier, std::nullopt},
        {"empty text", QString(), Qt::NoModifier, std::nullopt},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(ReaderNavigation::key(c.characters, c.modifiers), c.expected) << c.name;
}

// Offsets and heights share one unit. The result lies between 0 and the document height less the
// visible height, or is 0 if that is negative.
struct OffsetCase {
    const char* name;
    Key key;
    double current;
    double documentHeight;
    double visibleHeight;
    double expected;
};

TEST(ReaderNavigationTest, StepsAndClampsTheScrollOffset)
{
    // A step is 60 here. With heights of 2000 and 500 the limit is 1500, so 1480 plus 60 stops
    // there, and 5000 less 60 is brought back to it as well.
    const OffsetCase cases[] = {
        {"down one step", Key::down, 100, 2000, 500, 160},
        {"down at the end stays", Key::down, 1500, 2000, 500, 1500},
        {"down near the end stops at the end", Key::down, 1480, 2000, 500, 1500},
        {"up from under a step stops at the top", Key::up, 40, 2000, 500, 0},
        {"up at the top stays", Key::up, 0, 2000, 500, 0},
        {"top", Key::top, 900, 2000, 500, 0},
        {"bottom", Key::bottom, 0, 2000, 1000, 1000},
        {"a short document never scrolls down", Key::down, 0, 300, 500, 0},
        {"a short document's bottom is the top", Key::bottom, 0, 300, 500, 0},
        {"an offset past the end comes back", Key::up, 5000, 2000, 500, 1500},
    };
    for (const OffsetCase& c : cases)
        EXPECT_DOUBLE_EQ(
            ReaderNavigation::scrollOffset(c.key, c.current, c.documentHeight, c.visibleHeight), c.expected)
            << c.name;
}

} // namespace
