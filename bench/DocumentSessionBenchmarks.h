#pragma once

namespace BorvaneMarkdown::DocumentSessionBenchmarks {

// Registers "Session/Keystroke/<size>" (one typed character in the source view: the
// text stored, the tab bar, the title and the statistics),
// "Session/LiveUpdate/<size>" (the update that follows a pause in typing),
// "Session/Open/<size>" (a document opened in a tab until the window answers),
// "Session/RenderPreview/<size>" (one render of the preview it shows) and
// "Session/RenderMemory/75KB" (the resident size each render adds), all on a real
// shell whose window is offscreen, and "Outline/RowHeights/10000" (the outline's row
// heights). The shell's settings and documents live in a scratch folder made here, so
// the user's own are never touched.
void registerAll();

} // namespace BorvaneMarkdown::DocumentSessionBenchmarks
