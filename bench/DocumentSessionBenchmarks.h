#pragma once

namespace BorvaneMarkdown::DocumentSessionBenchmarks {

// Registers "Session/Keystroke/<size>" (one typed character in the source view: the
// text stored, the tab bar, the title and the statistics) and
// "Session/LiveUpdate/<size>" (the update that follows a pause in typing), both on a
// real shell whose window is offscreen. Its settings and documents live in a
// scratch folder made here, so the user's own are never touched.
void registerAll();

} // namespace BorvaneMarkdown::DocumentSessionBenchmarks
