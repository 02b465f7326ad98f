#pragma once

namespace BorvaneMarkdown::FileSizeLimitSignal {

// Where the system limits how large a file of this user may grow (RLIMIT_FSIZE,
// `ulimit -f`, as managed machines set it), a write past the limit raises SIGXFSZ,
// whose default action ends the process at once, with the unsaved edits of every
// document. After this call such a write fails with EFBIG instead, in this program
// and every library in it, so the save, the export or the import reports the
// failure and leaves the file as it was.
//
// Programs started from here (a browser for a link) get the signal's default
// action back, as they would from any other program. Called first in main(),
// before any thread or library starts.
void failWritesInsteadOfEnding();

} // namespace BorvaneMarkdown::FileSizeLimitSignal
