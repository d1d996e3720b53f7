/*
 * Implements the drawing control the host drives over automation. Construction builds the engine
 * in order: services, view, measurer, document, code index, edit service, forwarders, event
 * server, layers and tools. TakeDown dismantles it in roughly the reverse order. Engine callbacks
 * on the view and the document become IVecdraftEvents calls through FireEvent, which goes to at
 * most one sink and swallows its failures. Members reach the engine through View, Document,
 * EditService or EventServer, each of which checks the shared link first, and TakeDown cuts that
 * link before it frees anything.
 */
#include "control/vecdraft/Vecdraft.h"

#include "com/OleSysError.h"
#include "control/objects/ElementIntf.h"
#include "control/objects/IntfConvert.h"
#include "control/objects/LayerIntf.h"
#include "control/vecdraft/ControlTools.h"
#include "control/vecdraft/ElementCodeIndex.h"
#include "editing/service/EditService.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/AnnounceListener.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "tools/CADEventServer.h"
#include "tools/CADTool.h"
#include "view/DesktopOleServices.h"
#include "view/FontTextMeasurer.h"

#include <QApplication>
#include <QEvent>

#include <utility>

namespace zor {

using namespace vecdraft;
using com::BString;
using com::E_INVALIDARG;
using com::E_POINTER;
using com::HRESULT;
using com::OleSysError;
using com::S_OK;

// Maps each engine flag to the host's bit; flags outside the table add nothing. For example,
// ssShift with ssCtrl gives 4 | 8 = 12.
std::int32_t ShiftStateToInt(TShiftState shift) {
    static constexpr struct {
        TShiftState engine;
        std::int32_t host;
    } kBits[] = {{ssLeft, 1}, {ssRight, 2}, {ssShift, 4}, {ssCtrl, 8}, {ssMiddle, 16}, {ssAlt, 32}};
    std::int32_t bits = 0;
    for (const auto& bit : kBits)
        if (shift & bit.engine)
            bits |= bit.host;
    return bits;
}

namespace {

// Keeps the view filling its container.
class TContainerFollower final : public QObject {
public:
    // The view is the QObject parent, so Qt deletes the follower with the view. The container is
    // held through QPointer, so if the container is deleted first the destructor skips
    // removeEventFilter.
    TContainerFollower(QWidget& view, QWidget& container) : QObject(&view), view_(view), container_(&container) {
        container.installEventFilter(this);
    }
    ~TContainerFollower() override {
        if (container_)
            container_->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == container_ && event->type() == QEvent::Resize)
            view_.setGeometry(container_->rect());
        // Returning false lets the container still handle its own resize.
        return false;
    }

private:
    QWidget& view_;
    QPointer<QWidget> container_;
};

} // namespace

TVecdraft::TVecdraft(com::ServerModule* module)
    : ComImpl(module),
      link_(std::make_shared<TControlLink>(*this, module)),
      events_(*this, DIID_IVecdraftEvents, 1, [this](com::IUnknown* sink) { EventSinkChanged(sink); }) {
    // The QApplication check runs before any engine object exists.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw OleSysError("The drawing control needs the host's QApplication", com::E_UNEXPECTED);
    try {
        // The destructor does not run for a constructor that throws, so TakeDown(false) here frees
        // whatever InitializeControl had built, deleting the view too, before the exception goes
        // on.
        InitializeControl();
    } catch (...) {
        TakeDown(false);
        throw;
    }
}

TVecdraft::~TVecdraft() {
    // When the view went first, the link is already cut and this only drops the sink.
    TakeDown(false);
}

