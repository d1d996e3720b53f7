#pragma once

#include "exchange/dxf/GroupTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QSaveFile;

namespace zor {

// Writes DXF group pairs with fixed number formats, whatever the process's
// locale: the code right-aligned in three places, then the value by the
// code's range: 0-9, 100, 102 and 999-1009 text (its first 255 characters,
// non-ASCII as \U+XXXX, line breaks as blanks); 10-59, 140-147, 210-239 and
// 1010-1059 reals with six decimals; 60-79, 170-179 and 1060-1079 integers
// right-aligned in six places; 90-99 integers; other codes an empty line.
// Lines end with CR LF.
//
// The file is written beside the target under a temporary name and takes
// the target's place only on Commit, so a failed export leaves an existing
// file as it was.
class TDXFWrite {
public:
    // A file that cannot be created raises std::system_error.
    explicit TDXFWrite(const std::string& fileName);
    // Without Commit the temporary file is removed.
    ~TDXFWrite();
    TDXFWrite(const TDXFWrite&) = delete;
    TDXFWrite& operator=(const TDXFWrite&) = delete;

    // Starts the file again from its beginning.
    void Rewrite();
    // A text under a number's code must be a number: std::invalid_argument.
    void WriteGroup(std::int32_t code, std::string_view value);
    void WriteGroup(std::int32_t code, double value);
    void WriteGroup(const TGroupPair& pair);
    void WriteTable(const TGroupTable& table);
    // (0, "SECTION") and the name of the kind 0 HEADER .. 4 ENTITIES.
    void BeginSection(int kind);
    void EndSection();
    // Writes what is buffered and puts the file in the target's place; a
    // failure raises std::system_error.
    void Commit();

private:
    enum class TCodeFormat {
        Text,
        Real,
        PaddedInteger,
        Integer,
        Empty
    };
    static TCodeFormat FormatOf(std::int32_t code);

    void WriteCode(std::int32_t code);
    void WriteNumber(TCodeFormat format, double value);
    void WriteText(std::string_view text);
    void Flush();
    [[noreturn]] void Fail(const std::string& what) const;

    std::string fileName_;
    std::unique_ptr<QSaveFile> file_;
    std::string buffer_;
};

} // namespace zor
