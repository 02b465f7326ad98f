#pragma once

#include <functional>

namespace BorvaneMarkdown::PeakMemory {

// The most resident memory, in bytes, that `work` adds to the process at its peak:
// the kernel's high-water mark is reset to the current size first (Linux
// /proc/self/clear_refs), free heap pages are handed back before it, and the mark is
// read after. 0 when the kernel does not offer the counters.
double peakBytes(const std::function<void()>& work);

// The process's resident size now, in bytes, after free heap pages are handed back;
// 0 when the kernel does not offer the counter.
double residentBytes();

} // namespace BorvaneMarkdown::PeakMemory
