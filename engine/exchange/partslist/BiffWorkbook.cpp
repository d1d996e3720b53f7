/*
 * Builds a BIFF8 Workbook stream in memory from text cells. AddCell checks each cell's place and
 * gets a format index from XfIndex, which first gets a font index from FontIndex, then stores the
 * text in the shared-string table. Both index methods key their records by the exact body bytes,
 * so equal formats share one record. Stream writes the globals, patches the sheet's offset into
 * them, then writes the sheet and pads the result.
 */
#include "exchange/partslist/BiffWorkbook.h"

#include "exchange/files/SaveError.h"
#include "exchange/partslist/BiffStream.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zor {

namespace {

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsKind = 0x0005, kWorksheetKind = 0x0010;
constexpr std::uint16_t kUtf16CodePage = 1200;
constexpr std::uint16_t kAutomaticColor = 0x7FFF;
constexpr std::uint16_t kWindowTextColor = 64;
constexpr std::uint16_t kDefaultStyleFonts = 4; // font index 4 does not exist
constexpr std::uint16_t kDefaultXfs = 16;       // 15 style formats, then the default cell format
constexpr std::uint16_t kDefaultCellXf = 15;
constexpr std::size_t kMaxFonts = 500;
constexpr std::size_t kMaxXfs = 4000;
constexpr std::size_t kMinStreamSize = 4096;
constexpr int kRowsPerBlock = 32;

// Copies the bytes into a string so that a body can serve as a map key and be written later.
std::string Body(const TBiffStream& body) {
    return std::string(body.Data().begin(), body.Data().end());
}

// Equal arguments give equal bytes, which is how FontIndex spots a repeated font. Height is in
// twips, 200 being 10 points; weight is 700 for bold and 400 otherwise.
std::string FontBody(std::u16string_view name, std::uint16_t height, std::uint16_t color, bool bold, bool italic,
                     bool underline) {
    TBiffStream body;
    body.U16(height);
    // Bit 0 repeats the weight's boldness for readers that look only there.
    body.U16(static_cast<std::uint16_t>((bold ? 0x0001 : 0) | (italic ? 0x0002 : 0)));
    body.U16(color);
    body.U16(bold ? 700 : 400);
    body.U16(0); // neither superscript nor subscript
    body.U8(underline ? 1 : 0);
    body.U8(0); // family
    body.U8(1); // default character set
    body.U8(0);
    body.ShortString(name);
    return Body(body);
}

// Flags: locked, and for a style its parent field all ones.
std::string XfBody(std::uint16_t font, bool style, std::uint8_t alignment, std::uint8_t used, bool borders) {
    TBiffStream body;
    body.U16(font);
    body.U16(0); // General number format
    // 0xFFF5 sets bit 2 as well as bit 0 and fills the top twelve bits. A cell format's zero
    // parent points at the Normal style, which is index 0.
    body.U16(style ? 0xFFF5 : 0x0001);
    body.U8(alignment);
    body.U8(0); // no rotation
    body.U8(0); // no indent
    body.U8(used);
    constexpr std::uint32_t thin = 1;
    // Line style 1 goes in each of four four-bit fields, and colour 64 in seven-bit fields at bits
    // 16 and 23, then at bits 0 and 7 of the next word.
    body.U32(borders ? thin | thin << 4 | thin << 8 | thin << 12 | std::uint32_t{kWindowTextColor} << 16 |
                           std::uint32_t{kWindowTextColor} << 23
                     : 0);
    body.U32(borders ? std::uint32_t{kWindowTextColor} | std::uint32_t{kWindowTextColor} << 7 : 0);
    body.U16(0x20C0); // no fill: foreground 64, background 65
    return Body(body);
}

void Record(TBiffStream& stream, std::uint16_t type, const std::string& body) {
    stream.Begin(type);
    stream.Bytes(body.data(), body.size());
    stream.End();
}

void Bof(TBiffStream& stream, std::uint16_t kind) {
    stream.Begin(brBof);
    stream.U16(kBiff8);
    stream.U16(kind);
    stream.U16(0x0DBB); // build
    stream.U16(0x07CC); // year
    stream.U32(0);
    stream.U32(6); // lowest version that reads it: BIFF8
    stream.End();
}

void Eof(TBiffStream& stream) {
    stream.Begin(brEof);
    stream.End();
}

} // namespace

