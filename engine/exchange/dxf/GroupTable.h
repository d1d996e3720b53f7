#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// How a pair's value was typed by its group code.
enum class TDXFValueKind : std::uint8_t {
    Text,
    Real,
    Integer
};

// One group pair. Numbers keep the value read, so that nothing is converted
// twice; Comma notes a real written with ',' as its decimal mark.
struct TGroupPair {
    std::int32_t Code = 0;
    TDXFValueKind Kind = TDXFValueKind::Text;
    bool Comma = false;
    double Number = 0;
    std::string Text;

    // The value as text: a number in its shortest form, in its own decimal mark.
    std::string ValueText() const;
};

// The group pairs of one DXF record, in the order they were added; a code
// may occur many times. Cleared tables keep their storage, so reading record
// after record into one table does not allocate anew.
class TGroupTable {
public:
    TGroupTable() = default;
    TGroupTable(const TGroupTable&) = delete;
    TGroupTable& operator=(const TGroupTable&) = delete;

    void Add(std::int32_t code, std::string_view value) { AddText(code, value); }
    void AddText(std::int32_t code, std::string_view value);
    void AddReal(std::int32_t code, double value, bool comma = false);
    void AddInteger(std::int32_t code, std::int32_t value);
    void AddPair(const TGroupPair& pair);
    void Clear() {
        ++version_;
        count_ = 0;
    }
    std::unique_ptr<TGroupTable> Clone() const;

    int Count() const { return static_cast<int>(count_); }
    // Index outside 0..Count-1: std::out_of_range.
    const TGroupPair& PairAt(int index) const;
    std::int32_t CodeAt(int index) const { return PairAt(index).Code; }
    std::string ValueAt(int index) const { return PairAt(index).ValueText(); }
    // The first pair with the code; empty when there is none.
    std::string ValueOf(std::int32_t code) const;
    // -1 when there is none.
    int IndexOfCode(std::int32_t code) const;
    bool Has(std::int32_t code) const { return IndexOfCode(code) >= 0; }
    // The next pair with the code after position index: its value, and index
    // set to its position. Not found changes neither.
    bool FindNext(std::int32_t code, int& index, std::string& value) const;

    // Numbers, whatever range the code is in; a text that is not a number
    // raises TDXFError "Invalid DXF file.".
    double RealAt(int index) const;
    // None when the code is missing.
    std::optional<double> RealOf(std::int32_t code) const;
    double RealOr(std::int32_t code, double fallback) const { return RealOf(code).value_or(fallback); }
    std::int32_t IntegerOr(std::int32_t code, std::int32_t fallback) const;
    bool FindNextReal(std::int32_t code, int& index, double& value) const;

private:
    // The reader fills its slots in place.
    friend class TDXFRead;

    TGroupPair& NextSlot() {
        ++version_;
        if (count_ == pairs_.size())
            pairs_.emplace_back();
        return pairs_[count_++];
    }
    void DropLast() {
        ++version_;
        --count_;
    }
    void CopyLastTo(TGroupPair& pair) const { pair = pairs_[count_ - 1]; }
    void AddNumber(std::int32_t code, TDXFValueKind kind, double value, bool comma);
    // The first pair with the code after position after; -1 when there is none.
    int NextIndexOf(std::int32_t code, int after) const;
    void IndexFirstPairs() const;

    // An entity's readers look up a dozen codes each: the first pair of the
    // codes below this is found without a search. An entry holds for the
    // pairs while its stamp is the version they were indexed at; every change
    // of the pairs makes a new version.
    static constexpr std::int32_t kIndexedCodes = 256;

    std::vector<TGroupPair> pairs_;
    std::size_t count_ = 0;
    std::uint64_t version_ = 1;
    mutable std::uint64_t indexedVersion_ = 0;
    mutable std::array<std::uint64_t, kIndexedCodes> stamps_{};
    mutable std::array<std::int32_t, kIndexedCodes> firstIndex_{};
};

} // namespace zor
