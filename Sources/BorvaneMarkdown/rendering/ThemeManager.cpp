#include "rendering/ThemeManager.h"

#include "platform/Appearance.h"
#include "platform/ApplicationFolder.h"
#include "platform/NotificationCenter.h"
#include "platform/RegularFileReader.h"
#include "platform/SafeFileWriter.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/TextFile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

const QString themeExtension = QStringLiteral("ravindel-theme");

// A value of another type counts as absent instead of being converted, so a number left under a
// key is not mistaken for a theme id or a colour text.
std::optional<QString> storedText(const QString& key)
{
    const QVariant value = SettingsStore::value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The file name's extension as the file system shows it: what follows the last
// dot, where a leading dot (a hidden file) starts no extension.
qsizetype extensionDot(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Index 0 is refused just like a missing dot: ".ravindel-theme" gives -1, while
    // "a.b.ravindel-theme" gives 3, which leaves "a.b" as the theme's id.
    return dot > 0 ? dot : -1;
}

QString nameWithoutExtension(const QString& fileName)
{
    const qsizetype dot = extensionDot(fileName);
    return dot < 0 ? fileName : fileName.left(dot);
}

bool hasThemeExtension(const QString& fileName)
{
    const qsizetype dot = extensionDot(fileName);
    // The comparison is case-sensitive, so "Night.RAVINDEL-THEME" is not listed.
    return dot >= 0 && QStringView(fileName).mid(dot + 1) == themeExtension;
}

// The bytes of a theme file: only a regular file (or a link to one) is read, so a
// FIFO or a device in a themes folder never blocks. No larger than a document.
std::optional<QByteArray> themeFileBytes(const QString& path)
{
    std::variant<RegularFileReader::Contents, RegularFileReader::Failure> read
        = RegularFileReader::read(path, TextFile::maximumSize);
    if (auto* contents = std::get_if<RegularFileReader::Contents>(&read))
        return std::move(contents->bytes);
    return std::nullopt;
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The conversion to QString above is what runs the decoder, so the error flag means something
    // only from here on. Stateless decoding also makes a sequence cut off at the end of the bytes
    // an error instead of holding it back for a next call.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The bytes read from `fileURL` as UTF-8, parsed with the id and the file as source URL.
std::optional<Theme> parsedTheme(const QByteArray& bytes, const QUrl& fileURL, const QString& id)
{
    const std::optional<QString> text = decodeUtf8(bytes);
    if (!text)
        return std::nullopt;
    ThemeParser::ParseResult parsed = ThemeParser::parse(*text, id, fileURL);
    if (Theme* theme = std::get_if<Theme>(&parsed))
        return std::move(*theme);
    return std::nullopt;
}

// The theme files of a folder in file-name order, so that themes whose names
// compare equal always end up in the same order; hidden files included, a listing
// error reads as an empty folder.
QStringList themeFiles(const QString& folder)
{
    // The listing is wide on purpose: directories and special files with the right extension get
    // through here and are turned away later by readRegularFile(). Sorting is left to the plain
    // string sort below, which does not depend on the locale.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    names.removeIf([](const QString& name) { return !hasThemeExtension(name); });
    std::sort(names.begin(), names.end());
    return names;
}

void postChange() { NotificationCenter::shared().post(ThemeManager::didChangeNotification); }

} // namespace

ThemeManager& ThemeManager::shared()
{
    // The lambda runs once, and its result is constructed directly in the static, which a class
    // without copy or move requires. Without a resources path builtIn stays empty and only the
    // user's folder is read.
    static ThemeManager manager = [] {
        std::optional<QString> builtIn;
        if (const std::optional<QString> resources = ApplicationFolder::resourcesPath())
            builtIn = QDir(*resources).filePath(QStringLiteral("Themes"));
        return ThemeManager(builtIn, userThemesDirectory());
    }();
    return manager;
}

ThemeManager::ThemeManager(std::optional<QString> builtInThemesFolder, QString userThemesFolder)
    : m_builtInThemesFolder(std::move(builtInThemesFolder))
    , m_userThemesFolder(std::move(userThemesFolder))
{
    reload();
}

QString ThemeManager::userThemesDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/BorvaneMarkdown/Themes");
}

std::optional<Theme> ThemeManager::loadTheme(const QUrl& fileURL, const QString& id)
{
    const std::optional<QByteArray> bytes = themeFileBytes(fileURL.toLocalFile());
    return bytes ? parsedTheme(*bytes, fileURL, id) : std::nullopt;
}

