#pragma once

#include <QString>

namespace BorvaneMarkdown::AppSettings {

// Typed reads of the settings store. Neither writes or registers defaults: a missing
// key is answered with the caller's default every time.

// The stored Boolean; a stored number that is exactly 0 or 1 counts as false or
// true. The default for a missing key or any other kind of value.
bool boolValue(const QString& key, bool fallback);

// The stored value's numeric reading when the key holds anything: a number as it
// is, a Boolean as 0 or 1, a text holding a number converted, anything else 0. The
// default only for a missing key.
double doubleValue(const QString& key, double fallback);

} // namespace BorvaneMarkdown::AppSettings
