#include "exchange/dxf/DXFRead.h"

#include "exchange/dxf/DXFError.h"
#include "exchange/dxf/DXFNumbers.h"
#include "exchange/dxf/DXFText.h"

#include <limits>

namespace zor {

namespace {

enum class TCodeRange {
    TrimmedText,
    Real,
    Integer,
    Text
};

TCodeRange RangeOf(std::int32_t code) {
    if ((code >= 0 && code <= 9) || (code >= 999 && code <= 1009))
        return TCodeRange::TrimmedText;
    if ((code >= 10 && code <= 59) || (code >= 140 && code <= 147) || (code >= 210 && code <= 239) ||
        (code >= 1010 && code <= 1059))
        return TCodeRange::Real;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 175) || (code >= 1060 && code <= 1079))
        return TCodeRange::Integer;
    return TCodeRange::Text;
}

// The code line's number, as from_chars reads an int32 after an optional '+';
// a blank may end it, and what follows that is passed over.
bool ParseCode(std::string_view line, std::int32_t& code) {
    const char* p = line.data();
    const char* const end = p + line.size();
    p += p != end && *p == '+';
    const bool negative = p != end && *p == '-';
    p += negative;
    const char* const digits = p;
    std::int64_t value = 0;
    while (p != end && static_cast<unsigned char>(*p - '0') < 10) {
        value = value * 10 + (*p++ - '0');
        if (value > std::int64_t{1} << 31)
            return false;
    }
    if (p == digits || (p != end && static_cast<unsigned char>(*p) > ' '))
        return false;
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return false;
    code = static_cast<std::int32_t>(value);
    return true;
}

// The code line as writers write it, up to nine digits after spaces; false
// leaves any other line to ParseCode.
bool ParsePlainCode(std::string_view line, std::int32_t& code) {
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && *p == ' ')
        ++p;
    const char* const digits = p;
    std::int32_t value = 0;
    while (p != end && static_cast<unsigned char>(*p - '0') < 10 && p - digits < 9)
        value = value * 10 + (*p++ - '0');
    if (p != end || p == digits)
        return false;
    code = value;
    return true;
}

// Whether DecodeDXFText could change the text: it converts only texts beyond
// ASCII and decodes only escapes, which start with a backslash.
bool MayNeedDecoding(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\')
            return true;
    return false;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The tail of the sentinel that opens a binary DXF file.
constexpr std::string_view kBinarySentinelTail{"Binary DXF\r\n\x1A\0", 15};
constexpr std::size_t kBinarySentinelSize = 22;

} // namespace

TDXFRead::TDXFRead(const std::string& fileName) : lines_(fileName) {
    ReadFirstSection();
}

TDXFRead::~TDXFRead() = default;

void TDXFRead::Restart() {
    lines_.Rewind();
    if (OnProgress)
        OnProgress(lines_.Size(), 0);
    ReadFirstSection();
}

void TDXFRead::ReadFirstSection() {
    current_ = TGroupPair();
    sectionKind_ = skNone;
    ended_ = exhausted_ = endMarker_ = false;
    codePageFollows_ = false;
    codePage_.reset();
    const std::string_view head = lines_.Peek(kBinarySentinelSize);
    if (head.size() == kBinarySentinelSize && head.ends_with(kBinarySentinelTail))
        throw TDXFError();
    if (lines_.Peek(kByteOrderMark.size()) == kByteOrderMark)
        lines_.Skip(kByteOrderMark.size());
    if (ReadGroup())
        ReadSection();
}

// The code line's leading integer; the rest of the line is skipped. Blank
// lines before it are passed over.
bool TDXFRead::ReadCode(std::int32_t& code) {
    std::string_view line;
    if (!lines_.ReadLine(line))
        return false;
    if (ParsePlainCode(line, code))
        return true;
    for (line = TrimDXF(line); line.empty(); line = TrimDXF(line))
        if (!lines_.ReadLine(line))
            return false;
    if (!ParseCode(line, code))
        throw TDXFError();
    return true;
}

bool TDXFRead::ReadGroup() {
    return ReadGroupInto(current_);
}

bool TDXFRead::ReadGroupInto(TGroupPair& pair) {
    if (ended_)
        return false;
    std::int32_t code = 0;
    std::string_view line;
    if (!ReadCode(code) || !lines_.ReadLine(line)) {
        ended_ = true;
        return false;
    }
    StoreValue(pair, code, line);
    if (code == 0 && pair.Kind == TDXFValueKind::Text && pair.Text == "EOF")
        ended_ = endMarker_ = true;
    if (OnProgress)
        OnProgress(lines_.Size(), lines_.Position());
    return true;
}

void TDXFRead::StoreValue(TGroupPair& pair, std::int32_t code, std::string_view line) {
    pair.Code = code;
    pair.Comma = false;
    pair.Number = 0;
    switch (RangeOf(code)) {
    case TCodeRange::Real:
        pair.Kind = TDXFValueKind::Real;
        pair.Text.clear();
        pair.Number = ParseDXFReal(TrimDXF(line), pair.Comma).value_or(0);
        return;
    case TCodeRange::Integer:
        pair.Kind = TDXFValueKind::Integer;
        pair.Text.clear();
        pair.Number = ParseDXFInteger(TrimDXF(line)).value_or(0);
        return;
    case TCodeRange::TrimmedText: line = TrimDXF(line); break;
    case TCodeRange::Text: break;
    }
    pair.Kind = TDXFValueKind::Text;
    pair.Text.assign(line);
    if (MayNeedDecoding(line))
        DecodeDXFText(pair.Text, codePage_.get());
    NoteCodePage(pair);
}

// The header variable $DWGCODEPAGE names the code page of every text after it.
void TDXFRead::NoteCodePage(const TGroupPair& pair) {
    if (pair.Code == 9) {
        codePageFollows_ = pair.Text == "$DWGCODEPAGE";
    } else if (codePageFollows_ && pair.Code == 3) {
        codePageFollows_ = false;
        auto codePage = std::make_unique<TDXFCodePage>(pair.Text);
        codePage_ = codePage->IsKnown() ? std::move(codePage) : nullptr;
    }
}

void TDXFRead::ReadSection() {
    sectionKind_ = skNone;
    while (!(current_.Code == 0 && IsValue("SECTION")))
        if (!ReadGroup())
            return;
    if (!ReadGroup())
        return;
    static constexpr std::string_view kNames[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (IsValue(kNames[i]))
            sectionKind_ = static_cast<TSectionKind>(i);
    ReadGroup();
}

// The pairs are read straight into the table; the one that ends the record
// moves to the current pair.
bool TDXFRead::NextRecord(std::int32_t code, TGroupTable& table) {
    if (exhausted_)
        return false;
    while (current_.Code != code && current_.Code != 0) {
        if (!ReadGroup()) {
            exhausted_ = true;
            return false;
        }
    }
    if (current_.Code == 0 && code != 0)
        return false;
    table.Clear();
    table.AddPair(current_);
    for (;;) {
        TGroupPair& pair = table.NextSlot();
        if (!ReadGroupInto(pair)) {
            table.DropLast();
            // The last pair read stays current.
            table.CopyLastTo(current_);
            exhausted_ = true;
            break;
        }
        if (pair.Code == code || pair.Code == 0) {
            std::swap(pair, current_);
            table.DropLast();
            break;
        }
    }
    return true;
}

bool TDXFRead::ReadToEndMarker() {
    while (ReadGroup()) {
    }
    return endMarker_;
}

std::int32_t TDXFRead::ReadRecord(std::int32_t code, TGroupTable& table) {
    return NextRecord(code, table) ? code : 0;
}

} // namespace zor
