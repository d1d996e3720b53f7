#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zor {

class TBiffStream;

// The workbook's shared string table: each distinct text once, cells refer
// to it by index.
class TBiffSharedStrings {
public:
    // The text's index; every call counts as one reference.
    std::uint32_t Add(const std::u16string& text);

    // The SST record, continued as needed (a string's head never split, each
    // continued piece led by its flags byte), then EXTSST with the stream
    // offset of every bucket's first string.
    void Write(TBiffStream& stream) const;

    std::size_t Count() const { return strings_.size(); }

private:
    std::vector<const std::u16string*> strings_;
    std::unordered_map<std::u16string, std::uint32_t> indices_;
    std::uint32_t references_ = 0;
};

} // namespace zor
