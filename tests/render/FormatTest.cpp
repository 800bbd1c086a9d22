// FormatTest.cpp — stats with one decimal and clock times as minutes and seconds.
#include "render/Format.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds drawing::formatStat and drawing::formatTime tables of inputs with exact expected strings,
// printing the input value when a row fails.
struct FormatCase {
    float value;
    const char* text;
};

TEST(FormatTest, StatHasOneDecimalRoundedToTheNearestTenth) {
    // 0.25 and 0.75 are exact in binary, so these true ties go to the even digit: 0.2 and 0.8.
    // 0.05f is stored slightly above its decimal value and gives 0.1, while 0.35f is stored
    // slightly below and gives 0.3.
    const FormatCase cases[] = {
        {18.0f, "18.0"}, {1.8f, "1.8"},   {6.0f, "6.0"},  {1.5f, "1.5"},  {12.34f, "12.3"}, {0.0f, "0.0"},
        {0.25f, "0.2"},  {0.75f, "0.8"},  {2.25f, "2.2"}, {2.75f, "2.8"}, {0.05f, "0.1"},   {0.35f, "0.3"},
        {100.0f, "100.0"}, {123456.0f, "123456.0"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(drawing::formatStat(c.value), c.text) << c.value;
    }
}

TEST(FormatTest, TimeTruncatesAndNeverFoldsIntoHours) {
    // 3725 seconds is 62 full minutes and 5 seconds, hence 62:05. The minutes field pads to two
    // digits but grows to three at 6000.
    const FormatCase cases[] = {
        {0.0f, "00:00"},   {59.9f, "00:59"},  {59.99f, "00:59"}, {60.0f, "01:00"},  {187.0f, "03:07"},
        {599.5f, "09:59"}, {600.0f, "10:00"}, {3600.0f, "60:00"}, {3725.0f, "62:05"}, {6000.5f, "100:00"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(drawing::formatTime(c.value), c.text) << c.value;
    }
}

} // namespace
