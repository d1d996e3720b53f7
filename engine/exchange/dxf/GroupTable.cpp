/*
 * Holds the group pairs of one DXF record in reusable slots and finds them by code. Every add
 * takes a slot through NextSlot, which bumps version_. Looking up the first pair of a code below
 * 256 uses an index that IndexFirstPairs rebuilds only when the version has moved; later pairs and
 * other codes are found by a linear scan. The numeric readers parse text pairs each time they are
 * read.
 */
#include "exchange/dxf/GroupTable.h"

#include "exchange/dxf/DXFError.h"
#include "exchange/dxf/DXFNumbers.h"

#include <stdexcept>

namespace zor {

std::string TGroupPair::ValueText() const {
    switch (Kind) {
    case TDXFValueKind::Real: return FormatDXFReal(Number, Comma);
    case TDXFValueKind::Integer: return std::to_string(static_cast<std::int32_t>(Number));
    case TDXFValueKind::Text: break;
    }
    return Text;
}

void TGroupTable::AddText(std::int32_t code, std::string_view value) {
    TGroupPair& pair = NextSlot();
    pair.Code = code;
    pair.Kind = TDXFValueKind::Text;
    // Slots are reused from earlier records, so every field is overwritten; assign keeps the
    // string's capacity.
    pair.Comma = false;
    pair.Number = 0;
    pair.Text.assign(value);
}

void TGroupTable::AddReal(std::int32_t code, double value, bool comma) {
    AddNumber(code, TDXFValueKind::Real, value, comma);
}

void TGroupTable::AddInteger(std::int32_t code, std::int32_t value) {
    AddNumber(code, TDXFValueKind::Integer, value, false);
}

void TGroupTable::AddNumber(std::int32_t code, TDXFValueKind kind, double value, bool comma) {
    TGroupPair& pair = NextSlot();
    pair.Code = code;
    pair.Kind = kind;
    pair.Comma = comma;
    pair.Number = value;
    pair.Text.clear();
}

void TGroupTable::AddPair(const TGroupPair& pair) {
    TGroupPair& slot = NextSlot();
    slot.Code = pair.Code;
    slot.Kind = pair.Kind;
    slot.Comma = pair.Comma;
    slot.Number = pair.Number;
    slot.Text.assign(pair.Text);
}

std::unique_ptr<TGroupTable> TGroupTable::Clone() const {
    auto copy = std::make_unique<TGroupTable>();
    // Only the live pairs are copied, not the stale slots past count_. The copy's indexed version
    // starts behind its version, so its index is built on its first lookup.
    copy->pairs_.assign(pairs_.begin(), pairs_.begin() + static_cast<std::ptrdiff_t>(count_));
    copy->count_ = count_;
    return copy;
}

const TGroupPair& TGroupTable::PairAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= count_)
        throw std::out_of_range("group index out of range: " + std::to_string(index));
    return pairs_[static_cast<std::size_t>(index)];
}

std::string TGroupTable::ValueOf(std::int32_t code) const {
    const int index = IndexOfCode(code);
    return index < 0 ? std::string() : ValueAt(index);
}

int TGroupTable::IndexOfCode(std::int32_t code) const {
    return NextIndexOf(code, -1);
}

void TGroupTable::IndexFirstPairs() const {
    // Walks backwards so the earliest pair of each code writes last: codes 10, 20, 10 leave code
    // 10 at index 0. Stamps mark which codes are present in this version, so entries left from
    // earlier versions need no clearing.
    for (std::size_t i = count_; i-- > 0;) {
        const std::int32_t code = pairs_[i].Code;
        if (code >= 0 && code < kIndexedCodes) {
            stamps_[static_cast<std::size_t>(code)] = version_;
            firstIndex_[static_cast<std::size_t>(code)] = static_cast<std::int32_t>(i);
        }
    }
    indexedVersion_ = version_;
}

int TGroupTable::NextIndexOf(std::int32_t code, int after) const {
    // Only a search from the start for a code below 256 uses the index; a search with after >= 0,
    // or for any other code, scans from after+1.
    if (after < 0 && code >= 0 && code < kIndexedCodes) {
        if (indexedVersion_ != version_)
            IndexFirstPairs();
        const auto slot = static_cast<std::size_t>(code);
        return stamps_[slot] == version_ ? firstIndex_[slot] : -1;
    }
    for (std::size_t i = after < 0 ? 0 : static_cast<std::size_t>(after) + 1; i < count_; ++i)
        if (pairs_[i].Code == code)
            return static_cast<int>(i);
    return -1;
}

bool TGroupTable::FindNext(std::int32_t code, int& index, std::string& value) const {
    // An index of -1 finds the first pair; passing back the found index finds the next one.
    const int found = NextIndexOf(code, index);
    if (found < 0)
        return false;
    value = ValueAt(found);
    index = found;
    return true;
}

double TGroupTable::RealAt(int index) const {
    const TGroupPair& pair = PairAt(index);
    if (pair.Kind != TDXFValueKind::Text)
        return pair.Number;
    // Text pairs are trimmed and parsed each time they are read; a text that is not a number
    // raises TDXFError.
    const std::optional<double> value = ParseDXFReal(TrimDXF(pair.Text));
    if (!value)
        throw TDXFError();
    return *value;
}

std::optional<double> TGroupTable::RealOf(std::int32_t code) const {
    const int index = IndexOfCode(code);
    if (index < 0)
        return std::nullopt;
    return RealAt(index);
}

std::int32_t TGroupTable::IntegerOr(std::int32_t code, std::int32_t fallback) const {
    const std::optional<double> value = RealOf(code);
    // Goes through the real value, so both text and real pairs are converted by ClampToInt32.
    return value ? ClampToInt32(*value) : fallback;
}

bool TGroupTable::FindNextReal(std::int32_t code, int& index, double& value) const {
    const int found = NextIndexOf(code, index);
    if (found < 0)
        return false;
    value = RealAt(found);
    index = found;
    return true;
}

} // namespace zor
