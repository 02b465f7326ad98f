#pragma once

#include "platform/Color.h"

#include <QIcon>
#include <QString>

namespace BorvaneMarkdown::Icons {

// The application's icons, keyed by symbol name ("folder.fill", "doc.text", ...).
// Each is a one-colour SVG drawing kept in the resources folder under
// Icons/<symbol>.svg and drawn in the colour the caller asks for.

// Whether the registry knows a symbol of that name.
bool contains(const QString& symbol);

// The symbol drawn in `tint` (alpha included), sharp at whatever size and device
// pixel ratio it is drawn. A null QIcon for an unknown name, or when the drawing
// cannot be read, so that callers can fall back. Needs a QGuiApplication.
QIcon icon(const QString& symbol, const Color& tint);

} // namespace BorvaneMarkdown::Icons
