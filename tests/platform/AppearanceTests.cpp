/*
 * Takes the application's look on one round trip: record the startup style, window colour and
 * desktop preference, force the opposite look, then clear the force and compare with the record.
 * Style and palette belong to the whole process, so the test needs a start where no look is
 * forced.
 */
#include "platform/Appearance.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

TEST(Appearance, ForcingChangesTheLookAndClearingRestoresTheStartupOne)
{
    const QString startupStyle = QApplication::style()->name();
    const QColor startupWindow = QApplication::palette().color(QPalette::Window);
    const bool systemDark = Appearance::systemPrefersDark();
    ASSERT_FALSE(Appearance::forcedDark().has_value());
    EXPECT_EQ(Appearance::isDarkInEffect(), systemDark);

    Appearance::force(!systemDark);
    EXPECT_EQ(Appearance::forcedDark(), std::optional<bool>(!systemDark));
    EXPECT_EQ(Appearance::isDarkInEffect(), !systemDark);
    // Fusion, with check boxes whose square shows on either window.
    const auto* forcedStyle = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(forcedStyle, nullptr);
    EXPECT_EQ(forcedStyle->baseStyle()->name(), QStringLiteral("fusion"));
    // A window lightness below one half counts as dark: on a light desktop systemDark is false, so
    // the forced window must fall below 0.5.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).lightnessF() < 0.5, !systemDark);
    // The desktop's preference is not what we force on ourselves.
    EXPECT_EQ(Appearance::systemPrefersDark(), systemDark);

    Appearance::force(std::nullopt);
    EXPECT_FALSE(Appearance::forcedDark().has_value());
    EXPECT_EQ(QApplication::style()->name(), startupStyle);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), startupWindow);
}
