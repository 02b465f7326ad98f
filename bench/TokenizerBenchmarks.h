#pragma once

namespace BorvaneMarkdown::TokenizerBenchmarks {

// Registers "Tokenizer/<language>" for every language of the code highlighter.
void registerAll();

} // namespace BorvaneMarkdown::TokenizerBenchmarks
