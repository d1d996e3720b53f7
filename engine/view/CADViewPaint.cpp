// Painting the document into the back buffer, and the overlay drawing onto
// the window.

#include "view/CADView.h"

#include "gdi/ImageCanvas.h"
#include "gdi/LargeImage.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <time.h>
#include <utility>

namespace zor {

namespace {

// A repaint in pieces gives the events a turn after this much time: input
// waits at most about this long, well within a frame.
constexpr std::chrono::milliseconds kPieceTime{4};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

void TCADView::Refresh(bool refreshAll) {
    if (refreshAll)
        EndPieces();
    if (updateCount_ > 0) {
        if (refreshAll)
            bufferCurrent_ = false;
        return;
    }
    if (refreshAll) {
        bufferCurrent_ = false;
        // Painted at the window's next paint, or when the buffer is read:
        // an edit, a fit and a zoom in a row before the events get a turn
        // cost one paint, not one each.
        paintPending_ = true;
        if (!GetDocument())
            return;
    }
    Invalidate();
    if (OnViewAfterRefresh)
        OnViewAfterRefresh(this);
}

void TCADView::PaintBuffer() {
    paintPending_ = false;
    areasPending_.clear();
    EndPieces();
    QImage& buffer = BackBuffer();
    if (buffer.isNull())
        return;
    const double started = ThreadSeconds();
    // The whole buffer, which may be larger than the window or have grown
    // with it, so that no band of an older picture stays.
    buffer.fill(gdi::ToQColor(backgroundColor_));
    {
        gdi::ImageCanvas canvas(buffer);
        PaintPageLayer(canvas);
        if (GetDocument() && GetDocument()->GetLayers().Count() > 0)
            renderer_->PaintDocument(canvas, false, *viewPort_);
    }
    bufferCurrent_ = true;
    bufferMatrix_ = viewPort_->GetWorldToDeviceMatrix();
    bufferSize_ = buffer.size();
    lastPaintSeconds_ = ThreadSeconds() - started;
    BackBufferChanged();
}

bool TCADView::PaintDeferred(bool forWindow) {
    // A held view keeps its picture until the last EndUpdate: the drawing
    // may be half edited.
    if (updateCount_ > 0)
        return false;
    // Whoever reads the buffer gets the finished picture.
    if (paintPending_) {
        PaintBuffer();
        return true;
    }
    if (!forWindow && piecesRunning_) {
        FinishPieces();
        return true;
    }
    if (areasPending_.empty())
        return false;
    RepaintBufferAreas(std::exchange(areasPending_, {}));
    BackBufferChanged();
    return true;
}

void TCADView::StartPieces() {
    // As a whole paint starts, into the picture of the pieces.
    const QImage& buffer = BackBufferAsIs();
    if (piecesPicture_.size() != buffer.size() || piecesPicture_.format() != buffer.format())
        piecesPicture_ = gdi::LargeImage(buffer.size(), buffer.format());
    piecesPicture_.fill(gdi::ToQColor(backgroundColor_));
    piecesCanvas_ = std::make_unique<gdi::ImageCanvas>(piecesPicture_);
    PaintPageLayer(*piecesCanvas_);
    if (GetDocument() && GetDocument()->GetLayers().Count() > 0)
        pieces_ = renderer_->StartPaintInPieces(*piecesCanvas_, *viewPort_);
}

void TCADView::PaintNextPiece() {
    // A held view keeps its picture: the drawing may be half edited. The
    // last release repaints.
    if (!piecesRunning_ || updateCount_ > 0)
        return;
    const auto until = std::chrono::steady_clock::now() + kPieceTime;
    if (!piecesCanvas_) {
        StartPieces();
    } else if (pieces_) {
        switch (renderer_->PaintPiece(*pieces_, until)) {
        case TDocumentRenderer::TPiece::Done: PiecesDone(); return;
        // The drawing changed under it: again from the start, at the next turn.
        case TDocumentRenderer::TPiece::Stale:
            EndPieces();
            piecesRunning_ = true;
            break;
        case TDocumentRenderer::TPiece::More: break;
        }
    } else {
        PiecesDone();
        return;
    }
    pieceTimer_->start(0);
}

void TCADView::FinishPieces() {
    if (!piecesCanvas_)
        StartPieces();
    if (!pieces_ || renderer_->PaintPiece(*pieces_, std::chrono::steady_clock::time_point::max()) ==
                        TDocumentRenderer::TPiece::Done) {
        PiecesDone();
        // Whoever reads the buffer gets a finished picture of its size.
        if (paintPending_)
            PaintBuffer();
        return;
    }
    PaintBuffer();
}

void TCADView::PiecesDone() {
    EndPieces();
    QImage& buffer = BackBufferAsIs();
    // The window grew meanwhile: the picture is too small.
    if (buffer.size() != piecesPicture_.size()) {
        paintPending_ = true;
        Invalidate();
        return;
    }
    buffer.swap(piecesPicture_);
    bufferCurrent_ = true;
    bufferMatrix_ = viewPort_->GetWorldToDeviceMatrix();
    bufferSize_ = buffer.size();
    BackBufferChanged();
    Invalidate();
}

void TCADView::EndPieces() {
    pieceTimer_->stop();
    // The paint draws onto the canvas: it goes first.
    pieces_.reset();
    piecesCanvas_.reset();
    piecesRunning_ = false;
}

void TCADView::EndUpdate() {
    if (updateCount_ > 0)
        --updateCount_;
    Refresh(true);
}

namespace {

// Painting reaches a little past the painted extents (pen widths, marks,
// rounding) and elements are found near an area by their model extents:
// pixels added on every side of the area, and around it for the elements
// that may reach into it.
constexpr int kAreaMargin = 4;
constexpr int kReachMargin = 64;

} // namespace

bool TCADView::BufferIsCurrent() {
    const TCADMatrix& now = viewPort_->GetWorldToDeviceMatrix();
    // Not in a turned view: there a paint of part of the drawing was seen
    // to differ at the edges of filled shapes.
    return bufferCurrent_ && GetRotation() == 0 && BackBuffer().size() == bufferSize_ && GetDocument() &&
           GetDocument()->GetLayers().Count() > 0 &&
           std::equal(&now.M[0][0], &now.M[0][0] + 16, &bufferMatrix_.M[0][0]);
}

void TCADView::EndUpdate(const std::vector<TCADRect>& changed) {
    if (updateCount_ > 1 || !BufferIsCurrent() || changed.empty()) {
        EndUpdate();
        return;
    }
    updateCount_ = 0;
    const QSize size = BackBuffer().size();
    std::vector<QRect> areas;
    areas.reserve(changed.size());
    for (const TCADRect& rect : changed) {
        // Four corners: the view may be turned. Wide integers: a far element
        // maps to the ends of the int range.
        std::int64_t left = std::numeric_limits<std::int64_t>::max();
        std::int64_t top = left;
        std::int64_t right = std::numeric_limits<std::int64_t>::min();
        std::int64_t bottom = right;
        for (const TCADPoint& corner : {MakeCADPoint(rect.Left, rect.Top), MakeCADPoint(rect.Right, rect.Top),
                                        MakeCADPoint(rect.Left, rect.Bottom), MakeCADPoint(rect.Right, rect.Bottom)}) {
            const TPoint p = viewPort_->WorldToWindow(corner);
            left = std::min<std::int64_t>(left, p.X);
            top = std::min<std::int64_t>(top, p.Y);
            right = std::max<std::int64_t>(right, p.X);
            bottom = std::max<std::int64_t>(bottom, p.Y);
        }
        left = std::max<std::int64_t>(left - kAreaMargin, 0);
        top = std::max<std::int64_t>(top - kAreaMargin, 0);
        right = std::min<std::int64_t>(right + kAreaMargin, size.width() - 1);
        bottom = std::min<std::int64_t>(bottom + kAreaMargin, size.height() - 1);
        if (left > right || top > bottom)
            continue;
        const QRect area(QPoint(static_cast<int>(left), static_cast<int>(top)),
                         QPoint(static_cast<int>(right), static_cast<int>(bottom)));
        if (!area.isEmpty())
            areas.push_back(area);
    }
    // Painted with the window's next paint or when the buffer is read, after
    // any other edits before then.
    areasPending_.insert(areasPending_.end(), areas.begin(), areas.end());
    Refresh(false);
}

void TCADView::RepaintBufferAreas(const std::vector<QRect>& areas) {
    RepaintAreas(BackBuffer(), areas);
}

void TCADView::RepaintAreas(QImage& buffer, const std::vector<QRect>& areas) {
    if (areaBuffer_.size() != buffer.size() || areaBuffer_.format() != buffer.format())
        areaBuffer_ = gdi::LargeImage(buffer.size(), buffer.format());
    QRect reach;
    for (const QRect& area : areas)
        reach |= area.adjusted(-kReachMargin, -kReachMargin, kReachMargin, kReachMargin);
    {
        gdi::ImageCanvas canvas(areaBuffer_);
        // The whole picture's background and page, then every element that
        // may reach into an area; only the areas are kept.
        areaBuffer_.fill(gdi::ToQColor(backgroundColor_));
        PaintPageLayer(canvas);
        renderer_->PaintDocumentArea(canvas, *viewPort_,
                                     gdi::Rect{reach.left(), reach.top(), reach.right() + 1, reach.bottom() + 1});
    }
    // The rows found once: a row asked of the buffer checks it is not
    // shared each time, and there are thousands of areas after a large edit.
    uchar* const to = buffer.bits();
    const uchar* const from = areaBuffer_.constBits();
    const qsizetype toLine = buffer.bytesPerLine();
    const qsizetype fromLine = areaBuffer_.bytesPerLine();
    for (const QRect& area : areas) {
        const qsizetype left = static_cast<qsizetype>(area.left()) * 4;
        const qsizetype bytes = static_cast<qsizetype>(area.width()) * 4;
        for (qsizetype y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(to + y * toLine + left, from + y * fromLine + left, static_cast<size_t>(bytes));
    }
}

void TCADView::PaintDocument(gdi::Canvas& canvas, bool printing, const TCADViewPort& viewPort) {
    renderer_->PaintDocument(canvas, printing, viewPort);
}

void TCADView::PaintElements(gdi::Canvas& canvas, const TCADViewPort& viewPort, const TElements& list) {
    renderer_->PaintElements(canvas, viewPort, list);
}

void TCADView::SortElementsByLayer() {
    renderer_->SortElementsByLayer();
}

bool TCADView::IsElementVisible(const gdi::Canvas& canvas, const TElement& element) const {
    return renderer_->IsElementVisible(canvas, element);
}

// ---- drawing on the window

void TCADView::DrawElement(TElement* element, const TStyle* style, std::uint8_t mode) {
    if (element)
        DrawElements({element}, style, mode);
}

void TCADView::DrawElements(const std::vector<TElement*>& elements, const TStyle* style, std::uint8_t mode) {
    if (elements.empty())
        return;
    DrawOnWindow([&](QImage& front) {
        const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForBitmap(front, *viewPort_, mode);
        painter->SetDrawConnectionPoints(true);
        painter->SetHasOverrideStyle(style != nullptr);
        painter->SetOverrideStyle(style);
        painter->DrawElements(elements);
    });
}

void TCADView::DrawMark(TElement* element, std::uint8_t mode) {
    if (!element)
        return;
    if (mode == dmErase) {
        Refresh(false);
        return;
    }
    TCADViewPort pixels(gdi::Rect{0, 0, width(), height()}, false, 0);
    pixels.SetIdentityMapping();
    DrawOnWindow([&](QImage& front) {
        const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForBitmap(front, pixels, mode);
        painter->DrawElement(*element);
    });
}

} // namespace zor
