/*
 * Encodes record strings and variants into record streams and decodes them back. Variants go
 * through a VariantWriter and VariantReader pair that share one layout: an int32 type code, then
 * one of three things. That is the value bytes, or a by-reference marker followed by the
 * referenced variant, or an array header (type, dimension count, all low bounds, then all high
 * bounds) followed by the element data. The reader checks every count, bound and size against the
 * bytes left before allocating, and turns anything impossible into io::DamagedRecordError. Byte
 * arrays also pass to and from streams as raw bytes.
 */
#include "model/records/StreamUtils.h"

#include "com/OleSysError.h"
#include "com/SafeArray.h"
#include "com/StreamToVariant.h"
#include "com/VariantConvert.h"

#include <cstdio>
#include <limits>
#include <vector>

namespace zor {

using namespace com;

void WriteStreamString(std::string_view text, io::Stream& stream) {
    // The count is in bytes, so a multi-byte UTF-8 character adds one to it per byte.
    stream.WriteInt32(static_cast<std::int32_t>(text.size()));
    stream.WriteBuffer(text.data(), text.size());
}

void ReadStreamString(std::string& text, io::Stream& stream) {
    text.clear();
    const std::int32_t length = stream.ReadInt32();
    // A zero or negative count leaves the text empty and consumes only the four count bytes.
    if (length <= 0)
        return;
    // Checked before resizing, so a damaged length cannot make the string allocate more than the
    // stream still holds.
    stream.RequireAvailable(length, 1, "string length");
    text.resize(static_cast<std::size_t>(length));
    stream.ReadBuffer(text.data(), text.size());
}

// Returns the text by value; damage propagates exactly as from the overload it calls.
std::string ReadStreamString(io::Stream& stream) {
    std::string text;
    ReadStreamString(text, stream);
    return text;
}

namespace {

std::string UnsupportedTypeMessage(std::uint32_t vt) {
    char text[48];
    // %04X pads to four hex digits, so type 9 gives "0009" and VT_ARRAY | VT_BSTR gives "2008".
    std::snprintf(text, sizeof text, "Unsupported variant type: %04X", static_cast<unsigned>(vt));
    return text;
}

// Stands for a referenced variant: VT_VARIANT | VT_BYREF is stored as just this.
constexpr std::int32_t kVariantReference = VT_BYREF;

// Value bytes stored for the base types 0..17. The signed byte has none, so
// old records hold no value for it; it is written as VT_I2 instead.
constexpr std::uint8_t kStoredSize[] = {0, 0, 2, 4, 4, 8, 8, 8, 0, 0, 4, 2, 0, 0, 0, 0, 0, 1};
constexpr VARTYPE kLastStoredType = VT_UI1;
constexpr VARTYPE kUndefinedType = 15;

// Base types a variant may have in the stored form. Interfaces cannot be
// stored, and VT_VARIANT only ever as a reference.
bool IsStoredType(VARTYPE t) {
    // Anything above VT_UI1 is refused, as are the interface types, bare VT_VARIANT and
    // kUndefinedType; every type that passes is an index inside kStoredSize, which both the writer
    // and the reader use to size the value.
    return t <= kLastStoredType && t != VT_DISPATCH && t != VT_UNKNOWN && t != VT_VARIANT && t != kUndefinedType;
}

// Element types whose array storage is stored as one block of bytes.
bool IsBlockElementType(VARTYPE t) {
    // The array storage of these element types is copied as one run of bytes on writing and filled
    // the same way on reading.
    switch (t) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BOOL:
    case VT_UI1: return true;
    default: return false;
    }
}

// Element types an array may have in the stored form; the ones that are
// neither block types nor strings are stored element by element as variants.
bool IsStoredElementType(VARTYPE t) {
    // VT_ERROR and VT_I1 arrays, like VT_VARIANT arrays, take the element-by-element path, where
    // each element goes through Write as a full variant.
    return IsBlockElementType(t) || t == VT_BSTR || t == VT_VARIANT || t == VT_ERROR || t == VT_I1;
}

std::int32_t CheckedCount(std::size_t count) {
    // Every count in the stored form is an int32; a string of 2^31 units raises std::length_error
    // before its count is written.
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("Variant value too large to be stored");
    return static_cast<std::int32_t>(count);
}

void WriteOleString(std::u16string_view text, io::Stream& stream) {
    // The count is in UTF-16 code units and each takes two bytes, so "ab" is stored as 2 followed
    // by four bytes.
    stream.WriteInt32(CheckedCount(text.size()));
    stream.Write(text.data(), text.size() * sizeof(char16_t));
}

// A count <= 0 is the empty string.
std::u16string ReadOleString(io::Stream& stream) {
    const std::int32_t count = stream.ReadInt32();
    std::u16string text;
    if (count <= 0)
        return text;
    // Checks that count * 2 bytes remain before resizing, so a damaged count cannot allocate
    // beyond the record.
    stream.RequireAvailable(count, sizeof(char16_t), "string length");
    text.resize(static_cast<std::size_t>(count));
    stream.ReadBuffer(text.data(), text.size() * sizeof(char16_t));
    return text;
}

// Calls visit(index) for every index, the LAST dimension varying fastest (the
// stored element order, unlike the storage order).
template <class Visit>
void ForEachIndexLastFastest(const std::vector<SafeArrayBound>& bounds, Visit visit) {
    // Any empty dimension means there are no elements at all, so visit is never called.
    for (const SafeArrayBound& b : bounds)
        if (b.elements == 0)
            return;
    std::vector<std::int32_t> index(bounds.size());
    for (std::size_t d = 0; d < bounds.size(); ++d)
        index[d] = bounds[d].lowBound;
    for (;;) {
        visit(std::span<const std::int32_t>(index));
        // Odometer step: the last dimension is advanced; one that passes its high bound is reset
        // to its low bound and carries into the one before it. With bounds {low 0, 2 elements} and
        // {low 1, 3 elements}, the visits are (0,1), (0,2), (0,3), (1,1), (1,2), (1,3), and
        // resetting dimension 0 ends the walk.
        std::size_t d = bounds.size();
        while (d > 0) {
            --d;
            // Computed in 64 bits so that lowBound + elements - 1 cannot overflow for bounds near
            // the int32 limits.
            const std::int64_t high = static_cast<std::int64_t>(bounds[d].lowBound) + bounds[d].elements - 1;
            if (index[d] < high) {
                ++index[d];
                break;
            }
            index[d] = bounds[d].lowBound;
            if (d == 0)
                return;
        }
    }
}

// Writes variants in the stored layout straight to the stream it was given; it holds nothing but
// that reference, so one instance can write any number of values.
class VariantWriter {
public:
    explicit VariantWriter(io::Stream& stream) : stream_(stream) {}

