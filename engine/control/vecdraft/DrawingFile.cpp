#include "control/vecdraft/DrawingFile.h"

#include "control/vecdraft/SettingLimits.h"
#include "exchange/files/SaveFileStream.h"
#include "model/document/CADViewData.h"
#include "view/CADPageLayer.h"
#include "view/CADView.h"

#include <QFile>

#include <optional>
#include <stdexcept>

namespace zor {

namespace {

// The last version whose files end with the document record.
constexpr std::int32_t kLastVersionWithoutGrid = 4;

TCADViewData& DocumentOf(const TCADView& view) {
    TCADViewData* document = view.GetDocument();
    if (!document)
        throw std::logic_error("The view shows no document");
    return *document;
}

double ReadGridSize(io::Stream& stream) {
    if (stream.Remaining() < static_cast<std::int64_t>(sizeof(double)))
        throw io::DamagedRecordError("Invalid ZOR CAD file: the grid size is missing.");
    // A size no put accepts opens as the default: the drawing before it is
    // whole, and refusing the file would lose it.
    const double size = stream.ReadDouble();
    return limits::IsAboveZero(size) ? size : TCADPageLayer::DefaultGridSize;
}

// Page and printer settings no put accepts open as their defaults. A page
// size of 0 is a document whose page no host set: the document keeps it, and
// the view shows its own default page.
void KeepSettingsInLimits(TCADViewData& document) {
    if (!limits::IsAboveZero(document.GetPageWidth()))
        document.SetPageWidth(0);
    if (!limits::IsAboveZero(document.GetPageHeight()))
        document.SetPageHeight(0);
    if (!limits::IsAboveZero(document.GetPrinterPaperWidth()))
        document.SetPrinterPaperWidth(TCADViewData::DefaultPrinterPaperWidth);
    if (!limits::IsAboveZero(document.GetPrinterPaperHeight()))
        document.SetPrinterPaperHeight(TCADViewData::DefaultPrinterPaperHeight);
    if (!limits::IsKnownPaperSize(document.GetPrintPaperSize()))
        document.SetPrintPaperSize(0);
}

double PageSizeOrDefault(double size, double fallback) {
    return size > 0 ? size : fallback;
}

} // namespace

void WriteDrawing(const TCADView& view, io::Stream& stream) {
    DocumentOf(view).SaveToStream(stream);
    stream.WriteDouble(view.GetGridSize());
}

void ReadDrawing(TCADView& view, io::Stream& stream, const std::function<void()>& beforeReplace) {
    TCADViewData& document = DocumentOf(view);
    std::optional<double> gridSize;
    document.LoadFromStream(stream, [&](std::int32_t version) {
        if (version > kLastVersionWithoutGrid)
            gridSize = ReadGridSize(stream);
        if (beforeReplace)
            beforeReplace();
    });
    KeepSettingsInLimits(document);
    view.SetPageWidth(PageSizeOrDefault(document.GetPageWidth(), TCADView::DefaultPageWidth));
    view.SetPageHeight(PageSizeOrDefault(document.GetPageHeight(), TCADView::DefaultPageHeight));
    if (gridSize)
        view.SetGridSize(*gridSize);
}

void SaveDrawing(const TCADView& view, TSaveFileStream& file) {
    WriteDrawing(view, file);
    file.Commit();
}

std::string LocalFileName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

} // namespace zor
