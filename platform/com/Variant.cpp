/*
 * Builds, copies, compares and reads OLE Automation variants, keeping every kind of payload in its
 * own field beside the type code vt_. Factories set vt_ and fill only the field that type uses,
 * and accessors check vt_ before returning that field. Copying duplicates an owned array and
 * shares a reference target. Moving leaves the source empty. Deref follows by-reference chains,
 * checking at each step that the type code matches the target it points to.
 */
#include "com/Variant.h"

#include "com/Dispatch.h"
#include "com/SafeArray.h"
#include "com/WideString.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zor::com {

namespace {

// Longest VT_VARIANT | VT_BYREF chain followed before it counts as a cycle.
constexpr int kMaxReferenceChain = 32;

} // namespace

Variant::Variant() noexcept = default;
Variant::~Variant() = default;

// The array is copied deeply, because array_ is owned. ref_ is copied as a raw pointer, so both
// copies refer to the same target.
Variant::Variant(const Variant& other)
    : vt_(other.vt_),
      value_(other.value_),
      string_(other.string_),
      array_(other.array_ ? std::make_unique<SafeArray>(*other.array_) : nullptr),
      ref_(other.ref_),
      object_(other.object_),
      recordType_(other.recordType_),
      record_(other.record_) {}

// Resets the source to VT_EMPTY with empty fields, so a moved-from Variant reads as empty.
Variant::Variant(Variant&& other) noexcept
    : vt_(std::exchange(other.vt_, VT_EMPTY)),
      value_(std::exchange(other.value_, {})),
      string_(std::move(other.string_)),
      array_(std::move(other.array_)),
      ref_(std::exchange(other.ref_, nullptr)),
      object_(std::move(other.object_)),
      recordType_(std::exchange(other.recordType_, {})),
      record_(std::move(other.record_)) {
    // A moved-from string or vector is valid but not guaranteed empty, so they are cleared here.
    other.string_.clear();
    other.record_.clear();
}

// Copies into a temporary first, so if copying the array throws, *this is left unchanged.
Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        vt_ = std::exchange(other.vt_, VT_EMPTY);
        value_ = std::exchange(other.value_, {});
        string_ = std::move(other.string_);
        other.string_.clear();
        array_ = std::move(other.array_);
        ref_ = std::exchange(other.ref_, nullptr);
        object_ = std::move(other.object_);
        recordType_ = std::exchange(other.recordType_, {});
        record_ = std::move(other.record_);
        other.record_.clear();
    }
    return *this;
}

void Variant::Clear() noexcept {
    *this = Variant();
}

template <class T>
Variant Variant::Scalar(VARTYPE type, T value) {
    // Bytes past sizeof(T) stay zero from the default value area. FromInt16(-1) sets two 0xFF
    // bytes and leaves six zeros, which keeps operator== on value_ exact.
    static_assert(sizeof(T) <= sizeof(ValueArea));
    Variant v;
    v.vt_ = type;
    std::memcpy(v.value_.data(), &value, sizeof(T));
    return v;
}

Variant Variant::Null() {
    Variant v;
    v.vt_ = VT_NULL;
    return v;
}

Variant Variant::FromInt8(std::int8_t value) {
    return Scalar(VT_I1, value);
}
Variant Variant::FromByte(std::uint8_t value) {
    return Scalar(VT_UI1, value);
}
Variant Variant::FromInt16(std::int16_t value) {
    return Scalar(VT_I2, value);
}
Variant Variant::FromUInt16(std::uint16_t value) {
    return Scalar(VT_UI2, value);
}
Variant Variant::FromInt32(std::int32_t value) {
    return Scalar(VT_I4, value);
}
Variant Variant::FromUInt32(std::uint32_t value) {
    return Scalar(VT_UI4, value);
}
Variant Variant::FromInt64(std::int64_t value) {
    return Scalar(VT_I8, value);
}
Variant Variant::FromUInt64(std::uint64_t value) {
    return Scalar(VT_UI8, value);
}
Variant Variant::FromSingle(float value) {
    return Scalar(VT_R4, value);
}
Variant Variant::FromDouble(double value) {
    return Scalar(VT_R8, value);
}
Variant Variant::FromCurrency(std::int64_t scaled) {
    return Scalar(VT_CY, scaled);
}
Variant Variant::FromDate(double oleDate) {
    return Scalar(VT_DATE, oleDate);
}
Variant Variant::FromBool(bool value) {
    // Stores the VARIANT_BOOL value, so true is -1 (0xFFFF in two bytes), not 1.
    return Scalar(VT_BOOL, value ? VARIANT_TRUE : VARIANT_FALSE);
}
Variant Variant::FromError(std::int32_t scode) {
    return Scalar(VT_ERROR, scode);
}

Variant Variant::FromString(std::u16string text) {
    Variant v;
    v.vt_ = VT_BSTR;
    v.string_ = std::move(text);
    return v;
}

Variant Variant::FromUtf8(std::string_view text) {
    return FromString(Utf8ToUtf16(text));
}

Variant Variant::FromArray(SafeArray array) {
    Variant v;
    // The type code comes from the array itself, so a byte array gives VT_ARRAY | VT_UI1 (0x2011).
    v.vt_ = VT_ARRAY | array.ElementType();
    v.array_ = std::make_unique<SafeArray>(std::move(array));
    return v;
}

