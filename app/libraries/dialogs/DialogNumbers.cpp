/*
 * Converts numbers between dialog text and double, and rounds them for dialog fields. Formatting
 * and parsing go through std::to_chars and std::from_chars, which ignore the locale, so '.' stays
 * the decimal mark.
 */
#include "dialogs/DialogNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zor::app {

QString FormatDialogNumber(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        value = 0; // no "-0"
    char buffer[400];
    // With fixed format and no precision, to_chars writes the shortest digits that read back as
    // the same double, with no exponent.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::optional<double> ParseDialogNumber(const QString& text) {
    std::string bytes = text.trimmed().toStdString();
    // Example: " 1,5 " trims to "1,5", becomes "1.5" and parses to 1.5.
    std::replace(bytes.begin(), bytes.end(), ',', '.');
    // Only sign, point, exponent and digit characters pass, which also keeps out the "inf" and
    // "nan" spellings from_chars would otherwise read.
    if (bytes.empty() || bytes.find_first_not_of("+-.eE0123456789") != std::string::npos)
        return std::nullopt;
    // from_chars takes no leading '+'.
    const std::size_t start = bytes[0] == '+' && bytes.size() > 1 && bytes[1] != '-' ? 1 : 0;
    double value = 0;
    const auto result = std::from_chars(bytes.data() + start, bytes.data() + bytes.size(), value);
    // Text left over is refused: "1.2.3" reads as 1.2 but stops before the end.
    if (result.ec != std::errc() || result.ptr != bytes.data() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int RoundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    // nearbyint rounds halves to even under the default rounding mode, so 2.5 gives 2 and 3.5
    // gives 4. Clamping before the cast keeps infinities and huge values inside the int range.
    return static_cast<int>(std::clamp(std::nearbyint(value), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

double RoundToTenth(double value) {
    if (!std::isfinite(value))
        return 0;
    // Example: 2.25 gives 22.5, which rounds to 22, so the answer is 2.2.
    return std::nearbyint(value * 10) / 10;
}

} // namespace zor::app
