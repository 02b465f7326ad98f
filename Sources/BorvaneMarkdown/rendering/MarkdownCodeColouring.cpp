#include "rendering/Markdown.h"

namespace BorvaneMarkdown {

void MarkdownRenderer::colourCode(AttributedString&, const QString&, bool) {}

} // namespace BorvaneMarkdown
