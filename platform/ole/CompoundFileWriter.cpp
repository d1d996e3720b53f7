/*
 * Turns a StorageNode tree into a version 3 compound file. DirectoryBuilder flattens the tree into
 * entries whose index is the directory id, and links each storage's children as a balanced
 * red-black tree in CompareEntryNames order. WriteCompoundFile then sizes every region, solves for
 * the FAT and DIFAT sizes, and lays regions out in a fixed order with every chain contiguous.
 * Last, it copies the stream bytes and fills in the mini FAT, directory, FAT, DIFAT and header.
 * Entries hold views and pointers into the input tree, so root must stay alive and unchanged
 * during the call.
 */
#include "ole/CompoundFileWriter.h"

#include "ole/CompoundFileFormat.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace zor::ole {

using namespace cfb;

namespace {

// name and data point into the caller's StorageNode; start keeps its end-of-chain default for
// zero-size streams.
struct Entry {
    std::u16string_view name;
    std::uint8_t type = kTypeStream;
    std::uint8_t colour = kBlack;
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint32_t child = kNoStream;
    ClassId classId{};
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
    const std::vector<std::uint8_t>* data = nullptr;
};

std::uint64_t SectorsFor(std::uint64_t size, std::uint64_t sectorSize) {
    return (size + sectorSize - 1) / sectorSize;
}

void CheckName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxNameUnits)
        throw std::invalid_argument("Compound file entry names have 1 to 31 characters");
    if (name.find_first_of(u"/\\:!") != std::u16string_view::npos)
        throw std::invalid_argument("Compound file entry names cannot contain / \\ : or !");
}

class DirectoryBuilder {
public:
    std::vector<Entry> entries;

    // The root takes id 0, which the reader requires; its children take the ids that follow.
    void AddRoot(const StorageNode& root) {
        Entry e;
        e.name = u"Root Entry";
        e.type = kTypeRoot;
        e.classId = root.classId;
        entries.push_back(e);
        AddChildren(0, root);
    }

private:
    // Children become a size-balanced binary tree. Such a tree has all its leaves
    // on the last two levels, so colouring a partly filled last level red and the
    // rest black gives a valid red-black tree.
    std::uint32_t Balance(const std::vector<std::uint32_t>& ids, std::size_t lo, std::size_t hi, int depth,
                          int redDepth) {
        if (lo >= hi)
            return kNoStream;
        // The middle of [lo, hi) becomes the subtree root. For 5 sorted names, the third is the
        // root and the second and fifth are its children.
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::uint32_t id = ids[mid];
        entries[id].left = Balance(ids, lo, mid, depth + 1, redDepth);
        entries[id].right = Balance(ids, mid + 1, hi, depth + 1, redDepth);
        entries[id].colour = depth == redDepth ? kRed : kBlack;
        return id;
    }

    void AddChildren(std::uint32_t parent, const StorageNode& storage) {
        std::vector<std::pair<std::uint32_t, const StorageNode*>> subStorages;
        std::vector<std::uint32_t> ids;
        for (const StorageNode& s : storage.storages) {
            CheckName(s.name);
            Entry e;
            e.name = s.name;
            e.type = kTypeStorage;
            e.classId = s.classId;
            e.start = 0;
            // Ids follow push order: all storages of this level, then all its streams, and only
            // after that any grandchildren.
            ids.push_back(static_cast<std::uint32_t>(entries.size()));
            subStorages.emplace_back(ids.back(), &s);
            entries.push_back(e);
        }
        for (const StreamNode& s : storage.streams) {
            CheckName(s.name);
            Entry e;
            e.name = s.name;
            e.size = s.data.size();
            e.data = &s.data;
            ids.push_back(static_cast<std::uint32_t>(entries.size()));
            entries.push_back(e);
        }
        std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
            return CompareEntryNames(entries[a].name, entries[b].name) < 0;
        });
        // After sorting, names that compare equal sit next to each other, so one pass finds any
        // duplicate.
        for (std::size_t i = 1; i < ids.size(); ++i)
            if (CompareEntryNames(entries[ids[i - 1]].name, entries[ids[i]].name) == 0)
                throw std::invalid_argument("Two compound file entries of one storage have the same name");

        const std::size_t n = ids.size();
        // With 5 children, bit_width is 3, and 5 is not a full tree of 7, so depth 2 is red: a
        // black root, two black children and two red leaves. With 7 children the tree is full and
        // redDepth is -1, so every node is black. With 2, a black root sits over a red child. With
        // 0, Balance returns no child.
        const int height = static_cast<int>(std::bit_width(n));
        const bool full = n == (std::size_t{1} << height) - 1;
        entries[parent].child = Balance(ids, 0, n, 0, full ? -1 : height - 1);
        // Recursion happens only after this level is placed, which keeps sibling ids together.
        for (const auto& [id, s] : subStorages)
            AddChildren(id, *s);
    }
};

class SectorWriter {
public:
    // Sized for the FAT's capacity of fatSectors * 128 sectors, which the size loop makes at least
    // the total; the byte buffer is cut back to the total at the end.
    explicit SectorWriter(std::uint64_t sectorCount)
        : bytes_(kHeaderSize + static_cast<std::size_t>(sectorCount) * kSectorSize, 0),
          fat_(static_cast<std::size_t>(sectorCount), kFreeSector) {}

