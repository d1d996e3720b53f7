#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zor::ole {

// Class identifier in the Windows byte layout (first three fields little-endian).
using ClassId = std::array<std::uint8_t, 16>;

struct StreamNode {
    std::u16string name;
    std::vector<std::uint8_t> data;
};

// A storage with its class id, its sub-storages and its streams: what the writer
// takes and what the reader's ReadTree gives back.
struct StorageNode {
    std::u16string name;
    ClassId classId{};
    std::vector<StorageNode> storages;
    std::vector<StreamNode> streams;

    const StorageNode* FindStorage(std::u16string_view storageName) const;
    const StreamNode* FindStream(std::u16string_view streamName) const;
};

// Order of entry names within a storage: shorter names first, equal lengths by
// upper-cased code units. Names that compare equal cannot share a storage.
int CompareEntryNames(std::u16string_view a, std::u16string_view b);

} // namespace zor::ole
