#pragma once
// The start scene (build index 0): the title, the age question on the first start, the loading
// bar, and the ad manager that lives on for the whole run.
namespace content {
constexpr int kStartScene = 0;
void BuildStartScene();
// Names of the start scene's controls (automation and tests press them by name).
inline constexpr const char* kMonthDropdown = "MonthDropdown";
inline constexpr const char* kDateDropdown = "DateDropdown";
inline constexpr const char* kYearDropdown = "YearDropdown";
inline constexpr const char* kAgeDoneButton = "AgeDoneButton";
// The years offered: this one and the 99 before it, newest first.
inline constexpr int kYearsOffered = 100;
// The age the year list opens at before a year is chosen.
inline constexpr int kTypicalAge = 30;
}  // namespace content
