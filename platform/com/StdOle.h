#pragma once

#include "com/Unknown.h"
#include "com/VarType.h"
#include "io/Stream.h"

#include <cstdint>
#include <string>

namespace zor::com {

// 0x00BBGGRR.
using OLE_COLOR = std::uint32_t;
// Win32 BOOL: 0 false, anything else true.
using BOOL = std::int32_t;

// A currency value: the amount times 10000 (12.5 is 125000).
struct CY {
    std::int64_t int64 = 0;
};

inline constexpr GUID IID_IPicture{0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr GUID IID_IFont{0xBEF6E002, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The standard picture and font objects a control hands to hosts. Their
// members come with the code that makes them.
class IPicture : public IUnknown {
public:
    using BaseInterface = IUnknown;

    static constexpr std::int16_t PICTYPE_BITMAP = 1;

    virtual HRESULT get_Type(std::int16_t* type) = 0;
    // In hundredths of a millimetre, at 96 pixels per inch.
    virtual HRESULT get_Width(std::int32_t* width) = 0;
    virtual HRESULT get_Height(std::int32_t* height) = 0;
    // Writes the picture as a BMP file at the stream's position; size gets
    // the bytes written (may be null). saveMemCopy is not used.
    virtual HRESULT SaveAsFile(io::Stream* stream, VARIANT_BOOL saveMemCopy, std::int32_t* size) = 0;

protected:
    ~IPicture() = default;
};

// The members of the standard font object that hosts use: name, size in
// points as currency, and the four style switches.
class IFont : public IUnknown {
public:
    using BaseInterface = IUnknown;

    virtual HRESULT get_Name(std::u16string* result) = 0;
    virtual HRESULT put_Name(const std::u16string& name) = 0;
    virtual HRESULT get_Size(CY* result) = 0;
    virtual HRESULT put_Size(CY size) = 0;
    virtual HRESULT get_Bold(BOOL* result) = 0;
    virtual HRESULT put_Bold(BOOL bold) = 0;
    virtual HRESULT get_Italic(BOOL* result) = 0;
    virtual HRESULT put_Italic(BOOL italic) = 0;
    virtual HRESULT get_Underline(BOOL* result) = 0;
    virtual HRESULT put_Underline(BOOL underline) = 0;
    virtual HRESULT get_Strikethrough(BOOL* result) = 0;
    virtual HRESULT put_Strikethrough(BOOL strikethrough) = 0;

protected:
    ~IFont() = default;
};

template <>
struct InterfaceId<IPicture> {
    static constexpr const GUID& value = IID_IPicture;
};
template <>
struct InterfaceId<IFont> {
    static constexpr const GUID& value = IID_IFont;
};

} // namespace zor::com
