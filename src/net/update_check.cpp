/*
 * Takes the update check's decisions without any window. UpdateUrl and UpdateUserAgent feed
 * HttpGetText, and ClassifyUpdateReply turns the short reply into an outcome. UpdateOutcomeBox
 * maps each outcome to message-catalog keys. ScheduledQuestionDue and UpdateDateAfterQuestion
 * decide when the start-up question returns. No state is kept here; the caller stores the last
 * date.
 */
#include "net/update_check.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "core/product.h"

#ifndef TARVIK_UPDATE_HOST
#error "TARVIK_UPDATE_HOST names the update server; the build sets it"
#endif

namespace tarvik {

namespace {

// Comes from the build; the #error above stops compilation when the build does not set it.
constexpr std::string_view kUpdateHost = TARVIK_UPDATE_HOST;
constexpr std::string_view kMessageGroup = "Msg";
constexpr std::int64_t kSecondsPerDay = 86400;
// Days between scheduled questions, indexed by [General] Update Range.
constexpr std::array<std::int64_t, kUpdateRangeNever> kIntervalDays = {1, 7, 30, 90, 180};
// Interval used for any range code outside the table.
constexpr std::int64_t kUnknownRangeDays = 30;

// For example, range 1 gives 7 days, while -1 or a code past the table gives 30. The table has
// kUpdateRangeNever entries, so the Never code itself would also land outside it.
std::int64_t IntervalDays(std::int32_t range) {
    if (range < 0 || static_cast<std::size_t>(range) >= kIntervalDays.size()) {
        return kUnknownRangeDays;
    }
    return kIntervalDays[static_cast<std::size_t>(range)];
}

}  // namespace

std::string UpdateUrl() {
    // getenv needs a null-terminated name, hence the std::string. An empty value counts as unset.
    const char* overridden = std::getenv(std::string(kUpdateUrlVariable).c_str());
    if (overridden != nullptr && *overridden != '\0') {
        return overridden;
    }
    return "http://" + std::string(kUpdateHost) + std::string(kUpdateFilePath);
}

std::string UpdateUserAgent() {
    return FullTitle();
}

UpdateOutcome ClassifyUpdateReply(std::string_view reply) {
    const std::int32_t latest = ReadDecimal(reply);
    // ReadDecimal gives 0 for an empty reply or one without digits, so every failed fetch ends
    // here.
    if (latest == 0) {
        return UpdateOutcome::CheckFailed;
    }
    // The comparison is strict, so a reply equal to VersionNumber is up to date.
    return latest > VersionNumber ? UpdateOutcome::NewerVersion : UpdateOutcome::UpToDate;
}

UpdateOutcome FetchUpdateOutcome(const HttpTimeouts& timeouts) {
    return ClassifyUpdateReply(HttpGetText(UpdateUrl(), UpdateUserAgent(), timeouts));
}

MessageBoxTexts UpdateOutcomeBox(UpdateOutcome outcome) {
    switch (outcome) {
        case UpdateOutcome::NewerVersion:
            return {MessageIcon::Question, true, kMessageGroup, "New Update", "New Update Text"};
        case UpdateOutcome::UpToDate:
            return {MessageIcon::Information, false, kMessageGroup, "No Update", "No Update Text"};
        case UpdateOutcome::CheckFailed:
            // Also reached by any value outside the three outcomes, which gets the error box.
            break;
    }
    return {MessageIcon::Error, false, kMessageGroup, "Error", "Internet connection problems"};
}

MessageBoxTexts ScheduledQuestionBox() {
    return {MessageIcon::Question, true, kMessageGroup, "Check for Updates",
            "Ask check for updates"};
}

bool ScheduledQuestionDue(std::int32_t range, std::int64_t lastDate, std::int64_t now,
                          WindowStart start) {
    if (start == WindowStart::Screenshot || range == kUpdateRangeNever) {
        return false;
    }
    // With range 1 and lastDate 0, now 604800 is not yet due and 604801 is.
    return now > lastDate + IntervalDays(range) * kSecondsPerDay;
}

std::int32_t UpdateDateAfterQuestion(std::int64_t nowAfterCheck) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Clamping instead of casting makes a value past the 32-bit range saturate; for example,
    // 3000000000 gives 2147483647 rather than a wrapped number.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(nowAfterCheck, Limits::min(), Limits::max()));
}

}  // namespace tarvik
