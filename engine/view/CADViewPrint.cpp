// Printing and pictures: the document painted through a view port of its
// own for the printer, a metafile or a bitmap.

#include "view/CADView.h"

#include "gdi/EmfCanvas.h"
#include "gdi/ImageCanvas.h"
#include "gdi/PainterCanvas.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/elements/Elements.h"
#include "view/CADDrawGeometry.h"
#include "view/CADPageLayer.h"
#include "view/CADViewPort.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace zor {

namespace {

// Beyond this a region is a damaged extent, not a drawing to print.
constexpr std::int64_t kMaxSheetsEachWay = 1000;

TCADRect Spanned(const TCADPoint& a, const TCADPoint& b) {
    return MakeCADRect(std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y));
}

// What the window shows, through the screen's view port.
TCADRect CurrentView(const TCADViewPort& screen) {
    const gdi::Rect& window = screen.GetWindowRect();
    return Spanned(screen.WindowToWorld(TPoint{0, 0}), screen.WindowToWorld(TPoint{window.right, window.bottom}));
}

// Sheets across one way: one when the region fills the paper within three
// pixels, else as many printable areas as it takes.
int SheetsAlong(std::int64_t length, int printable, int paper) {
    if (std::llabs(length - paper) <= 3)
        return 1;
    const std::int64_t sheets = std::max<std::int64_t>((length + printable - 1) / printable, 1);
    if (sheets > kMaxSheetsEachWay)
        throw TPrintError("Printing at real size would take " + std::to_string(sheets) + " sheets one way (at most " +
                          std::to_string(kMaxSheetsEachWay) + ")");
    return static_cast<int>(sheets);
}

// The document stores the paper of its own size in tenths of a millimetre.
std::int32_t PaperTenths(double stored) {
    if (std::isnan(stored))
        return 0;
    return static_cast<std::int32_t>(std::trunc(std::clamp(stored, double(std::numeric_limits<std::int32_t>::min()),
                                                           double(std::numeric_limits<std::int32_t>::max()))));
}

void PanOrFail(TCADViewPort& port, double dx, double dy) {
    if (!port.Pan(dx, dy))
        throw TPrintError("The printed region cannot be placed on the sheet");
}

QImage NewPicture(const TPictureSize& size) {
    QImage picture(size.width, size.height, QImage::Format_RGB32);
    if (picture.isNull())
        throw TPictureError("There is no memory for a picture of " + std::to_string(size.width) + " x " +
                            std::to_string(size.height) + " pixels");
    picture.fill(Qt::white);
    return picture;
}

TCADRect ExtentOf(const TElements* elements) {
    if (!elements || elements->Count() == 0)
        throw TPictureError("There are no elements to draw");
    return elements->GetRect();
}

// A picture of the region at 4 pixels per millimetre, and its view port.
struct RealSizeFrame {
    RealSizeFrame(const TCADViewPort& screen, const TCADRect& region) : port(screen.GetWindowRect(), false, 0) {
        port.SetDisplayScale(1);
        size =
            TPictureSize::Checked(port.WorldToPixels(CADRectWidth(region)), port.WorldToPixels(CADRectHeight(region)));
        port.SetWindowRect({0, 0, size.width, size.height});
        port.ZoomToWindow(CADRectCenter(region), CADRectWidth(region), CADRectHeight(region));
    }

    TCADViewPort port;
    TPictureSize size;
};

} // namespace

TCADPrinter& TCADView::GetPrinter() {
    if (!printer_) {
        printer_ = std::make_unique<TCADPrinter>();
        pageLayer_->PrinterCaps = [printer = printer_.get()] {
            return std::optional<gdi::DeviceCaps>(printer->GetDeviceCaps());
        };
    }
    return *printer_;
}

bool TCADView::SetupPrinter(const std::string& printerName, int copies, const TPrinterSettings* settings, int) {
    if (printerName.empty())
        return true;
    TCADPrinter& printer = GetPrinter();
    printer.SelectPrinter(printerName);
    if (settings) {
        printer.SetSettings(*settings);
        return false;
    }
    if (!document_)
        throw std::logic_error("The view has no document to take the printer settings from");
    TPrinterSettings own = printer.GetSettings();
    const std::int32_t paper = document_->GetPrintPaperSize();
    // A paper of the page's own size: the page is one printable area.
    pageLayer_->SetPageIsPrintArea(paper == 0);
    own.paperSize = paper == 0 ? TPrinterSettings::kPaperUser : paper;
    own.paperWidth = PaperTenths(document_->GetPrinterPaperWidth());
    own.paperLength = PaperTenths(document_->GetPrinterPaperHeight());
    own.copies = copies;
    own.orientation = document_->GetPrintLandscape() ? TPrinterSettings::poLandscape : TPrinterSettings::poPortrait;
    printer.SetSettings(own);
    return false;
}

