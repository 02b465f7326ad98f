#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <optional>

namespace BorvaneMarkdown::JsonSettingsFormat {

// The text of settings.json: one JSON object keyed by the settings' names.

// The bytes of a file holding `values`.
QByteArray bytesOf(const QVariantMap& values);

// The values `bytes` hold: none for a blank file (a new one), nothing when the
// bytes are not one JSON object.
std::optional<QVariantMap> valuesOf(const QByteArray& bytes);

} // namespace BorvaneMarkdown::JsonSettingsFormat