void TVecdraft::InitializeControl() {
    oleServices_ = std::make_unique<TDesktopOleServices>();
    // view_ is a raw Qt widget. TakeDown deletes it unless the view is the one going away, in
    // which case its destructor calls TakeDown(true).
    view_ = new TControlView([this] { TakeDown(true); });
    TCADView& view = *view_;
    InstallForwarders(view);

    measurer_ = std::make_unique<TFontTextMeasurer>();
    document_ = std::make_unique<TCADViewData>();
    document_->SetTextMeasurer(measurer_.get());
    view.SetViewData(document_.get());
    // The index subscribes to the document's notices, so TakeDown resets codes_ before document_.
    codes_ = std::make_unique<TElementCodeIndex>(*document_);

    // The service gives the document its link to itself.
    editService_ = std::make_unique<TEditService>(view, oleServices_->Services());
    // Each added element goes to the host as a new element interface that shares link_, so it
    // stops working once the control is taken down.
    addForwarder_ = std::make_unique<TAnnounceListener>(document_->Notices(), [this](TElement& element) {
        FireEvent([&](IDispatch* sink) {
            return FireOnElementAfterAdd(sink, TElementIntfFactory::CreateIntf(link_, element).Get());
        });
    });
    editService_->Selection().OnChange = [this](TSelectedObjects&) {
        FireEvent([](IDispatch* sink) { return FireOnSelectionChange(sink); });
    };

    // From here on each view event reaches the current tool, then the forwarder.
    eventServer_ = std::make_unique<TCADEventServer>(view, *editService_);

    view.FitTo(0);
    view.SetDisplayScale(0.5);

    AddStandardLayers(*document_);

    // The first tool is made current only if its name is the first row's, which holds only when
    // the select tool was built.
    tools_ = CreateControlTools();
    if (!tools_.empty() && tools_.front()->GetToolName() == ControlToolRows().front().name)
        eventServer_->SetCurrTool(tools_.front().get());
}

// Eight layers; only the first is made visible, capturable and printable, while the rest keep
// TLayer's defaults.
void TVecdraft::AddStandardLayers(TCADViewData& document) {
    TLayers& layers = document.GetLayers();
    for (int i = 0; i < 8; ++i) {
        auto layer = std::make_unique<TLayer>(&document);
        if (i == 0) {
            layer->SetVisible(true);
            layer->SetCapture(true);
            layer->SetPrinted(true);
        }
        // Add gets the pointer before release, so if Add throws, the unique_ptr still frees the
        // layer.
        layers.Add(layer.get());
        layer.release();
    }
}

// The HRESULT the fire function returns is dropped. The local copy keeps the sink alive even if
// the handler disconnects and EventSinkChanged resets eventSink_ mid-call.
template <class Fire>
void TVecdraft::FireEvent(Fire fire) noexcept {
    // A sink may disconnect itself while it handles the event.
    const com::ComPtr<IVecdraftEvents> sink = eventSink_;
    if (!sink)
        return;
    try {
        fire(sink.Get());
    } catch (...) {
        // What the host's sink does with an event is its own affair.
    }
}

void TVecdraft::InstallForwarders(TCADView& view) {
    using TFireMouse =
        HRESULT (*)(IDispatch*, TxMouseButton, std::int32_t, std::int32_t, std::int32_t, double, double, double);
    using TFireKey = HRESULT (*)(IDispatch*, std::int32_t, std::int32_t);
    // Builds one view callback per Fire function, converting the button and the shift state. The
    // key factory below does the same for key events.
    const auto mouse = [this](TFireMouse fire) {
        return [this, fire](TCADView*, TMouseButton button, TShiftState shift, int x, int y, double wx, double wy,
                            double wz) {
            FireEvent([&](IDispatch* sink) {
                return fire(sink, static_cast<TxMouseButton>(button), ShiftStateToInt(shift), x, y, wx, wy, wz);
            });
        };
    };
    // The key goes out by value: what the host does to it stays with the host.
    const auto key = [this](TFireKey fire) {
        return [this, fire](TCADView*, std::uint16_t& k, TShiftState shift) {
            FireEvent([&](IDispatch* sink) { return fire(sink, k, ShiftStateToInt(shift)); });
        };
    };
    view.OnViewAfterPaint = [this](TCADView*, double xLow, double yLow, double xHigh, double yHigh) {
        FireEvent([&](IDispatch* sink) { return FireOnViewAfterPaint(sink, xLow, yLow, xHigh, yHigh); });
    };
    view.OnViewAfterRefresh = [this](TCADView*) {
        FireEvent([](IDispatch* sink) { return FireOnViewAfterRefresh(sink); });
    };
    view.OnViewChanged = [this](TCADView*, double cx, double cy, double cz, double width, double height, double angle) {
        FireEvent([&](IDispatch* sink) { return FireOnViewChanged(sink, cx, cy, cz, width, height, angle); });
    };
    view.OnViewHint = [this](TCADView*) { FireEvent([](IDispatch* sink) { return FireOnViewHint(sink); }); };
    view.OnViewMouseMove = [this](TCADView*, TShiftState shift, int x, int y, double wx, double wy, double wz) {
        FireEvent([&](IDispatch* sink) { return FireOnViewMouseMove(sink, ShiftStateToInt(shift), x, y, wx, wy, wz); });
    };
    view.OnViewMouseDown = mouse(&FireOnViewMouseDown);
    view.OnViewMouseUp = mouse(&FireOnViewMouseUp);
    view.OnViewMouseClick = mouse(&FireOnViewMouseClick);
    view.OnViewMouseDBClick = mouse(&FireOnViewMouseDBClick);
    view.OnViewMouseEnter = mouse(&FireOnViewMouseEnter);
    view.OnViewMouseLeave = mouse(&FireOnViewMouseLeave);
    view.OnViewKeyDown = key(&FireOnViewKeyDown);
    view.OnViewKeyUp = key(&FireOnViewkeyUp);
    view.OnViewKeyPress = key(&FireOnViewKeyPress);
}

