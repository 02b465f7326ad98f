#pragma once

#include <QString>
#include <QStringList>

namespace BorvaneMarkdown::SelfTest {

// What a run may leave in the user's folders although it stores nothing: the
// settings file (written when a setting is put back as absent) and the user themes
// folder (made by every catalogue load), with the folders holding them. Made before
// the run, it remembers which of them were missing; removeWhatTheRunLeft() then
// removes each of those that is back but holds nothing (a folder without entries,
// a settings file without a single setting), so a home is left as it was found.
class HomeFootprint {
public:
    HomeFootprint();
    void removeWhatTheRunLeft() const;

private:
    QStringList m_missing; // innermost first, so a folder is emptied before it is tried
};

} // namespace BorvaneMarkdown::SelfTest
