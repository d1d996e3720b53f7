#pragma once

#include "com/Variant.h"
#include "io/Stream.h"
#include "model/records/PropertyValue.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// The kind of value a property holds; the numbers are stored in records.
enum class TPropKind : std::uint8_t {
    Null = 0,
    Empty = 1,
    Integer = 2,  // int32
    Real = 3,     // double
    Text = 4,     // 8-bit text, returned as an OLE string
    DateTime = 5, // OLE date
    Boolean = 6,
    Binary = 7, // bytes, returned as a byte array 0..n-1
    Other = 8,  // an owned variant of any other type, as the record stores it
    // A kind above Other, read from a damaged record, is kept with no value:
    // it is written back as it was read, and asking for its value throws
    // io::DamagedRecordError.
};

using TBinaryData = std::vector<std::uint8_t>;

// A value could not be converted to the kind its property already has.
class PropertyConversionError : public std::runtime_error {
public:
    explicit PropertyConversionError(const std::string& propertyName);
};

// What AssignFromInterface reads of a host's property list.
class ICustomPropertySource {
public:
    virtual ~ICustomPropertySource() = default;
    virtual int GetCount() const = 0;
    virtual std::string GetName(int index) const = 0;
    virtual com::Variant GetValue(int index) const = 0;
    virtual bool GetValueShow(int index) const = 0;
    virtual bool GetIsTitles(int index) const = 0;
};

// Named, typed values of an element, in insertion order, each with four flags.
// Once a property holds an integer, real, text, date or Boolean, later values
// are converted to that kind.
class TCustomProperties {
public:
    static constexpr std::int32_t CurrentVersion = 2;

    int GetCount() const { return static_cast<int>(items_.size()); }
    // Names compare without regard to ASCII letter case; -1 when absent.
    int IndexOfName(std::string_view name) const;
    // Throw std::out_of_range for an index outside 0..Count-1.
    const std::string& GetName(int index) const;
    void SetName(int index, std::string name);
    TPropKind GetKind(int index) const;
    // The stored UTF-8 of a text value, without making a variant of it;
    // empty for a value of another kind.
    std::string_view GetText(int index) const;

    // A name that is not in the list gives an empty OLE string.
    com::Variant GetValue(std::string_view name) const;
    // The same by index; std::out_of_range outside 0..Count-1.
    com::Variant GetValueAt(int index) const;
    // Appends the property when it is new. Integers beyond 32 bits are kept as
    // reals. Throws PropertyConversionError, leaving the property empty, when
    // the value does not fit its kind or the record cannot store it (an
    // interface), so that every item a list holds can be saved.
    void SetValue(std::string_view name, const com::Variant& value);
    void Add(std::string_view name, const com::Variant& value) { SetValue(name, value); }
    void Delete(std::string_view name);
    void Clear() { items_.clear(); }

    // An index outside 0..Count-1 reads false and is ignored on writing.
    bool GetValueShow(int index) const;
    bool GetIsTitles(int index) const;
    bool GetIsReadOnly(int index) const;
    bool GetIsLabel(int index) const;
    void SetValueShow(int index, bool value);
    void SetIsTitles(int index, bool value);
    void SetIsReadOnly(int index, bool value);
    void SetIsLabel(int index, bool value);

    // The kinds follow from the copied values, as if each were set anew.
    void Assign(const TCustomProperties& other);
    // Clears the list, then takes every name, value, ValueShow and IsTitles of source.
    void AssignFromInterface(const ICustomPropertySource* source);

    void SaveToStream(io::Stream& stream) const;
    // Damage raises io::StreamError (a wrong first GUID, a count beyond the
    // bytes left or a variant that cannot be right is io::DamagedRecordError);
    // the list is replaced only when the whole record was read.
    void LoadFromStream(io::Stream& stream);

private:
    // The kind tells which member of the value is in use, so that a property
    // takes five words (a tagged variant would take six).
    struct Item {
        Item() noexcept : real(0) {}
        Item(const Item& other);
        Item(Item&& other) noexcept;
        Item& operator=(const Item& other) { return *this = Item(other); }
        Item& operator=(Item&& other) noexcept;
        ~Item() { Reset(); }

        // Frees the value; the kind becomes Empty.
        void Reset() noexcept;
        // Each sets the kind with the value.
        TPropText& EmplaceText();
        void SetBytes(TBinaryData bytes);
        void SetOther(com::Variant value);

        TPropName name;
        union {
            std::int32_t integer; // Integer
            double real;          // Real, DateTime
            // The Boolean's stored byte: any non-zero byte is true; kept so that
            // files re-save unchanged.
            std::uint8_t boolean;
            TPropText text;
            TBinaryData* bytes;  // Binary, owned
            com::Variant* other; // Other, owned
        };
        // A kind above Other (from a damaged record) has no value.
        TPropKind kind = TPropKind::Empty;
        bool valueShow = true;
        bool isTitles = true;
        bool isReadOnly = true; // never stored
        bool isLabel = true;

    private:
        void TakeValue(Item& other) noexcept;
    };
    static_assert(sizeof(Item) <= 5 * sizeof(void*));

    static com::Variant ValueOf(const Item& item);
    static void StoreValue(Item& item, const com::Variant& value);
    static void WriteItem(const Item& item, io::Stream& stream);
    // Into a fresh item; name: scratch room for the name as it is read.
    static void ReadItem(Item& item, io::Stream& stream, std::int32_t version, std::string& name);
    int FindOrAppend(std::string_view name);
    const Item* At(int index) const;
    Item* At(int index);
    void CheckIndex(int index) const;
    bool Flag(int index, bool Item::*flag) const;
    void SetFlag(int index, bool Item::*flag, bool value);

    std::vector<Item> items_;
};

} // namespace zor