// Returns the index of the font's record, adding the record on first use. The colour becomes a
// palette index before the body is built, so colours that map to one index share a font. Four
// standard fonts take indices 0 to 3 and index 4 is skipped, so fonts_[i] is numbered 5 + i and
// the first added font gets 5. The limit is checked only for a new body.
std::uint16_t TBiffWorkbook::FontIndex(const TBiffFont& font) {
    const std::uint16_t color = font.color ? palette_.IndexOf(*font.color) : kAutomaticColor;
    std::string body = FontBody(font.name, font.height, color, font.bold, font.italic, font.underline);
    if (const auto found = fontIndices_.find(body); found != fontIndices_.end())
        return found->second;
    if (fonts_.size() >= kMaxFonts)
        throw TSaveError("The parts list uses more than " + std::to_string(kMaxFonts) +
                         " different fonts, more than a workbook holds");
    const auto index = static_cast<std::uint16_t>(kDefaultStyleFonts + 1 + fonts_.size());
    fontIndices_.emplace(body, index);
    fonts_.push_back(std::move(body));
    return index;
}

// Uses the same scheme for formats: xfs_[i] is numbered 16 + i, after the sixteen fixed records.
// FontIndex runs first, so a format refused at the limit can still have added its font.
std::uint16_t TBiffWorkbook::XfIndex(const TBiffCellFormat& format) {
    constexpr std::uint8_t usedFontAlignmentBorder = 0x38;
    std::string body =
        XfBody(FontIndex(format.font), false, static_cast<std::uint8_t>(format.horizontal | format.vertical << 4),
               usedFontAlignmentBorder, format.borders);
    if (const auto found = xfIndices_.find(body); found != xfIndices_.end())
        return found->second;
    if (xfs_.size() >= kMaxXfs)
        throw TSaveError("The parts list uses more than " + std::to_string(kMaxXfs) +
                         " different cell formats, more than a workbook holds");
    const auto index = static_cast<std::uint16_t>(kDefaultXfs + xfs_.size());
    xfIndices_.emplace(body, index);
    xfs_.push_back(std::move(body));
    return index;
}

void TBiffWorkbook::AddCell(int row, int column, const std::u16string& text, const TBiffCellFormat& format) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw TSaveError("A worksheet has no cell in row " + std::to_string(row + 1) + ", column " +
                         std::to_string(column + 1));
    if (text.size() > static_cast<std::size_t>(kMaxTextLength))
        throw TSaveError("A worksheet cell holds at most " + std::to_string(kMaxTextLength) + " characters");
    // A higher row opens a new row; otherwise the cell must be in the last row and to the right of
    // its last cell. After (3, 2), cell (3, 5) is accepted, while (3, 2), (3, 1) and (2, 0) throw.
    if (rows_.empty() || rows_.back().index < row) {
        rows_.push_back({static_cast<std::uint16_t>(row), 0, {}});
    } else if (rows_.back().index != row || rows_.back().cells.back().column >= column) {
        throw std::logic_error("Workbook cells must come row by row, from left to right");
    }
    const std::uint16_t xf = XfIndex(format);
    rows_.back().cells.push_back(
        {static_cast<std::uint16_t>(column), xf, text.empty() ? std::nullopt : std::optional(strings_.Add(text))});
    columnCount_ = std::max(columnCount_, column + 1);
}

// Scans all rows. A row that has no cells yet is not in rows_, so its height is dropped.
void TBiffWorkbook::SetRowHeight(int row, std::uint16_t twips) {
    for (TRow& r : rows_)
        if (r.index == row)
            r.height = std::min(twips, kMaxRowHeight);
}

// The sheet's offset is known only after the globals are written. WriteGlobals leaves a zero and
// reports where it sits; that spot then gets the position right after the globals, which is where
// the sheet begins.
std::vector<std::uint8_t> TBiffWorkbook::Stream() const {
    TBiffStream stream;
    std::size_t sheetOffsetAt = 0;
    WriteGlobals(stream, sheetOffsetAt);
    stream.PatchU32(sheetOffsetAt, static_cast<std::uint32_t>(stream.Position()));
    WriteSheet(stream);
    std::vector<std::uint8_t> bytes = std::move(stream.Data());
    if (bytes.size() < kMinStreamSize)
        bytes.resize(kMinStreamSize, 0);
    return bytes;
}

