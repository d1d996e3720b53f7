/*
 * Writes the grid as a BIFF8 workbook inside a compound file. Execute checks the sheet limits,
 * turns every cell's text into UTF-16 and its style into a TBiffCellFormat through CellFormat, and
 * feeds them to TBiffWorkbook in row order. It sets each row's height from its first cell's
 * extent, then wraps the workbook stream in a compound file saved through a save-file stream.
 */
#include "exchange/partslist/XLSExport.h"

#include "exchange/files/SaveError.h"
#include "exchange/files/SaveFileStream.h"
#include "exchange/partslist/BiffWorkbook.h"
#include "gdi/Color.h"
#include "model/document/Layer.h"
#include "model/geometry/StyleGeometry.h"
#include "model/grid/GridElement.h"
#include "model/styles/ComplexStyle.h"
#include "ole/CompoundFileWriter.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zor {

namespace {

// The class of a BIFF8 workbook file.
constexpr ole::ClassId kWorkbookClass = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr int kMaxFontNameUnits = 31;
constexpr const char16_t* kFallbackFontName = u"Arial";
constexpr double kTwipsPerMillimetre = 1440 / 25.4;

std::u16string Utf16(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String();
}

// An empty name falls back to Arial. A longer name is cut to 31 UTF-16 units, dropping a trailing
// high surrogate so that no character is split.
std::u16string FontName(const std::string& name) {
    std::u16string units = Utf16(name);
    if (units.empty())
        return kFallbackFontName;
    if (units.size() > kMaxFontNameUnits) {
        units.resize(kMaxFontNameUnits);
        if (QChar::isHighSurrogate(units.back()))
            units.pop_back(); // never half a character
    }
    return units;
}

TBiffHorizontal Horizontal(TTextHorizontalAlign align) {
    switch (align) {
    case thaLeft: return bhLeft;
    case thaCenter: return bhCenter;
    case thaRight: return bhRight;
    default: return bhGeneral;
    }
}

TBiffVertical Vertical(TTextVerticalAlign align) {
    switch (align) {
    case tvaTop: return bvTop;
    case tvaMiddle: return bvCenter;
    default: return bvBottom;
    }
}

// Turns 0x00BBGGRR into the workbook's 0x00RRGGBB: a resolved 0x000080FF gives 0xFF8000.
std::uint32_t Rgb(std::int32_t color) {
    const gdi::Color c = gdi::ResolveColor(static_cast<gdi::Color>(color)); // 0x00BBGGRR
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

TBiffCellFormat CellFormat(const TComplexStyle& style, const TLayer* layer) {
    const TTextStyleProperties& text = style.GetTextProperties();
    const TCADFont& font = text.GetFont();
    TBiffCellFormat format;
    format.font.name = FontName(font.GetName());
    // Sizes are taken as absolute points between 1 and 409, then multiplied by 20 for twips: 12
    // gives 240, -8 gives 160 and 0 gives 20.
    const int points = std::clamp(std::abs(font.GetSize()), 1, 409);
    format.font.height = static_cast<std::uint16_t>(points * 20);
    if (layer && layer->GetUseDefaultStyle())
        format.font.color = Rgb(layer->GetDefaultStyle().GetLineProperties().GetColor());
    else if (font.GetColor() != TGridElement::kCurrentRowColor)
        format.font.color = Rgb(font.GetColor());
    format.font.bold = font.GetStyle() & fsBold;
    format.font.italic = font.GetStyle() & fsItalic;
    format.font.underline = font.GetStyle() & fsUnderline;
    format.horizontal = Horizontal(text.GetHorizontalAlign());
    format.vertical = Vertical(text.GetVerticalAlign());
    format.borders = true;
    return format;
}

} // namespace

TXLSExport::TXLSExport(const TGridElement& grid, QString fileName) : TCustomExport(grid, std::move(fileName)) {}

// Uses bijective base 26. For 28, n - 1 = 27 leaves remainder 1, giving 'B'; then n = 1 gives 'A',
// so the result is "AB". 256 gives "IV".
std::string TXLSExport::ColumnLetters(int column) {
    std::string letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

void TXLSExport::Execute() {
    const int rows = RowCount();
    const int columns = ColumnCount();
    // Both limits are checked before any cell is built, so a grid that is too large fails with its
    // counts in the message rather than inside AddCell.
    if (columns > TBiffWorkbook::kMaxColumns)
        throw TSaveError("The parts list has " + std::to_string(columns) + " columns; a worksheet holds " +
                         std::to_string(TBiffWorkbook::kMaxColumns) + " (A to " +
                         ColumnLetters(TBiffWorkbook::kMaxColumns) + ")");
    if (rows > TBiffWorkbook::kMaxRows)
        throw TSaveError("The parts list has " + std::to_string(rows) + " rows; a worksheet holds " +
                         std::to_string(TBiffWorkbook::kMaxRows));

    TBiffWorkbook workbook;
    const TLayer* layer = GetGrid().GetLayer();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::u16string text = Utf16(CellText(r, c));
            // Checked here as well so that the message names the cell, such as B3 for column index
            // 1 in row index 2.
            if (text.size() > static_cast<std::size_t>(TBiffWorkbook::kMaxTextLength))
                throw TSaveError("The text of cell " + ColumnLetters(c + 1) + std::to_string(r + 1) + " has " +
                                 std::to_string(text.size()) + " characters; a worksheet cell holds " +
                                 std::to_string(TBiffWorkbook::kMaxTextLength));
            workbook.AddCell(r, c, text, CellFormat(CellStyle(r, c), layer));
        }
        // The row's height comes from its column-0 cell, taken as millimetres: 5 mm is 5 × 1440 /
        // 25.4 ≈ 283.46, rounded to 283 twips. Rows without that cell keep the default, and so do
        // heights that round below 1 or are not finite.
        if (TStyleGeometry* cell = GetGrid().GetCell(r, 0)) {
            const TCADRect extent = TGridElement::GetGeometryRect(*cell);
            const double twips = std::nearbyint(std::abs(extent.Top - extent.Bottom) * kTwipsPerMillimetre);
            if (std::isfinite(twips) && twips >= 1)
                workbook.SetRowHeight(
                    r, static_cast<std::uint16_t>(std::min(twips, double{TBiffWorkbook::kMaxRowHeight})));
        }
    }

    // Builds one root storage with the workbook class and a single stream named Workbook.
    ole::StorageNode root;
    root.classId = kWorkbookClass;
    root.streams.push_back({u"Workbook", workbook.Stream()});
    const std::vector<std::uint8_t> file = ole::WriteCompoundFile(root);
    TSaveFileStream out(GetFileName());
    out.Write(file.data(), file.size());
    out.Commit();
}

} // namespace zor
