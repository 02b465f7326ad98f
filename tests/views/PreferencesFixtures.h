#pragma once

#include "TestSupport.h"
#include "rendering/ThemeTestFiles.h"

#include "platform/ApplicationFolder.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "rendering/ThemeManager.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <memory>

namespace BorvaneMarkdown::PreferencesFixtures {

// Counts the posts of one notification while it lives.
class PostCount {
public:
    explicit PostCount(const QString& name)
        : m_token(NotificationCenter::shared().addObserver(name, [this] { ++m_count; }))
    {
    }
    ~PostCount() { NotificationCenter::shared().removeObserver(m_token); }
    PostCount(const PostCount&) = delete;
    PostCount& operator=(const PostCount&) = delete;
    int count() const { return m_count; }

private:
    NotificationCenter::Token m_token;
    int m_count = 0;
};

// Calls a function on every post of one notification while it lives: the shell's
// observers stand-in.
class Observer {
public:
    Observer(const QString& name, std::function<void()> action)
        : m_token(NotificationCenter::shared().addObserver(name, std::move(action)))
    {
    }
    ~Observer() { NotificationCenter::shared().removeObserver(m_token); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

private:
    NotificationCenter::Token m_token;
};

inline QString freshFolder(const QString& prefix)
{
    return TestSupport::scratchHome() + u'/' + prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The background of the generated theme `index`: distinct for every index below 256.
inline QString generatedBackground(int index)
{
    return QStringLiteral("#%1%2%3")
        .arg(index, 2, 16, QLatin1Char('0'))
        .arg(255 - index, 2, 16, QLatin1Char('0'))
        .arg(0x40, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// A manager over `count` user themes "Theme 01", "Theme 02", ... (ids "theme-01",
// ...), dark for odd numbers and light for even ones, and no built-in themes.
inline std::unique_ptr<ThemeManager> managerWithThemes(int count)
{
    const QString folder = freshFolder(QStringLiteral("themes-"));
    QDir().mkpath(folder);
    for (int number = 1; number <= count; ++number) {
        const QString two = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
        const QString text = ThemeTestFiles::themeText(
            {QStringLiteral("Theme: Theme ") + two,
                QStringLiteral("Appearance: ") + (number % 2 ? QStringLiteral("dark") : QStringLiteral("light")),
                QStringLiteral("Author: Tests")},
            generatedBackground(number));
        ThemeTestFiles::writeFile(
            folder, QStringLiteral("theme-") + two + QStringLiteral(".ravindel-theme"), text.toUtf8());
    }
    return std::make_unique<ThemeManager>(std::nullopt, folder);
}

// A manager over the application's built-in themes and an empty user folder.
inline std::unique_ptr<ThemeManager> builtInManager()
{
    return std::make_unique<ThemeManager>(
        QDir(ApplicationFolder::resourcesPath().value_or(QString())).filePath(QStringLiteral("Themes")),
        freshFolder(QStringLiteral("user-themes-")));
}

// The settings file as it is on disk now (empty when there is none yet).
inline QByteArray settingsBytes()
{
    QFile file(SettingsStore::filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline const Theme& themeWithID(const ThemeManager& manager, const QString& id)
{
    for (const Theme& theme : manager.themes()) {
        if (theme.id == id)
            return theme;
    }
    return ThemeManager::fallbackTheme();
}

} // namespace BorvaneMarkdown::PreferencesFixtures
