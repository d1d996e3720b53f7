/*
 * Builds the parts list's sort keys from property variants. The constructor follows the variant's
 * reference and leaves the key blank when the reference throws or the value is empty or null;
 * otherwise it picks a number or a collated text through SetNumber or SetText. Each of those
 * leaves the key blank for a NaN or an empty text. Compare orders by rank first and by value
 * within a rank, and reverses only results between two non-blank keys.
 */
#include "model/grid/GridSortKey.h"

#include "com/VariantConvert.h"
#include "model/grid/GridValues.h"

#include <QCollator>
#include <QString>

#include <cmath>
#include <stdexcept>

namespace zor {

namespace {

// Currency, date, boolean and decimal variants count as numbers here, so they are tried as a
// double before their text.
bool IsNumericType(com::VARTYPE type) {
    switch (type) {
    case com::VT_I1:
    case com::VT_UI1:
    case com::VT_I2:
    case com::VT_UI2:
    case com::VT_I4:
    case com::VT_UI4:
    case com::VT_INT:
    case com::VT_UINT:
    case com::VT_I8:
    case com::VT_UI8:
    case com::VT_R4:
    case com::VT_R8:
    case com::VT_CY:
    case com::VT_DATE:
    case com::VT_BOOL:
    case com::VT_DECIMAL: return true;
    default: return false;
    }
}

template <class T>
int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

TGridSortKey::TGridSortKey(const com::Variant& value, const QCollator& collator) {
    const com::Variant* v = nullptr;
    try {
        v = &value.Deref();
    } catch (const std::logic_error&) {
        return;
    }
    if (v->IsEmpty() || v->IsNull())
        return;
    if (v->Type() == com::VT_BSTR) {
        SetText(GridValueText(*v), collator);
        return;
    }
    if (IsNumericType(v->Type())) {
        // A numeric variant whose conversion throws falls through to its text instead of staying
        // blank.
        try {
            SetNumber(com::VariantToDouble(*v));
            return;
        } catch (const com::VariantConversionError&) {
        }
    }
    SetText(GridValueText(*v), collator);
}

TGridSortKey TGridSortKey::Number(double value) {
    TGridSortKey key;
    key.SetNumber(value);
    return key;
}

void TGridSortKey::SetNumber(double value) {
    if (std::isnan(value))
        return;
    rank_ = TRank::Number;
    number_ = value;
}

void TGridSortKey::SetText(const std::string& text, const QCollator& collator) {
    if (text.empty())
        return;
    rank_ = TRank::Text;
    // Case folding before taking the collator's key lets texts that differ only in case give equal
    // keys.
    text_ = collator.sortKey(QString::fromUtf8(text).toCaseFolded());
}

int TGridSortKey::Compare(const TGridSortKey& other, bool descending) const {
    const bool blank = rank_ == TRank::Blank;
    const bool otherBlank = other.rank_ == TRank::Blank;
    // Sign on two bools puts a blank after a non-blank (true against false gives 1) and makes two
    // blanks equal. It returns before the descending flip, so blanks stay last in both directions.
    if (blank || otherBlank)
        return Sign(blank, otherBlank);
    // Number is declared before Text in TRank, so any number sorts before any text.
    int result = Sign(rank_, other.rank_);
    if (result == 0)
        result = rank_ == TRank::Number ? Sign(number_, other.number_) : Sign(text_->compare(*other.text_), 0);
    return descending ? -result : result;
}

QCollator GridCollator() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace zor
