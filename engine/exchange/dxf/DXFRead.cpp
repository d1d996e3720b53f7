#include "exchange/dxf/DXFRead.h"

#include "exchange/dxf/DXFError.h"
#include "exchange/dxf/DXFNumbers.h"
#include "exchange/dxf/DXFText.h"

#include <charconv>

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
    do {
        if (!lines_.ReadLine(line))
            return false;
        line = TrimDXF(line);
    } while (line.empty());
    const char* begin = line.data();
    const char* end = begin + line.size();
    if (*begin == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, code);
    if (ec != std::errc() || (ptr != end && static_cast<unsigned char>(*ptr) > ' '))
        throw TDXFError();
    return true;
}

bool TDXFRead::ReadGroup() {
    if (ended_)
        return false;
    std::int32_t code = 0;
    std::string_view line;
    if (!ReadCode(code) || !lines_.ReadLine(line)) {
        ended_ = true;
        return false;
    }
    StoreValue(code, line);
    if (code == 0 && IsValue("EOF"))
        ended_ = endMarker_ = true;
    if (OnProgress)
        OnProgress(lines_.Size(), lines_.Position());
    return true;
}

void TDXFRead::StoreValue(std::int32_t code, std::string_view line) {
    current_.Code = code;
    current_.Comma = false;
    current_.Number = 0;
    switch (RangeOf(code)) {
    case TCodeRange::Real: {
        const std::string_view text = TrimDXF(line);
        current_.Kind = TDXFValueKind::Real;
        current_.Text.clear();
        if (const std::optional<double> value = ParseDXFReal(text)) {
            current_.Number = *value;
            current_.Comma = text.find('.') == std::string_view::npos && text.find(',') != std::string_view::npos;
        }
        return;
    }
    case TCodeRange::Integer:
        current_.Kind = TDXFValueKind::Integer;
        current_.Text.clear();
        current_.Number = ParseDXFInteger(TrimDXF(line)).value_or(0);
        return;
    case TCodeRange::TrimmedText: current_.Text.assign(TrimDXF(line)); break;
    case TCodeRange::Text: current_.Text.assign(line); break;
    }
    current_.Kind = TDXFValueKind::Text;
    DecodeDXFText(current_.Text, codePage_.get());
    NoteCodePage();
}

// The header variable $DWGCODEPAGE names the code page of every text after it.
void TDXFRead::NoteCodePage() {
    if (current_.Code == 9) {
        codePageFollows_ = current_.Text == "$DWGCODEPAGE";
    } else if (codePageFollows_ && current_.Code == 3) {
        codePageFollows_ = false;
        auto codePage = std::make_unique<TDXFCodePage>(current_.Text);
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
        if (!ReadGroup()) {
            exhausted_ = true;
            break;
        }
        if (current_.Code == code || current_.Code == 0)
            break;
        table.AddPair(current_);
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
