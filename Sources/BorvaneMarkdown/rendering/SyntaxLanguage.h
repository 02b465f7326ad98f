#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace BorvaneMarkdown {

// The closed set of languages the code highlighter knows. Several outside names map
// to one case: `c` also serves C++, Objective-C, Java and Kotlin; `html` also XML
// and SVG; `shell` the Unix shells.
enum class SyntaxLanguage {
    swift,
    python,
    javascript,
    typescript,
    rust,
    go,
    json,
    c,
    shell,
    html,
    css,
    yaml,
    sql,
    ruby,
    php
};

// The language's lookups are free functions, since an enum class has no static
// members: detectLanguage (from a fence's info string),
// detectLanguageFromPathExtension, rawValue and syntaxLanguageFromRawValue.

// The language a fence's info string names: its first white-space-separated word
// (Unicode White_Space, line breaks included), lower-cased and looked up among the
// fence names ("swift", "py", "c++", "console", ...). The rest of the info string
// ("title=x") is ignored. Nothing for an empty info string or an unknown word.
std::optional<SyntaxLanguage> detectLanguage(QStringView info);

// The language of a file name extension ("py", "TSX", ".scss"): lower-cased, one
// leading "." removed, then looked up among the extension names, which are not the
// fence names ("tsx" is an extension only, "kt" a fence name only). Nothing for an
// empty or unknown extension.
std::optional<SyntaxLanguage> detectLanguageFromPathExtension(QStringView pathExtension);

// The case's name ("swift", "javascript", ...), and back: the case whose name
// equals `rawValue` exactly (case-sensitive), or nothing.
QString rawValue(SyntaxLanguage language);
std::optional<SyntaxLanguage> syntaxLanguageFromRawValue(QStringView rawValue);

} // namespace BorvaneMarkdown
