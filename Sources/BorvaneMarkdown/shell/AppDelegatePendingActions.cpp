#include "shell/AppDelegate.h"

// Menu and palette actions whose behaviour lives with other concerns of the shell;
// until they arrive each one does nothing.

namespace BorvaneMarkdown {

void AppDelegate::closeCurrentTab() { }
void AppDelegate::saveDocument() { }
void AppDelegate::exportPDF() { }
void AppDelegate::showAbout() { }
void AppDelegate::openProductWebsite() { }
void AppDelegate::terminate() { }

} // namespace BorvaneMarkdown