Variant Variant::FromDispatch(IDispatch* object) {
    Variant v;
    v.vt_ = VT_DISPATCH;
    v.object_ = ComPtr<IUnknown>(object);
    return v;
}

Variant Variant::FromUnknown(InterfaceHandle object) {
    Variant v;
    v.vt_ = VT_UNKNOWN;
    v.object_ = std::move(object);
    return v;
}

Variant Variant::FromRecord(const GUID& recordType, std::span<const std::uint8_t> bytes) {
    Variant v;
    v.vt_ = VT_RECORD;
    v.recordType_ = recordType;
    v.record_.assign(bytes.begin(), bytes.end());
    return v;
}

Variant Variant::FromValueBytes(VARTYPE type, std::span<const std::uint8_t> bytes) {
    const std::size_t size = ScalarSize(type);
    // VT_EMPTY, VT_NULL and VT_DECIMAL have size 0, so they pass with no bytes copied. Extra bytes
    // are ignored: VT_I4 given 6 bytes copies 4.
    if (size == 0 && type != VT_EMPTY && type != VT_NULL && type != VT_DECIMAL)
        throw std::invalid_argument("Not a scalar variant type: " + VarTypeName(type));
    if (bytes.size() < size)
        throw std::invalid_argument("Too few value bytes for " + VarTypeName(type));
    Variant v;
    v.vt_ = type;
    std::copy_n(bytes.begin(), size, v.value_.begin());
    return v;
}

Variant Variant::RefTo(Variant& target) {
    // A reference to a reference, or to a value with no content, is refused. RefToVariant has no
    // such check.
    if (target.IsByRef() || target.vt_ == VT_EMPTY || target.vt_ == VT_NULL)
        throw std::invalid_argument("Cannot refer by type to a variant of type " + VarTypeName(target.vt_));
    Variant v;
    v.vt_ = target.vt_ | VT_BYREF;
    v.ref_ = &target;
    return v;
}

Variant Variant::RefToVariant(Variant& target) {
    Variant v;
    v.vt_ = VT_VARIANT | VT_BYREF;
    v.ref_ = &target;
    return v;
}

const std::u16string& Variant::String() const {
    if (vt_ != VT_BSTR)
        throw std::logic_error("Variant of type " + VarTypeName(vt_) + " holds no string");
    return string_;
}

const SafeArray& Variant::Array() const {
    if (!array_)
        throw std::logic_error("Variant of type " + VarTypeName(vt_) + " holds no array");
    return *array_;
}

SafeArray& Variant::Array() {
    // Reuses the const overload's check. The cast is only a way around const on a Variant that is
    // itself non-const.
    return const_cast<SafeArray&>(std::as_const(*this).Array());
}

Variant* Variant::Ref() const {
    if (!IsByRef())
        throw std::logic_error("Variant of type " + VarTypeName(vt_) + " is no reference");
    return ref_;
}

const InterfaceHandle& Variant::Interface() const {
    if (vt_ != VT_DISPATCH && vt_ != VT_UNKNOWN)
        throw std::logic_error("Variant of type " + VarTypeName(vt_) + " holds no interface");
    return object_;
}

ComPtr<IDispatch> Variant::Dispatch() const {
    if (vt_ != VT_DISPATCH)
        throw std::logic_error("Variant of type " + VarTypeName(vt_) + " holds no dispatch interface");
    // FromDispatch stored an IDispatch, so the cast only undoes that conversion.
    return ComPtr<IDispatch>(static_cast<IDispatch*>(object_.Get()));
}

const GUID& Variant::RecordType() const {
    if (vt_ != VT_RECORD)
        throw std::logic_error("Variant of type " + VarTypeName(vt_) + " holds no record");
    return recordType_;
}

std::span<const std::uint8_t> Variant::RecordBytes() const {
    // Called only for its type check, so a non-record variant throws instead of yielding empty
    // bytes.
    RecordType();
    return record_;
}

// Each step checks the link. A VT_I4 | VT_BYREF pointing at a VT_R8 throws, while VT_VARIANT |
// VT_BYREF accepts any target and continues if that target is a reference too. Up to 32 links are
// followed, and the 33rd throws.
const Variant& Variant::Deref() const {
    const Variant* v = this;
    for (int step = 0; v->IsByRef(); ++step) {
        if (step == kMaxReferenceChain)
            throw std::logic_error("Variant reference chain too long");
        const VARTYPE referenced = v->vt_ & ~VT_BYREF;
        const Variant* target = v->ref_;
        if (!target)
            throw std::logic_error("Variant reference to nothing");
        if (referenced != VT_VARIANT && target->vt_ != referenced)
            throw std::logic_error("Variant reference of type " + VarTypeName(v->vt_) + " points to a value of type " +
                                   VarTypeName(target->vt_));
        v = target;
    }
    return *v;
}

// References compare by target address, not content. Arrays compare by SafeArray contents.
// Everything else compares every field, with interfaces compared by pointer, so two handles to the
// same object are equal.
bool operator==(const Variant& a, const Variant& b) {
    if (a.vt_ != b.vt_)
        return false;
    if (a.IsByRef())
        return a.ref_ == b.ref_;
    if (a.IsArray())
        return *a.array_ == *b.array_;
    return a.value_ == b.value_ && a.string_ == b.string_ && a.object_ == b.object_ && a.recordType_ == b.recordType_ &&
           a.record_ == b.record_;
}

} // namespace zor::com
