// The theme file parser: any text gives a theme or one of the three errors, the
// error that the text calls for; a theme carries the caller's id and URL, valid
// colours and a dark flag that agrees with its appearance. The two hand-written
// scanners behind it find what the format's regular expressions find.

#include "FuzzSupport.h"

#include "platform/Unicode.h"
#include "rendering/ThemeFileScanner.h"
#include "rendering/ThemeParser.h"

#include <QRegularExpression>

using namespace BorvaneMarkdown;

namespace {

// The format's patterns, with \s spelt out as White_Space (tab to CR, NEL and the
// Z categories) so the pattern engine's own idea of white space plays no part.
const QString space = QStringLiteral("[\\t-\\r\\x{85}\\p{Z}]");

QHash<QString, QString> referenceMatches(const QString& text, const QString& pattern, bool metadata)
{
    static QHash<QString, QRegularExpression> compiled;
    auto found = compiled.find(pattern);
    if (found == compiled.end())
        found = compiled.insert(pattern, QRegularExpression(pattern));
    QHash<QString, QString> map;
    QRegularExpressionMatchIterator matches = found->globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString key = Unicode::trimmedHorizontalWhitespace(match.capturedView(1)).toString();
        if (!metadata)
            key = match.captured(1);
        const QString value = Unicode::trimmedHorizontalWhitespace(match.capturedView(2)).toString();
        if (metadata && key.toLower().endsWith(QStringLiteral(" theme")))
            key = QStringLiteral("Theme");
        if (!key.isEmpty())
            map.insert(key, value);
    }
    return map;
}

void checkScanners(const QString& text)
{
    const QString metadataPattern = QStringLiteral("/\\*%1*([A-Za-z][A-Za-z ]*?)%1*:%1*([^*]*?)%1*\\*/").arg(space);
    const QString propertyPattern = QStringLiteral("(--[A-Za-z0-9\\-]+)%1*:%1*([^;]+);").arg(space);
    FUZZ_CHECK(ThemeParser::parseMetadata(text) == referenceMatches(text, metadataPattern, true));
    FUZZ_CHECK(ThemeParser::parseCustomProperties(text) == referenceMatches(text, propertyPattern, false));
}

bool isValid(const Color& color)
{
    for (const double component : {color.red, color.green, color.blue, color.alpha}) {
        if (!(component >= 0 && component <= 1))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = Fuzz::text(data, size);
    const QString id = QStringLiteral("night-owl_v2");
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/themes/night-owl_v2.ravindel-theme"));
    const ThemeParser::ParseResult result = ThemeParser::parse(text, id, url);

    const bool blank = Unicode::trimmedWhitespace(text).isEmpty();
    if (const auto* error = std::get_if<ThemeParser::ParseError>(&result)) {
        FUZZ_CHECK((error->kind == ThemeParser::ParseError::Kind::empty) == blank);
        if (!blank) {
            const bool hasRoot = text.contains(QStringLiteral(":root"));
            FUZZ_CHECK((error->kind == ThemeParser::ParseError::Kind::noRootBlock) == !hasRoot);
            if (error->kind == ThemeParser::ParseError::Kind::unreadable)
                FUZZ_CHECK(error->detail.startsWith(QStringLiteral("missing --qz-")));
        }
        FUZZ_CHECK(!error->description().isEmpty());
    } else {
        const Theme& theme = std::get<Theme>(result);
        FUZZ_CHECK(!blank && text.contains(QStringLiteral(":root")));
        FUZZ_CHECK(theme.id == id && theme.sourceURL == url);
        FUZZ_CHECK(theme.palette.isDark == (theme.appearance == Theme::Appearance::dark));
        FUZZ_CHECK(!theme.name.isEmpty());
        const ThemePalette& p = theme.palette;
        for (const Color& color : {p.background, p.text, p.heading, p.link, p.codeBackground, p.codeText,
                                   p.blockquote, p.separator, p.selectionBackground, p.toolbarBackground,
                                   p.sidebarBackground, p.minimapBackground, p.lineNumberColor, p.syntaxKeyword,
                                   p.syntaxString, p.syntaxComment, p.syntaxFunction, p.syntaxType, p.syntaxNumber})
            FUZZ_CHECK(isValid(color));
    }
    FUZZ_CHECK(ThemeParser::parse(text, id, url) == result);

    // The pattern engine backtracks: keep its share of each run short.
    if (text.size() <= 4096)
        checkScanners(text);
    return 0;
}