    std::uint8_t* At(std::uint32_t sector) { return bytes_.data() + kHeaderSize + std::size_t{sector} * kSectorSize; }

    // Marks count sectors from first as one chain.
    void Chain(std::uint32_t first, std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i)
            fat_[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain;
    }
    void Mark(std::uint32_t sector, std::uint32_t value) { fat_[sector] = value; }
    const std::vector<std::uint32_t>& Fat() const { return fat_; }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint32_t> fat_;
};

// The terminator is not written because the buffer starts zeroed; "Root Entry" has 10 units and
// stores a length of 22.
void WriteEntry(std::uint8_t* p, const Entry& e) {
    for (std::size_t i = 0; i < e.name.size(); ++i)
        Put16(p + 2 * i, e.name[i]);
    Put16(p + kOffNameLength, static_cast<std::uint16_t>(2 * (e.name.size() + 1)));
    p[kOffType] = e.type;
    p[kOffColour] = e.colour;
    Put32(p + kOffLeft, e.left);
    Put32(p + kOffRight, e.right);
    Put32(p + kOffChild, e.child);
    std::copy(e.classId.begin(), e.classId.end(), p + kOffClassId);
    Put32(p + kOffStart, e.start);
    // The size fits in 32 bits because larger streams, and mini streams over 0xFFFFFFFF bytes, are
    // refused earlier.
    Put32(p + kOffSize, static_cast<std::uint32_t>(e.size));
}

// Name, type and size stay zero from the buffer; only the links are set to no entry.
void WriteUnusedEntry(std::uint8_t* p) {
    Put32(p + kOffLeft, kNoStream);
    Put32(p + kOffRight, kNoStream);
    Put32(p + kOffChild, kNoStream);
}

} // namespace

