/*
 * Fills the month picker once, when the object awakes: Periods works out labels, months and years
 * from a given time, and Awake turns each entry into a button. Periods needs no scene, only the
 * time and the language table.
 */
#include "ui/online/PopulateRecordButtonsView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "ui/Localization.h"
#include "ui/online/RecordButtonRowItem.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Orbvale {

void PopulateRecordButtonsView::Register(Engine::ComponentRegistry& registry) {
    registry.Add<PopulateRecordButtonsView>("PopulateRecordButtonsView")
        .Field("rowTemplate", &PopulateRecordButtonsView::rowTemplate);
}

std::vector<PopulateRecordButtonsView::Period> PopulateRecordButtonsView::Periods(
    const Com::Quarnel::Tallyo::DateTime& now) {
    // Month 0 and year 0 stand for all time; no calendar month has the number 0.
    std::vector<Period> periods{{Localization::GetText("All Time"), 0, 0}};
    for (int back = 0; back < MonthsShown; ++back) {
        // With now in March 2024, back 0 is "Current Month", back 3 is month 12 of 2023, and back
        // 23, the last, is April 2022.
        const auto date = now.AddMonths(-back);
        // The engine has no culture-aware dates: month names come from the language table.
        std::string label =
            back == 0
                ? Localization::GetText("Current Month")
                : fmt::format("{} {}", Localization::GetText(fmt::format("Month {}", date.Month())),
                              date.Year());
        periods.push_back({std::move(label), static_cast<std::uint8_t>(date.Month()),
                           static_cast<std::int16_t>(date.Year())});
    }
    return periods;
}

void PopulateRecordButtonsView::Awake() {
    for (Period& period : Periods(Com::Quarnel::Tallyo::DateTime::UtcNow())) {
        auto* button = GetScene()
                           .Instantiate(rowTemplate, &GetTransform())
                           .GetComponent<RecordButtonRowItem>();
        if (!button)
            throw std::logic_error("PopulateRecordButtonsView: the row template \"" +
                                   rowTemplate.GetPath() + "\" has no RecordButtonRowItem");
        // The list lives until the loop ends, so its labels can be moved out.
        button->SetRecordButtonText(std::move(period.Label));
        button->Month = period.Month;
        button->Year = period.Year;
    }
}

}  // namespace Orbvale
