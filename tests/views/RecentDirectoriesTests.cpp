/*
 * Runs DirectoryPanel::remember and recentDirectories against the shared SettingsStore, and
 * compares the list stored under one key with the list handed back, since the two can differ. The
 * fixture removes that key before each case, so no case depends on what another left behind. The
 * folders are really created on disk, because the returned list leaves out those that do not
 * exist.
 */
#include "platform/SettingsStore.h"
#include "views/DirectoryPanel.h"

#include "DirectoryFixtures.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

const QString key = QStringLiteral("BorvaneMarkdown.recentDirectories");

QStringList stored()
{
    // An invalid variant gives an empty list, and a single text gives a one-entry list. Cases that
    // care about the stored type therefore check typeId as well.
    return SettingsStore::value(key).toStringList();
}

QStringList paths(const QList<QUrl>& urls)
{
    QStringList result;
    for (const QUrl& url : urls)
        result.append(url.toLocalFile());
    return result;
}

// Folders named `names` below a fresh scratch folder, as paths.
QStringList makeFolders(const QStringList& names)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    QStringList folders;
    for (const QString& name : names) {
        QDir(root).mkpath(name);
        folders.append(root + u'/' + name);
    }
    return folders;
}

// Each case starts with no recent folders, also when the cases share a process.
class RecentDirectories : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::remove(key); }
};

} // namespace

TEST_F(RecentDirectories, NewestFirstWithoutDuplicates)
{
    const QStringList folders = makeFolders({"A", "B"});
    DirectoryPanel::remember(QUrl::fromLocalFile(folders[0]));
    DirectoryPanel::remember(QUrl::fromLocalFile(folders[1]));
    // Remembering A again moves it to the front instead of adding a third entry: A, B, A leaves A,
    // B.
    DirectoryPanel::remember(QUrl::fromLocalFile(folders[0]));
    EXPECT_EQ(stored(), (QStringList{folders[0], folders[1]}));
    EXPECT_EQ(paths(DirectoryPanel::recentDirectories()), (QStringList{folders[0], folders[1]}));
}

TEST_F(RecentDirectories, KeepsTheEightNewest)
{
    const QStringList folders = makeFolders({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    for (const QString& folder : folders)
        DirectoryPanel::remember(QUrl::fromLocalFile(folder));
    QStringList expected;
    // With nine folders, i runs from 8 down to 1, so "9" to "2" are expected and "1", the oldest,
    // has dropped out.
    for (qsizetype i = folders.size() - 1; i >= 1; --i)
        expected.append(folders[i]);
    EXPECT_EQ(stored(), expected);
}

TEST_F(RecentDirectories, StoresTheNormalisedPathWithLinksKept)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"notes/old/", "notes/new/"}));
    ASSERT_TRUE(DirectoryFixtures::link(root, "alias", root + "/notes"));

    DirectoryPanel::remember(QUrl::fromLocalFile(root + "/notes/old/../new"));
    // value(0) yields an empty string for an empty list, so a missing entry fails the comparison
    // where an index would be out of range.
    EXPECT_EQ(stored().value(0), root + "/notes/new");
    DirectoryPanel::remember(QUrl::fromLocalFile(root + "/./alias/new/"));
    EXPECT_EQ(stored().value(0), root + "/alias/new");
    // The same folder reached two ways is two entries: links are not resolved.
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(RecentDirectories, VanishedFoldersAreHiddenNotForgotten)
{
    const QStringList folders = makeFolders({"kept", "gone"});
    DirectoryPanel::remember(QUrl::fromLocalFile(folders[0]));
    DirectoryPanel::remember(QUrl::fromLocalFile(folders[1]));
    ASSERT_TRUE(QDir(folders[1]).removeRecursively());

    EXPECT_EQ(paths(DirectoryPanel::recentDirectories()), QStringList{folders[0]});
    EXPECT_EQ(stored(), (QStringList{folders[1], folders[0]}));

    // The recreated folder shows up again in its old first place without another remember, so
    // existence is judged on reading.
    ASSERT_TRUE(QDir().mkdir(folders[1]));
    EXPECT_EQ(paths(DirectoryPanel::recentDirectories()), (QStringList{folders[1], folders[0]}));
}

TEST_F(RecentDirectories, AnythingButAListOfTextsCountsAsNone)
{
    const QStringList folders = makeFolders({"A"});
    // The folder exists, so an empty result comes from the value's type. In the last value one
    // number rules out the whole list.
    const QVariant badValues[] = {
        QVariant(folders[0]), // a single text
        QVariant(3.0),
        QVariant(QVariantList{QVariant(folders[0]), QVariant(1.0)}),
    };
    for (const QVariant& bad : badValues) {
        SettingsStore::setValue(key, bad);
        EXPECT_TRUE(DirectoryPanel::recentDirectories().isEmpty()) << bad.toString().toStdString();
    }
    SettingsStore::setValue(key, QVariant(folders[0]));
    DirectoryPanel::remember(QUrl::fromLocalFile(folders[0]));
    EXPECT_EQ(SettingsStore::value(key).typeId(), QMetaType::QStringList);
    EXPECT_EQ(stored(), QStringList{folders[0]});
}

TEST_F(RecentDirectories, AOneEntryListReadsBackAsAListFromANewStore)
{
    const QStringList folders = makeFolders({"only"});
    DirectoryPanel::remember(QUrl::fromLocalFile(folders[0]));

    SettingsStore::readAgain();
    const QVariant value = SettingsStore::value(key);
    // A plain text here would count as no recent folders, so matching content alone is not enough.
    EXPECT_EQ(value.typeId(), QMetaType::QStringList);
    EXPECT_EQ(value.toStringList(), QStringList{folders[0]});
}
