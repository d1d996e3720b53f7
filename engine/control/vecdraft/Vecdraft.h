#pragma once

#include "com/ConnectionPoint.h"
#include "control/api/ControlCodes.h"
#include "control/api/ControlWindow.h"
#include "control/plumbing/ControlLink.h"
#include "control/vecdraft/ControlView.h"
#include "typelib/VecdraftControlStubs.h"
#include "view/InputRecords.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zor {

class TAnnounceListener;
class TFontTextMeasurer;
class TCADEventServer;
class TCADTool;
class TCADViewData;
class TDesktopOleServices;
class TEditService;
class TElementCodeIndex;

// The view's shift state as hosts receive it: left button 1, right button 2,
// Shift 4, Ctrl 8, middle button 16, Alt 32; a double click is not passed.
std::int32_t ShiftStateToInt(TShiftState shift);

// The drawing control a host creates: one view with its document, edit
// service, event server and tools, the members of IVecdraft and the events
// of IVecdraftEvents fired to the host's sink. Members not built here answer
// E_NOTIMPL with the text "not available".
//
// The engine goes down in one order, whether the host releases the control
// or first deletes the widget the view lives in: no more events, the current
// tool cleared (which commits an open text edit), the view's handlers
// detached, then the tools, the edit service and the document. Wrappers
// handed out before then fail their calls with RPC_E_DISCONNECTED.
class TVecdraft final : public com::ComImpl<vecdraft::IVecdraftUnavailable, com::IConnectionPointContainer,
                                            vecdraft::IControlWindow, vecdraft::IControlTools,
                                            vecdraft::IControlCodes> {
public:
    // Needs the host's QApplication (com::OleSysError with E_UNEXPECTED
    // without one); the view has no parent until SetContainer.
    explicit TVecdraft(com::ServerModule* module = nullptr);
    ~TVecdraft() override;

    // ---- IVecdraft
    // An unknown name leaves no tool current and fails with E_INVALIDARG.
    com::HRESULT SetCurrTool(const com::BString& toolName) override;
    com::HRESULT get_DisplayScale(double* result) override;
    com::HRESULT get_LayerCount(std::int32_t* result) override;
    com::HRESULT get_Layers(std::int32_t index, vecdraft::ILayer** result) override;
    com::HRESULT DrawConnectorSocket(vecdraft::TxCADPoint point, vecdraft::IElement** result) override;

    // ---- IVecdraft, view, editing and selection members (VecdraftView.cpp, VecdraftEditing.cpp)
    // The view
    com::HRESULT Resize() override;
    com::HRESULT SetCenter(double x, double y, double z) override;
    com::HRESULT Fit() override;
    // The view pans in its plane: deltaZ is not used.
    com::HRESULT Pan(double deltaX, double deltaY, double deltaZ) override;
    com::HRESULT Zoom(com::VARIANT_BOOL zoomOut) override;
    com::HRESULT WindowToWorld(std::int32_t windowX, std::int32_t windowY, double* worldX, double* worldY,
                               double* worldZ) override;
    com::HRESULT WorldToWindow(double worldX, double worldY, double worldZ, std::int32_t* windowX,
                               std::int32_t* windowY) override;
    com::HRESULT get_BackgroundColor(com::OLE_COLOR* result) override;
    com::HRESULT put_BackgroundColor(com::OLE_COLOR value) override;
    com::HRESULT put_DisplayScale(double value) override;
    com::HRESULT get_DisplayZoom(double* result) override;
    // Degrees; the view keeps radians.
    com::HRESULT get_Rotation(double* result) override;
    com::HRESULT put_Rotation(double value) override;
    com::HRESULT get_UseThread(com::VARIANT_BOOL* result) override;
    com::HRESULT put_UseThread(com::VARIANT_BOOL value) override;
    com::HRESULT get_ZoomFactor(double* result) override;
    com::HRESULT put_ZoomFactor(double value) override;
    com::HRESULT Flush() override;
    com::HRESULT get_AutoRePaint(com::VARIANT_BOOL* result) override;
    com::HRESULT put_AutoRePaint(com::VARIANT_BOOL value) override;
    com::HRESULT get_DoubleBuffered(com::VARIANT_BOOL* result) override;
    com::HRESULT put_DoubleBuffered(com::VARIANT_BOOL value) override;
    com::HRESULT get_Center(vecdraft::TxCADPoint* result) override;
    com::HRESULT put_Center(vecdraft::TxCADPoint value) override;
    com::HRESULT Refresh(com::VARIANT_BOOL refreshAll) override;
    com::HRESULT ShowRuler(com::VARIANT_BOOL show) override;
    com::HRESULT get_GridSize(double* result) override;
    com::HRESULT put_GridSize(double value) override;
    com::HRESULT ShowGrid(com::VARIANT_BOOL show) override;
    // The selection's bounds for faSelection (nothing selected: no change),
    // the page width for faPageWidth, any other value as the view takes it.
    com::HRESULT FitTo(vecdraft::TxFitArea area) override;
    com::HRESULT get_OriginPoint(vecdraft::TxCADPoint* result) override;
    com::HRESULT put_OriginPoint(vecdraft::TxCADPoint value) override;
    com::HRESULT get_SnapGrid(com::VARIANT_BOOL* result) override;
    com::HRESULT put_SnapGrid(com::VARIANT_BOOL value) override;
    // Hold and release painting and the selection's refreshes; a release
    // without a hold changes no count.
    com::HRESULT BeginUpdate() override;
    com::HRESULT EndUpdate() override;
    com::HRESULT get_Enabled(com::VARIANT_BOOL* result) override;
    com::HRESULT put_Enabled(com::VARIANT_BOOL value) override;
    // A put replaces the whole snap mode: engine bits without a host bit go.
    com::HRESULT get_SnapTypes(vecdraft::TxSnapType* result) override;
    com::HRESULT put_SnapTypes(vecdraft::TxSnapType value) override;
    com::HRESULT get_SpanLineType(vecdraft::TxSpanLineType* result) override;
    com::HRESULT put_SpanLineType(vecdraft::TxSpanLineType value) override;

    // The view as a plain window (VecdraftWidget.cpp): the reading order is
    // the widget's layout direction; what Qt has no meaning for is kept.
    com::HRESULT get_AlignDisabled(com::VARIANT_BOOL* result) override;
    com::HRESULT get_VisibleDockClientCount(std::int32_t* result) override;
    com::HRESULT DrawTextBiDiModeFlagsReadingOnly(std::int32_t* result) override;
    com::HRESULT InitiateAction() override;
    com::HRESULT IsRightToLeft(com::VARIANT_BOOL* result) override;
    com::HRESULT UseRightToLeftReading(com::VARIANT_BOOL* result) override;
    com::HRESULT UseRightToLeftScrollBar(com::VARIANT_BOOL* result) override;
    com::HRESULT SetSubComponent(com::VARIANT_BOOL isSubComponent) override;

    // Editing
    com::HRESULT Delete() override;
    com::HRESULT SelectAll() override;
    com::HRESULT Combination() override;
    com::HRESULT UnCombination(std::int32_t index) override;
    com::HRESULT ShowStyle() override;
    com::HRESULT Copy() override;
    com::HRESULT Paste(com::VARIANT_BOOL special) override;
    com::HRESULT Rotate(double degree) override;
    // One step with painting and the selection held, refreshing each once.
    com::HRESULT Redo() override;
    com::HRESULT Undo() override;
    com::HRESULT Mirror(std::int32_t xAxis, std::int32_t yAxis) override;
    com::HRESULT AlignElement(vecdraft::TxAlignElement align) override;
    com::HRESULT get_EnableRedo(com::VARIANT_BOOL* result) override;
    com::HRESULT get_EnableUndo(com::VARIANT_BOOL* result) override;
    com::HRESULT Inching(vecdraft::TxCADPoint offset) override;
    com::HRESULT SameSize(vecdraft::TxSameSizeType mode) override;
    com::HRESULT SpaceElement(std::int32_t mode) override;
    com::HRESULT Cut() override;
    com::HRESULT get_AutoConnector(com::VARIANT_BOOL* result) override;
    com::HRESULT put_AutoConnector(com::VARIANT_BOOL value) override;
    com::HRESULT get_EnabledEdit(com::VARIANT_BOOL* result) override;
    com::HRESULT put_EnabledEdit(com::VARIANT_BOOL value) override;
    com::HRESULT ValidateConnections(com::VARIANT_BOOL show, std::int32_t* result) override;
    com::HRESULT get_LockElementGroup(com::VARIANT_BOOL* result) override;
    com::HRESULT put_LockElementGroup(com::VARIANT_BOOL value) override;

    // Selection: saSelect and saDeselect need an element of this drawing;
    // saSelectAll and saDeselectAll read none; other actions do nothing.
    com::HRESULT Select(vecdraft::IElement* element, vecdraft::TxSelectAction action) override;
    com::HRESULT get_ElementListGridVisible(com::VARIANT_BOOL* result) override;
    com::HRESULT put_ElementListGridVisible(com::VARIANT_BOOL value) override;
    com::HRESULT get_ElementListGridCount(std::int32_t* result) override;

    // ---- end of view, editing and selection members

    // ---- IVecdraft, document members (VecdraftDocument.cpp)
    // The drawing file is the document record, then the grid size (a
    // little-endian double); a save goes to a temporary file that replaces
    // the target only once all of it is written.
    com::HRESULT get_PageWidth(double* result) override;
    com::HRESULT put_PageWidth(double value) override;
    com::HRESULT get_PageHeight(double* result) override;
    // Exactly 297 also turns off connection-point editing of the select tool.
    com::HRESULT put_PageHeight(double value) override;
    // Empties the undo history and clears the modified flag; a failure
    // leaves the file as it was.
    com::HRESULT SaveToFile(const com::BString& fileName) override;
    // A missing file changes nothing and succeeds; a failure leaves the
    // drawing, its history and selection as they were.
    com::HRESULT LoadFromFile(const com::BString& fileName) override;
    com::HRESULT New() override;
    // The history stands elsewhere than where the drawing was last saved (its
    // start, unless put), or a change that leaves no undo step was made.
    com::HRESULT get_IsChange(com::VARIANT_BOOL* result) override;
    // False: the drawing as it is now counts as saved, for a host that wrote
    // it with SaveCopyToFile; the history stays. True: it counts as changed.
    com::HRESULT put_IsChange(com::VARIANT_BOOL value) override;
    // An Elements record placed around the view's centre as one undo step.
    com::HRESULT LoadElements(const com::Variant& elementsData) override;
    // The same file as SaveToFile; the history and the modified flag stay.
    com::HRESULT SaveCopyToFile(const com::BString& fileName) override;
    // ---- end of document members

    // ---- IVecdraft, creation, exchange and print members (VecdraftCreation.cpp, VecdraftExchange.cpp)
    // Kinds 0 to 7, and only one the templet's class carries (a plain element
    // takes 0, 1 and 3); E_INVALIDARG otherwise, and the buffer stays as it was.
    // The data is read here, not first at the drop: bytes that are not a
    // Templet record are refused the same way, with the reader's text, so the
    // host hears of them where it made them. Empty data empties the buffer.
    com::HRESULT SetTempletElement(const com::Variant& elementData, vecdraft::IProperties* properties,
                                   vecdraft::TxElementType elementType) override;
    com::HRESULT Drop(vecdraft::TxCADPoint point, vecdraft::IElement** result) override;
    com::HRESULT DrawConnector(vecdraft::TxCADPoint begin, vecdraft::TxCADPoint end,
                               vecdraft::IConnectorElement** result) override;
    com::HRESULT DrawElementListGrid(vecdraft::TxCADPoint point, vecdraft::IGridElement** result) override;
    com::HRESULT DrawOleElement(vecdraft::TxCADPoint point, vecdraft::IElement** result) override;

    // Pictures: a type outside 0 to 3, a range outside 0 to 2 and sizes
    // below one pixel or too large fail with E_INVALIDARG; the selection's
    // picture with nothing selected fails. Files are written beside the
    // target and renamed over it.
    com::HRESULT SaveAs(const com::BString& fileName, vecdraft::TxSaveType saveType) override;
    com::HRESULT SaveAsEx(const com::BString& fileName, vecdraft::TxSaveType saveType,
                          vecdraft::TxSaveAsRange range) override;
    // lineTypes: the DXF names of the line types 0 to 8 (an array with those indexes).
    com::HRESULT ExportDXF(const com::BString& fileName, com::Variant* lineTypes) override;
    com::HRESULT ImportDXF(const com::BString& fileName) override;
    com::HRESULT SaveElementToBmp(vecdraft::IElement* element, const com::BString& fileName, std::int32_t width,
                                  std::int32_t height) override;
    com::HRESULT GetTempletElementBitmap(const com::Variant& elementData, std::int32_t width, std::int32_t height,
                                         com::IPicture** result) override;
    com::HRESULT GetElementsBitmap(const com::Variant& elementsData, std::int32_t width, std::int32_t height,
                                   com::IPicture** result) override;

    // Print does nothing. PrintOut with no printer name prints nothing; a
    // printer name matches an installed printer's without regard to case;
    // deviceMode is empty or holds a TxDeviceMode's bytes, and one that names
    // an output file has the job written to that PDF file (through a
    // temporary file beside it). A job that cannot print fails with
    // CTL_E_PRINTERERROR, a file that cannot be written with
    // CTL_E_PATHFILEACCESSERROR, each with a text that says why.
    com::HRESULT Print(std::int32_t param) override;
    com::HRESULT get_PrintPageFrame(com::VARIANT_BOOL* result) override;
    com::HRESULT put_PrintPageFrame(com::VARIANT_BOOL value) override;
    com::HRESULT PrintPreview(com::VARIANT_BOOL value, std::int32_t param) override;
    com::HRESULT PrintOut(vecdraft::TxPrintOutRange range, std::int32_t fromPage, std::int32_t toPage,
                          com::VARIANT_BOOL fitToPaper, const com::BString& printerName, std::int32_t copies,
                          const com::Variant& deviceMode, std::int32_t orientation) override;
    com::HRESULT get_PrintLandscape(com::VARIANT_BOOL* result) override;
    com::HRESULT put_PrintLandscape(com::VARIANT_BOOL value) override;
    com::HRESULT get_Printer(com::BString* result) override;
    com::HRESULT put_Printer(const com::BString& value) override;
    com::HRESULT get_PrinterPaperWidth(double* result) override;
    com::HRESULT put_PrinterPaperWidth(double value) override;
    com::HRESULT get_PrinterPaperHeight(double* result) override;
    com::HRESULT put_PrinterPaperHeight(double value) override;
    com::HRESULT get_PrintPaperSize(vecdraft::TxPrintPaperSizes* result) override;
    com::HRESULT put_PrintPaperSize(vecdraft::TxPrintPaperSizes value) override;

    // ---- end of creation, exchange and print members

    // ---- IVecdraft, content members handing out the object model (VecdraftContent.cpp)
    // Live lists: they show later changes of the drawing and the selection.
    com::HRESULT get_Elements(vecdraft::IElements** result) override;
    com::HRESULT get_Selection(vecdraft::IElements** result) override;
    // The titles of the drawing's properties, gathered anew by each call,
    // as one list that serves as titles and checked titles alike.
    com::HRESULT get_AllTitles(vecdraft::ITitles** result) override;

    // ---- end of content members

    // ---- IConnectionPointContainer: the one point is IVecdraftEvents
    com::HRESULT FindConnectionPoint(const com::GUID& iid, com::IConnectionPoint** point) override;

    // ---- IControlWindow
    com::HRESULT SetContainer(QWidget* container) override;
    com::HRESULT GetWindow(QWidget** window) override;

    // ---- IControlTools
    com::HRESULT GetToolCount(std::int32_t* count) override;
    com::HRESULT GetToolName(std::int32_t index, com::BString* name) override;
    com::HRESULT GetCurrentToolName(com::BString* name) override;

    // ---- IControlCodes (VecdraftCodes.cpp)
    com::HRESULT GetHighestCode(const com::BString& property, const com::BString& letter,
                                std::int64_t* highest) override;

    // ---- the engine, for members and wrappers; each throws
    // com::OleSysError with RPC_E_DISCONNECTED once the engine is down.
    TCADView& View() const;
    TCADViewData& Document() const;
    TEditService& EditService() const;
    TCADEventServer& EventServer() const;
    const std::vector<std::unique_ptr<TCADTool>>& Tools() const { return tools_; }
    const TControlLinkPtr& Link() const { return link_; }

    // The layers of a new drawing: eight, only the first visible,
    // capturable and printed.
    static void AddStandardLayers(TCADViewData& document);

private:
    void InitializeControl();
    void EventSinkChanged(com::IUnknown* sink);
    void InstallForwarders(TCADView& view);
    // Fires through the sink when one is connected; nothing leaves.
    template <class Fire>
    void FireEvent(Fire fire) noexcept;
    // viewGoing: the view is being destroyed already and is left to it.
    void TakeDown(bool viewGoing);
    void CheckAlive() const;

    QPointer<TControlView> view_;
    com::ComPtr<vecdraft::IVecdraftEvents> eventSink_;
    std::unique_ptr<TDesktopOleServices> oleServices_;
    std::unique_ptr<TEditService> editService_;
    std::unique_ptr<TCADEventServer> eventServer_;
    // Texts laid out in the drawing (parts lists, labels, pasted text) are
    // measured with the fonts they are drawn with.
    std::unique_ptr<TFontTextMeasurer> measurer_;
    std::unique_ptr<TCADViewData> document_;
    std::unique_ptr<TElementCodeIndex> codes_;
    // Tells the host of each element the document announces.
    std::unique_ptr<TAnnounceListener> addForwarder_;
    std::vector<std::unique_ptr<TCADTool>> tools_;
    std::string printerName_;

    // ---- state of the view, editing and selection members
    // Kept for the host only: painting does not depend on them.
    bool autoRePaint_ = true;
    // The document notices held by BeginUpdate and not yet released by EndUpdate.
    int noticeHolds_ = 0;
    bool doubleBuffered_ = true;
    bool subComponent_ = false;

    // ---- end of view state

    // ---- state of the document members

    // ---- end of document state

    // ---- state of the creation, exchange and print members

    // ---- end of creation, exchange and print state

    // ---- state of the content members
    // The list the titles of the last AllTitles work on.
    std::vector<std::string> allTitles_;

    // ---- end of content state

    TControlLinkPtr link_;
    QPointer<QObject> containerFollower_;
    com::ConnectionPoint events_;
};

} // namespace zor
