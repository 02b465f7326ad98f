/*
 * Checks how AppSettings turns a stored QVariant, or none at all, into a bool or a double. Both
 * tests walk a table of cases through one key of their own in SettingsStore: the value is written
 * or removed, then read back with a default. The cases of a test share that key, so each must set
 * its state before reading, and the key is removed at the end.
 */
#include "platform/SettingsStore.h"
#include "views/AppSettings.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

TEST(AppSettings, BoolValueTakesBooleansAndZeroOrOneOnly)
{
    const QString key = QStringLiteral("BorvaneMarkdown.test.bool");
    struct Case {
        QVariant stored;
        bool fallback;
        bool expected;
    };
    const Case cases[] = {
        {QVariant(), true, true},                          // missing
        {QVariant(), false, false},
        {QVariant(false), true, false},                    // a stored false beats a true default
        {QVariant(true), false, true},
        {QVariant(0.0), true, false},
        {QVariant(1.0), false, true},
        {QVariant(2.0), true, true},                       // other numbers: the default
        {QVariant(0.5), false, false},
        {QVariant(QStringLiteral("YES")), false, false},   // a text: the default
        {QVariant(QStringLiteral("true")), false, false},
        {QVariant(QStringList{QStringLiteral("1")}), true, true},
    };
    for (const Case& c : cases) {
        // An invalid QVariant stands for a missing key. Without the removal, the value of the case
        // before would still be read.
        if (c.stored.isValid())
            SettingsStore::setValue(key, c.stored);
        else
            SettingsStore::remove(key);
        EXPECT_EQ(AppSettings::boolValue(key, c.fallback), c.expected) << c.stored.toString().toStdString();
    }
    SettingsStore::remove(key);
}

TEST(AppSettings, DoubleValueReadsAnyStoredValueAndDefaultsOnlyWhenMissing)
{
    const QString key = QStringLiteral("BorvaneMarkdown.test.double");
    struct Case {
        QVariant stored;
        double expected;
    };
    const Case cases[] = {
        {QVariant(), 15},
        {QVariant(18.5), 18.5},
        {QVariant(QStringLiteral("21")), 21},
        {QVariant(QStringLiteral(" 9.5 ")), 9.5},
        {QVariant(QStringLiteral("large")), 0},  // a text that is no number: 0, not the default
        {QVariant(true), 1},
        {QVariant(QStringList{QStringLiteral("3")}), 0},
    };
    for (const Case& c : cases) {
        if (c.stored.isValid())
            SettingsStore::setValue(key, c.stored);
        else
            SettingsStore::remove(key);
        // No other row expects 15, so a result of 15 can only be the default.
        EXPECT_EQ(AppSettings::doubleValue(key, 15), c.expected) << c.stored.toString().toStdString();
    }
    SettingsStore::remove(key);
}
