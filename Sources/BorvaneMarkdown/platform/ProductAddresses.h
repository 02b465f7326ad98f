#pragma once

#include <QString>

namespace BorvaneMarkdown::ProductAddresses {

// The web addresses the application names, kept in this one place. The site's host
// is what the About panel shows; the product page is opened from the Help menu; the
// catalogue of the maker's applications from the settings window.
inline const QString website = QStringLiteral("https://borvane.app");
inline const QString productPage = QStringLiteral("https://borvane.app/markdown");
inline const QString catalogue = QStringLiteral("https://borvane.app/apps");

} // namespace BorvaneMarkdown::ProductAddresses