    void Write(const Variant& value, int depth) {
        // The same limit VariantReader::Read applies, so whatever passes here can be read back;
        // each by-reference step and each level of an array of variants adds one.
        if (depth > kMaxVariantNesting)
            throw std::length_error("Variant nested more than " + std::to_string(kMaxVariantNesting) +
                                    " levels deep cannot be stored");
        const VARTYPE vt = value.Type();
        // A reference to a variant is stored as the kVariantReference marker followed by the
        // referenced variant, not under a type code of its own.
        if (vt == (VT_VARIANT | VT_BYREF)) {
            stream_.WriteInt32(kVariantReference);
            Write(*value.Ref(), depth + 1);
            return;
        }
        // Other by-reference values are read through the reference, while vt keeps VT_BYREF so the
        // stored code records it.
        const Variant& v = value.Deref();
        if (vt & VT_ARRAY) {
            WriteArray(v.Array(), vt, depth);
            return;
        }
        const VARTYPE t = vt & VT_TYPEMASK;
        // A signed byte is widened: the code becomes VT_I2, with the by-reference bit kept, and
        // the value is stored as int16, so -5 goes out as code 2 and -5 in 16 bits. It reads back
        // as VT_I2.
        if (t == VT_I1) {
            stream_.WriteInt32((vt & VT_BYREF) | VT_I2);
            stream_.WriteInt16(v.ValueAs<std::int8_t>());
            return;
        }
        if (!IsStoredType(t))
            throw UnsupportedVariantTypeError(vt);
        stream_.WriteInt32(vt);
        // Strings carry their own count; every other stored type writes exactly kStoredSize[t]
        // bytes, the same number the reader takes.
        if (t == VT_BSTR)
            WriteOleString(v.String(), stream_);
        else
            stream_.Write(v.ValueBytes().data(), kStoredSize[t]);
    }

private:
    // The element type is checked before anything is written, so an unsupported array leaves the
    // stream untouched.
    void WriteArray(const SafeArray& array, VARTYPE vt, int depth) {
        const VARTYPE t = array.ElementType();
        if (!IsStoredElementType(t))
            throw UnsupportedVariantTypeError(vt);
        // vt carries VT_ARRAY here, and VT_BYREF when set; the reader drops VT_BYREF again.
        stream_.WriteInt32(vt);
        stream_.WriteInt32(CheckedCount(array.Dimensions()));
        // All low bounds come first, then all high bounds; ReadBounds reads them in that split.
        for (std::size_t d = 0; d < array.Dimensions(); ++d)
            stream_.WriteInt32(array.LowBound(d));
        for (std::size_t d = 0; d < array.Dimensions(); ++d)
            stream_.WriteInt32(array.HighBound(d));
        // Block types write the storage size in bytes and then the storage itself, in the array's
        // own storage order.
        if (IsBlockElementType(t)) {
            stream_.WriteInt32(CheckedCount(array.Data().size()));
            stream_.Write(array.Data().data(), array.Data().size());
        } else if (t == VT_BSTR) {
            // Strings go in storage order, like the block types.
            for (std::size_t i = 0; i < array.ElementCount(); ++i)
                WriteOleString(array.GetAt(i).String(), stream_);
        } else {
            // Every other element type goes out as one full variant per element, last dimension
            // fastest, one nesting level deeper.
            ForEachIndexLastFastest(array.Bounds(),
                                    [&](std::span<const std::int32_t> index) { Write(array.Get(index), depth + 1); });
        }
    }

