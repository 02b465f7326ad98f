#pragma once

namespace BorvaneMarkdown::PasteBenchmarks {

// Registers "Paste/<road>/<input>" for a megabyte of line breaks and a megabyte of
// ordinary text pasted at the end of a short source:
// - QtInsertion: Qt's own insertion into a view with no check, in the font the text
//   fits in, and its layout;
// - CheckedInsertion: the same paste into a view that checks the height first and
//   whose owner picks the font, as the window's does;
// - Window: the whole paste in a launched shell (the text copied from another
//   document with Ctrl+A, Ctrl+C), until the window answers again, the live update
//   that follows included.
void registerAll();

} // namespace BorvaneMarkdown::PasteBenchmarks
