#pragma once

// What a host needs of the control beyond the type library: where its window
// goes, and which tools it offers. The control answers both interfaces.

#include "com/Unknown.h"
#include "com/WideString.h"

#include <cstdint>

class QWidget;

namespace zor::vecdraft {

using namespace zor::com;

inline constexpr GUID IID_IControlWindow{0x6B1E3D20, 0x51A4, 0x4C7E, {0x9F, 0x2B, 0x83, 0x0D, 0x4A, 0x6C, 0x11, 0x50}};
inline constexpr GUID IID_IControlTools{0x6B1E3D21, 0x51A4, 0x4C7E, {0x9F, 0x2B, 0x83, 0x0D, 0x4A, 0x6C, 0x11, 0x50}};

// The control's view is a child of a widget the host supplies; the host may
// delete that widget first, which the control notices.
class IControlWindow : public IUnknown {
public:
    using BaseInterface = IUnknown;

    // Makes the view a child of container, filling it and following its
    // size, and shows it. E_INVALIDARG for no container.
    virtual HRESULT SetContainer(QWidget* container) = 0;
    // The view; null once its container took it down.
    virtual HRESULT GetWindow(QWidget** window) = 0;

protected:
    ~IControlWindow() = default;
};

// The control's tools in their fixed order, and the one now current.
class IControlTools : public IUnknown {
public:
    using BaseInterface = IUnknown;

    virtual HRESULT GetToolCount(std::int32_t* count) = 0;
    // The name a tool answers (GetToolName); E_INVALIDARG outside the list.
    virtual HRESULT GetToolName(std::int32_t index, BString* name) = 0;
    // The current tool's name, empty when no tool is current.
    virtual HRESULT GetCurrentToolName(BString* name) = 0;

protected:
    ~IControlTools() = default;
};

} // namespace zor::vecdraft

template <>
struct zor::com::InterfaceId<zor::vecdraft::IControlWindow> {
    static constexpr const GUID& value = zor::vecdraft::IID_IControlWindow;
};
template <>
struct zor::com::InterfaceId<zor::vecdraft::IControlTools> {
    static constexpr const GUID& value = zor::vecdraft::IID_IControlTools;
};
