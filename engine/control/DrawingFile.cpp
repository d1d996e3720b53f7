/*
 * Saves and loads a drawing as the document's own record followed by the view's grid size as one
 * double. WriteDrawing and ReadDrawing must keep that order. ReadDrawing reads the grid size only
 * for file versions above 4, from inside the document loader's version callback, and then copies
 * the loaded page size onto the view. SaveDrawing builds the whole record in memory before one
 * write and commit.
 */
#include "control/DrawingFile.h"

#include "exchange/files/SaveFileStream.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "view/CADView.h"

#include <QFile>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace zor {

namespace {

// The last version whose files end with the document record.
constexpr std::int32_t kLastVersionWithoutGrid = 4;

// Every entry point goes through here, so a view without a document throws std::logic_error before
// any byte is read or written.
TCADViewData& DocumentOf(const TCADView& view) {
    TCADViewData* document = view.GetDocument();
    if (!document)
        throw std::logic_error("The view shows no document");
    return *document;
}

// Needs at least sizeof(double) bytes left, and rejects NaN and infinities as a damaged record, so
// the view never receives a grid size that is not a finite number.
double ReadGridSize(io::Stream& stream) {
    if (stream.Remaining() < static_cast<std::int64_t>(sizeof(double)))
        throw io::DamagedRecordError("Invalid ZOR CAD file: the grid size is missing.");
    const double size = stream.ReadDouble();
    if (!std::isfinite(size))
        throw io::DamagedRecordError("Invalid ZOR CAD file: the grid size is not a finite number.");
    return size;
}

} // namespace

// The grid size follows the document record; ReadDrawing expects it there for any version above
// kLastVersionWithoutGrid.
void WriteDrawing(const TCADView& view, io::Stream& stream) {
    DocumentOf(view).SaveToStream(stream);
    stream.WriteDouble(view.GetGridSize());
}

void ReadDrawing(TCADView& view, io::Stream& stream, const std::function<void()>& beforeReplace) {
    TCADViewData& document = DocumentOf(view);
    std::optional<double> gridSize;
    // The loader calls this with the file's version. A version-5 file has its grid size read and
    // checked here, so a missing or non-finite one throws before beforeReplace runs. For version 4
    // or lower nothing is read, and the view keeps its current grid size.
    document.LoadFromStream(stream, [&](std::int32_t version) {
        if (version > kLastVersionWithoutGrid)
            gridSize = ReadGridSize(stream);
        if (beforeReplace)
            beforeReplace();
    });
    // The page size lives in the document record, so it is copied to the view only after
    // LoadFromStream has returned.
    view.SetPageWidth(document.GetPageWidth());
    view.SetPageHeight(document.GetPageHeight());
    if (gridSize)
        view.SetGridSize(*gridSize);
}

void SaveDrawing(const TCADView& view, TSaveFileStream& file) {
    // Records are written a few bytes at a time: into memory first, then to
    // the file in one piece.
    io::MemoryStream bytes;
    WriteDrawing(view, bytes);
    const std::vector<std::uint8_t>& all = bytes.Bytes();
    file.Write(all.data(), all.size());
    // Commit comes only after the single Write of all the bytes.
    file.Commit();
}

// Converts the name to Qt's local 8-bit file name encoding, so the string can be used as a path by
// byte-oriented file calls.
std::string LocalFileName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

} // namespace zor
