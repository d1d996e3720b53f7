#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zor::com {

// OLE dates: days since 1899-12-30, the time of day as the fraction's absolute
// value (-1.25 is 1899-12-29 06:00).
// Valid dates lie strictly between these (0100-01-01 00:00 to 9999-12-31 23:59:59).
inline constexpr double kMinOleDate = -657435.0;
inline constexpr double kMaxOleDate = 2958466.0;

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

bool IsValidOleDate(double date);
// Throws std::out_of_range for parts that name no valid date and time.
double EncodeOleDate(const DateTimeParts& parts);
// Rounded to whole seconds; throws std::out_of_range outside the OLE date range.
DateTimeParts DecodeOleDate(double date);

// "YYYY-MM-DD", or "YYYY-MM-DD hh:mm:ss" when there is a time of day.
std::string FormatOleDate(double date);
// Reads the form FormatOleDate writes (minutes-only times and a 'T' separator
// are accepted too); nullopt for anything else.
std::optional<double> ParseOleDate(std::string_view text);

} // namespace zor::com
