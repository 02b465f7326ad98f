#pragma once

#include <QHash>
#include <QString>

namespace BorvaneMarkdown::EmojiShortcodes {

// Shortcode names (without colons) to emoji, 82 entries. The preview does not
// replace shortcodes; the self-test reads the table.
const QHash<QString, QString>& map();

} // namespace BorvaneMarkdown::EmojiShortcodes
