#pragma once

#include "ole/CompoundFile.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zor::ole {

enum class EntryType : std::uint8_t {
    Storage = 1,
    Stream = 2,
    Root = 5
};

struct DirectoryEntry {
    std::u16string name;
    EntryType type = EntryType::Stream;
    ClassId classId{};
    std::uint64_t size = 0;              // streams only
    std::vector<std::uint32_t> children; // root and storages: entry ids in name order
};

// Read-only view of a compound file (version 3 with 512-byte sectors, or version
// 4 with 4096-byte ones; the bytes are kept as they are). The constructor
// checks the whole structure before anything is handed out: every sector chain
// (bounds, loops, sectors claimed twice), every directory entry reachable from the
// root (each reached once, nesting bounded) and every stream's extent against the
// file. Damage of any kind throws OleError; nothing is sized by a field before that
// field has been checked against the file.
class CompoundFileReader {
public:
    static constexpr std::uint32_t kRootId = 0;
    // Storages nested deeper than this are refused.
    static constexpr int kMaxDepth = 64;

    explicit CompoundFileReader(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    // The entry with this id; throws OleError for an id that is not in the tree.
    const DirectoryEntry& Entry(std::uint32_t id) const;
    const DirectoryEntry& Root() const { return Entry(kRootId); }
    // Child of a storage by name (compared as the format compares names).
    std::optional<std::uint32_t> FindChild(std::uint32_t storageId, std::u16string_view name) const;

    std::vector<std::uint8_t> ReadStream(std::uint32_t id) const;
    // The whole tree with every stream's bytes.
    StorageNode ReadTree() const;

private:
    struct Layout {
        bool reached = false;
        bool inMiniStream = false;
        std::vector<std::uint32_t> sectors;
    };

    void ReadHeader();
    void ReadFat();
    void ReadDirectory();
    void WalkTree();
    void ReadMiniStream();
    void LayOutStreams();

    std::vector<std::uint32_t> FollowChain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                           std::vector<bool>& owned, std::optional<std::size_t> exactLength,
                                           const char* what);
    void Claim(std::uint32_t sector, const char* what);
    const std::uint8_t* Sector(std::uint32_t sector, std::size_t needed, const char* what) const;
    std::vector<std::uint32_t> ReadIdSectors(const std::vector<std::uint32_t>& sectors, const char* what) const;
    void ParseEntry(std::uint32_t id);
    std::vector<std::uint32_t> CollectChildren(std::uint32_t first);
    std::vector<std::uint8_t> ReadChain(const std::vector<std::uint32_t>& sectors, std::uint64_t size) const;
    void ReadTreeInto(std::uint32_t id, StorageNode& node) const;

    std::vector<std::uint8_t> bytes_;
    std::size_t sectorSize_ = 0;
    bool version4_ = false;
    std::size_t sectorCount_ = 0;
    std::uint32_t fatCount_ = 0;
    std::uint32_t firstDirectory_ = 0;
    std::uint32_t firstMiniFat_ = 0;
    std::uint32_t firstDifat_ = 0;
    std::uint32_t difatCount_ = 0;

    std::vector<bool> owned_;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint8_t> directory_;
    std::vector<DirectoryEntry> entries_;
    std::vector<Layout> layouts_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<std::uint8_t> miniStream_;
};

} // namespace zor::ole
