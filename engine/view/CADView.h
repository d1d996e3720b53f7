#pragma once

#include "gdi/Color.h"
#include "gdi/Geometry.h"
#include "io/Stream.h"
#include "model/math/CADTypes.h"
#include "view/CADPaintBox.h"
#include "view/CADPrinter.h"
#include "view/render/DocumentRenderer.h"
#include "view/render/ViewPictures.h"

#include <QByteArray>
#include <QImage>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;

namespace zor {

namespace gdi {
class Canvas;
class ImageCanvas;
} // namespace gdi

class TCADPageLayer;
class TCADRuler;
class TCADViewData;
class TCADViewPort;
class TDrawKeyPoint;
class TElement;
class TElements;
class TStyle;

// The window in which one document is shown, navigated and edited. It owns
// the screen view port, the page layer with the two rulers and the grip
// painter, has the document renderer paint the document into the back buffer
// (and onto printers and pictures), and turns the paint box's notifications
// into the events below, which the tools and the host receive.
//
// Every navigation (centre, pan, zoom, scale, rotation) repaints and then
// brings rulers and scroll bars up to date, which reports the new view
// through OnViewChanged. Changes that would make the mapping unusable are
// rolled back by the view port and the unchanged picture is repainted.
class TCADView : public TCADPaintBox {
public:
    static constexpr double DefaultPageWidth = 210;
    static constexpr double DefaultPageHeight = 297;

    // World X, Y, Z: the point under the pixel.
    using TMouseEvent = std::function<void(TCADView* sender, TMouseButton button, TShiftState shift, int x, int y,
                                           double worldX, double worldY, double worldZ)>;
    using TMouseMoveEvent = std::function<void(TCADView* sender, TShiftState shift, int x, int y, double worldX,
                                               double worldY, double worldZ)>;
    // Key is a virtual-key code (the character code for OnViewKeyPress); a
    // handler may change it.
    using TKeyEvent = std::function<void(TCADView* sender, std::uint16_t& key, TShiftState shift)>;
    // The clip rectangle in pixels.
    using TAfterPaint = std::function<void(TCADView* sender, double xLow, double yLow, double xHigh, double yHigh)>;
    // The world point under the window's middle, the client area's width and
    // height in millimetres, and the rotation in radians.
    using TViewChanged = std::function<void(TCADView* sender, double centerX, double centerY, double centerZ,
                                            double width, double height, double angle)>;
    // The mouse position in screen pixels; Handled is false on entry and not read.
    using TMouseWheelEvent =
        std::function<void(TCADView* sender, TShiftState shift, int wheelDelta, const TPoint& mousePos, bool& handled)>;
    using TNotifyEvent = std::function<void(TCADView* sender)>;

    // Width and height of the ruler strips, in pixels.
    static constexpr int kRulerSize = 18;

    explicit TCADView(QWidget* parent = nullptr);
    ~TCADView() override;

    TMouseEvent OnViewMouseEnter;
    TMouseEvent OnViewMouseLeave;
    TKeyEvent OnViewKeyUp;
    TKeyEvent OnViewKeyDown;
    TKeyEvent OnViewKeyPress;
    TMouseEvent OnViewMouseUp;
    TMouseMoveEvent OnViewMouseMove;
    TMouseEvent OnViewMouseDown;
    TMouseEvent OnViewMouseDBClick;
    TMouseEvent OnViewMouseClick;
    TMouseWheelEvent OnViewMouseWheel;
    TAfterPaint OnViewAfterPaint;
    TNotifyEvent OnViewAfterRefresh;
    // An exception from its handler is swallowed.
    TViewChanged OnViewChanged;
    TNotifyEvent OnViewHint;

    // ---- companions
    TCADViewPort& GetViewPort() const { return *viewPort_; }
    TCADPageLayer& GetPageLayer() const { return *pageLayer_; }
    TDrawKeyPoint& GetKeyPointPainter() const { return *keyPointPainter_; }
    TCADRuler& GetTopRuler() const { return *topRuler_; }
    TCADRuler& GetLeftRuler() const { return *leftRuler_; }
    QWidget& GetRulerPanel() const { return *rulerPanel_; }
    QFrame& GetRulerCorner() const { return *rulerCorner_; }