// A sink that does not answer IVecdraftEvents, or a null sink on disconnect, leaves eventSink_
// empty, so no events go out.
void TVecdraft::EventSinkChanged(com::IUnknown* sink) {
    com::ComPtr<IVecdraftEvents> events;
    if (sink)
        sink->QueryInterface(DIID_IVecdraftEvents, events.PutVoid());
    eventSink_ = std::move(events);
}

void TVecdraft::TakeDown(bool viewGoing) {
    // The sink is dropped even on a second call. The Alive check then makes every later call
    // return here.
    eventSink_.Reset();
    if (!link_->Alive())
        return;
    // Once the link is cut, members and element or layer interfaces fail instead of reaching
    // objects about to be freed.
    link_->Cut();
    TControlView* view = view_.data();
    if (eventServer_) {
        try {
            // A text tool commits its open edit when it is deactivated.
            eventServer_->ClearTool();
        } catch (...) {
            // Going down goes on: what failed to commit is lost, nothing else.
        }
        eventServer_.reset();
    }
    if (view) {
        if (view->TextEditorShowing())
            view->HideTextEditor();
        // Clearing every view callback keeps paints or input during the rest of teardown from
        // firing into a half-freed control.
        view->OnViewMouseEnter = nullptr;
        view->OnViewMouseLeave = nullptr;
        view->OnViewKeyUp = nullptr;
        view->OnViewKeyDown = nullptr;
        view->OnViewKeyPress = nullptr;
        view->OnViewMouseUp = nullptr;
        view->OnViewMouseMove = nullptr;
        view->OnViewMouseDown = nullptr;
        view->OnViewMouseDBClick = nullptr;
        view->OnViewMouseClick = nullptr;
        view->OnViewMouseWheel = nullptr;
        view->OnViewAfterPaint = nullptr;
        view->OnViewAfterRefresh = nullptr;
        view->OnViewChanged = nullptr;
        view->OnViewHint = nullptr;
    }
    addForwarder_.reset();
    if (editService_)
        editService_->Selection().OnChange = nullptr;
    // Tools are destroyed front first, while the edit service and the view still exist.
    while (!tools_.empty())
        tools_.erase(tools_.begin());
    editService_.reset();
    // The view lets go of the document before the document is freed.
    if (view)
        view->SetViewData(nullptr);
    codes_.reset();
    document_.reset();
    // Forget comes before delete, so the view's destructor does not call TakeDown again. When
    // viewGoing is true, the view is already inside its destructor and must not be deleted.
    if (view && !viewGoing) {
        view->Forget();
        delete view;
    }
    view_ = nullptr;
    oleServices_.reset();
}

void TVecdraft::CheckAlive() const {
    // Cut with the engine: by the destructor or by a host deleting the view's container.
    link_->Control();
}

// These accessors dereference only after CheckAlive, and the pointers stay set for as long as the
// link is alive.
TCADView& TVecdraft::View() const {
    CheckAlive();
    return *view_;
}

TCADViewData& TVecdraft::Document() const {
    CheckAlive();
    return *document_;
}

TEditService& TVecdraft::EditService() const {
    CheckAlive();
    return *editService_;
}

TCADEventServer& TVecdraft::EventServer() const {
    CheckAlive();
    return *eventServer_;
}

