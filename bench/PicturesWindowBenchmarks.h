#pragma once

namespace BorvaneMarkdown::PicturesWindowBenchmarks {

// Registers "PicturesWindow/<case>": how long opening a document of thirty large
// pictures (5000 x 5000 PNGs of 8 and of 16 bits a channel, 12-megapixel JPEGs,
// all different, made here at first run) holds the window, with counters for the
// placeholders the preview shows instead of pictures and `plain`, 1 when it fell
// back to plain text.
void registerAll();

} // namespace BorvaneMarkdown::PicturesWindowBenchmarks