    // ---- document
    // Not owned; none detaches.
    TCADViewData* GetDocument() const { return renderer_->GetDocument(); }
    void SetViewData(TCADViewData* document) { renderer_->SetDocument(document); }
    // The document's load, then the page size from it. Without a document
    // std::logic_error.
    void LoadFromStream(io::Stream& stream);
    void SaveToStream(io::Stream& stream) const;
    // Nothing without a document.
    void ClearDocument();

    // ---- properties
    gdi::Color GetBackgroundColor() const { return backgroundColor_; }
    // Repaints even when unchanged.
    void SetBackgroundColor(gdi::Color color);
    double GetDisplayScale() const;
    void SetDisplayScale(double scale);
    // Millimetres per pixel.
    double GetDisplayZoom() const;
    // Radians.
    double GetRotation() const;
    void SetRotation(double angle);
    // Kept for the host; the view runs on its window's thread either way.
    bool GetUseThread() const { return useThread_; }
    void SetUseThread(bool value) { useThread_ = value; }
    double GetZoomFactor() const { return zoomFactor_; }
    void SetZoomFactor(double factor) { zoomFactor_ = factor; }
    double GetPageWidth() const { return pageWidth_; }
    void SetPageWidth(double width);
    double GetPageHeight() const { return pageHeight_; }
    void SetPageHeight(double height);
    bool GetDisplayRuler() const { return displayRuler_; }
    // Shows or hides the rulers; the drawing area follows with the next Resize.
    void SetDisplayRuler(bool value);
    double GetGridSize() const;
    void SetGridSize(double size);
    bool GetDisplayGrid() const;
    void SetDisplayGrid(bool value);
    bool GetPrintPageFrame() const;
    void SetPrintPageFrame(bool value);
    TSpanLineType GetSpanLineType() const { return renderer_->GetSpanLineType(); }
    void SetSpanLineType(TSpanLineType type);
    // The ruler's snap step.
    double GetRulerMinUnit() const;
    const TCADPoint& GetOriginPoint() const { return originPoint_; }
    // The world position of the page's bottom-left corner.
    void SetOriginPoint(const TCADPoint& origin);
    int GetUpdateCount() const { return updateCount_; }
    bool IsScrolling() const { return scrolling_; }

    // ---- painting
    // Rebuilds the back buffer when refreshAll; then invalidates the window
    // and fires OnViewAfterRefresh. Nothing while updates are held.
    void Refresh(bool refreshAll);
    void BeginUpdate() { ++updateCount_; }
    // Whether a repaint after a zoom step is still running between events.
    bool RepaintRunning() const { return piecesRunning_; }
    // Repaints once the last hold is released.
    void EndUpdate();
    // The same after an edit that only added or removed elements lying in
    // those world rectangles (painted extents): the back buffer is painted
    // again there alone while the rest of it is still the current picture.
    void EndUpdate(const std::vector<TCADRect>& changed);
    // Paints the document through viewPort. Not printing: connection-point
    // marks are drawn and elements off the canvas are skipped; printing: only
    // the layers that print. Sorts the document's list by layer and shows or
    // hides the numeric texts of grouped elements as a side effect.
    void PaintDocument(gdi::Canvas& canvas, bool printing, const TCADViewPort& viewPort);
    // Paints the top-level elements of a list, without connection-point marks.
    void PaintElements(gdi::Canvas& canvas, const TCADViewPort& viewPort, const TElements& list);
    // Orders the document's list by the layer of each element's top-most
    // group; within a layer the order stays. Elements on no layer follow, in
    // their order.
    void SortElementsByLayer();
    // Whether the element's extent, mapped through the view's own view port,
    // meets the canvas.
    bool IsElementVisible(const gdi::Canvas& canvas, const TElement& element) const;

