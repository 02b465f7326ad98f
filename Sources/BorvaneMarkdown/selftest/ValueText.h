#pragma once

#include "platform/TextRange.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <concepts>
#include <optional>
#include <vector>

namespace BorvaneMarkdown::SelfTestValues {

// How the report writes the values of a failed equality check, and what equality
// means for each compared type.

// Enumerations the report can name: specialise with the type's qualified name
// (such as "Theme.Appearance") and a caseName(E) giving the case's name.
template <typename E> struct EnumName;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    { EnumName<E>::typeName } -> std::convertible_to<const char*>;
    { EnumName<E>::caseName(value) } -> std::convertible_to<QString>;
};

template <typename I>
concept Integer = std::integral<I> && !std::same_as<I, bool>;

QString text(bool value);
QString text(double value);
QString text(const QString& value);
QString text(const std::optional<QString>& value);
QString text(TextRange value);
QString text(const std::optional<QUuid>& value);

// The shortest decimal that reads back as the same double, with ".0" after a whole
// number and an exponent for very small or large magnitudes ("160.0", "1e-05").
QString shortestDecimal(double value);
// The text in double quotes with quotes, backslashes and control characters escaped.
QString quoted(const QString& value);

template <Integer I> QString text(I value) { return QString::number(value); }

template <Integer I> QString text(const std::optional<I>& value)
{
    return value ? QStringLiteral("Optional(") + QString::number(*value) + u')' : QStringLiteral("nil");
}

template <Integer I> QString text(const std::vector<I>& values)
{
    QStringList parts;
    for (I value : values)
        parts.append(QString::number(value));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

template <Integer I> QString text(const QList<I>& values)
{
    return text(std::vector<I>(values.begin(), values.end()));
}

template <NamedEnum E> QString enumCaseText(E value)
{
    return QStringLiteral("BorvaneMarkdown.") + QString::fromLatin1(EnumName<E>::typeName) + u'.'
        + EnumName<E>::caseName(value);
}

template <NamedEnum E> QString text(const std::optional<E>& value)
{
    return value ? QStringLiteral("Optional(") + enumCaseText(*value) + u')' : QStringLiteral("nil");
}

template <NamedEnum E> QString text(const std::vector<E>& values)
{
    QStringList parts;
    for (E value : values)
        parts.append(enumCaseText(value));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// Equality: the type's own, except that texts compare as canonically equivalent.
template <typename T> bool equal(const T& a, const T& b) { return a == b; }
bool equal(const QString& a, const QString& b);
bool equal(const std::optional<QString>& a, const std::optional<QString>& b);

} // namespace BorvaneMarkdown::SelfTestValues
