#pragma once

#include <QString>

namespace BorvaneMarkdown::FileManager {

// Shows a file or folder in the desktop's file manager: asks it over D-Bus
// (org.freedesktop.FileManager1.ShowItems) to open a window with the item selected,
// and when no file manager answers, opens the item with the desktop's default
// handler instead. Returns at once; the answer is awaited in the event loop. Every
// failure is silent.
void showItem(const QString& path);

} // namespace BorvaneMarkdown::FileManager