    io::Stream& stream_;
};

// Reads back the layout VariantWriter produces, and checks each claimed count against the bytes
// the stream has left before sizing anything by it.
class VariantReader {
public:
    explicit VariantReader(io::Stream& stream) : stream_(stream) {}

    Variant Read(int depth) {
        if (depth > kMaxVariantNesting)
            throw io::DamagedRecordError("Damaged record: variant nested more than " +
                                         std::to_string(kMaxVariantNesting) + " levels deep");
        // Read as int32 so the by-reference marker can be matched before the code is checked bit
        // by bit.
        const std::int32_t stored = stream_.ReadInt32();
        if (stored == kVariantReference)
            return Read(depth + 1);
        const auto code = static_cast<std::uint32_t>(stored);
        // Any bit outside the base type mask, VT_ARRAY and VT_BYREF is damage.
        if (code & ~static_cast<std::uint32_t>(VT_TYPEMASK | VT_ARRAY | VT_BYREF))
            Unsupported(code);
        // VT_BYREF is dropped, so a value written by reference comes back as a plain value of the
        // same type.
        const auto vt = static_cast<VARTYPE>(code & ~VT_BYREF);
        if (vt & VT_ARRAY)
            return ReadArray(vt, depth);
        switch (vt) {
        case VT_EMPTY: return Variant();
        case VT_NULL: return Variant::Null();
        case VT_BSTR: return Variant::FromString(ReadOleString(stream_));
        // No bytes are read and the value is zero; VariantWriter never emits this code for a
        // single value.
        case VT_I1: return Variant::FromInt8(0); // older records stored no value for it
        default: break;
        }
        if (!IsStoredType(vt))
            Unsupported(vt);
        // Exactly kStoredSize[vt] bytes are read into the buffer and handed over as the value.
        std::uint8_t bytes[8];
        stream_.ReadBuffer(bytes, kStoredSize[vt]);
        return Variant::FromValueBytes(vt, std::span(bytes, kStoredSize[vt]));
    }

private:
    // A type the stored form cannot carry is damage here, like any other.
    [[noreturn]] static void Unsupported(std::uint32_t vt) { throw io::DamagedRecordError(UnsupportedTypeMessage(vt)); }

