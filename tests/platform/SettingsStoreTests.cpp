/*
 * Checks settings on two levels. SettingsStore keeps typed values under string keys in a JSON
 * file, which the store tests open separately to see what has reached the disk. JsonSettingsFormat
 * turns a settings map into JSON on a device and back, and is called directly here with memory
 * buffers and a damaged file. Both levels look at the type of a value as well as its content.
 */
#include "platform/JsonSettingsFormat.h"
#include "platform/SettingsStore.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

TEST(SettingsStore, LivesInTheIsolatedConfigFolder)
{
    // Guards the tests that follow: they write settings, which must land in the scratch folder and
    // not among the user's own.
    EXPECT_TRUE(SettingsStore::filePath().startsWith(TestSupport::scratchHome()));
    EXPECT_TRUE(SettingsStore::filePath().endsWith(QStringLiteral("/BorvaneMarkdown/settings.json")));
}

TEST(SettingsStore, ValuesReadBackWithTheirTypesAndReachTheFileAtOnce)
{
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.vimKeys"), true);
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.fontSize"), 17.5);
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.defaultView"), QStringLiteral("source"));
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.recentDirectories"), QStringList{QStringLiteral("/a")});
    // The length is given because the bytes contain a zero; without it the array would end there
    // and hold one byte instead of three.
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdownMainWindow"), QByteArray("\x01\x00\xff", 3));

    // The type is compared because a string "true" would also convert to a true bool.
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.vimKeys")).typeId(), QMetaType::Bool);
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.fontSize")).toDouble(), 17.5);
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.recentDirectories")).toStringList(),
              QStringList{QStringLiteral("/a")});

    // Opened right after the last setValue, with no explicit sync in between, so a write that was
    // merely queued would be noticed.
    QFile file(SettingsStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_TRUE(stored.value(QStringLiteral("BorvaneMarkdown.vimKeys")).isBool());
    EXPECT_EQ(stored.value(QStringLiteral("BorvaneMarkdown.defaultView")).toString(), QStringLiteral("source"));
    EXPECT_TRUE(stored.value(QStringLiteral("BorvaneMarkdown.recentDirectories")).isArray());

    SettingsStore::remove(QStringLiteral("BorvaneMarkdown.vimKeys"));
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("BorvaneMarkdown.vimKeys")));
    // A removed key gives an invalid QVariant, which differs from a stored false.
    EXPECT_FALSE(SettingsStore::value(QStringLiteral("BorvaneMarkdown.vimKeys")).isValid());
}

TEST(JsonSettingsFormat, RoundTripsEveryStoredKind)
{
    QSettings::SettingsMap written;
    written.insert(QStringLiteral("flag"), false);
    written.insert(QStringLiteral("count"), 3);
    written.insert(QStringLiteral("ratio"), 0.25);
    written.insert(QStringLiteral("name"), QStringLiteral("Grüß \"dich\""));
    written.insert(QStringLiteral("list"), QStringList{QStringLiteral("x"), QStringLiteral("y")});
    written.insert(QStringLiteral("empty list"), QStringList{});
    // Ten bytes: the zero, the 0x01 and the eight letters. The hex escape ends before the g, which
    // is no hex digit.
    written.insert(QStringLiteral("bytes"), QByteArray("\0\x01geometry", 10));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(JsonSettingsFormat::write(buffer, written));
    // Writing leaves the position at the end, where a read would find nothing.
    buffer.seek(0);
    QSettings::SettingsMap read;
    ASSERT_TRUE(JsonSettingsFormat::read(buffer, read));

    EXPECT_EQ(read.value(QStringLiteral("flag")).typeId(), QMetaType::Bool);
    // JSON has one kind of number, so the value 3 is compared and the integer type is not required
    // to survive.
    EXPECT_EQ(read.value(QStringLiteral("count")).toDouble(), 3);
    EXPECT_EQ(read.value(QStringLiteral("ratio")).toDouble(), 0.25);
    EXPECT_EQ(read.value(QStringLiteral("name")).toString(), QStringLiteral("Grüß \"dich\""));
    EXPECT_EQ(read.value(QStringLiteral("list")).toStringList(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(read.value(QStringLiteral("empty list")).toStringList(), QStringList{});
    EXPECT_EQ(read.value(QStringLiteral("bytes")).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(read.value(QStringLiteral("bytes")).toByteArray(), QByteArray("\0\x01geometry", 10));
}

TEST(JsonSettingsFormat, AnUnreadableFileFailsAndIsKeptAside)
{
    // The inner scope closes the file, so its bytes are flushed before it is opened again for
    // reading.
    const QString path = TestSupport::scratchHome() + QStringLiteral("/broken-settings.json");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first pair is well formed and the text breaks only after it. The empty map below
        // therefore shows that a failed read hands over no part of the settings.
        file.write("{ \"BorvaneMarkdown.fontSize\": 15, oops");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QSettings::SettingsMap map;
    EXPECT_FALSE(JsonSettingsFormat::read(file, map));
    EXPECT_TRUE(map.isEmpty());
    QFile copy(path + QStringLiteral(".unreadable"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("{ \"BorvaneMarkdown.fontSize\": 15, oops"));

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_TRUE(JsonSettingsFormat::read(empty, map)); // a new, empty file is fine
}
