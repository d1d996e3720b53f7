#pragma once

#include "exchange/partslist/BiffPalette.h"
#include "exchange/partslist/BiffSharedStrings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zor {

class TBiffStream;

struct TBiffFont {
    std::u16string name;
    std::uint16_t height = 200;         // twips
    std::optional<std::uint32_t> color; // 0x00RRGGBB; none: the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum TBiffHorizontal : std::uint8_t {
    bhGeneral = 0,
    bhLeft = 1,
    bhCenter = 2,
    bhRight = 3,
};
enum TBiffVertical : std::uint8_t {
    bvTop = 0,
    bvCenter = 1,
    bvBottom = 2,
};

struct TBiffCellFormat {
    TBiffFont font;
    TBiffHorizontal horizontal = bhGeneral;
    TBiffVertical vertical = bvBottom;
    bool borders = false; // thin lines on all four sides
};

// A workbook of one worksheet, "Sheet1", holding text cells, as the stream
// of a BIFF8 workbook file: the workbook globals (code page UTF-16, window,
// fonts, cell formats, the Normal style, the palette, the sheet's entry and
// the shared strings), then the sheet (dimensions, rows with their heights,
// cells, window).
class TBiffWorkbook {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxTextLength = 32767;
    static constexpr std::uint16_t kMaxRowHeight = 8192; // twips

    // Cells come row by row, each row from left to right; an empty text makes
    // a blank cell that keeps its format. Throws TSaveError past the
    // sheet's limits or when the cells need too many fonts or formats,
    // std::logic_error for a cell out of order.
    void AddCell(int row, int column, const std::u16string& text, const TBiffCellFormat& format);
    // Twips, at most kMaxRowHeight; for a row that has cells.
    void SetRowHeight(int row, std::uint16_t twips);

    // The stream, at least 4096 bytes so that it never goes into the
    // compound file's small-stream area.
    std::vector<std::uint8_t> Stream() const;

private:
    struct TCell {
        std::uint16_t column;
        std::uint16_t xf;
        std::optional<std::uint32_t> text; // the shared string; none: blank
    };
    struct TRow {
        std::uint16_t index;
        std::uint16_t height = 0; // 0: the sheet's default
        std::vector<TCell> cells;
    };

    std::uint16_t FontIndex(const TBiffFont& font);
    std::uint16_t XfIndex(const TBiffCellFormat& format);
    void WriteGlobals(TBiffStream& stream, std::size_t& sheetOffsetAt) const;
    void WriteSheet(TBiffStream& stream) const;

    TBiffPalette palette_;
    TBiffSharedStrings strings_;
    // Record bodies of our fonts and formats, each once, with their indices.
    std::vector<std::string> fonts_;
    std::unordered_map<std::string, std::uint16_t> fontIndices_;
    std::vector<std::string> xfs_;
    std::unordered_map<std::string, std::uint16_t> xfIndices_;
    std::vector<TRow> rows_;
    int columnCount_ = 0;
};

} // namespace zor