HRESULT TVecdraft::SetCurrTool(const BString& toolName) {
    return Guard(IID_IVecdraft, [&] {
        TCADEventServer& server = EventServer();
        // The current tool is cleared first, so an unknown name leaves no tool current.
        server.SetCurrTool(nullptr);
        // The host name is prefixed with "T" and compared ignoring ASCII case. For example,
        // "selecttool" becomes "Tselecttool", which matches "TSelectTool".
        const std::string wanted = "T" + com::Utf16ToUtf8(toolName);
        for (const auto& tool : tools_) {
            if (com::EqualsIgnoringAsciiCase(tool->GetToolName(), wanted)) {
                server.SetCurrTool(tool.get());
                tool->Execute();
                return S_OK;
            }
        }
        // Views events now reach only the host, as before; the caller learns why.
        return ReportError(IID_IVecdraft, E_INVALIDARG, u"There is no tool named \"" + toolName + u"\"");
    });
}

HRESULT TVecdraft::get_DisplayScale(double* result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return E_POINTER;
        *result = View().GetDisplayScale();
        return S_OK;
    });
}

HRESULT TVecdraft::get_LayerCount(std::int32_t* result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return E_POINTER;
        *result = Document().GetLayers().Count();
        return S_OK;
    });
}

HRESULT TVecdraft::get_Layers(std::int32_t index, ILayer** result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        const TLayers& layers = Document().GetLayers();
        CheckListIndex(index, layers.Count());
        TLayer* layer = layers.GetItem(index);
        *result = com::MakeObject<TLayerIntf>(link_, *layer).Detach();
        return S_OK;
    });
}

HRESULT TVecdraft::DrawConnectorSocket(TxCADPoint point, IElement** result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        // A null socket from the edit service is still S_OK, with a null result.
        if (TElement* socket = EditService().DrawConnectorSocket({point.x, point.y, point.z}))
            *result = TElementIntfFactory::CreateIntf(link_, *socket).Detach();
        return S_OK;
    });
}

HRESULT TVecdraft::FindConnectionPoint(const com::GUID& iid, com::IConnectionPoint** point) {
    return com::FindConnectionPointIn({&events_}, iid, point);
}

HRESULT TVecdraft::SetContainer(QWidget* container) {
    return Guard(IID_IControlWindow, [&] {
        if (!container)
            return ReportError(IID_IControlWindow, E_INVALIDARG, u"No container for the drawing control's view");
        TCADView& view = View();
        // The old follower is deleted before reparenting, so only one filter watches a container.
        // The QPointer gives null when there was no follower.
        delete containerFollower_.data();
        view.setParent(container);
        view.setGeometry(container->rect());
        containerFollower_ = new TContainerFollower(view, *container);
        view.show();
        return S_OK;
    });
}

// Runs outside Guard and answers null after teardown instead of failing.
HRESULT TVecdraft::GetWindow(QWidget** window) {
    if (!window)
        return E_POINTER;
    *window = link_->Alive() ? view_.data() : nullptr;
    return S_OK;
}

// Also outside Guard; tools_ is emptied by TakeDown, so after teardown the count is 0.
HRESULT TVecdraft::GetToolCount(std::int32_t* count) {
    if (!count)
        return E_POINTER;
    *count = static_cast<std::int32_t>(tools_.size());
    return S_OK;
}

HRESULT TVecdraft::GetToolName(std::int32_t index, BString* name) {
    return Guard(IID_IControlTools, [&] {
        if (!name)
            return E_POINTER;
        // The index ranges over the tools that were built, not over the row numbers in
        // ControlToolRows.
        if (index < 0 || index >= static_cast<std::int32_t>(tools_.size()))
            return ReportError(IID_IControlTools, E_INVALIDARG, u"No tool has that index");
        *name = com::Utf8ToUtf16(tools_[index]->GetToolName());
        return S_OK;
    });
}

HRESULT TVecdraft::GetCurrentToolName(BString* name) {
    return Guard(IID_IControlTools, [&] {
        if (!name)
            return E_POINTER;
        // With no current tool, the name is an empty string.
        const TCADTool* tool = EventServer().GetCurrentTool();
        *name = tool ? com::Utf8ToUtf16(tool->GetToolName()) : BString();
        return S_OK;
    });
}

} // namespace zor
