/*
 * Writes compared values as the text a failed check prints, and decides when two strings count as
 * equal. Doubles go through shortestDecimal, which rearranges the digits std::to_chars gives;
 * optional strings go through quoted, so that control characters stay visible. The functions keep
 * no state.
 */
#include "selftest/ValueText.h"

#include "platform/Unicode.h"

#include <charconv>
#include <cmath>

namespace BorvaneMarkdown::SelfTestValues {

QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString text(double value) { return shortestDecimal(value); }

// Unquoted, unlike the optional overload, which quotes the text inside Optional(...).
QString text(const QString& value) { return value; }

QString text(const std::optional<QString>& value)
{
    return value ? QStringLiteral("Optional(") + quoted(*value) + u')' : QStringLiteral("nil");
}

QString text(TextRange value)
{
    return u'{' + QString::number(value.location) + QStringLiteral(", ") + QString::number(value.length) + u'}';
}

QString text(const std::optional<QUuid>& value)
{
    if (!value)
        return QStringLiteral("nil");
    // QUuid writes its hex digits in lower case, hence toUpper.
    return QStringLiteral("Optional(") + value->toString(QUuid::WithoutBraces).toUpper() + u')';
}

QString shortestDecimal(double value)
{
    // Must come before the scientific form: nan and inf have no exponent, so std::stoi below would
    // throw.
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // Shortest round-trip digits in scientific form: d[.ddd]e±x.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const std::size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(0, e);
    const int exponent = std::stoi(scientific.substr(e + 1));
    // Read from the text, not from value < 0, so that negative zero keeps its sign and gives
    // "-0.0".
    const bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits += c;
    }

    std::string out;
    // Exponents -4 to 15 are written out in full: 0.0001 stays as it is, 0.00001 becomes 1e-05.
    if (exponent < -4 || exponent >= 16) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        // 0.0025 is 2.5e-03: two zeros, then the digits 25.
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        // 160 is 1.6e+02: digits 16, three integer digits, so one zero and ".0" are added. 12.5
        // has digits 125 and two integer digits, so the point goes after 12.
        if (digits.size() <= integerDigits) {
            out = digits + std::string(integerDigits - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
        }
    }
    return QString::fromLatin1(negative ? "-" + out : out);
}

QString quoted(const QString& value)
{
    QString out = QStringLiteral("\"");
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case 0: out += QStringLiteral("\\0"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\u{") + QString::number(c.unicode(), 16) + u'}';
            else
                out += c;
        }
    }
    return out + u'"';
}

bool equal(const QString& a, const QString& b) { return Unicode::canonicallyEquivalent(a, b); }

bool equal(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Two absent values are equal; an absent value differs from an empty string.
    if (!a || !b)
        return !a && !b;
    return Unicode::canonicallyEquivalent(*a, *b);
}

} // namespace BorvaneMarkdown::SelfTestValues
