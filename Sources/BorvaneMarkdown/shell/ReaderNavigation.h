#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace BorvaneMarkdown::ReaderNavigation {

// The preview's keyboard navigation requests, recognised by ReaderTextView.
enum class Key { down, up, top, bottom };

// The request a key press stands for, from its characters and modifiers: "G" is
// bottom (Shift may be held: typing "G" holds it), "j" down and "k" up, both without
// Shift; nothing while Ctrl, Alt or Meta is held, and nothing for any other text.
// The characters compare as a whole, case and all ("J" or "jj" are nothing). top is
// never produced here: it comes from the "g g" sequence of ReaderTextView.
std::optional<Key> key(const QString& characters, Qt::KeyboardModifiers modifiers);

// Points moved by one j or k.
inline constexpr double scrollStep = 60;

// The scroll offset after a key, for a view `visibleHeight` high over a document
// `documentHeight` high, now at `current`: down and up move one step, top goes to 0
// and bottom to the last offset; the result always lies in 0 ... max(0,
// documentHeight - visibleHeight).
double scrollOffset(Key key, double current, double documentHeight, double visibleHeight);

} // namespace BorvaneMarkdown::ReaderNavigation
