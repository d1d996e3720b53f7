#pragma once

#include "exchange/dxf/DXFLineReader.h"
#include "exchange/dxf/GroupTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zor {

class TDXFCodePage;

// Reads an ASCII DXF file as a stream of group pairs (a code line, then a
// value line), types each value by its code and finds the sections.
//
// Values: codes 0-9 and 999-1009 are text, trimmed; 10-59, 140-147, 210-239
// and 1010-1059 are reals, 60-79, 170-175 and 1060-1079 integers (a value
// that does not convert reads as 0); every other code keeps its line as it
// stands. Numbers never depend on the process's locale. Texts are turned into
// UTF-8 from the code page the header names ($DWGCODEPAGE), else taken as
// UTF-8 when they are, else as CP1252; \U+XXXX escapes are decoded.
//
// The end of the file is reported once every pair has been handed out, and
// every loop of the reader stops there. The pair (0, "EOF") ends the file:
// nothing after it is read. A code line that is not a number,
// and a binary DXF file, raise TDXFError "Invalid DXF file.".
class TDXFRead {
public:
    using TProgress = std::function<void(std::int64_t size, std::int64_t position)>;

    enum TSectionKind : std::uint8_t {
        skHeader = 0,
        skClasses = 1,
        skTables = 2,
        skBlocks = 3,
        skEntities = 4,
        skNone = 5
    };

    // Opens the file (a failure raises std::system_error), reads the first
    // pair and finds the first section.
    explicit TDXFRead(const std::string& fileName);
    ~TDXFRead();
    TDXFRead(const TDXFRead&) = delete;
    TDXFRead& operator=(const TDXFRead&) = delete;

    // Size and position in bytes, so position / size is the fraction read.
    TProgress OnProgress;

    // Reads one pair. False at the end of the file, with the last pair left current.
    bool ReadGroup();
    // Reads on to the next pair (0, "SECTION") and sets the kind by the name
    // that follows; leaves the section's first pair current. None at the end.
    void ReadSection();
    // Skips to the next pair with the code or code 0. Stopped at code 0 when
    // the code is not 0: returns 0 and leaves the table. Otherwise the table
    // gets that pair and those after it up to the next pair with the code or
    // code 0, which stays current; returns the code.
    std::int32_t ReadRecord(std::int32_t code, TGroupTable& table);
    // ReadRecord that says whether it filled the table: false only when the
    // file ended first (or it stopped at code 0 for another code).
    bool NextRecord(std::int32_t code, TGroupTable& table);
    // Back to the file's start: the first pair and the first section.
    void Restart();

    TSectionKind GetSectionKind() const { return sectionKind_; }
    std::int32_t GetGroupCode() const { return current_.Code; }
    const TGroupPair& Current() const { return current_; }
    std::string GetValue() const { return current_.ValueText(); }
    // Whether the current pair is the text value, compared exactly.
    bool IsValue(std::string_view value) const {
        return current_.Kind == TDXFValueKind::Text && current_.Text == value;
    }
    // Every pair has been handed out.
    bool AtEnd() const { return exhausted_; }
    // Reads what is left up to the pair (0, "EOF"); false when the file ends
    // without it, cut short in a section or in a pair.
    bool ReadToEndMarker();

private:
    void ReadFirstSection();
    bool ReadCode(std::int32_t& code);
    bool ReadGroupInto(TGroupPair& pair);
    void StoreValue(TGroupPair& pair, std::int32_t code, std::string_view line);
    void NoteCodePage(const TGroupPair& pair);

    TDXFLineReader lines_;
    TSectionKind sectionKind_ = skNone;
    TGroupPair current_;
    // No pair is left to read.
    bool ended_ = false;
    // No pair is left to read and the current one went out in a record.
    bool exhausted_ = false;
    bool endMarker_ = false;
    bool codePageFollows_ = false;
    std::unique_ptr<TDXFCodePage> codePage_;
};

} // namespace zor
