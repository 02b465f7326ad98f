#pragma once

#include <QString>

class QFileDialog;

namespace BorvaneMarkdown::FilePanel {

// Gives `panel` a short window title naming its action ("Save a Copy", "Import
// Theme") and shows `message`, the panel's sentence, as a line inside it: window
// managers cut long titles short. An empty message adds no line. The line's object
// name is "panelMessage".
void present(QFileDialog& panel, const QString& title, const QString& message);

} // namespace BorvaneMarkdown::FilePanel
