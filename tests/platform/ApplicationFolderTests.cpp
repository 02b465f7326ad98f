/*
 * Checks where the application's folder and its resources are found, and which paths count as
 * lying inside that folder. Both tests ask for the folder first and build their cases by appending
 * to its path.
 */
#include "platform/ApplicationFolder.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

// The test executables sit in <build>/bin beside <build>/Resources, like the application.
TEST(ApplicationFolder, FindsTheResourcesBesideTheExecutablesFolder)
{
    const QString folder = ApplicationFolder::path();
    // Only the left side is made canonical here, so path() must already be canonical itself.
    EXPECT_EQ(QDir(QCoreApplication::applicationDirPath()).canonicalPath(), folder + QStringLiteral("/bin"));
    ASSERT_TRUE(ApplicationFolder::resourcesPath().has_value());
    const std::optional<QString> guide = ApplicationFolder::resource(QStringLiteral("README"), QStringLiteral("md"));
    ASSERT_TRUE(guide.has_value());
    EXPECT_EQ(*guide, folder + QStringLiteral("/Resources/README.md"));
    EXPECT_FALSE(ApplicationFolder::resource(QStringLiteral("no-such-resource"), QStringLiteral("md")).has_value());
}

TEST(ApplicationFolder, ContainsComparesCanonicalPaths)
{
    const QString folder = ApplicationFolder::path();
    EXPECT_TRUE(ApplicationFolder::contains(folder + QStringLiteral("/Resources/README.md")));
    EXPECT_TRUE(ApplicationFolder::contains(folder + QStringLiteral("/Resources/not-yet-there.md")));
    // The two steps up cancel Resources and the folder itself, so this lies outside although its
    // text begins with the folder's path.
    EXPECT_FALSE(ApplicationFolder::contains(folder + QStringLiteral("/Resources/../../outside.md")));
    // A plain prefix comparison would accept this one, since the sibling's name starts with the
    // folder's whole path.
    EXPECT_FALSE(ApplicationFolder::contains(folder + QStringLiteral("-sibling/file.md")));
    EXPECT_FALSE(ApplicationFolder::contains(TestSupport::scratchHome() + QStringLiteral("/note.md")));

    // A link from outside that points inside is inside; the reverse is not.
    const QString link = TestSupport::scratchHome() + QStringLiteral("/guide-link.md");
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/Resources/README.md"), link));
    EXPECT_TRUE(ApplicationFolder::contains(link));
}