std::vector<std::uint8_t> WriteCompoundFile(const StorageNode& root) {
    DirectoryBuilder directory;
    directory.AddRoot(root);
    auto& entries = directory.entries;

    // Mini sectors and regular sectors of the streams, each stream contiguous.
    std::uint64_t miniSectors = 0;
    std::uint64_t streamSectors = 0;
    // First pass: mini streams get consecutive mini sector starts now. Regular streams are only
    // counted here; they get their starts in the second pass, once the layout is known.
    for (Entry& e : entries) {
        if (e.type != kTypeStream || e.size == 0)
            continue;
        if (e.size < kMiniStreamCutoff) {
            e.start = static_cast<std::uint32_t>(miniSectors);
            miniSectors += SectorsFor(e.size, kMiniSectorSize);
        } else {
            if (e.size > kMaxRegularSector)
                throw std::invalid_argument("Stream too large for a compound file");
            streamSectors += SectorsFor(e.size, kSectorSize);
        }
    }
    // Four entries fit per sector, so a root with 5 children is 6 entries and takes 2 sectors.
    const std::uint64_t dirSectors = SectorsFor(entries.size(), kEntriesPerSector);
    const std::uint64_t miniFatSectors = SectorsFor(miniSectors, kIdsPerSector);
    const std::uint64_t miniStreamSectors = SectorsFor(miniSectors * kMiniSectorSize, kSectorSize);
    const std::uint64_t dataSectors = dirSectors + miniFatSectors + miniStreamSectors + streamSectors;

    // The FAT covers itself and the DIFAT sectors that list it.
    std::uint64_t fatSectors = 1;
    std::uint64_t difatSectors = 0;
    // Grows fatSectors until its 128 ids per sector cover the data, FAT and DIFAT sectors. With
    // 300 data sectors, 1 and 2 FAT sectors fall short, and 3 give 384 >= 303. DIFAT sectors
    // appear only beyond 109 FAT sectors, and each holds 127 ids.
    for (;;) {
        difatSectors =
            fatSectors > kHeaderDifatCount ? SectorsFor(fatSectors - kHeaderDifatCount, kIdsPerSector - 1) : 0;
        if (fatSectors * kIdsPerSector >= dataSectors + fatSectors + difatSectors)
            break;
        ++fatSectors;
    }
    const std::uint64_t total = fatSectors + difatSectors + dataSectors;
    if (total >= kMaxRegularSector || miniSectors * kMiniSectorSize > 0xFFFFFFFFu)
        throw std::invalid_argument("Too much data for a compound file");

    SectorWriter out(fatSectors * kIdsPerSector);
    // Sector order: FAT, DIFAT, directory, mini FAT, mini stream, large streams.
    const auto firstDifat = static_cast<std::uint32_t>(fatSectors);
    const auto firstDir = static_cast<std::uint32_t>(firstDifat + difatSectors);
    const auto firstMiniFat = static_cast<std::uint32_t>(firstDir + dirSectors);
    const auto firstMiniStream = static_cast<std::uint32_t>(firstMiniFat + miniFatSectors);
    std::uint32_t next = static_cast<std::uint32_t>(firstMiniStream + miniStreamSectors);

    for (std::uint32_t s = 0; s < fatSectors; ++s)
        out.Mark(s, kFatSector);
    for (std::uint32_t s = 0; s < difatSectors; ++s)
        out.Mark(firstDifat + s, kDifatSector);
    out.Chain(firstDir, dirSectors);
    out.Chain(firstMiniFat, miniFatSectors);
    out.Chain(firstMiniStream, miniStreamSectors);

    // Stream contents and the mini FAT.
    std::vector<std::uint32_t> miniFat(static_cast<std::size_t>(miniFatSectors * kIdsPerSector), kFreeSector);
    for (Entry& e : entries) {
        if (e.type != kTypeStream || e.size == 0)
            continue;
        if (e.size < kMiniStreamCutoff) {
            const std::uint64_t count = SectorsFor(e.size, kMiniSectorSize);
            for (std::uint64_t i = 0; i < count; ++i)
                miniFat[e.start + i] = i + 1 < count ? static_cast<std::uint32_t>(e.start + i + 1) : kEndOfChain;
            const std::size_t offset = std::size_t{e.start} * kMiniSectorSize;
            // Mini stream sectors are contiguous in the buffer, so one copy may cross a sector
            // boundary. For example, start 9 is byte 576, which is sector firstMiniStream + 1 at
            // offset 64.
            std::copy(e.data->begin(), e.data->end(),
                      out.At(firstMiniStream + static_cast<std::uint32_t>(offset / kSectorSize)) +
                          offset % kSectorSize);
        } else {
            e.start = next;
            const std::uint64_t count = SectorsFor(e.size, kSectorSize);
            out.Chain(next, count);
            // A stream's regular sectors are consecutive too, so its bytes are copied in one run.
            std::copy(e.data->begin(), e.data->end(), out.At(next));
            next += static_cast<std::uint32_t>(count);
        }
    }
    // The root entry records the mini stream; with no mini sectors, it gets end of chain and size
    // 0.
    entries[0].start = miniSectors ? firstMiniStream : kEndOfChain;
    entries[0].size = miniSectors * kMiniSectorSize;

    // Mini FAT sectors are consecutive, so the table is written in one run from its first sector.
    for (std::size_t i = 0; i < miniFat.size(); ++i)
        Put32(out.At(firstMiniFat) + 4 * i, miniFat[i]);
    for (std::size_t i = 0; i < dirSectors * kEntriesPerSector; ++i) {
        std::uint8_t* p = out.At(firstDir) + i * kEntrySize;
        if (i < entries.size())
            WriteEntry(p, entries[i]);
        else
            WriteUnusedEntry(p);
    }

    // FAT sectors come first, so the FAT array lies in the file as one run.
    const auto& fat = out.Fat();
    for (std::size_t i = 0; i < fat.size(); ++i)
        Put32(out.At(0) + 4 * i, fat[i]);
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        std::uint8_t* p = out.At(firstDifat + d);
        for (std::size_t i = 0; i + 1 < kIdsPerSector; ++i) {
            // Each DIFAT sector lists 127 FAT sector ids, continuing after the header's 109: DIFAT
            // sector 0 covers FAT sectors 109 to 235, and unused slots are marked free.
            const std::uint64_t fatIndex = kHeaderDifatCount + d * (kIdsPerSector - 1) + i;
            Put32(p + 4 * i, fatIndex < fatSectors ? static_cast<std::uint32_t>(fatIndex) : kFreeSector);
        }
        Put32(p + 4 * (kIdsPerSector - 1), d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }

    std::vector<std::uint8_t>& bytes = out.Bytes();
    bytes.resize(kHeaderSize + static_cast<std::size_t>(total) * kSectorSize);
    std::uint8_t* h = bytes.data();
    std::copy(std::begin(kSignature), std::end(kSignature), h);
    Put16(h + kOffMinorVersion, 0x003E);
    Put16(h + kOffMajorVersion, 3);
    Put16(h + kOffByteOrder, 0xFFFE);
    Put16(h + kOffSectorShift, 9);
    Put16(h + kOffMiniSectorShift, 6);
    Put32(h + kOffFatCount, static_cast<std::uint32_t>(fatSectors));
    Put32(h + kOffFirstDirectory, firstDir);
    Put32(h + kOffMiniCutoff, kMiniStreamCutoff);
    // With no mini streams, the mini FAT start is end of chain, which the reader takes to mean no
    // mini FAT.
    Put32(h + kOffFirstMiniFat, miniFatSectors ? firstMiniFat : kEndOfChain);
    Put32(h + kOffMiniFatCount, static_cast<std::uint32_t>(miniFatSectors));
    Put32(h + kOffFirstDifat, difatSectors ? firstDifat : kEndOfChain);
    Put32(h + kOffDifatCount, static_cast<std::uint32_t>(difatSectors));
    // FAT sectors are numbered from 0, so the header's slots list those indexes, up to 109 of
    // them, and mark the rest free.
    for (std::size_t i = 0; i < kHeaderDifatCount; ++i)
        Put32(h + kOffDifat + 4 * i, i < fatSectors ? static_cast<std::uint32_t>(i) : kFreeSector);
    return bytes;
}

} // namespace zor::ole
