#pragma once

namespace BorvaneMarkdown::DirectoryListingBenchmarks {

// Registers "Listing/<road>/<input>", what listing a folder holds the window for:
// - Tree: reading the tree (DirectoryTree::makeTree at its bound);
// - Panel: the panel's show(), the tree read, put in the outline and its first
//   folder expanded;
// - ExpandAll: expanding every folder of the listed tree in the panel.
// The inputs: a scratch tree of exactly the bound's entries (100 folders of 199
// files), one folder of twice the bound's files, nine folders that each link to
// the other eight, and the machine's own `/`, `/usr` and `/sys/class/net`.
void registerAll();

} // namespace BorvaneMarkdown::DirectoryListingBenchmarks
