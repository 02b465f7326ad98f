/*
 * Holds the keyword and type words of each language as space-separated strings and serves them as
 * sets for lookup. The first call to keywords() or types() makes sets() build the sets of all
 * languages through wordSet(); later calls only index into them and return references that stay
 * good while the program runs. The rows, the built arrays and the enum are tied together by
 * position alone, so a row out of order would give one language another's words. Words are stored
 * as written: the sql row is upper case, so a caller must bring a word to that case before asking.
 */
#include "rendering/SyntaxTables.h"

#include <array>

namespace BorvaneMarkdown::SyntaxTables {

namespace {

// The shared javascript words are macros because only adjacent string literals are joined at
// compile time; a constant pointer could not be extended that way in the typescript row. That
// row's additions begin with a space, which keeps the last word here apart from the next: without
// it "with" and "interface" would become "withinterface".
#define BORVANE_JAVASCRIPT_KEYWORDS                                                                                    \
    u"function const let var return if else for while do break continue switch case default new delete typeof "        \
    u"instanceof in of this null undefined true false throw try catch finally void class extends super import export " \
    u"from as async await yield static get set constructor debugger with"
// The same joining applies here: "Math" ends the list without a space, and the typescript row
// supplies one before "any".
#define BORVANE_JAVASCRIPT_TYPES                                                                                       \
    u"Array Object String Number Boolean Symbol BigInt Map Set WeakMap WeakSet Promise Date RegExp Error Proxy "       \
    u"Reflect JSON Math"

// One language's words as null-terminated literals. Words are separated by spaces, also across the
// line breaks of a literal, so each piece but the last must end with a space. An empty string
// means the language has no such words.
struct Lists {
    const char16_t* keywords;
    const char16_t* types;
};

// One row per language, in the order of SyntaxLanguage.
// clang-format off
constexpr std::array<Lists, 15> lists = {{
    // swift
    {u"let var func class struct enum protocol extension import return if else guard while repeat for switch case "
     u"default break continue fallthrough throw try catch defer as is in where nil true false self init deinit "
     u"subscript typealias associatedtype precedencegroup operator infix prefix postfix static final override open "
     u"public internal private fileprivate mutating nonmutating convenience required indirect lazy weak unowned inout "
     u"some any async await throws rethrows willSet didSet get set nonisolated distributed actor macro borrowing "
     u"consuming",
     u"Int String Bool Double Float Array Dictionary Set Optional Result Any Void Self Never Codable Equatable Hashable "
     u"Sendable Task Actor Character Substring Data Date URL Error Int8 Int16 Int32 Int64 UInt UInt8 UInt16 UInt32 "
     u"UInt64"},
    // python
    {u"def class return if elif else for while in not and or is pass break continue import from as try except finally "
     u"raise with yield lambda global nonlocal assert del match case async await self True False None",
     u"print len range str int float list dict set tuple bool bytes enumerate zip map filter sum min max abs round "
     u"sorted type super object isinstance hasattr getattr setattr delattr open"},
    // javascript
    {BORVANE_JAVASCRIPT_KEYWORDS, BORVANE_JAVASCRIPT_TYPES},
    // typescript: the javascript lists and more
    {BORVANE_JAVASCRIPT_KEYWORDS u" interface type enum implements package namespace declare readonly public private "
                                 u"protected abstract satisfies",
     BORVANE_JAVASCRIPT_TYPES u" any unknown never bigint symbol"},
    // rust
    {u"fn let mut const static struct enum impl trait for while loop if else match return use mod pub crate self super "
     u"where as ref move dyn unsafe async await type in break continue true false Some None Ok Err extern union",
     u"i8 i16 i32 i64 i128 u8 u16 u32 u64 u128 usize isize f32 f64 bool char str String Vec Option Result Box Rc Arc "
     u"HashMap HashSet"},
    // go
    {u"func package import var const type struct interface map chan go defer return if else for range switch case "
     u"default break continue select fallthrough nil true false",
     u"int int8 int16 int32 int64 uint uint8 uint16 uint32 uint64 uintptr float32 float64 complex64 complex128 bool "
     u"byte rune string error any append cap close copy delete len make new panic print println recover"},
    // json
    {u"true false null", u""},
    // c (also C++, Objective-C, Java, Kotlin)
    {u"auto break case char const continue default do double else enum extern float for goto if inline int long "
     u"register restrict return short signed sizeof static struct switch typedef union unsigned void volatile while "
     u"_Bool _Complex _Imaginary class namespace template public private protected virtual new delete operator this "
     u"try catch throw using friend explicit constexpr noexcept nullptr typename override final concept requires "
     u"co_await co_return co_yield consteval constinit mutable export thread_local abstract assert boolean byte "
     u"extends implements import instanceof interface native package strictfp super synchronized transient throws var "
     u"record sealed yield true false null id instancetype",
     u"size_t wchar_t ptrdiff_t int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t intptr_t uintptr_t "
     u"String Object Integer Long Double Boolean Character Byte"},
    // shell
    {u"if then else elif fi for while do done case esac function in return export local readonly declare source alias "
     u"unset echo cd exit set trap",
     u""},
    // html, css
    {u"", u""},
    {u"", u""},
    // yaml
    {u"true false null yes no on off", u""},
    // sql
    {u"SELECT FROM WHERE INSERT UPDATE DELETE CREATE DROP ALTER TABLE INDEX VIEW JOIN LEFT RIGHT INNER OUTER ON GROUP BY "
     u"ORDER HAVING LIMIT OFFSET UNION ALL DISTINCT AS AND OR NOT NULL PRIMARY KEY FOREIGN REFERENCES DEFAULT VALUES "
     u"SET INTO CASE WHEN THEN ELSE END IS IN BETWEEN LIKE EXISTS BEGIN COMMIT ROLLBACK TRANSACTION",
     u"INT INTEGER VARCHAR CHAR TEXT DATE TIMESTAMP BOOLEAN FLOAT DOUBLE DECIMAL NUMERIC BLOB"},
    // ruby
    {u"def class module end if elsif else unless while until for do return yield begin rescue ensure raise require "
     u"require_relative attr_accessor attr_reader attr_writer puts print self nil true false case when then lambda proc "
     u"new",
     u""},
    // php
    {u"function class interface trait extends implements public private protected static final abstract const return "
     u"if else elseif while do foreach for switch case default break continue new clone echo print require "
     u"require_once include include_once namespace use try catch finally throw match fn array true false null int "
     u"string bool float void parent self",
     u""},
}};
// clang-format on

#undef BORVANE_JAVASCRIPT_KEYWORDS
#undef BORVANE_JAVASCRIPT_TYPES

// The built form of `lists`, indexed by the enum's value. A new language needs its row at the
// matching place and all three array sizes raised together, since the loop in sets() runs to
// lists.size() and writes to both arrays here.
struct Sets {
    std::array<WordSet, 15> keywords;
    std::array<WordSet, 15> types;
};

// Built once, on first use; a function-local static is safe to reach from two threads.
const Sets& sets()
{
    static const Sets built = [] {
        Sets made;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            // Converting the pointer to a QStringView measures the literal up to its terminating
            // null, so no lengths are kept in the table.
            made.keywords[i] = wordSet(lists[i].keywords);
            made.types[i] = wordSet(lists[i].types);
        }
        return made;
    }();
    return built;
}

} // namespace

