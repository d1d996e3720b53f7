/*
 * Creates a control through the class registry, puts its view into a host widget and connects a
 * Sink to its event connection point, keeping the pieces only when every step succeeds. Each event
 * from the control goes through the Sink's Call, which runs it inside the events guard and
 * forwards it to the matching std::function in TVecdraftHost::Events. Release undoes Create: the
 * sink is cut off first, then unadvised, then every reference is dropped. Create calls Release
 * before it starts, and so does the destructor.
 */
#include "host/VecdraftHost.h"

#include "com/ComObject.h"
#include "com/CreateInstance.h"

#include <utility>

namespace zor::vecdraft {

// Takes the events through the handler's dispatch table and hands them to
// the host's callbacks while the host is connected.
class TVecdraftHost::Sink final : public ComImpl<DualDispatch<IVecdraftEventsHandler>> {
public:
    // Keeps a pointer to the host's Events, not a copy, so callbacks set after Create still take
    // effect; Disconnect sets it to null.
    explicit Sink(TVecdraftEvents& events) : events_(&events) {}

    // The control may still hold the sink after the host is gone.
    void Disconnect() { events_ = nullptr; }

    HRESULT OnViewAfterPaint(double xLow, double yLow, double xHigh, double yHigh) override {
        return Call(&TVecdraftEvents::OnViewAfterPaint, xLow, yLow, xHigh, yHigh);
    }
    HRESULT OnViewAfterRefresh() override { return Call(&TVecdraftEvents::OnViewAfterRefresh); }
    HRESULT OnViewHint() override { return Call(&TVecdraftEvents::OnViewHint); }
    HRESULT OnViewChanged(double cx, double cy, double cz, double width, double height, double angle) override {
        return Call(&TVecdraftEvents::OnViewChanged, cx, cy, cz, width, height, angle);
    }
    HRESULT OnElementAfterAdd(IElement* element) override { return Call(&TVecdraftEvents::OnElementAfterAdd, element); }
    HRESULT OnViewMouseMove(std::int32_t shift, std::int32_t x, std::int32_t y, double wx, double wy,
                            double wz) override {
        return Call(&TVecdraftEvents::OnViewMouseMove, shift, x, y, wx, wy, wz);
    }
    HRESULT OnViewMouseDown(TxMouseButton b, std::int32_t s, std::int32_t x, std::int32_t y, double wx, double wy,
                            double wz) override {
        return Call(&TVecdraftEvents::OnViewMouseDown, b, s, x, y, wx, wy, wz);
    }
    HRESULT OnViewMouseUp(TxMouseButton b, std::int32_t s, std::int32_t x, std::int32_t y, double wx, double wy,
                          double wz) override {
        return Call(&TVecdraftEvents::OnViewMouseUp, b, s, x, y, wx, wy, wz);
    }
    HRESULT OnViewMouseClick(TxMouseButton b, std::int32_t s, std::int32_t x, std::int32_t y, double wx, double wy,
                             double wz) override {
        return Call(&TVecdraftEvents::OnViewMouseClick, b, s, x, y, wx, wy, wz);
    }
    HRESULT OnViewMouseDBClick(TxMouseButton b, std::int32_t s, std::int32_t x, std::int32_t y, double wx, double wy,
                               double wz) override {
        return Call(&TVecdraftEvents::OnViewMouseDBClick, b, s, x, y, wx, wy, wz);
    }
    HRESULT OnViewMouseEnter(TxMouseButton b, std::int32_t s, std::int32_t x, std::int32_t y, double wx, double wy,
                             double wz) override {
        return Call(&TVecdraftEvents::OnViewMouseEnter, b, s, x, y, wx, wy, wz);
    }
    HRESULT OnViewMouseLeave(TxMouseButton b, std::int32_t s, std::int32_t x, std::int32_t y, double wx, double wy,
                             double wz) override {
        return Call(&TVecdraftEvents::OnViewMouseLeave, b, s, x, y, wx, wy, wz);
    }
    HRESULT OnViewKeyDown(std::int32_t key, std::int32_t shift) override {
        return Call(&TVecdraftEvents::OnViewKeyDown, key, shift);
    }
    // The interface member spelled OnViewkeyUp feeds the host's OnViewKeyUp callback.
    HRESULT OnViewkeyUp(std::int32_t key, std::int32_t shift) override {
        return Call(&TVecdraftEvents::OnViewKeyUp, key, shift);
    }
    HRESULT OnViewKeyPress(std::int32_t key, std::int32_t shift) override {
        return Call(&TVecdraftEvents::OnViewKeyPress, key, shift);
    }
    HRESULT OnSelectionChange() override { return Call(&TVecdraftEvents::OnSelectionChange); }

private:
    // Runs the callback inside Guard for the events interface. When events_ is null or the
    // std::function is empty, nothing is called.
    template <class Callback, class... Args>
    HRESULT Call(Callback TVecdraftEvents::*callback, Args... args) {
        return Guard(DIID_IVecdraftEvents, [&] {
            if (events_ && events_->*callback)
                (events_->*callback)(args...);
        });
    }

    TVecdraftEvents* events_;
};

TVecdraftHost::TVecdraftHost() = default;

TVecdraftHost::~TVecdraftHost() {
    Release();
}

HRESULT TVecdraftHost::Create(QWidget* container, const UserRegistry* registry) {
    // Drops any earlier control first, so a second Create replaces the connection instead of
    // adding another.
    Release();
    ComPtr<IVecdraft> control;
    HRESULT hr = CreateInstance(CLSID_Vecdraft, control, registry);
    if (Failed(hr))
        return hr;
    const ComPtr<IControlWindow> window = control.As<IControlWindow>();
    const ComPtr<IConnectionPointContainer> points = control.As<IConnectionPointContainer>();
    // Both interfaces must be present before anything is attached; a missing one is reported with
    // a text under IID_IVecdraft.
    if (!window || !points)
        return ComObject::ReportError(IID_IVecdraft, E_NOINTERFACE, u"The control offers no window or no events");
    if (Failed(hr = window->SetContainer(container)))
        return hr;
    ComPtr<IConnectionPoint> point;
    if (Failed(hr = points->FindConnectionPoint(DIID_IVecdraftEvents, point.Put())))
        return hr;
    ComPtr<Sink> sink = MakeObject<Sink>(Events);
    // On a failed Advise the sink is cut off from Events before the locals release it, so no
    // reference to it left elsewhere can reach the host's callbacks.
    if (Failed(hr = point->Advise(sink->Unknown(), &cookie_))) {
        sink->Disconnect();
        return hr;
    }
    // Members are set only here, after every step has succeeded, which is how a failure keeps
    // nothing. tools_ is queried without a check and may stay null.
    control_ = std::move(control);
    window_ = window;
    tools_ = control_.As<IControlTools>();
    point_ = std::move(point);
    sink_ = std::move(sink);
    return S_OK;
}

void TVecdraftHost::Release() {
    // Disconnects before Unadvise, so an event that arrives while the connection is being taken
    // down finds no callbacks.
    if (sink_)
        sink_->Disconnect();
    if (point_)
        point_->Unadvise(cookie_);
    cookie_ = 0;
    point_.Reset();
    sink_.Reset();
    tools_.Reset();
    window_.Reset();
    // The control is released last, after the references obtained from it.
    control_.Reset();
}

QWidget* TVecdraftHost::View() const {
    QWidget* view = nullptr;
    // The result of GetWindow is ignored; view stays null when the call fails or the container has
    // taken the view down.
    if (window_)
        window_->GetWindow(&view);
    return view;
}

} // namespace zor::vecdraft
