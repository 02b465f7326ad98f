#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace BorvaneMarkdown::SavePanel {

// What a save panel offers.
struct Options {
    QString title; // the window's short title, naming the action
    QString message; // the panel's sentence, shown inside it
    QString filter; // the one kind of file it allows, as a Qt name filter
    QString suffix; // added to a name typed without it
    QString proposedName;
};

// Runs a modal save panel over `parent`, starting in the home folder: a dialog of
// our own (never the desktop's), so it looks and answers the same everywhere and
// tests can answer it. It asks before replacing a file and lets the user make
// folders. The chosen file, or nothing when cancelled.
std::optional<QUrl> run(QWidget* parent, const Options& options);

} // namespace BorvaneMarkdown::SavePanel
