#pragma once

#include "platform/Color.h"
#include "platform/TextRange.h"

class QTextEdit;

namespace BorvaneMarkdown {

// A brief highlight over a range of a text view, to show where a jump landed
// (the part the desktop's find indicator plays elsewhere). It is an extra
// selection of the view, so the view's own selection and text stay untouched.
namespace FindIndicator {

// How long the highlight stays, in milliseconds.
inline constexpr int duration = 900;

// Highlights `range` of the view's text in `colour`, replacing a highlight still
// shown; it goes after `duration` on its own (a newer one is not cut short).
void show(QTextEdit& view, TextRange range, const Color& colour);

// Whether the view shows a highlight now, and over which range.
bool isShown(const QTextEdit& view);
TextRange shownRange(const QTextEdit& view);

} // namespace FindIndicator

} // namespace BorvaneMarkdown