void ThemeManager::reload()
{
    // The new list is built aside and moved into m_themes only once it is sorted, so the old
    // catalogue stays whole during the reading.
    std::vector<Theme> themes;
    auto read = [](const QString& folder, const QString& fileName) {
        return loadTheme(QUrl::fromLocalFile(QDir(folder).filePath(fileName)), nameWithoutExtension(fileName));
    };
    if (m_builtInThemesFolder && QFileInfo(*m_builtInThemesFolder).isDir()) {
        for (const QString& fileName : themeFiles(*m_builtInThemesFolder)) {
            if (std::optional<Theme> theme = read(*m_builtInThemesFolder, fileName))
                themes.push_back(std::move(*theme));
        }
    }
    QDir().mkpath(m_userThemesFolder); // a folder that cannot be made just lists as empty
    for (const QString& fileName : themeFiles(m_userThemesFolder)) {
        if (std::optional<Theme> theme = read(m_userThemesFolder, fileName)) {
            // The replacement happens only after the user's file has parsed, so a broken file
            // leaves the built-in theme of that id in place.
            std::erase_if(themes, [&](const Theme& other) { return other.id == theme->id; });
            themes.push_back(std::move(*theme));
        }
    }

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stability matters: names such as "Night" and "night" compare equal here, and they then keep
    // the order of reading, built-in folder first.
    std::stable_sort(themes.begin(), themes.end(),
                     [&](const Theme& a, const Theme& b) { return collator.compare(a.name, b.name) < 0; });
    m_themes = std::move(themes);

    if (SettingsStore::contains(SettingsKeys::obsoleteSelectedThemeID))
        SettingsStore::remove(SettingsKeys::obsoleteSelectedThemeID);
    // Cleared first, so an id that is no longer in the catalogue leaves no choice. The stored id
    // itself is kept, and the theme is chosen again if a later reload finds its file.
    m_selectedTheme.reset();
    if (const std::optional<QString> chosen = storedText(SettingsKeys::chosenThemeID)) {
        const auto found = std::find_if(m_themes.begin(), m_themes.end(),
                                        [&](const Theme& theme) { return theme.id == *chosen; });
        if (found != m_themes.end())
            m_selectedTheme = *found;
    }
}

void ThemeManager::select(const Theme& theme)
{
    m_selectedTheme = theme;
    SettingsStore::setValue(SettingsKeys::chosenThemeID, theme.id);
    // A forced appearance follows the chosen theme; otherwise picking a light theme under forced
    // dark could show its dark partner instead. The setting is written directly because
    // setAppearanceOverride() would post a second notification.
    if (appearanceOverride() != AppearanceOverride::system)
        SettingsStore::setValue(SettingsKeys::themeAppearance, Theme::appearanceText(theme.appearance));
    postChange();
}

void ThemeManager::selectTheme(const QString& id)
{
    const auto found =
        std::find_if(m_themes.begin(), m_themes.end(), [&](const Theme& theme) { return theme.id == id; });
    if (found != m_themes.end())
        select(*found);
}

ThemeManager::ImportResult ThemeManager::importTheme(const QUrl& fileURL)
{
    const QString source = fileURL.toLocalFile();
    const QString id = nameWithoutExtension(QFileInfo(source).fileName());
    // Read once: the bytes parsed are the bytes copied, whatever the file becomes.
    const std::optional<QByteArray> bytes = themeFileBytes(source);
    const std::optional<Theme> theme = bytes ? parsedTheme(*bytes, fileURL, id) : std::nullopt;
    if (!theme)
        return ImportError{ThemeParser::ParseError::unreadable(QStringLiteral("not a valid Ravindel theme file")), {}};

    QDir().mkpath(m_userThemesFolder);
    // A failed copy leaves any earlier file of that name whole.
    std::optional<TextFile::FileStamp> written;
    if (const std::optional<SafeFileWriter::Failure> failure
        = SafeFileWriter::write(QDir(m_userThemesFolder).filePath(id + u'.' + themeExtension), *bytes, &written)) {
        // A copy in place all the same (something was left behind): the catalogue shows it.
        if (written)
            reload();
        return ImportError{std::nullopt, failure->description};
    }

    reload();
    selectTheme(id);
    return *theme;
}

ThemeManager::AppearanceOverride ThemeManager::appearanceOverride() const
{
    const std::optional<QString> stored = storedText(SettingsKeys::themeAppearance);
    // An absent optional equals no text, so a missing setting falls through both tests to system.
    if (stored == QStringLiteral("light"))
        return AppearanceOverride::light;
    if (stored == QStringLiteral("dark"))
        return AppearanceOverride::dark;
    return AppearanceOverride::system;
}

void ThemeManager::setAppearanceOverride(AppearanceOverride appearanceOverride)
{
    QString text = QStringLiteral("system");
    if (appearanceOverride == AppearanceOverride::light)
        text = QStringLiteral("light");
    else if (appearanceOverride == AppearanceOverride::dark)
        text = QStringLiteral("dark");
    SettingsStore::setValue(SettingsKeys::themeAppearance, text);
    postChange();
}

Theme::Appearance ThemeManager::effectiveAppearance() const
{
    // The desktop's preference comes from the desktop, never from the appearance the
    // application forces on itself from these very settings.
    return appearanceInEffect(appearanceOverride(), storedText(SettingsKeys::customBackgroundHex),
                              storedText(SettingsKeys::textStyle).value_or(QStringLiteral("auto")),
                              Appearance::systemPrefersDark());
}

ThemePalette ThemeManager::effectivePalette() const
{
    // The stored background acts twice: it can decide which appearance the theme is resolved for,
    // and it is then painted into that theme's palette.
    const Theme theme = resolvedTheme(m_selectedTheme, m_themes, effectiveAppearance());
    return customizedPalette(theme.palette, storedText(SettingsKeys::customBackgroundHex),
                             storedText(SettingsKeys::textStyle).value_or(QStringLiteral("auto")));
}

ThemePalette ThemeManager::paperPalette() const
{
    const Theme theme = resolvedTheme(m_selectedTheme, m_themes, Theme::Appearance::light);
    // Asking for light can still return a dark theme, when the choice has no light partner, hence
    // the check on the result.
    return theme.appearance == Theme::Appearance::dark ? paperVariant(theme.palette) : theme.palette;
}

} // namespace BorvaneMarkdown
