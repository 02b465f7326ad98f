#pragma once

namespace BorvaneMarkdown::HostileWindowBenchmarks {

// Registers "HostileWindow/<case>": how long opening a hostile document holds the
// window (the launch that shows it, with the preview's render, conversion and
// layout), with a counter `plain` that is 1 when the preview fell back to plain text.
// Register these last: each leaves its too-slow parse finishing in the background.
void registerAll();

} // namespace BorvaneMarkdown::HostileWindowBenchmarks
