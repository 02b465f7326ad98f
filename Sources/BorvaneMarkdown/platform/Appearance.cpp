#include "platform/Appearance.h"

#include "platform/LookStyle.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace BorvaneMarkdown::Appearance {

namespace {

struct StartupLook {
    QString styleName;
    QPalette palette;
};

std::optional<bool>& forcedState()
{
    static std::optional<bool> state;
    return state;
}

// Captured before the first change so that restoring, and the fall-back answer of
// systemPrefersDark(), see what the desktop gave us rather than what we forced.
const StartupLook& startupLook()
{
    static const StartupLook look = [] {
        StartupLook captured;
        if (qApp) {
            captured.styleName = QApplication::style() ? QApplication::style()->name() : QString();
            captured.palette = QApplication::palette();
        }
        return captured;
    }();
    return look;
}

bool paletteIsDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

// 1 prefer dark, 2 prefer light, 0 no preference; nullopt when the portal does not answer.
std::optional<uint> portalColorScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Settings"),
                                                       QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // A short timeout: a desktop without the portal must not stall start-up.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The value arrives wrapped in one or two variants depending on the portal's version.
    QVariant value = reply.arguments().constFirst();
    for (int unwrap = 0; unwrap < 2 && value.canConvert<QDBusVariant>(); ++unwrap)
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? std::optional<uint>(scheme) : std::nullopt;
}

} // namespace

QPalette lookPalette(bool dark)
{
    QPalette palette;
    const QColor window = dark ? QColor(0x32, 0x32, 0x32) : QColor(0xEC, 0xEC, 0xEC);
    const QColor base = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xFF, 0xFF, 0xFF);
    const QColor text = dark ? QColor(0xE6, 0xE6, 0xE6) : QColor(0x1A, 0x1A, 0x1A);
    const QColor button = dark ? QColor(0x3C, 0x3C, 0x3C) : QColor(0xF6, 0xF6, 0xF6);
    // A deep accent under white text: the controls that show their state in it (a
    // selected segment, a selection) stay strong and readable in both looks.
    const QColor highlight = QColor(0x00, 0x48, 0x9A);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    // The secondary text (section labels, explanations, placeholders) and links read
    // on the window at a contrast of at least 4.5.
    palette.setColor(QPalette::PlaceholderText, dark ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x69, 0x69, 0x69));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::Link, dark ? QColor(0x4D, 0xA3, 0xFF) : QColor(0x00, 0x5F, 0xCC));
    palette.setColor(QPalette::Disabled, QPalette::Text, dark ? QColor(0x70, 0x70, 0x70) : QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     dark ? QColor(0x70, 0x70, 0x70) : QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     dark ? QColor(0x70, 0x70, 0x70) : QColor(0xA0, 0xA0, 0xA0));
    return palette;
}

bool systemPrefersDark()
{
    if (const std::optional<uint> scheme = portalColorScheme(); scheme && *scheme != 0)
        return *scheme == 1;
    if (!qApp)
        return false;
    return paletteIsDark(forcedState() ? startupLook().palette : QGuiApplication::palette());
}

std::optional<bool> forcedDark() { return forcedState(); }

void force(std::optional<bool> dark)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const StartupLook& startup = startupLook();
    if (forcedState() == dark)
        return;
    forcedState() = dark;
    if (dark) {
        QApplication::setStyle(new LookStyle);
        QApplication::setPalette(lookPalette(*dark));
    } else {
        if (!startup.styleName.isEmpty())
            QApplication::setStyle(QStyleFactory::create(startup.styleName));
        QApplication::setPalette(startup.palette);
    }
}

bool isDarkInEffect()
{
    if (const std::optional<bool> forced = forcedState())
        return *forced;
    return systemPrefersDark();
}

} // namespace BorvaneMarkdown::Appearance
