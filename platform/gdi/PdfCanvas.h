#pragma once

#include "gdi/PainterCanvas.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>

#include <memory>

namespace zor::gdi {

namespace detail {
// Holds the writer so that it exists before the canvas starts painting on it.
struct PdfWriterHolder {
    PdfWriterHolder(const QString& fileName, const QPageSize& pageSize, int resolution, const QMarginsF& margins);
    std::unique_ptr<QPdfWriter> writer;
};
} // namespace detail

// A PDF file as a printer: device pixels at the given resolution, the printable
// area inside the margins (millimetres) and the first page open. The file is
// complete after End() or destruction.
class PdfCanvas : private detail::PdfWriterHolder, public PainterCanvas {
public:
    // Throws CanvasError for a resolution below 1, margins that do not fit the
    // page, or a file that cannot be written.
    PdfCanvas(const QString& fileName, const QPageSize& pageSize, int resolution, const QMarginsF& margins = {});
};

} // namespace zor::gdi
