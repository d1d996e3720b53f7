/*
 * Builds the view's companions and ruler widgets, and hands page, grid and origin settings on to
 * the page layer. The constructor makes the view port first, because the renderer, grip painter
 * and page layer are built on it. It then adds the ruler panel with its corner box and top ruler,
 * and the left ruler, all laid out over the client area. The destructor frees these in the reverse
 * order. The page-layer setters return early when the value is unchanged and otherwise rebuild the
 * whole back buffer through Refresh(true). Origin and fitting changes go through Navigated
 * instead.
 */
#include "view/CADView.h"

#include "gdi/ImageCanvas.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/math/DeviceRounding.h"
#include "view/CADViewCompanions.h"
#include "view/ViewCursors.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"

#include <QFrame>
#include <QPalette>

namespace zor {

namespace {

// Exact comparison of all three coordinates, so a change in Z alone still counts as a new origin.
bool SamePoint(const TCADPoint& a, const TCADPoint& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

// A third of the page per page step and 50 units to spare at both ends. The
// page goes in before the range: the bar checks a page against the range in
// force.
void SetPageRange(TCtrlScrollBar& bar, double size, double scale) {
    bar.SetPage(RoundToDevice(size / 3));
    bar.SetMin(-50);
    // For the default width of 210 the page step is 70, so the range runs from -50 to 210 + 70 +
    // 50 = 330.
    bar.SetMax(RoundToDevice(RoundToDevice(size) + static_cast<double>(bar.GetPage()) + 50));
    bar.SetScale(scale);
}

} // namespace

TCADView::TCADView(QWidget* parent) : TCADPaintBox(parent) {
    // Made first and reset last, since the renderer, grip painter and page layer below are built
    // on it.
    viewPort_ = std::make_unique<TCADViewPort>(gdi::Rect{0, 0, width(), height()}, false, 0);
    renderer_ = std::make_unique<TDocumentRenderer>(*viewPort_);
    keyPointPainter_ = std::make_unique<TDrawKeyPoint>(nullptr, *viewPort_, dmNormal);
    pageLayer_ = std::make_unique<TCADPageLayer>(pageWidth_, pageHeight_);

    rulerPanel_ = new QWidget(this);
    rulerCorner_ = new QFrame(rulerPanel_);
    rulerCorner_->setFrameShape(QFrame::Box);
    rulerCorner_->setAutoFillBackground(true);
    QPalette corner = rulerCorner_->palette();
    corner.setColor(QPalette::Window, Qt::white);
    corner.setColor(QPalette::WindowText, Qt::black);
    rulerCorner_->setPalette(corner);
    topRuler_ = new TCADRuler(rulerPanel_);
    // The corner box takes the panel's first kRulerSize pixels, so the top ruler's pixel 0 lies
    // that far into the view.
    topRuler_->SetStart(kRulerSize);
    // A direct child of the view, not of the panel, so the panel only spans the top strip.
    leftRuler_ = new TCADRuler(this);
    leftRuler_->SetVertical(true);
    gdi::Font font;
    font.faceName = QStringLiteral("MS Serif");
    font.height = -9; // 7 points at 96 pixels per inch
    topRuler_->SetFont(font);
    leftRuler_->SetFont(font);
    // The mouse over a ruler has left the drawing.
    rulerPanel_->installEventFilter(this);
    leftRuler_->installEventFilter(this);
    LayOutRulers();

    ConnectNotifications();
    ConnectPageFrame();
    // The default page sets no size through SetPageWidth or SetPageHeight.
    SetPageRange(HorzScrollBar(), pageWidth_, GetDisplayScale());
    SetPageRange(VertScrollBar(), pageHeight_, GetDisplayScale());
    LoadViewCursors();
    pieceTimer_ = new QTimer(this);
    pieceTimer_->setSingleShot(true);
    // Single-shot, so each start of the timer paints one piece.
    connect(pieceTimer_, &QTimer::timeout, this, [this] { PaintNextPiece(); });
}

TCADView::~TCADView() {
    // The companions go before the paint box, in this order.
    rulerPanel_->removeEventFilter(this);
    leftRuler_->removeEventFilter(this);
    delete leftRuler_;
    delete rulerCorner_;
    delete topRuler_;
    delete rulerPanel_;
    pageLayer_.reset();
    keyPointPainter_.reset();
    renderer_.reset();
    viewPort_.reset();
}

void TCADView::LayOutRulers() {
    const QRect client = ClientRect();
    rulerPanel_->setGeometry(0, 0, client.width(), kRulerSize);
    rulerCorner_->setGeometry(0, 0, kRulerSize, kRulerSize);
    // std::max keeps sizes at zero or more when the client area is smaller than a ruler strip; a
    // client 10 pixels wide gives the top ruler width 0.
    topRuler_->setGeometry(kRulerSize, 0, std::max(client.width() - kRulerSize, 0), kRulerSize);
    leftRuler_->setGeometry(0, kRulerSize, kRulerSize, std::max(client.height() - kRulerSize, 0));
}

void TCADView::SetRulerView(double offsetX, double offsetY, double scale) {
    topRuler_->SetOffset(offsetX);
    leftRuler_->SetOffset(offsetY);
    topRuler_->SetScale(scale);
    leftRuler_->SetScale(scale);
}

void TCADView::PaintPageLayer(gdi::Canvas& canvas) {
    pageLayer_->Paint(canvas, *viewPort_);
}

void TCADView::DrawKeyPoints(TElement* element, const TElement* mark, std::uint8_t mode) {
    // Nothing is drawn unless both the element and its mark are given.
    if (!element || !mark)
        return;
    // Drawn onto the window's front image, so the back buffer keeps the picture without the grips.
    DrawOnWindow([&](QImage& front) {
        gdi::ImageCanvas canvas(front);
        keyPointPainter_->DrawKeyPoints(*element, *mark, canvas, mode);
    });
}

void TCADView::SetDisplayRuler(bool value) {
    if (value == displayRuler_)
        return;
    displayRuler_ = value;
    rulerPanel_->setVisible(value);
    leftRuler_->setVisible(value);
}

double TCADView::GetRulerMinUnit() const {
    return topRuler_->GetMinUnits();
}

double TCADView::GetGridSize() const {
    return pageLayer_->GetGridSize();
}

void TCADView::SetGridSize(double size) {
    if (size == pageLayer_->GetGridSize())
        return;
    pageLayer_->SetGridSize(size);
    Refresh(true);
}

bool TCADView::GetDisplayGrid() const {
    return pageLayer_->GetDisplayGrid();
}

void TCADView::SetDisplayGrid(bool value) {
    if (value == pageLayer_->GetDisplayGrid())
        return;
    pageLayer_->SetDisplayGrid(value);
    Refresh(true);
}

bool TCADView::GetPrintPageFrame() const {
    return pageLayer_->GetPrintPageFrame();
}

void TCADView::SetPrintPageFrame(bool value) {
    if (value == pageLayer_->GetPrintPageFrame())
        return;
    pageLayer_->SetPrintPageFrame(value);
    Refresh(true);
}

void TCADView::SetOriginPoint(const TCADPoint& origin) {
    if (SamePoint(origin, originPoint_))
        return;
    originPoint_ = origin;
    pageLayer_->SetOriginPoint(origin);
    Navigated();
}

void TCADView::SetPageWidth(double width) {
    if (width == pageWidth_)
        return;
    pageWidth_ = width;
    pageLayer_->SetPageWidth(width);
    SetPageRange(HorzScrollBar(), width, GetDisplayScale());
    // The horizontal position is set at once from the centre's X, while SetPageHeight leaves the
    // vertical one to the next UpdateRulersAndScrollBars.
    HorzScrollBar().SetPosition(RoundToDevice(GetCenter().X));
    Refresh(true);
}

// The position follows with the next UpdateRulersAndScrollBars.
void TCADView::SetPageHeight(double height) {
    if (height == pageHeight_)
        return;
    pageHeight_ = height;
    pageLayer_->SetPageHeight(height);
    SetPageRange(VertScrollBar(), height, GetDisplayScale());
    Refresh(true);
}

void TCADView::FitTo(int area) {
    TCADRect r = pageLayer_->GetPageRect();
    // Area 2 flattens the page to its middle line, so only the width decides the fit and the
    // height is the margins alone (10 units). Area 0 with a document widens the rectangle to take
    // in the drawing, and any other area fits the page alone.
    if (area == 2) {
        const double middle = (r.Top + r.Bottom) / 2;
        r.Top = middle;
        r.Bottom = middle;
    } else if (area == 0 && GetDocument()) {
        UnionCADRect(r, r, GetDocument()->GetRect());
    }
    constexpr double kMargin = 5;
    r.Left -= kMargin;
    r.Right += kMargin;
    // Top is the larger Y, as world Y counts upward, so the margin raises Top and lowers Bottom.
    r.Top += kMargin;
    r.Bottom -= kMargin;
    viewPort_->ZoomToWindow(CADRectCenter(r), CADRectWidth(r), CADRectHeight(r));
    Navigated();
}

} // namespace zor
