#pragma once

#include "com/VarType.h"
#include "com/Variant.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zor::com {

// A variant could not be converted: wrong kind ("Could not convert variant of
// type (String) into type (Double)") or a value out of the target's range
// ("Overflow while converting variant of type (LongWord) into type (Integer)").
class VariantConversionError : public std::runtime_error {
public:
    enum class Reason {
        TypeMismatch,
        Overflow
    };
    VariantConversionError(VARTYPE from, VARTYPE to, Reason reason = Reason::TypeMismatch);

    VARTYPE From() const { return from_; }
    VARTYPE To() const { return to_; }
    Reason Why() const { return reason_; }

private:
    VARTYPE from_;
    VARTYPE to_;
    Reason reason_;
};

// The one set of variant conversions of the system. References are followed.
// Text is locale-independent both ways: numbers use '.', doubles print with up
// to 15 significant digits and no trailing zeros, Booleans print "True" and
// "False", dates "YYYY-MM-DD[ hh:mm:ss]", empty and null print "". Numbers
// convert to integers rounding halves to even; Booleans are -1 and 0; empty
// converts to 0, false or ""; null converts only to text.
std::int32_t VariantToInt32(const Variant& value);
std::int64_t VariantToInt64(const Variant& value);
double VariantToDouble(const Variant& value);
bool VariantToBool(const Variant& value);
double VariantToDate(const Variant& value);
std::u16string VariantToString(const Variant& value);
std::string VariantToUtf8(const Variant& value);

// A variant of the scalar type `target` (or VT_BSTR, or VT_VARIANT which copies).
Variant VariantChangeType(const Variant& value, VARTYPE target);

// The text a double converts to, for callers that print numbers the same way.
std::string FormatDouble(double value);

// Whether two values are the same, as a value put decides whether anything
// changes: numbers (Booleans, dates and currency among them) compare by value
// with numbers, strings exactly with strings, Empty only with Empty and Null
// only with Null; values of different kinds differ. Other kinds compare as
// stored. References are followed.
bool VariantValuesEqual(const Variant& a, const Variant& b);

} // namespace zor::com
