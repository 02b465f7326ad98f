/*
 * Reads one value from the settings store and converts it according to the type it was stored
 * with. The two readers differ in what an unsuitable value gives: the Boolean one falls back, the
 * numeric one answers 0.
 */
#include "views/AppSettings.h"

#include "platform/SettingsStore.h"

namespace BorvaneMarkdown::AppSettings {

bool boolValue(const QString& key, bool fallback)
{
    const QVariant value = SettingsStore::value(key);
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double number = value.toDouble();
        if (number == 0)
            return false;
        if (number == 1)
            return true;
        // A number such as 2 or 0.5 is neither.
        return fallback;
    }
    default: return fallback;
    }
}

double doubleValue(const QString& key, double fallback)
{
    const QVariant value = SettingsStore::value(key);
    if (!value.isValid())
        return fallback;
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        // " 12.5 " gives 12.5 after trimming; "abc" gives 0, not the fallback.
        return ok ? number : 0;
    }
    default: return 0;
    }
}

} // namespace BorvaneMarkdown::AppSettings
