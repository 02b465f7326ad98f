/*
 * Turns outside names into a SyntaxLanguage and back. Fence words and file extensions go the same
 * way: the key is cut out and lower-cased, then looked up in a hash table built from its own
 * constant alias list, so both lists must hold lower-case ASCII words. Raw names use a separate
 * array whose position is the enum value, and they are matched exactly, without lower-casing.
 */
#include "rendering/SyntaxLanguage.h"

#include "platform/Unicode.h"

#include <QHash>

#include <array>
#include <utility>

namespace BorvaneMarkdown {

namespace {

using Alias = std::pair<const char*, SyntaxLanguage>;
using L = SyntaxLanguage;

// Fence info words (36).
// clang-format off
constexpr Alias infoAliases[] = {
    {"swift", L::swift},
    {"python", L::python}, {"py", L::python},
    {"javascript", L::javascript}, {"js", L::javascript},
    {"typescript", L::typescript}, {"ts", L::typescript},
    {"rust", L::rust}, {"rs", L::rust},
    {"go", L::go}, {"golang", L::go},
    {"json", L::json}, {"jsonc", L::json},
    {"c", L::c}, {"c++", L::c}, {"cpp", L::c}, {"objc", L::c}, {"objective-c", L::c}, {"java", L::c},
    {"kt", L::c}, {"kts", L::c},
    {"shell", L::shell}, {"sh", L::shell}, {"bash", L::shell}, {"zsh", L::shell}, {"console", L::shell},
    {"html", L::html}, {"xml", L::html}, {"htm", L::html},
    {"css", L::css},
    {"yaml", L::yaml}, {"yml", L::yaml},
    {"sql", L::sql},
    {"ruby", L::ruby}, {"rb", L::ruby},
    {"php", L::php},
};
// clang-format on
static_assert(std::size(infoAliases) == 36);

// File name extensions (32).
// clang-format off
constexpr Alias pathExtensionAliases[] = {
    {"swift", L::swift},
    {"py", L::python},
    {"js", L::javascript}, {"mjs", L::javascript}, {"cjs", L::javascript},
    {"ts", L::typescript}, {"tsx", L::typescript},
    {"rs", L::rust},
    {"go", L::go},
    {"json", L::json},
    {"c", L::c}, {"h", L::c}, {"m", L::c}, {"mm", L::c}, {"cpp", L::c}, {"hpp", L::c}, {"cc", L::c}, {"java", L::c},
    {"sh", L::shell}, {"bash", L::shell}, {"zsh", L::shell},
    {"html", L::html}, {"htm", L::html}, {"xml", L::html}, {"svg", L::html},
    {"css", L::css}, {"scss", L::css},
    {"yaml", L::yaml}, {"yml", L::yaml},
    {"sql", L::sql},
    {"rb", L::ruby},
    {"php", L::php},
};
// clang-format on
static_assert(std::size(pathExtensionAliases) == 32);

// Indexed by the enum's value, so the order must be that of SyntaxLanguage: rust is the fifth
// case, value 4, and caseNames[4] is "rust". A name out of place would give wrong results in both
// directions of the raw value conversion.
constexpr std::array<const char*, 15> caseNames = {"swift", "python", "javascript", "typescript", "rust", "go", "json",
    "c", "shell", "html", "css", "yaml", "sql", "ruby", "php"};

using AliasTable = QHash<QString, SyntaxLanguage>;

// N comes from the array argument, so the table reserves room for as many entries as the list has.
// Should a word stand twice in a list, the later row wins, because insert replaces the value.
template <std::size_t N> AliasTable makeTable(const Alias (&aliases)[N])
{
    AliasTable table;
    table.reserve(N);
    for (const Alias& alias : aliases)
        table.insert(QString::fromLatin1(alias.first), alias.second);
    return table;
}

// Built once, on first use; a function-local static is safe to reach from two threads.
const AliasTable& infoTable()
{
    static const AliasTable table = makeTable(infoAliases);
    return table;
}

const AliasTable& pathExtensionTable()
{
    static const AliasTable table = makeTable(pathExtensionAliases);
    return table;
}

std::optional<SyntaxLanguage> lookUp(const AliasTable& table, const QString& key)
{
    const auto found = table.constFind(key);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

qsizetype scalarWidth(char32_t scalar)
{
    return QChar::requiresSurrogates(scalar) ? 2 : 1;
}

// The first run of non-white-space scalars in `text`, or an empty view.
QStringView firstWord(QStringView text)
{
    qsizetype start = 0;
    // Both loops step by a scalar's full width, so a surrogate pair is not cut in half.
    while (start < text.size()) {
        const char32_t scalar = Unicode::firstScalar(text.mid(start));
        if (!Unicode::isWhitespace(scalar))
            break;
        start += scalarWidth(scalar);
    }
    // For "  py title=x" start is 2 and end stops at 4, giving "py"; for blank text start reaches
    // the size and the view is empty.
    qsizetype end = start;
    while (end < text.size()) {
        const char32_t scalar = Unicode::firstScalar(text.mid(end));
        if (Unicode::isWhitespace(scalar))
            break;
        end += scalarWidth(scalar);
    }
    return text.mid(start, end - start);
}

} // namespace

std::optional<SyntaxLanguage> detectLanguage(QStringView info)
{
    const QStringView word = firstWord(info);
    if (word.isEmpty())
        return std::nullopt;
    return lookUp(infoTable(), word.toString().toLower());
}

std::optional<SyntaxLanguage> detectLanguageFromPathExtension(QStringView pathExtension)
{
    QString key = pathExtension.toString().toLower();
    // Only one dot goes: ".TSX" becomes "tsx" and finds typescript, while "..py" becomes ".py" and
    // finds nothing.
    if (key.startsWith(u'.'))
        key.remove(0, 1);
    if (key.isEmpty())
        return std::nullopt;
    return lookUp(pathExtensionTable(), key);
}

QString rawValue(SyntaxLanguage language)
{
    return QString::fromLatin1(caseNames[static_cast<std::size_t>(language)]);
}

// The index of the matching name is the enum value. Aliases are not tried, so "py" gives nothing
// here though detectLanguage knows it.
std::optional<SyntaxLanguage> syntaxLanguageFromRawValue(QStringView rawValue)
{
    for (std::size_t i = 0; i < caseNames.size(); ++i) {
        if (rawValue == QLatin1String(caseNames[i]))
            return static_cast<SyntaxLanguage>(i);
    }
    return std::nullopt;
}

} // namespace BorvaneMarkdown
