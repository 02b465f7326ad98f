#include "shell/AppDelegate.h"

#include "platform/ModalDialogs.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "rendering/ThemeManager.h"
#include "shell/LinkRouting.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/AppSettings.h"
#include "views/CommandPalette.h"
#include "views/MinimapGrip.h"
#include "views/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <cmath>
#include <optional>

namespace BorvaneMarkdown {

AppDelegate::AppDelegate(QStringList arguments)
    : m_arguments(std::move(arguments))
{
}

AppDelegate::~AppDelegate()
{
    for (NotificationCenter::Token token : m_observers)
        NotificationCenter::shared().removeObserver(token);
    // The window's views call back into the shell while they go; they go first.
    m_window.reset();
}

double AppDelegate::fontSizeFromStoredValue(double stored)
{
    // Not finite (a text "inf" or "nan" reads as a number) or absurdly large is a
    // damaged setting, taken like a missing one.
    if (!std::isfinite(stored) || stored <= 0 || stored > largestStoredFontSize)
        return defaultFontSize;
    return stored;
}

void AppDelegate::readSettings()
{
    // A missing key reads as 0, which gives the default.
    m_fontSize = fontSizeFromStoredValue(AppSettings::doubleValue(SettingsKeys::fontSize, 0));
    m_minimapVisible = AppSettings::boolValue(SettingsKeys::minimapVisible, true);
    const double stripWidth = AppSettings::doubleValue(SettingsKeys::minimapStripWidth, MinimapGrip::defaultWidth);
    // A width that is not a number would pass through the clamp unchanged.
    m_minimapStripWidth = std::isnan(stripWidth) ? MinimapGrip::defaultWidth : MinimapGrip::clampedWidth(stripWidth);
    m_softBreaksAsLineBreaks = AppSettings::boolValue(SettingsKeys::softBreaksAsLineBreaks, false);
    m_vimKeysEnabled = AppSettings::boolValue(SettingsKeys::vimKeys, true);
}

namespace {

// The path a "file:" URL of this machine names, as launchers and scripts pass them
// (percent-encoded); nothing for another machine's file or a relative "file:name".
std::optional<QString> localFileURLPath(const QString& argument)
{
    if (!argument.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return std::nullopt;
    const QUrl url(argument);
    if (!url.isValid())
        return std::nullopt;
    std::optional<QString> path = LinkRouting::localPath(url);
    if (!path || !QDir::isAbsolutePath(*path))
        return std::nullopt;
    return path;
}

} // namespace

QStringList AppDelegate::fileArguments(const QStringList& arguments)
{
    QStringList paths;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // Another machine's file goes on as its URL, so that the window opening it
        // can say where it is; a relative "file:name" stays a path as written.
        if (const std::optional<QUrl> remote = LinkRouting::otherMachinesFile(arguments.at(i))) {
            paths.append(remote->toString());
            continue;
        }
        const QString path = localFileURLPath(arguments.at(i)).value_or(arguments.at(i));
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        if (arguments.at(i).startsWith(u'-') && !hasReadableExtension(url))
            continue;
        paths.append(url.toLocalFile());
    }
    return paths;
}

void AppDelegate::reportUnreadableFiles(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths) {
        if (hasReadableExtension(QUrl::fromLocalFile(path)))
            continue;
        const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
        names.append(QStringLiteral("“") + (name.isEmpty() ? path : name) + QStringLiteral("”"));
    }
    if (names.isEmpty())
        return;
    // A whole folder's worth of names would not fit on the screen.
    constexpr qsizetype namesShown = 5;
    QString listed = names.front();
    if (names.size() > namesShown)
        listed = names.first(namesShown).join(QStringLiteral(", "))
            + QStringLiteral(" and %1 more").arg(names.size() - namesShown);
    else if (names.size() > 1)
        listed = names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.back();
    const QString text = names.size() == 1
        ? QStringLiteral("The file ") + listed + QStringLiteral(" was not opened.")
        : QStringLiteral("The files ") + listed + QStringLiteral(" were not opened.");

    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Borvane Markdown"), text, QMessageBox::Ok, m_window.get());
    // File names are shown as written, never read as markup.
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(
        QStringLiteral("Borvane Markdown opens files whose names end in .md, .markdown, .txt or .text."));
    if (QLabel* informative = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    ModalDialogs::run(alert);
}

void AppDelegate::applicationDidFinishLaunching()
{
    readSettings();
    buildWindow();
    buildMenu();

    m_paletteController = std::make_unique<CommandPaletteController>();
    m_paletteController->onDismiss = [self = QPointer<AppDelegate>(this)] {
        if (!self || !self->m_window)
            return;
        // Hiding the panel does not hand activation back on every X11 desktop.
        self->m_window->activateWindow();
        self->activeTextView()->setFocus(Qt::OtherFocusReason);
    };

    QPointer<AppDelegate> self(this);
    m_observers.push_back(NotificationCenter::shared().addObserver(ThemeManager::didChangeNotification, [self] {
        if (self)
            self->themeDidChange();
    }));
    m_observers.push_back(
        NotificationCenter::shared().addObserver(PreferencesWindowController::optionsDidChangeNotification, [self] {
            if (self)
                self->optionsDidChange();
        }));

    applyTheme();
    applyEditorFont();

    setMinimapOpen(m_minimapVisible);
    showMinimapButtonState();

    // Files that arrived before the window existed, then the command line's.
    const std::vector<QUrl> pending = std::exchange(m_pendingFiles, {});
    for (const QUrl& url : pending) {
        if (hasReadableExtension(url))
            openDocument(url);
    }
    const QStringList named = fileArguments(m_arguments);
    for (const QString& path : named)
        openFile(path);
    // With nothing else to show the guide opens, and the alert then says why.
    if (m_sessions.empty())
        openReadme();
    reportUnreadableFiles(named);

    const bool preferences = m_arguments.contains(QStringLiteral("--preferences"));
    if (preferences)
        showPreferences();

    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    sizeTextViewForScrollView();
    activeTextView()->setFocus(Qt::OtherFocusReason);
    // The settings window asked for stays in front of the larger main window, which
    // would otherwise cover it wherever no window manager keeps it above.
    if (preferences && m_prefsController->window()) {
        m_prefsController->window()->raise();
        m_prefsController->window()->activateWindow();
    }
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (hasVisibleWindows || !m_window)
        return true;
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void AppDelegate::handOverReceived(const QStringList& paths, bool withPreferences)
{
    if (paths.isEmpty() && !withPreferences) {
        const bool visible = m_window && m_window->isVisible() && !m_window->isMinimized();
        applicationShouldHandleReopen(visible);
        return;
    }
    openFiles(paths);
    reportUnreadableFiles(paths);
    if (!withPreferences)
        return;
    showPreferences();
    m_prefsController->window()->raise();
    m_prefsController->window()->activateWindow();
}

} // namespace BorvaneMarkdown
