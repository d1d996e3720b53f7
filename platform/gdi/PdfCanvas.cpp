/*
 * Makes a PDF writer with the given resolution and millimetre page layout and paints on it; a bad
 * resolution or margins throw CanvasError.
 */
#include "gdi/PdfCanvas.h"

#include <QPageLayout>

namespace zor::gdi {

namespace detail {

PdfWriterHolder::PdfWriterHolder(const QString& fileName, const QPageSize& pageSize, int resolution,
                                 const QMarginsF& margins) {
    if (resolution < 1)
        throw CanvasError("A PDF needs a resolution of at least 1 pixel per inch");
    writer = std::make_unique<QPdfWriter>(fileName);
    writer->setResolution(resolution);
    if (!writer->setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, margins, QPageLayout::Millimeter)))
        throw CanvasError("The PDF page margins do not fit the page");
}

} // namespace detail

// The holder base is listed first, so the writer exists before PainterCanvas starts painting on
// it.
PdfCanvas::PdfCanvas(const QString& fileName, const QPageSize& pageSize, int resolution, const QMarginsF& margins)
    : PdfWriterHolder(fileName, pageSize, resolution, margins), PainterCanvas(*writer) {}

} // namespace zor::gdi
