#pragma once

#include "com/Variant.h"

#include <QCollatorSortKey>

#include <cstdint>
#include <optional>

class QCollator;

namespace zor {

// A sort value of the parts list, put in one order once so that sorting
// compares consistently: numbers (by value) before texts (in the collator's
// order, without regard to case), and missing, empty and not-a-number values
// last. Descending reverses numbers and texts; the blank ones stay last.
class TGridSortKey {
public:
    // Numeric variants are numbers; texts are texts (the empty text is
    // blank); anything else that converts to a number is one, else its text.
    TGridSortKey(const com::Variant& value, const QCollator& collator);
    static TGridSortKey Number(double value);

    // -1, 0 or 1.
    int Compare(const TGridSortKey& other, bool descending) const;

private:
    enum class TRank : std::uint8_t {
        Number,
        Text,
        Blank
    };

    TGridSortKey() = default;
    void SetText(const std::string& text, const QCollator& collator);
    void SetNumber(double value);

    TRank rank_ = TRank::Blank;
    double number_ = 0;
    std::optional<QCollatorSortKey> text_;
};

// The collator sort keys are made with: the user's locale, without regard to case.
QCollator GridCollator();

} // namespace zor
