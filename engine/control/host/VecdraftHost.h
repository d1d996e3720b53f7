#pragma once

#include "com/ComPtr.h"
#include "com/ConnectionPoint.h"
#include "com/UserRegistry.h"
#include "control/api/ControlWindow.h"
#include "typelib/VecdraftControl.h"

#include <cstdint>
#include <functional>

class QWidget;

namespace zor::vecdraft {

// The control's events as a host takes them; an unset callback skips its event.
struct TVecdraftEvents {
    using TMouse = std::function<void(TxMouseButton button, std::int32_t shift, std::int32_t x, std::int32_t y,
                                      double worldX, double worldY, double worldZ)>;
    using TKey = std::function<void(std::int32_t key, std::int32_t shift)>;
    using TNotify = std::function<void()>;

    std::function<void(double xLow, double yLow, double xHigh, double yHigh)> OnViewAfterPaint;
    TNotify OnViewAfterRefresh;
    TNotify OnViewHint;
    std::function<void(double centerX, double centerY, double centerZ, double width, double height, double angle)>
        OnViewChanged;
    std::function<void(std::int32_t shift, std::int32_t x, std::int32_t y, double worldX, double worldY, double worldZ)>
        OnViewMouseMove;
    // The element is the control's; keep a reference to use it later.
    std::function<void(IElement* element)> OnElementAfterAdd;
    TMouse OnViewMouseDown;
    TMouse OnViewMouseUp;
    TMouse OnViewMouseClick;
    TMouse OnViewMouseDBClick;
    TMouse OnViewMouseEnter;
    TMouse OnViewMouseLeave;
    TKey OnViewKeyDown;
    TKey OnViewKeyUp;
    TKey OnViewKeyPress;
    TNotify OnSelectionChange;
};

// One drawing control in a host: created by class identifier through the
// per-user registry, its view put into a widget of the host, its events
// turned into the callbacks of Events, its members called through
// Control(). Releasing disconnects the events before the control goes.
class TVecdraftHost {
public:
    TVecdraftHost();
    ~TVecdraftHost();
    TVecdraftHost(const TVecdraftHost&) = delete;
    TVecdraftHost& operator=(const TVecdraftHost&) = delete;

    // Creates the control, puts its view into container and connects the
    // events. On failure nothing is kept and the error text is set (see
    // TakeErrorDescription). registry null: the user's own.
    HRESULT Create(QWidget* container, const UserRegistry* registry = nullptr);
    // Disconnects the events and lets the control go; nothing when none.
    void Release();

    IVecdraft* Control() const { return control_.Get(); }
    // The control's view; null without a control or once its container went.
    QWidget* View() const;
    IControlTools* Tools() const { return tools_.Get(); }

    TVecdraftEvents Events;

private:
    class Sink;

    ComPtr<IVecdraft> control_;
    ComPtr<IControlWindow> window_;
    ComPtr<IControlTools> tools_;
    ComPtr<IConnectionPoint> point_;
    ComPtr<Sink> sink_;
    std::uint32_t cookie_ = 0;
};

} // namespace zor::vecdraft
