/*
 * Works out the next element code for a given first character. TElementCodes reads every top-level
 * element's code once into highest_, which maps each first character to the highest number seen.
 * Note adds one code and Next hands out the following number, raising the stored highest as it
 * does, so successive calls give rising codes. NextElementCode builds a fresh reading for each
 * call.
 */
#include "ElementCode.h"

#include "ElementAccess.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace zor::app {

namespace {

// The first character, whole even when it takes two UTF-16 units.
QStringView FirstCharacter(QStringView code) {
    // A surrogate pair such as an emoji counts as one character, so it is kept whole as the
    // letter.
    return code.left(code.size() > 1 && code[0].isHighSurrogate() && code[1].isLowSurrogate() ? 2 : 1);
}

// The code's number, when its rest is all digits and fits in 64 bits.
std::optional<std::int64_t> NumberOf(QStringView code, qsizetype prefix) {
    const QStringView digits = code.mid(prefix);
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Rejects a digit that would overflow. For 922337203685477580 followed by 8, the limit
        // (max−8)/10 is 922337203685477579, so the number is refused; followed by 7, it is
        // accepted and gives max.
        if (number > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return number;
}

} // namespace

QString NextElementCode(vecdraft::IVecdraft& control, const QString& codeProperty, const QString& code) {
    if (code.trimmed().isEmpty())
        return {};
    return TElementCodes(control, codeProperty).Next(code);
}

TElementCodes::TElementCodes(vecdraft::IVecdraft& control, const QString& codeProperty) {
    const com::ComPtr<vecdraft::IElements> elements = ElementsOf(control);
    const std::int32_t count = CountOf(*elements.Get());
    for (std::int32_t i = 0; i < count; ++i) {
        const com::ComPtr<vecdraft::IElement> element = ItemOf(*elements.Get(), i);
        // Elements inside a group are skipped, so only top-level codes count.
        if (HasParent(*element.Get()))
            continue;
        Note(PropertyText(*PropertiesOf(*element.Get()).Get(), codeProperty));
    }
}

void TElementCodes::Note(const QString& code) {
    if (code.isEmpty())
        return;
    const QString letter = FirstCharacter(code).toString();
    const std::optional<std::int64_t> number = NumberOf(code, letter.size());
    // A code equal to the int64 maximum is ignored, because the number after it would not fit.
    if (!number || *number == std::numeric_limits<std::int64_t>::max())
        return;
    const auto found = highest_.find(letter);
    if (found == highest_.end())
        highest_.insert(letter, *number);
    else if (*number > *found)
        *found = *number;
}

QString TElementCodes::Next(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString letter = FirstCharacter(trimmed).toString();
    // A code without a number of its own is below every number.
    const std::optional<std::int64_t> own = NumberOf(trimmed, letter.size());
    const auto found = highest_.find(letter);
    // With A's highest at 7: "A3" or a bare "A" gives A8, then A9 on the next call, while "A12"
    // comes back as A12. A letter that was never seen returns the trimmed code as it is.
    if (found == highest_.end() || (own && *found < *own))
        return trimmed;
    *found += 1;
    return letter + QString::number(*found);
}

} // namespace zor::app
