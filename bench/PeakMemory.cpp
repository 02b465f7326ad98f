/*
 * Measures memory with Linux's counters for the whole process, so what other threads allocate
 * meanwhile counts too. The order in peakBytes() matters: trimming after the first reading, or
 * resetting the mark after the work, would give a wrong difference.
 */
#include "PeakMemory.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace BorvaneMarkdown::PeakMemory {

namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes.
double statusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) * 1024; // the kernel writes kB
    }
    return 0;
}

bool resetHighWaterMark()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The stream buffers the "5", so only the flush shows whether the kernel accepted it.
    return static_cast<bool>(clear.flush());
}

} // namespace

double peakBytes(const std::function<void()>& work)
{
    malloc_trim(0);
    if (!resetHighWaterMark())
        return 0;
    const double before = statusBytes("VmRSS:");
    work();
    const double peak = statusBytes("VmHWM:");
    return peak > before ? peak - before : 0;
}

double residentBytes()
{
    malloc_trim(0);
    return statusBytes("VmRSS:");
}

} // namespace BorvaneMarkdown::PeakMemory
