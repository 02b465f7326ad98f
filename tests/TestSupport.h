#pragma once

#include <QString>

namespace BorvaneMarkdown::TestSupport {

// The scratch folder that stands in for the user's home in this test process:
// XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and TMPDIR point inside it.
QString scratchHome();

} // namespace BorvaneMarkdown::TestSupport
