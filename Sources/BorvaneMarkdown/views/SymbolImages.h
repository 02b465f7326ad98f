#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace BorvaneMarkdown {

// The symbol image named `name` ("folder.fill", "sidebar.right", ...): this
// project's drawing "<name>.svg" in the resources' "Icons" folder, painted in
// `tint` (its alpha included) at whatever size it is drawn; disabled buttons get it
// fainter. A name without a readable drawing (or with characters other than
// letters, digits and inner dots) gives a null icon, so callers can fall back.
// Reads the file on each call.
QIcon symbolImage(const QString& name, const QColor& tint);

} // namespace BorvaneMarkdown