    // Every dimension is bounded, an empty one included: the others still
    // shape the array and must multiply to a count an array can hold. When
    // none is empty, every element takes at least one stored byte (block
    // types) or four (strings, variants), so the count is bounded by the
    // bytes left.
    std::int64_t ElementCount(const std::vector<SafeArrayBound>& bounds) const {
        const std::int64_t left = stream_.Remaining();
        std::int64_t shape = 1;
        bool empty = false;
        for (const SafeArrayBound& b : bounds) {
            if (b.elements == 0) {
                empty = true;
                continue;
            }
            // shape * elements would overflow int64 exactly when shape exceeds max / elements.
            if (shape > std::numeric_limits<std::int64_t>::max() / b.elements)
                throw io::DamagedRecordError("Damaged record: array bounds too large");
            shape *= b.elements;
        }
        if (empty)
            return 0;
        // With bounds of 2 and 3 elements and 5 bytes left, shape 6 > 5 is damage; an empty
        // dimension returns 0 once the others have passed the overflow check.
        if (shape > left)
            throw io::DamagedRecordError("Damaged record: array element count exceeds the remaining bytes");
        return shape;
    }

    // A std::length_error or std::invalid_argument from creating the array is reported as record
    // damage, so callers see one error family.
    static SafeArray NewArray(VARTYPE t, const std::vector<SafeArrayBound>& bounds) {
        try {
            return SafeArray(t, bounds);
        } catch (const std::length_error& e) {
            throw io::DamagedRecordError(std::string("Damaged record: ") + e.what());
        } catch (const std::invalid_argument& e) {
            throw io::DamagedRecordError(std::string("Damaged record: ") + e.what());
        }
    }

    Variant ReadArray(VARTYPE vt, int depth) {
        const VARTYPE t = vt & VT_TYPEMASK;
        if (!IsStoredElementType(t))
            Unsupported(vt);
        const std::vector<SafeArrayBound> bounds = ReadBounds();
        const std::int64_t count = ElementCount(bounds);

        if (IsBlockElementType(t)) {
            const std::int32_t size = stream_.ReadInt32();
            // The declared byte size must match exactly: a 2 by 3 array whose elements take 4
            // bytes must declare 24.
            if (size != count * static_cast<std::int64_t>(ScalarSize(t)))
                throw io::DamagedRecordError("Damaged record: array byte size " + std::to_string(size) +
                                             " does not match its bounds");
            // Checked against the bytes left, since ElementCount only assured one byte per
            // element.
            stream_.RequireAvailable(size, 1, "array byte size");
            SafeArray array = NewArray(t, bounds);
            stream_.ReadBuffer(array.Data().data(), array.Data().size());
            return Variant::FromArray(std::move(array));
        }

        // Strings and variants each take at least four stored bytes, their count or type code, so
        // the count is bounded by the bytes left before anything is built.
        stream_.RequireAvailable(count, 4, "array element count");
        if (t == VT_BSTR) {
            SafeArray array = NewArray(t, bounds);
            // Strings come in storage order, matching the writer.
            for (std::size_t i = 0; i < array.ElementCount(); ++i)
                array.PutAt(i, Variant::FromString(ReadOleString(stream_)));
            return Variant::FromArray(std::move(array));
        }

        // Elements are collected as they arrive, so memory grows only with the
        // bytes actually read, whatever the bounds claim.
        std::vector<Variant> elements;
        ForEachIndexLastFastest(bounds, [&](std::span<const std::int32_t>) { elements.push_back(Read(depth + 1)); });
        SafeArray array = NewArray(t, bounds);
        std::size_t next = 0;
        try {
            // The second walk repeats the index order of the first, so elements[next] lands at the
            // index the writer visited when it wrote that element.
            ForEachIndexLastFastest(bounds,
                                    [&](std::span<const std::int32_t> index) { array.Put(index, elements[next++]); });
        } catch (const VariantConversionError& e) {
            throw io::DamagedRecordError(std::string("Damaged record: array element: ") + e.what());
        }
        return Variant::FromArray(std::move(array));
    }