bool WordSet::contains(QStringView word) const
{
    // A word longer than the longest entry cannot match, so long identifiers are refused without a
    // search. In the json keywords the longest is "false", so a word of 6 units stops here.
    if (word.size() > m_longestWord)
        return false;
    return m_words.find(word) != m_words.end();
}

// Splits at spaces and drops empty parts, so doubled spaces add no empty word and an empty list
// gives a set without words. Each word is copied into a QString, so the set does not depend on the
// list's storage. The longest size is tracked in UTF-16 units, the same measure contains()
// compares with.
WordSet wordSet(QStringView list)
{
    WordSet set;
    for (QStringView word : list.split(u' ', Qt::SkipEmptyParts)) {
        set.m_words.insert(word.toString());
        set.m_longestWord = std::max(set.m_longestWord, word.size());
    }
    return set;
}

// The cast is not range-checked, so `language` must be one of the declared cases. For html and css
// the set is empty.
const WordSet& keywords(SyntaxLanguage language)
{
    return sets().keywords[static_cast<std::size_t>(language)];
}

// Empty for json, shell, html, css, yaml, ruby and php. In php the names int, string, bool, float
// and void stand among the keywords instead, so they are found there and not here.
const WordSet& types(SyntaxLanguage language)
{
    return sets().types[static_cast<std::size_t>(language)];
}

} // namespace BorvaneMarkdown::SyntaxTables
