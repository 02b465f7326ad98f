#include "TestSupport.h"

#include "platform/ApplicationIdentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

TEST(ApplicationIdentity, NamesTheLauncherEntryDesktopsMatchWindowsTo)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("borvane-markdown"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("BorvaneMarkdown"));
}

// Every window, made before or after, shows the program's own icon: a page on a
// transparent ground, drawn from the SVG at any size.
TEST(ApplicationIdentity, GivesEveryWindowTheApplicationsIcon)
{
    QGuiApplication::setWindowIcon(QIcon());
    QWidget window;
    ASSERT_TRUE(window.windowIcon().pixmap(64, 64).isNull());

    ASSERT_TRUE(ApplicationIdentity::installWindowIcon());
    for (const int size : {16, 48, 256}) {
        SCOPED_TRACE(size);
        const QImage picture = window.windowIcon().pixmap(size, size).toImage();
        ASSERT_EQ(picture.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the corner lies outside the page";
        EXPECT_EQ(qAlpha(picture.pixel(size / 2, size / 3)), 255) << "the page is opaque";
    }
    QGuiApplication::setWindowIcon(QIcon());
}

} // namespace
