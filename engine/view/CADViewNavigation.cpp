// Zooming, panning and scrolling, and the mapping between pixels and the world.

#include "base/FlagScope.h"
#include "view/CADView.h"

#include "model/document/CADViewData.h"
#include "model/math/DeviceRounding.h"
#include "gdi/Color.h"
#include "gdi/LargeImage.h"
#include "view/render/CADViewPort.h"

#include <QPainter>

#include <cmath>
#include <utility>
#include <stdexcept>

namespace zor {

namespace {

// Sets a flag for a scope.
double Distance(const TCADPoint& a, const TCADPoint& b) {
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

} // namespace

// ---- document

void TCADView::LoadFromStream(io::Stream& stream) {
    TCADViewData* document = GetDocument();
    if (!document)
        throw std::logic_error("The view shows no document to load into");
    document->LoadFromStream(stream);
    SetPageWidth(document->GetPageWidth());
    SetPageHeight(document->GetPageHeight());
}

void TCADView::SaveToStream(io::Stream& stream) const {
    const TCADViewData* document = GetDocument();
    if (!document)
        throw std::logic_error("The view shows no document to save");
    document->SaveToStream(stream);
}

void TCADView::ClearDocument() {
    if (TCADViewData* document = GetDocument())
        document->Clear();
}

// ---- properties

void TCADView::SetBackgroundColor(gdi::Color color) {
    backgroundColor_ = color;
    Refresh(true);
}

double TCADView::GetDisplayScale() const {
    return viewPort_->GetDisplayScale();
}

void TCADView::SetDisplayScale(double scale) {
    viewPort_->SetDisplayScale(scale);
    Navigated();
}

double TCADView::GetDisplayZoom() const {
    return viewPort_->GetDisplayZoom();
}

double TCADView::GetRotation() const {
    return viewPort_->GetRotation();
}

void TCADView::SetRotation(double angle) {
    viewPort_->SetRotation(angle);
    Navigated();
}

void TCADView::SetSpanLineType(TSpanLineType type) {
    renderer_->SetSpanLineType(type);
    Refresh(true);
}

// ---- navigation

void TCADView::Navigated() {
    Refresh(true);
    UpdateRulersAndScrollBars();
}

TCADPoint TCADView::GetCenter() const {
    return viewPort_->GetCenter();
}

void TCADView::SetCenter(const TCADPoint& center) {
    viewPort_->SetCenter(center);
    Navigated();
}

void TCADView::Pan(double dx, double dy) {
    viewPort_->Pan(dx, dy);
    Navigated();
}

void TCADView::Zoom(bool zoomOut) {
    if (ZoomFromPicture(zoomOut))
        return;
    viewPort_->ZoomBy(zoomOut, zoomFactor_);
    Navigated();
}

bool TCADView::ZoomFromPicture(bool zoomOut) {
    // A frame: a paint within it needs no picture in between.
    constexpr double kFrameSeconds = 0.016;
    // With a whole paint still to come there is no picture to scale: that
    // paint is made at the new zoom instead.
    if (lastPaintSeconds_ < kFrameSeconds || updateCount_ > 0 || GetRotation() != 0 || !isVisible() ||
        paintPending_ || !(piecesRunning_ || BufferIsCurrent()))
        return false;
    // The picture there is shows the view port now; an unfinished repaint
    // ends.
    EndPieces();
    QImage& buffer = BackBuffer();
    const QPointF corner(buffer.width(), buffer.height());
    const TCADPoint from = viewPort_->WindowToWorld(TPoint{0, 0});
    const TCADPoint to = viewPort_->WindowToWorld(TPoint{buffer.width(), buffer.height()});
    viewPort_->ZoomBy(zoomOut, zoomFactor_);
    const TPoint newFrom = viewPort_->WorldToWindow(from);
    const TPoint newTo = viewPort_->WorldToWindow(to);
    // Scaled into the picture the repaint paints into next: its pixels are
    // made again anyway, and a screen-sized picture is not made anew.
    QImage& scaled = piecesPicture_;
    if (scaled.size() != buffer.size() || scaled.format() != buffer.format())
        scaled = gdi::LargeImage(buffer.size(), buffer.format());
    scaled.fill(gdi::ToQColor(backgroundColor_));
    {
        QPainter painter(&scaled);
        painter.drawImage(QRectF(QPointF(newFrom.X, newFrom.Y), QPointF(newTo.X, newTo.Y)), buffer,
                          QRectF(QPointF(0, 0), corner));
    }
    buffer.swap(scaled);
    bufferCurrent_ = false;
    piecesRunning_ = true;
    pieceTimer_->start(0);
    UpdateRulersAndScrollBars();
    Refresh(false);
    return true;
}

void TCADView::ZoomWindow(const TCADPoint& a, const TCADPoint& b) {
    const TCADRect r = CADRectFromPoints(a, b);
    viewPort_->ZoomToWindow(CADRectCenter(r), CADRectWidth(r), CADRectHeight(r));
    Navigated();
}

void TCADView::ZoomToRect(const TCADRect& rect) {
    if (IsCADRectEmpty(rect))
        return;
    ZoomWindow(MakeCADPoint(rect.Left, rect.Top), MakeCADPoint(rect.Right, rect.Bottom));
}

void TCADView::ShowRuler(bool show) {
    SetDisplayRuler(show);
    Resize();
}

gdi::Rect TCADView::WindowRect() const {
    const QRect client = ClientRect();
    const int inset = displayRuler_ ? kRulerSize : 0;
    return {inset, inset, client.right() + 1, client.bottom() + 1};
}

void TCADView::resizeEvent(QResizeEvent* event) {
    // The paint box first: it grows the buffers that the picture goes into.
    TCADPaintBox::resizeEvent(event);
    Resize();
}

void TCADView::Resize() {
    if (!viewPort_)
        return;
    LayOutRulers();
    viewPort_->SetWindowRect(WindowRect());
    Navigated();
}

void TCADView::UpdateRulersAndScrollBars() {
    const TCADPoint center = DeviceToWorld(width() / 2.0, height() / 2.0);
    // Along either axis: the mapping is uniform, so these are the client
    // area's width and height in millimetres.
    const TCADPoint origin = DeviceToWorld(0, 0);
    const double w = Distance(origin, DeviceToWorld(0, ClientWidth()));
    const double h = Distance(origin, DeviceToWorld(ClientHeight(), 0));
    if (center.X == lastCenter_.X && center.Y == lastCenter_.Y && center.Z == lastCenter_.Z && w == lastWidth_ &&
        h == lastHeight_)
        return;

    if (displayRuler_) {
        const TCADPoint bottomLeft = DeviceToWorld(0, ClientHeight());
        SetRulerView(bottomLeft.X, bottomLeft.Y, GetDisplayScale());
    }

    if (!scrolling_) {
        const TCADPoint viewCenter = GetCenter();
        TCtrlScrollBar& horz = HorzScrollBar();
        horz.BeginUpdate();
        horz.SetPosition(RoundToDevice(viewCenter.X));
        horz.SetScale(GetDisplayScale());
        horz.EndUpdate();
        // The bar runs downwards while world Y grows upwards.
        TCtrlScrollBar& vert = VertScrollBar();
        vert.BeginUpdate();
        vert.SetPosition(RoundToDevice(pageHeight_ - viewCenter.Y));
        vert.SetScale(GetDisplayScale());
        vert.EndUpdate();
    }

    if (!OnViewChanged)
        return;
    try {
        OnViewChanged(this, center.X, center.Y, center.Z, w, h, GetRotation());
    } catch (...) {
        // A host's failure to follow the view must not stop navigation.
    }
    lastCenter_ = center;
    lastWidth_ = w;
    lastHeight_ = h;
    lastDisplayScale_ = GetDisplayScale();
}

void TCADView::HorzScrolled(int position) {
    TCADPoint center = GetCenter();
    center.X = position;
    const TFlagScope scope(scrolling_);
    SetCenter(center);
}

void TCADView::VertScrolled(int position) {
    TCADPoint center = GetCenter();
    center.Y = pageHeight_ - position;
    const TFlagScope scope(scrolling_);
    SetCenter(center);
}

// ---- coordinates

TCADPoint TCADView::WindowToWorld(int x, int y) const {
    return viewPort_->WindowToWorld(TPoint{x, y});
}

TCADPoint TCADView::DeviceToWorld(double x, double y) const {
    return viewPort_->DeviceToWorld(x, y);
}

TPoint TCADView::WorldToWindow(double x, double y) const {
    return viewPort_->WorldToWindow(MakeCADPoint(x, y));
}

double TCADView::PixelsToWorld(int pixels) const {
    return viewPort_->PixelsToWorld(pixels);
}

std::int64_t TCADView::WorldToPixels(double length) const {
    return viewPort_->WorldToPixels(length);
}

} // namespace zor
