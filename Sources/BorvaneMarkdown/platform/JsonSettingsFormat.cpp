/*
 * Converts a map of settings to indented JSON text and back. Writing goes from bytesOf through
 * toJson, and reading from valuesOf through fromJson; both helpers call themselves for nested
 * lists and maps. The two directions must stay in step, above all on the one-key object that
 * stands for a byte array. JSON has fewer types than QVariant, so a value can come back with
 * another type than it was stored with.
 */
#include "platform/JsonSettingsFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace BorvaneMarkdown::JsonSettingsFormat {

namespace {

// Byte arrays (such as a window geometry) are stored as an object with one
// base64 text so that they read back as bytes, not as text.
const QString bytesKey = QStringLiteral("base64");

QJsonValue toJson(const QVariant& value)
{
    switch (value.typeId()) {
    // A null read from a list or an object is written back as one.
    case QMetaType::UnknownType: return QJsonValue::Null;
    case QMetaType::Bool: return value.toBool();
    // JSON numbers are read back as doubles: an int 3 returns as 3.0, and integers beyond 2^53 may
    // be rounded.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QByteArray: return QJsonObject{{bytesKey, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QStringList: return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(toJson(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    // Any other type is kept as its text and reads back as a string.
    default: return value.toString();
    }
}

QVariant fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // Starts true, so an empty array reads as an empty QStringList. ["a", "b"] gives a
        // QStringList too, while ["a", 1] gives a QVariantList.
        bool allText = true;
        for (const QJsonValue& element : array)
            allText = allText && element.isString();
        if (allText) {
            QStringList list;
            for (const QJsonValue& element : array)
                list.append(element.toString());
            return list;
        }
        QVariantList list;
        for (const QJsonValue& element : array)
            list.append(fromJson(element));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // Must come before the map is built. A stored map whose only key is bytesKey with a text
        // value also comes back as bytes.
        if (object.size() == 1 && object.value(bytesKey).isString())
            return QByteArray::fromBase64(object.value(bytesKey).toString().toLatin1());
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    // Null becomes an invalid QVariant, which lists and nested maps keep as an element.
    default: return {};
    }
}

} // namespace

QByteArray bytesOf(const QVariantMap& values)
{
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<QVariantMap> valuesOf(const QByteArray& bytes)
{
    // Checked before parsing, since the parser reports empty input as an error.
    if (bytes.trimmed().isEmpty())
        return QVariantMap{};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QVariantMap values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QVariant value = fromJson(it.value());
        // A null at the top level leaves its key out, so the setting looks absent.
        if (value.isValid())
            values.insert(it.key(), value);
    }
    return values;
}

} // namespace BorvaneMarkdown::JsonSettingsFormat
