/*
 * Writes the grid as delimited UTF-8 text. Execute gathers every cell's text into one string,
 * quoting fields as needed through AppendField, then writes it through a save-file stream and
 * commits.
 */
#include "exchange/partslist/CSVExport.h"

#include "exchange/files/SaveFileStream.h"

#include <string_view>

namespace zor {

namespace {

void AppendField(std::string& out, std::string_view text, std::string_view separator) {
    // With an empty separator, only quotes and line breaks force quoting. Quotes are doubled, so
    // a"b becomes "a""b".
    const bool quoted = text.find_first_of("\"\r\n") != std::string_view::npos ||
                        (!separator.empty() && text.find(separator) != std::string_view::npos);
    if (!quoted) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

} // namespace

TCSVExport::TCSVExport(const TGridElement& grid, QString fileName) : TCustomExport(grid, std::move(fileName)) {}

void TCSVExport::Execute() {
    std::string text;
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            AppendField(text, CellText(r, c), separator_);
            text.append(separator_);
        }
        text.append("\r\n");
    }
    TSaveFileStream file(GetFileName());
    file.Write(text.data(), text.size());
    file.Commit();
}

} // namespace zor
