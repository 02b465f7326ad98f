// The settings file reader: any bytes are read or refused, never half read. It
// refuses exactly the files that are neither blank nor one JSON object; what it
// reads is of the kinds the store keeps, and reads back as it was once written.

#include "FuzzSupport.h"

#include "platform/JsonSettingsFormat.h"

#include <QJsonDocument>
#include <QJsonParseError>

using namespace BorvaneMarkdown;

namespace {

bool isStoredElement(const QVariant& element);

// A null inside a list or an object reads as a value of no kind, and stays one.
bool isStoredKind(const QVariant& value, bool isInside = false)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return isInside;
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
        return true;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), isStoredElement);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(), isStoredElement);
    }
    default:
        return false;
    }
}

bool isStoredElement(const QVariant& element)
{
    return isStoredKind(element, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QVariantMap> map = JsonSettingsFormat::valuesOf(bytes);
    const bool blank = bytes.trimmed().isEmpty();
    QJsonParseError error;
    const bool isObject = QJsonDocument::fromJson(bytes, &error).isObject() && error.error == QJsonParseError::NoError;
    FUZZ_CHECK(map.has_value() == (blank || isObject));
    if (!map)
        return 0;
    if (blank) {
        FUZZ_CHECK(map->isEmpty());
        return 0;
    }
    for (const QVariant& value : *map)
        FUZZ_CHECK(isStoredKind(value));

    FUZZ_CHECK(JsonSettingsFormat::valuesOf(JsonSettingsFormat::bytesOf(*map)) == map);
    return 0;
}
