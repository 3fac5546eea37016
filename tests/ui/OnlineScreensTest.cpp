// The rules and formats of the registration and top-score screens.
#include "EmailAddressCases.h"
#include "engine/core/Content.h"
#include "engine/core/Runtime.h"
#include "ui/Localization.h"
#include "ui/online/LeaderBoardManager.h"
#include "ui/online/PopulateRecordButtonsView.h"
#include "ui/online/RecordRowItem.h"

#include <gtest/gtest.h>

#include <string>

namespace Orbvale {
namespace {

using Com::Quarnel::Tallyo::DateTime;

// Each address is compared with its expected answer in both directions, so a wrongly refused
// address fails just like a wrongly accepted one.
TEST(RegistrationScreen, TakesTheAddressesTheServiceTakesAndTheRequestCanCarry) {
    for (const auto& each : LeaderboardTesting::EmailAddressCases)
        EXPECT_EQ(LeaderBoardManager::IsEmail(each.Text), each.RegistrationTakes) << each.Text;
}

// Day and clock parts are padded to two digits, and the year is formatted apart from the date.
// Scores are rounded to two decimals, not cut: 61.996 gives 62.00, not 61.99.
TEST(TopScores, ARowShowsItsRunAsStoredWithEnglishMonthNames) {
    const DateTime start(2025, 2, 3, 7, 5, 9);
    EXPECT_EQ(RecordRowItem::FormatDate(start), "03 Feb");
    EXPECT_EQ(RecordRowItem::FormatYear(start), "2025");
    EXPECT_EQ(RecordRowItem::FormatClock(start), "07:05:09");
    EXPECT_EQ(RecordRowItem::FormatScore(12.5f), "12.50");
    EXPECT_EQ(RecordRowItem::FormatScore(61.996f), "62.00");
}

// 25 periods, newest first, named in the device's language; in January the month after the
// current one is December of the year before.
TEST(TopScores, TheMonthPickerOffersAllTimeAndTheLast24MonthsAcrossYearBoundaries) {
    // Built before the language is loaded, with the game's real content, since the labels below
    // are compared with its texts.
    Engine::Runtime runtime(
        Engine::RuntimeOptions{Engine::Content::Locate(std::nullopt), std::nullopt});
    Localization::LoadLanguage();
    const struct {
        DateTime Now;
        // Expected values of entries 2 and 24, which lie 1 and 23 months before the current one.
        // From March 2025 that is February 2025 and April 2023; from January 2025 it is December
        // 2024 and February 2023. The second date is a 31st, a day February lacks, so the steps
        // must go by month and not by day.
        int FirstMonth, FirstYear, LastMonth, LastYear;
    } cases[] = {
        {DateTime(2025, 3, 10, 12, 0, 0), 2, 2025, 4, 2023},
        {DateTime(2025, 1, 31, 23, 59, 59), 12, 2024, 2, 2023},
    };
    for (const auto& each : cases) {
        const auto periods = PopulateRecordButtonsView::Periods(each.Now);
        ASSERT_EQ(periods.size(), 25u);
        EXPECT_EQ(periods[0].Label, Localization::GetText("All Time"));
        // Month 0 of year 0 stands for all time.
        EXPECT_EQ(periods[0].Month, 0);
        EXPECT_EQ(periods[0].Year, 0);
        EXPECT_EQ(periods[1].Label, Localization::GetText("Current Month"));
        EXPECT_EQ(periods[1].Month, each.Now.Month());
        EXPECT_EQ(periods[1].Year, each.Now.Year());
        EXPECT_EQ(periods[2].Month, each.FirstMonth);
        EXPECT_EQ(periods[2].Year, each.FirstYear);
        EXPECT_EQ(periods[2].Label,
                  Localization::GetText("Month " + std::to_string(each.FirstMonth)) + " " +
                      std::to_string(each.FirstYear));
        EXPECT_EQ(periods[24].Month, each.LastMonth);
        EXPECT_EQ(periods[24].Year, each.LastYear);
        // A missing key gives "N/A!" on both sides of the label comparison above, which would then
        // still pass. Looking for it at the start of each label catches that.
        for (std::size_t i = 2; i < periods.size(); ++i)
            EXPECT_NE(periods[i].Label.find("N/A!"), 0u) << "month " << periods[i].Month;
    }
}

}  // namespace
}  // namespace Orbvale