// The index numbering in FontIndex and XfIndex relies on the standard fonts and fixed formats
// going first, in these counts.
void TBiffWorkbook::WriteGlobals(TBiffStream& stream, std::size_t& sheetOffsetAt) const {
    Bof(stream, kGlobalsKind);
    stream.Begin(brCodePage);
    stream.U16(kUtf16CodePage);
    stream.End();

    stream.Begin(brWindow1);
    stream.U16(0);
    stream.U16(0);
    stream.U16(16000); // width and height, twips
    stream.U16(9000);
    stream.U16(0x0038); // scroll bars and sheet tabs shown
    stream.U16(0);      // the first sheet active and first shown
    stream.U16(0);
    stream.U16(1);   // one sheet selected
    stream.U16(600); // tab bar width, thousandths
    stream.End();

    const std::string standardFont = FontBody(u"Arial", 200, kAutomaticColor, false, false, false);
    for (int i = 0; i < kDefaultStyleFonts; ++i)
        Record(stream, brFont, standardFont);
    for (const std::string& font : fonts_)
        Record(stream, brFont, font);

    // The Normal style, the built-in styles' formats, the default cell format.
    Record(stream, brXf, XfBody(0, true, 0x20, 0x00, false));
    // Fourteen style formats. With Normal before them and the default cell format after, they make
    // the sixteen records, 0 to 15, that kDefaultXfs counts.
    for (std::uint16_t font : {1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        Record(stream, brXf, XfBody(font, true, 0x20, 0xF4, false));
    Record(stream, brXf, XfBody(0, false, 0x20, 0x00, false));
    for (const std::string& xf : xfs_)
        Record(stream, brXf, xf);

    stream.Begin(brStyle);
    stream.U16(0x8000); // built-in, format 0
    stream.U8(0);       // Normal
    stream.U8(0xFF);
    stream.End();

    // Each 0x00RRGGBB colour is written as red, green, blue, then zero: 0x336699 gives 33 66 99
    // 00.
    stream.Begin(brPalette);
    stream.U16(TBiffPalette::kSize);
    for (std::uint32_t rgb : palette_.Colors()) {
        stream.U8(static_cast<std::uint8_t>(rgb >> 16));
        stream.U8(static_cast<std::uint8_t>(rgb >> 8));
        stream.U8(static_cast<std::uint8_t>(rgb));
        stream.U8(0);
    }
    stream.End();

    stream.Begin(brBoundSheet);
    sheetOffsetAt = stream.Position();
    stream.U32(0);
    stream.U8(0); // visible
    stream.U8(0); // a worksheet
    stream.ShortString(u"Sheet1");
    stream.End();

    strings_.Write(stream);
    Eof(stream);
}

void TBiffWorkbook::WriteSheet(TBiffStream& stream) const {
    Bof(stream, kWorksheetKind);
    stream.Begin(brDimensions);
    // Writes the first row, one past the last row, column 0 and one past the widest column. Rows 2
    // and 7 over columns 0 to 2 give 2, 8, 0, 3, and an empty sheet gives all zeros.
    stream.U32(rows_.empty() ? 0 : rows_.front().index);
    stream.U32(rows_.empty() ? 0 : rows_.back().index + 1u);
    stream.U16(0);
    stream.U16(static_cast<std::uint16_t>(columnCount_));
    stream.U16(0);
    stream.End();

    // Blocks of rows: their row records, then their cells.
    for (std::size_t first = 0; first < rows_.size(); first += kRowsPerBlock) {
        const std::size_t end = std::min(rows_.size(), first + kRowsPerBlock);
        for (std::size_t r = first; r < end; ++r) {
            const TRow& row = rows_[r];
            stream.Begin(brRow);
            stream.U16(row.index);
            // Writes the first column and one past the last: cells in columns 1 and 4 give 1 and
            // 5. With no height set, the row gets 255 and flags 0x0100.
            stream.U16(row.cells.front().column);
            stream.U16(static_cast<std::uint16_t>(row.cells.back().column + 1));
            stream.U16(row.height ? row.height : 255);
            stream.U16(0);
            stream.U16(0);
            stream.U16(row.height ? 0x0140 : 0x0100); // with a height of its own: not fitted to the fonts
            stream.U16(kDefaultCellXf);
            stream.End();
        }
        for (std::size_t r = first; r < end; ++r) {
            for (const TCell& cell : rows_[r].cells) {
                // Text cells carry their shared-string index; blank cells carry only row, column
                // and format.
                stream.Begin(cell.text ? brLabelSst : brBlank);
                stream.U16(rows_[r].index);
                stream.U16(cell.column);
                stream.U16(cell.xf);
                if (cell.text)
                    stream.U32(*cell.text);
                stream.End();
            }
        }
    }

    stream.Begin(brWindow2);
    stream.U16(0x06B6); // grid lines, headers, zeros, outline symbols; selected and shown
    stream.U16(0);
    stream.U16(0);
    stream.U16(kWindowTextColor);
    for (int i = 0; i < 5; ++i)
        stream.U16(0);
    stream.End();
    Eof(stream);
}

} // namespace zor
