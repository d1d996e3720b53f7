/*
 * Converts between OLE dates (a double counting days from 1899-12-30) and calendar parts or text.
 * EncodeOleDate validates the parts and adds the time as a fraction. DecodeOleDate splits a value
 * back into parts rounded to the second. FormatOleDate and ParseOleDate wrap these for text, and
 * ParseOleDate turns any range error into nullopt.
 */
#include "com/OleDate.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace zor::com {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr int kSecondsPerDay = 86400;

// Years 100 to 9999 match the OLE range; ymd.ok() then rejects days the month lacks, such as
// 2023-02-29.
year_month_day CheckedDate(int y, int m, int d) {
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || !ymd.ok())
        throw std::out_of_range("Invalid date");
    return ymd;
}

// Reads minDigits to maxDigits decimal digits.
bool ReadNumber(std::string_view& text, int minDigits, int maxDigits, int& value) {
    int n = 0;
    while (n < maxDigits && n < static_cast<int>(text.size()) && text[static_cast<std::size_t>(n)] >= '0' &&
           text[static_cast<std::size_t>(n)] <= '9')
        ++n;
    if (n < minDigits)
        return false;
    // At most four digits are read, so from_chars cannot overflow an int, and its result needs no
    // check because all n characters are already known to be digits.
    std::from_chars(text.data(), text.data() + n, value);
    text.remove_prefix(static_cast<std::size_t>(n));
    return true;
}

bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

bool IsValidOleDate(double date) {
    return date > kMinOleDate && date < kMaxOleDate;
}

double EncodeOleDate(const DateTimeParts& p) {
    const year_month_day ymd = CheckedDate(p.year, p.month, p.day);
    if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59)
        throw std::out_of_range("Invalid time of day");
    const double days = static_cast<double>((sys_days{ymd} - kEpoch).count());
    const double time = (p.hour * 3600 + p.minute * 60 + p.second) / static_cast<double>(kSecondsPerDay);
    // Before the epoch the time is subtracted, because the fraction's magnitude is the time of
    // day: day -1 at 06:00 gives -1 - 0.25 = -1.25.
    return days >= 0 ? days + time : days - time;
}

DateTimeParts DecodeOleDate(double date) {
    if (!IsValidOleDate(date))
        throw std::out_of_range("Date out of range");
    // trunc rounds toward zero, so for -1.25 days is -1 and fraction is 0.25, giving 06:00 on
    // 1899-12-29.
    auto days = static_cast<long long>(std::trunc(date));
    const double fraction = std::fabs(date - static_cast<double>(days));
    auto seconds = static_cast<int>(std::nearbyint(fraction * kSecondsPerDay));
    // Example: 0.9999999 gives 86399.99 seconds, which rounds to 86400, so days becomes 1 and the
    // result is 1899-12-31 00:00:00.
    if (seconds >= kSecondsPerDay) {
        // Rounding reached midnight: the next calendar day, unless that leaves the range.
        if (static_cast<double>(days + 1) < kMaxOleDate)
            ++days, seconds = 0;
        else
            seconds = kSecondsPerDay - 1;
    }
    const year_month_day ymd{kEpoch + sys_days::duration{days}};
    DateTimeParts p;
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    p.hour = seconds / 3600;
    p.minute = seconds / 60 % 60;
    p.second = seconds % 60;
    return p;
}

std::string FormatOleDate(double date) {
    const DateTimeParts p = DecodeOleDate(date);
    char text[32];
    // An exact midnight prints the short date-only form, which ParseOleDate reads back as the same
    // value.
    if (p.hour == 0 && p.minute == 0 && p.second == 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
    return text;
}

std::optional<double> ParseOleDate(std::string_view text) {
    DateTimeParts p;
    if (!ReadNumber(text, 4, 4, p.year) || !Expect(text, '-') || !ReadNumber(text, 1, 2, p.month) ||
        !Expect(text, '-') || !ReadNumber(text, 1, 2, p.day))
        return std::nullopt;
    // With nothing after the day, the result is midnight, since DateTimeParts defaults hour,
    // minute and second to 0; the seconds read below are optional in the same way, so 12:30 means
    // 12:30:00.
    if (!text.empty()) {
        if (!Expect(text, ' ') && !Expect(text, 'T'))
            return std::nullopt;
        if (!ReadNumber(text, 1, 2, p.hour) || !Expect(text, ':') || !ReadNumber(text, 2, 2, p.minute))
            return std::nullopt;
        if (!text.empty() && (!Expect(text, ':') || !ReadNumber(text, 2, 2, p.second)))
            return std::nullopt;
        if (!text.empty())
            return std::nullopt;
    }
    try {
        // Range errors from EncodeOleDate become nullopt, so text such as 2023-02-30 is refused
        // rather than thrown.
        return EncodeOleDate(p);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

} // namespace zor::com