    // ---- drawing on the window (the front buffer), not the back buffer
    // In the painter's mode, with connection-point marks; a style overrides
    // the element's own.
    void DrawElement(TElement* element, const TStyle* style, std::uint8_t mode);
    // The same for each listed element, in order, through one canvas.
    void DrawElements(const std::vector<TElement*>& elements, const TStyle* style, std::uint8_t mode);
    // The element's points are pixels. Mode 2 repaints the window from the
    // back buffer instead.
    void DrawMark(TElement* element, std::uint8_t mode);
    // The grips of element, each drawn as a copy of mark.
    void DrawKeyPoints(TElement* element, const TElement* mark, std::uint8_t mode);

    // ---- printing and pictures
    // The printer jobs go to, made on first use; the page frame shows its
    // pages from the view's creation on.
    TCADPrinter& GetPrinter();
    // Makes the named printer current when it is installed (unless the
    // settings name an output file) and gives it the settings, or else the
    // document's paper, orientation and the copies.
    // True when the job must not go on (no printer name). The orientation
    // argument is not used: it comes from the settings or the document.
    bool SetupPrinter(const std::string& printerName, int copies, const TPrinterSettings* settings, int orientation);
    // Prints the range at real size (or fitted into one printable area) on
    // as many sheets as it needs, row by row from the top left. Settings that
    // name an output file send this job to that PDF file; the jobs after it go
    // where they went before. False when SetupPrinter stops the job;
    // TPrintError, and no job started, when there is nothing to print or the
    // printer or file cannot take the job. The page numbers and orientation
    // are not used.
    bool PrintOut(TPrintOutRange range, int fromPage, int toPage, bool fitToPaper, const std::string& printerName,
                  int copies, const TElements* selection, const TPrinterSettings* settings, int orientation);
    // Pictures at 4 pixels per millimetre of the printed layers, sized to the
    // kind's frame (elements: the given ones). TPictureError when there is
    // nothing to frame or the picture would be too large.
    QByteArray DrawToMetafile(TPictureKind kind, const TElements* elements);
    QImage DrawToBitmap(TPictureKind kind, const TElements* elements);
    QImage DrawDocumentToBitmap();
    // Only the list's elements, at real size.
    QImage DrawElementsToBitmap(const TElements& list);
    // The list's elements fitted into a picture of that size.
    QImage DrawElementsToGraphic(const TElements& list, int height, int width);
    // One element fitted into a picture of that size, with the view's centre,
    // scale and rotation as a start and without connection-point marks.
    QImage DrawElementToBitmap(TElement& element, int height, int width);

    // ---- navigation
    TCADPoint GetCenter() const;
    void SetCenter(const TCADPoint& center);
    void Pan(double dx, double dy);
    // Divides the scale by ZoomFactor when zoomOut, else multiplies it.
    void Zoom(bool zoomOut);
    // Fits the rectangle between the two points.
    void ZoomWindow(const TCADPoint& a, const TCADPoint& b);
    // Nothing for the empty rectangle.
    void ZoomToRect(const TCADRect& rect);
    // 0 page and drawing, 1 page, 2 page width; 5 mm to spare on every side.
    void FitTo(int area);
    // Sets DisplayRuler, then lays the view out again.
    void ShowRuler(bool show);
    void UpdateRulersAndScrollBars();
    // Lays the view out for its current size: rulers, drawing area, picture.
    void Resize();

    // ---- coordinates
    TCADPoint WindowToWorld(int x, int y) const;
    TCADPoint DeviceToWorld(double x, double y) const;
    TPoint WorldToWindow(double x, double y) const;
    double PixelsToWorld(int pixels) const;
    std::int64_t WorldToPixels(double length) const;