bool TCADView::PrintOut(TPrintOutRange range, int, int, bool fitToPaper, const std::string& printerName, int copies,
                        const TElements* selection, const TPrinterSettings* settings, int orientation) {
    if (SetupPrinter(printerName, copies, settings, orientation))
        return false;

    TCADRect region;
    switch (range) {
    case tPrintAll:
    case tPrintFromTo:
    case tPrintCurrentPage: region = MakeCADRect(0, pageHeight_, pageWidth_, 0); break;
    case tPrintSelection:
        if (!selection || selection->Count() == 0)
            throw TPrintError("Nothing is selected, so there is nothing to print");
        region = selection->GetRect();
        break;
    case tPrintCurrentView: region = CurrentView(*viewPort_); break;
    default: throw TPrintError("There is no print range " + std::to_string(range));
    }

    TCADPrinter& printer = GetPrinter();
    const gdi::DeviceCaps caps = printer.GetDeviceCaps();
    if (caps.horzRes < 1 || caps.vertRes < 1 || caps.logPixelsX < 1)
        throw TPrintError("The printer has no printable area");
    TCADViewPort port(gdi::Rect{0, 0, caps.horzRes, caps.vertRes}, true, caps.logPixelsX);
    port.SetDisplayScale(1);
    port.SetPrinting(true);
    port.ZoomToWindow(CADRectCenter(region), CADRectWidth(region), CADRectHeight(region));
    if (!fitToPaper)
        port.SetDisplayScale(1);

    const int columns = SheetsAlong(port.WorldToPixels(CADRectWidth(region)), caps.horzRes, caps.physicalWidth);
    const int rows = SheetsAlong(port.WorldToPixels(CADRectHeight(region)), caps.vertRes, caps.physicalHeight);
    // One sheet: the region starts at the paper's corner; several: at the
    // printable area's, so that the sheets join.
    const TCADPoint corner =
        port.DeviceToWorld(columns == 1 ? -caps.physicalOffsetX : 0, rows == 1 ? -caps.physicalOffsetY : 0);
    PanOrFail(port, region.Left - corner.X, region.Top - corner.Y);
    const double stepX = port.PixelsToWorld(caps.horzRes);
    const double stepY = port.PixelsToWorld(caps.vertRes);

    gdi::PainterCanvas canvas(printer.Device());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if ((row > 0 || column > 0) && !canvas.NewPage())
                throw TPrintError("The printer could not start another sheet");
            PaintDocument(canvas, true, port);
            PanOrFail(port, stepX, 0);
        }
        PanOrFail(port, -columns * stepX, 0);
        PanOrFail(port, 0, -stepY);
    }
    if (!canvas.End())
        throw TPrintError("The print job could not be finished");
    return true;
}

QByteArray TCADView::DrawToMetafile(TPictureKind kind, const TElements* elements) {
    const RealSizeFrame frame(*viewPort_, PictureRegion(kind, elements));
    gdi::EmfCanvas canvas(frame.size.width, frame.size.height);
    PaintDocument(canvas, true, frame.port);
    return canvas.Bytes();
}

QImage TCADView::DrawToBitmap(TPictureKind kind, const TElements* elements) {
    const RealSizeFrame frame(*viewPort_, PictureRegion(kind, elements));
    QImage picture = NewPicture(frame.size);
    gdi::ImageCanvas canvas(picture);
    PaintDocument(canvas, true, frame.port);
    return picture;
}

QImage TCADView::DrawDocumentToBitmap() {
    return DrawToBitmap(pkPageAndDrawing, nullptr);
}

QImage TCADView::DrawElementsToBitmap(const TElements& list) {
    const RealSizeFrame frame(*viewPort_, ExtentOf(&list));
    QImage picture = NewPicture(frame.size);
    gdi::ImageCanvas canvas(picture);
    PaintElements(canvas, frame.port, list);
    return picture;
}

QImage TCADView::DrawElementsToGraphic(const TElements& list, int height, int width) {
    const TCADRect region = ExtentOf(&list);
    const TPictureSize size = TPictureSize::Checked(width, height);
    TCADViewPort port(gdi::Rect{0, 0, size.width, size.height}, false, 0);
    port.ZoomToWindow(CADRectCenter(region), CADRectWidth(region), CADRectHeight(region));
    QImage picture = NewPicture(size);
    gdi::ImageCanvas canvas(picture);
    PaintElements(canvas, port, list);
    return picture;
}

QImage TCADView::DrawElementToBitmap(TElement& element, int height, int width) {
    const TPictureSize size = TPictureSize::Checked(width, height);
    QImage picture = NewPicture(size);
    TCADViewPort port(gdi::Rect{0, 0, size.width, size.height}, false, 0);
    port.SetCenter(GetCenter());
    port.SetDisplayScale(GetDisplayScale());
    port.SetRotation(GetRotation());
    const TCADRect region = element.GetRect();
    port.ZoomToWindow(CADRectCenter(region), CADRectWidth(region) + 1, CADRectHeight(region) + 1);
    const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForBitmap(picture, port, dmNormal);
    painter->SetDrawConnectionPoints(false);
    painter->DrawElement(element);
    return picture;
}

TCADRect TCADView::PictureRegion(TPictureKind kind, const TElements* elements) const {
    switch (kind) {
    case pkPageAndDrawing: {
        TCADRect region = pageLayer_->GetPageRect();
        if (document_)
            UnionCADRect(region, region, document_->GetRect());
        return region;
    }
    case pkElements: return ExtentOf(elements);
    case pkCurrentView: return CurrentView(*viewPort_);
    }
    throw TPictureError("There is no picture kind " + std::to_string(kind));
}

} // namespace zor
