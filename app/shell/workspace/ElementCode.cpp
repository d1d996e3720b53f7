/*
 * Hands out element codes made of a letter and a number, one more than the highest number in use
 * with that letter. TElementCodes asks the control for each letter's highest number once and
 * caches it. Note and Next then raise the cached value, so codes handed out in a row never
 * collide. NextElementCode makes a fresh cache for a single code.
 */
#include "ElementCode.h"

#include "base/CodeNumber.h"

namespace zor::app {

namespace {

std::u16string_view Utf16Of(const QString& text) {
    // A view over the string's own UTF-16 buffer, valid only while text lives unchanged.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

QString NextElementCode(vecdraft::IVecdraft& control, const QString& codeProperty, const QString& code) {
    // A blank code answers empty without asking the control.
    if (code.trimmed().isEmpty())
        return {};
    return TElementCodes(control, codeProperty).Next(code);
}

TElementCodes::TElementCodes(vecdraft::IVecdraft& control, const QString& codeProperty)
    : control_(com::ComPtr<vecdraft::IVecdraft>(&control).As<vecdraft::IControlCodes>()),
      property_(codeProperty.toStdU16String()) {
    if (!control_)
        throw THostError("The drawing control keeps no element codes");
}

std::optional<std::int64_t>& TElementCodes::Highest(const QString& letter) {
    auto found = highest_.find(letter);
    if (found == highest_.end()) {
        std::int64_t highest = 0;
        const com::HRESULT result = control_->GetHighestCode(property_, letter.toStdU16String(), &highest);
        Check(result);
        // A success other than S_OK caches none, meaning no code with that letter is in use.
        // Caching it also keeps the control from being asked again.
        found = highest_.insert(letter, result == com::S_OK ? std::optional(highest) : std::nullopt);
    }
    // A reference into the hash, used by the callers before any other insert.
    return *found;
}

void TElementCodes::Note(const QString& code) {
    const TCodeNumber parts = SplitCode(Utf16Of(code));
    // A code with no countable number is not counted at all.
    const std::optional<std::int64_t> number = CountedNumber(parts);
    if (!number)
        return;
    std::optional<std::int64_t>& highest = Highest(QString::fromUtf16(parts.letter.data(), qsizetype(parts.letter.size())));
    // With 12 cached for letter A, noting "A15" raises it to 15, while "A7" leaves it at 12.
    if (!highest || *number > *highest)
        highest = number;
}

QString TElementCodes::Next(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    const TCodeNumber parts = SplitCode(Utf16Of(trimmed));
    const QString letter = QString::fromUtf16(parts.letter.data(), qsizetype(parts.letter.size()));
    std::optional<std::int64_t>& highest = Highest(letter);
    // A code without a number of its own is below every number.
    if (!highest || (parts.number && *highest < *parts.number))
        return trimmed;
    *highest += 1;
    return letter + QString::number(*highest);
}

} // namespace zor::app
