#pragma once

#include "host/VecdraftHost.h"
#include "skin/EventGuard.h"

#include <functional>
#include <stdexcept>
#include <string>

class QWidget;

namespace zor::app {

// A failed member call of the control, with the control's error text.
class THostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a failed result into a THostError carrying the error description
// the call left behind.
void Check(com::HRESULT result);

// One drawing control of the program: created by class identifier, its view
// in the container, its events in Events. Teardown is Release, then the
// container goes.
class TDrawingHost {
public:
    TDrawingHost() = default;
    ~TDrawingHost() { Release(); }
    TDrawingHost(const TDrawingHost&) = delete;
    TDrawingHost& operator=(const TDrawingHost&) = delete;

    // Raises THostError when the control cannot be made.
    void Create(QWidget* container, const com::UserRegistry* registry = nullptr);
    void Release() { host_.Release(); }

    vecdraft::IVecdraft* Control() const { return host_.Control(); }
    // The control, raising THostError when there is none.
    vecdraft::IVecdraft& Checked() const;
    QWidget* View() const { return host_.View(); }
    // The control's tools and the one now current.
    vecdraft::IControlTools* Tools() const { return host_.Tools(); }
    vecdraft::TVecdraftEvents& Events() { return host_.Events; }

private:
    vecdraft::TVecdraftHost host_;
};

} // namespace zor::app
