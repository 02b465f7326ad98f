#pragma once

#include <QStringView>

#include <functional>

class QTextEdit;

namespace BorvaneMarkdown::LongLineWrapping {

// Qt lays out a run of text without a break opportunity in time that grows with the
// square of its length when it wraps at word boundaries (a 300 KB run took seconds
// per layout). A text with a run longer than this wraps anywhere instead.
inline constexpr qsizetype longestUnbrokenRun = 5000;

// Whether `text` holds more than longestUnbrokenRun characters in a row without
// white space.
bool needsWrapAnywhere(QStringView text);

// Shows a new document in `view` by calling `swap`, with the wrap mode its text
// `text` needs, set so that no document with a long run is ever laid out at word
// boundaries: the mode changes before the swap when it goes to wrapping anywhere,
// after it when it goes back.
void swapWrapped(QTextEdit& view, QStringView text, const std::function<void()>& swap);

// The wrap mode `text` needs, for a view whose text changed in place.
void wrapFor(QTextEdit& view, QStringView text);

} // namespace BorvaneMarkdown::LongLineWrapping
