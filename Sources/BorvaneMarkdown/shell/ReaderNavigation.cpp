#include "shell/ReaderNavigation.h"

#include <algorithm>

namespace BorvaneMarkdown::ReaderNavigation {

std::optional<Key> key(const QString& characters, Qt::KeyboardModifiers modifiers)
{
    // Ctrl stands for the desktop's command key and Alt for its option key; Meta
    // (the logo key) is the remaining one. Any of them leaves the key to the text
    // view, so Ctrl+G stays Find Next.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (characters == u"G")
        return Key::bottom;
    if (modifiers & Qt::ShiftModifier)
        return std::nullopt;
    if (characters == u"j")
        return Key::down;
    if (characters == u"k")
        return Key::up;
    return std::nullopt;
}

double scrollOffset(Key key, double current, double documentHeight, double visibleHeight)
{
    const double maximum = std::max(0.0, documentHeight - visibleHeight);
    switch (key) {
    case Key::down:
        return std::min(std::max(current + scrollStep, 0.0), maximum);
    case Key::up:
        return std::min(std::max(current - scrollStep, 0.0), maximum);
    case Key::top:
        return 0;
    case Key::bottom:
        return maximum;
    }
    return current;
}

} // namespace BorvaneMarkdown::ReaderNavigation
