/*
 * Converts between the drawing's stored device mode and a QPrinter's page layout. The device mode
 * holds a Windows paper code, a size in tenths of a millimetre, orientation 1 or 2, and copies.
 * ApplyToPrinter writes these values into a QPrinter, and ReadFromPrinter reads them back in the
 * same units.
 */
#include "dialogs/PrinterSettings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

namespace zor::app {

void ApplyToPrinter(const vecdraft::TxDeviceMode& settings, QPrinter& printer) {
    const QPageSize::PageSizeId id = QPageSize::id(settings.paperSize);
    // A user-defined code, or a code Qt maps to Custom, takes the explicit size instead; for
    // example 2100 by 2970 becomes 210 by 297 mm. If either dimension is not positive, the printer
    // keeps its current page size.
    if (IsUserDefinedPaper(settings.paperSize) || id == QPageSize::Custom) {
        if (settings.paperWidth > 0 && settings.paperLength > 0)
            printer.setPageSize(QPageSize(QSizeF(settings.paperWidth / 10.0, settings.paperLength / 10.0),
                                          QPageSize::Millimeter, {}, QPageSize::ExactMatch));
    } else {
        printer.setPageSize(QPageSize(id));
    }
    printer.setPageOrientation(settings.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A copy count of zero or below is raised to 1.
    printer.setCopyCount(std::max(settings.copies, 1));
}

vecdraft::TxDeviceMode ReadFromPrinter(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QPageSize page = layout.pageSize();
    const QSizeF size = page.size(QPageSize::Millimeter);
    vecdraft::TxDeviceMode settings;
    const int code = page.windowsId();
    // A page with no Windows code is stored as 256, user-defined. Sizes are rounded to tenths, so
    // 209.97 mm becomes 2100.
    settings.paperSize = code > 0 ? code : 256;
    settings.paperWidth = static_cast<std::int32_t>(std::lround(size.width() * 10));
    settings.paperLength = static_cast<std::int32_t>(std::lround(size.height() * 10));
    settings.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    settings.copies = printer.copyCount();
    return settings;
}

} // namespace zor::app
