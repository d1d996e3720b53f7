/*
 * Writes DXF group pairs through a memory buffer into a QSaveFile. Each WriteGroup gets the value
 * format from the code through FormatOf and appends a code line and a value line. The buffer goes
 * to the file once it reaches 1 MiB, and Commit writes the rest and replaces the target. Rewrite
 * discards what was written and opens a new save file; the constructor calls it, so a writer
 * always has a file open.
 */
#include "exchange/dxf/DXFWrite.h"

#include "exchange/dxf/DXFNumbers.h"
#include "exchange/dxf/DXFText.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <stdexcept>
#include <system_error>

namespace zor {

namespace {

constexpr std::size_t kMaxTextCharacters = 255;
constexpr std::size_t kFlushSize = 1 << 20;
constexpr std::string_view kLineEnd = "\r\n";

} // namespace

TDXFWrite::TDXFWrite(const std::string& fileName) : fileName_(fileName) {
    Rewrite();
}

TDXFWrite::~TDXFWrite() = default;

void TDXFWrite::Fail(const std::string& what) const {
    // Errors carry EIO and the file's error text; before any file exists, that text is empty.
    throw std::system_error(EIO, std::generic_category(),
                            what + " " + fileName_ + ": " + (file_ ? file_->errorString().toStdString() : ""));
}

void TDXFWrite::Rewrite() {
    buffer_.clear();
    // Replacing file_ destroys the earlier save file without a commit, so its temporary file is
    // dropped.
    file_ = std::make_unique<QSaveFile>(QString::fromStdString(fileName_));
    if (!file_->open(QIODevice::WriteOnly))
        Fail("Cannot create");
}

void TDXFWrite::Flush() {
    if (buffer_.empty())
        return;
    if (file_->write(buffer_.data(), static_cast<qint64>(buffer_.size())) != static_cast<qint64>(buffer_.size()))
        Fail("Cannot write");
    buffer_.clear();
}

void TDXFWrite::Commit() {
    Flush();
    if (!file_->commit())
        Fail("Cannot write");
}

TDXFWrite::TCodeFormat TDXFWrite::FormatOf(std::int32_t code) {
    if ((code >= 0 && code <= 9) || code == 100 || code == 102 || (code >= 999 && code <= 1009))
        return TCodeFormat::Text;
    if ((code >= 10 && code <= 59) || (code >= 140 && code <= 147) || (code >= 210 && code <= 239) ||
        (code >= 1010 && code <= 1059))
        return TCodeFormat::Real;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 1060 && code <= 1079))
        return TCodeFormat::PaddedInteger;
    if (code >= 90 && code <= 99)
        return TCodeFormat::Integer;
    // Codes outside the ranges above, e.g. 280 or 330, get an empty value line.
    return TCodeFormat::Empty;
}

void TDXFWrite::WriteCode(std::int32_t code) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    // Codes are right-aligned in three places: 8 becomes "  8", while 1001 takes its four places
    // unpadded.
    if (length < 3)
        buffer_.append(3 - length, ' ');
    buffer_.append(digits, length);
    buffer_ += kLineEnd;
}

void TDXFWrite::WriteNumber(TCodeFormat format, double value) {
    if (format == TCodeFormat::Real) {
        buffer_ += FormatDXFFixed(value);
    } else {
        const std::string digits = std::to_string(ClampToInt32(value));
        // The integer from ClampToInt32 is padded to six places for PaddedInteger codes: code 70
        // with value 5 writes "     5".
        if (format == TCodeFormat::PaddedInteger && digits.size() < 6)
            buffer_.append(6 - digits.size(), ' ');
        buffer_ += digits;
    }
    buffer_ += kLineEnd;
}

// A line break inside a value would end the value line early.
void TDXFWrite::WriteText(std::string_view text) {
    // The limit counts characters before escaping, so a non-ASCII value can run to many more bytes
    // than 255. Escapes are plain ASCII, so replacing CR and LF afterwards touches only the text's
    // own breaks.
    std::string value = EncodeDXFUnicodeEscapes(FirstCharacters(text, kMaxTextCharacters));
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    buffer_ += value;
    buffer_ += kLineEnd;
}

void TDXFWrite::WriteGroup(std::int32_t code, std::string_view value) {
    const TCodeFormat format = FormatOf(code);
    WriteCode(code);
    if (format == TCodeFormat::Text) {
        WriteText(value);
    } else if (format == TCodeFormat::Empty) {
        buffer_ += kLineEnd;
    } else {
        // Under a number's code, a text is accepted only when it parses as a real after trimming.
        const std::optional<double> number = ParseDXFReal(TrimDXF(value));
        if (!number)
            throw std::invalid_argument("not a number for DXF code " + std::to_string(code) + ": " +
                                        std::string(value));
        WriteNumber(format, *number);
    }
    // Checked only after a whole group, so a flush never splits a pair.
    if (buffer_.size() >= kFlushSize)
        Flush();
}

void TDXFWrite::WriteGroup(std::int32_t code, double value) {
    const TCodeFormat format = FormatOf(code);
    if (format == TCodeFormat::Text) {
        // A number under a text code is formatted and written as text, with the same truncation
        // and escaping as any text.
        WriteGroup(code, FormatDXFReal(value));
        return;
    }
    WriteCode(code);
    if (format == TCodeFormat::Empty)
        buffer_ += kLineEnd;
    else
        WriteNumber(format, value);
    if (buffer_.size() >= kFlushSize)
        Flush();
}

void TDXFWrite::WriteGroup(const TGroupPair& pair) {
    if (pair.Kind == TDXFValueKind::Text)
        WriteGroup(pair.Code, std::string_view(pair.Text));
    else
        WriteGroup(pair.Code, pair.Number);
}

void TDXFWrite::WriteTable(const TGroupTable& table) {
    for (int i = 0; i < table.Count(); ++i)
        WriteGroup(table.PairAt(i));
}

void TDXFWrite::BeginSection(int kind) {
    static constexpr std::string_view kNames[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES"};
    WriteGroup(0, "SECTION");
    // A kind outside 0..4 writes the SECTION line with no name after it.
    if (kind >= 0 && kind < static_cast<int>(std::size(kNames)))
        WriteGroup(2, kNames[kind]);
}

void TDXFWrite::EndSection() {
    WriteGroup(0, "ENDSEC");
}

} // namespace zor
