#pragma once

#include "com/Variant.h"
#include "io/Stream.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zor {

// Record strings: int32 byte count, then the bytes verbatim (UTF-8 here), no terminator.
void WriteStreamString(std::string_view text, io::Stream& stream);
// A negative or zero count gives the empty text; a count beyond the stream's
// remaining bytes is a damaged record.
void ReadStreamString(std::string& text, io::Stream& stream);
std::string ReadStreamString(io::Stream& stream);

// Optional lead-in of a stored variant (bytes DB 53 6F 0D).
inline constexpr std::int32_t kVariantStreamSignature = 0x0D6F53DB;
// Arrays of variants and by-reference chains nest at most this deep.
inline constexpr int kMaxVariantNesting = 32;

// "Unsupported variant type: 0009": a variant type the stored form cannot carry,
// raised by the writer.
class UnsupportedVariantTypeError : public std::runtime_error {
public:
    explicit UnsupportedVariantTypeError(std::uint32_t vt);
    std::uint32_t Type() const { return vt_; }

private:
    std::uint32_t vt_;
};

// Self-describing variant encoding. Interfaces, bare VT_VARIANT values and
// base types beyond VT_UI1 raise UnsupportedVariantTypeError; nesting deeper
// than kMaxVariantNesting raises std::length_error, as it could not be read
// back. A signed byte is written as a 2-byte integer so its value survives.
void WriteVariantToStream(const com::Variant& value, io::Stream& stream, bool withSignature);
// Damage raises io::StreamError (io::DamagedRecordError for impossible counts,
// bounds, sizes and nesting, and for a type the stored form cannot carry,
// "Unsupported variant type: 0009"); a wrong signature raises
// com::OleSysError. The variant is cleared first and stays empty when reading
// fails.
void ReadVariantFromStream(io::Stream& stream, com::Variant& value, bool withSignature);

// The whole stream as a one-dimensional byte array 0..size-1; null when empty.
void MemoryStreamToVariant(io::Stream& stream, com::Variant& value);
// A byte array's bytes replace the stream's content, leaving the position at
// the end; a variant that is not an array empties the stream. Any other array
// raises com::VariantConversionError.
void VariantToMemoryStream(const com::Variant& value, io::Stream& stream);

} // namespace zor