    // The scroll bars' moves, in world millimetres.
    void HorzScrolled(int position);
    void VertScrolled(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool PaintDeferred(bool forWindow) override;

private:
    void ConnectNotifications();
    void MouseEvent(const TMouseEvent& event, TMouseButton button, const TMouseRecord& mouse);
    void KeyEvent(const TKeyEvent& event, TKeyRecord& key);
    // Repaint and rulers after a navigation.
    void Navigated();
    void PaintBuffer();
    // A zoom step on a drawing whose paint takes longer than a frame: the
    // picture there is, scaled, at once, then the repaint in pieces between
    // events. False when the step needs a whole paint now.
    bool ZoomFromPicture(bool zoomOut);
    // The repaint in pieces paints into a picture of its own, which becomes
    // the back buffer once done: the window shows the scaled picture until
    // then.
    void StartPieces();
    void PaintNextPiece();
    // The rest painted now, or a whole paint when the drawing changed.
    void FinishPieces();
    void PiecesDone();
    void EndPieces();
    void RepaintAreas(QImage& buffer, const std::vector<QRect>& areas);
    // The drawing area in client pixels: right of and below the ruler strips
    // while they show.
    gdi::Rect WindowRect() const;
    void LayOutRulers();
    // Both rulers: the world X and Y at the window's left and bottom edges.
    void SetRulerView(double offsetX, double offsetY, double scale);
    void PaintPageLayer(gdi::Canvas& canvas);
    // The back buffer painted again within the device rectangles: the
    // background, the page and every element reaching into any of them are
    // painted once and only the rectangles kept, so a paste of many elements
    // costs one paint, not one for each.
    void RepaintBufferAreas(const std::vector<QRect>& areas);
    bool BufferIsCurrent();
    // The page frame asks the view's printer for its pages.
    void ConnectPageFrame();

    std::unique_ptr<TCADViewPort> viewPort_;
    // Paints the document through any view port; holds the document shown.
    std::unique_ptr<TDocumentRenderer> renderer_;
    std::unique_ptr<TCADPageLayer> pageLayer_;
    int updateCount_ = 0;
    // What the back buffer's last whole paint was made with; a whole
    // repaint held back or another view makes it out of date.
    bool bufferCurrent_ = false;
    // A whole paint asked for and not yet done: it is done at the window's
    // next paint or when the buffer is asked for (the programs keep controls
    // that are never shown, and a host's calls in a row need one paint).
    bool paintPending_ = false;
    // Device rectangles of edits to repaint, the same way; a whole paint
    // covers them.
    std::vector<QRect> areasPending_;
    // While a repaint in pieces runs; a whole paint, a whole refresh or
    // another zoom step ends it. The paint and its canvas are made at its
    // first piece.
    bool piecesRunning_ = false;
    QImage piecesPicture_;
    std::unique_ptr<gdi::ImageCanvas> piecesCanvas_;
    TDocumentRenderer::TPiecesPtr pieces_;
    QTimer* pieceTimer_ = nullptr;
    // Processor time of the last whole paint, which decides on pieces.
    double lastPaintSeconds_ = 0;
    TCADMatrix bufferMatrix_;
    QSize bufferSize_;
    // Where a partial repaint paints before it copies its area over.
    QImage areaBuffer_;
    TCADPoint lastCenter_{};
    double lastWidth_ = 0;
    double lastHeight_ = 0;
    double lastDisplayScale_ = 0;
    // Children of the view (Qt frees them with it; the destructor frees them
    // in order first).
    TCADRuler* topRuler_ = nullptr;
    TCADRuler* leftRuler_ = nullptr;
    QFrame* rulerCorner_ = nullptr;
    QWidget* rulerPanel_ = nullptr;
    gdi::Color backgroundColor_ = kWindowColor;
    bool useThread_ = true;
    double zoomFactor_ = 2.0;
    double pageWidth_ = DefaultPageWidth;
    double pageHeight_ = DefaultPageHeight;
    std::unique_ptr<TDrawKeyPoint> keyPointPainter_;
    bool displayRuler_ = true;
    TCADPoint originPoint_{};
    bool scrolling_ = false;
    std::unique_ptr<TCADPrinter> printer_;
};

} // namespace zor
