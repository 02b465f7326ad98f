#include "platform/FileSizeLimitSignal.h"

#include <csignal>

namespace BorvaneMarkdown::FileSizeLimitSignal {

namespace {

// Having a handler is what matters: the write that raised the signal then returns
// EFBIG. A handler, unlike SIG_IGN, is reset by exec, so started programs keep the
// default.
void carryOn(int) { }

} // namespace

void failWritesInsteadOfEnding()
{
    struct sigaction action { };
    action.sa_handler = carryOn;
    sigemptyset(&action.sa_mask);
    // Nothing else this thread was waiting for is interrupted.
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace BorvaneMarkdown::FileSizeLimitSignal