    std::vector<SafeArrayBound> ReadBounds() {
        const std::int32_t dimensions = stream_.ReadInt32();
        if (dimensions < 1)
            throw io::DamagedRecordError("Damaged record: array with " + std::to_string(dimensions) + " dimensions");
        // Each dimension needs eight more bytes, a low and a high bound, so the vectors are sized
        // only after that much is known to remain.
        stream_.RequireAvailable(dimensions, 2 * sizeof(std::int32_t), "array dimension count");
        std::vector<std::int32_t> lows(static_cast<std::size_t>(dimensions));
        for (auto& low : lows)
            low = stream_.ReadInt32();
        std::vector<SafeArrayBound> bounds(lows.size());
        for (std::size_t d = 0; d < lows.size(); ++d) {
            // Counts are high - low + 1 in 64 bits: low 1, high 3 gives 3; low 5, high 4 gives 0,
            // an empty dimension; a high bound below low - 1 gives a negative count, which is
            // damage, as is a count above the uint32 range.
            const std::int64_t elements = static_cast<std::int64_t>(stream_.ReadInt32()) - lows[d] + 1;
            if (elements < 0 || elements > std::numeric_limits<std::uint32_t>::max() ||
                (elements == 0 && lows[d] == std::numeric_limits<std::int32_t>::min()))
                throw io::DamagedRecordError("Damaged record: array bounds out of order");
            bounds[d] = {static_cast<std::uint32_t>(elements), lows[d]};
        }
        return bounds;
    }

    io::Stream& stream_;
};

} // namespace

// The message shows the type as four hex digits; Type() keeps the full code.
UnsupportedVariantTypeError::UnsupportedVariantTypeError(std::uint32_t vt)
    : std::runtime_error(UnsupportedTypeMessage(vt)), vt_(vt) {}

// The signature, when asked for, precedes the variant, and nesting depth starts at 0.
void WriteVariantToStream(const Variant& value, io::Stream& stream, bool withSignature) {
    if (withSignature)
        stream.WriteInt32(kVariantStreamSignature);
    VariantWriter(stream).Write(value, 0);
}

void ReadVariantFromStream(io::Stream& stream, Variant& value, bool withSignature) {
    // Cleared first, and the result is assigned only once the whole variant has been read, so any
    // failure leaves it empty.
    value.Clear();
    // A mismatched signature raises OleSysError, not a stream error.
    if (withSignature && stream.ReadInt32() != kVariantStreamSignature)
        throw OleSysError("数据已损坏，无法读取。");
    value = VariantReader(stream).Read(0);
}

void MemoryStreamToVariant(io::Stream& stream, Variant& value) {
    // Cleared before the conversion so that a failing com::StreamToVariant leaves it empty.
    value.Clear();
    value = com::StreamToVariant(stream);
}

void VariantToMemoryStream(const Variant& value, io::Stream& stream) {
    const Variant& v = value.Deref();
    // Anything that is not an array after dereferencing empties the stream without an error.
    if (!v.IsArray()) {
        stream.SetSize(0);
        return;
    }
    const SafeArray& array = v.Array();
    // Only a byte array's storage is the stream's bytes; anything else would
    // copy some other type's memory.
    if (array.ElementType() != VT_UI1 || array.Dimensions() != 1)
        throw VariantConversionError(v.Type(), VT_ARRAY | VT_UI1);
    // The size is set first so that bytes of earlier content past the array's end are dropped;
    // writing then starts at 0 and ends with the position at the end.
    stream.SetSize(static_cast<std::int64_t>(array.ElementCount()));
    stream.Seek(0);
    stream.Write(array.Data().data(), array.Data().size());
}

} // namespace zor
