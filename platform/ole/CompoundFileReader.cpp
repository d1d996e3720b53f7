/*
 * Checks a whole compound file up front, then serves entries and stream bytes from data that has
 * already been checked. The constructor runs six steps in a fixed order, and each one uses what
 * the earlier steps filled in: header fields, the FAT, the raw directory, the entry tree, the mini
 * stream with its mini FAT, and then each stream's sector list. Two ownership maps keep every
 * chain to sectors that no other chain holds, which also ends loops: owned_ for regular sectors
 * and a local map for mini sectors. After construction, only entries marked reached are served.
 */
#include "ole/CompoundFileReader.h"

#include "ole/CompoundFileFormat.h"
#include "ole/OleError.h"

#include <algorithm>
#include <string>

namespace zor::ole {

using namespace cfb;

namespace {

[[noreturn]] void Damaged(const std::string& what) {
    throw OleError("Damaged compound file: " + what);
}

std::size_t SectorsFor(std::uint64_t size, std::size_t sectorSize) {
    return static_cast<std::size_t>((size + sectorSize - 1) / sectorSize);
}

// Calls part(sector, bytes) for each sector of a stream of size bytes: whole
// sectors, then what is left in the last one.
template <class Part>
void ForEachPart(const std::vector<std::uint32_t>& sectors, std::uint64_t size, std::size_t sectorSize, Part part) {
    // With a size of 1000 and 512-byte sectors, part is called with 512 and then 488.
    for (const std::uint32_t s : sectors) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(sectorSize, size));
        part(s, n);
        size -= n;
    }
}

} // namespace

// Order matters: ReadFat needs the header counts, WalkTree needs the directory bytes,
// ReadMiniStream needs the parsed root entry and the FAT, and LayOutStreams needs the mini stream
// and the mini FAT.
CompoundFileReader::CompoundFileReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    ReadHeader();
    ReadFat();
    ReadDirectory();
    WalkTree();
    ReadMiniStream();
    LayOutStreams();
}

void CompoundFileReader::ReadHeader() {
    if (bytes_.size() < kHeaderSize || !std::equal(std::begin(kSignature), std::end(kSignature), bytes_.begin()))
        throw OleError("Not a compound file");
    const std::uint8_t* h = bytes_.data();
    // Version 3 has 512-byte sectors, version 4 4096-byte ones; the header
    // takes the whole first sector either way.
    const std::uint16_t version = Get16(h + kOffMajorVersion);
    if (version != 3 && version != 4)
        throw OleError("Unsupported compound file version");
    // The declared sector shift must match the version, so a version 3 file that declares
    // 4096-byte sectors is refused.
    const std::uint16_t sectorShift = version == 3 ? kSectorShiftV3 : kSectorShiftV4;
    if (Get16(h + kOffByteOrder) != 0xFFFE || Get16(h + kOffSectorShift) != sectorShift ||
        Get16(h + kOffMiniSectorShift) != 6 || Get32(h + kOffMiniCutoff) != kMiniStreamCutoff)
        Damaged("header");
    version4_ = version == 4;
    sectorSize_ = std::size_t{1} << sectorShift;
    if (bytes_.size() < sectorSize_)
        Damaged("header sector is cut short");

    // A last sector cut short still counts; reads check the bytes they need.
    sectorCount_ = SectorsFor(bytes_.size() - sectorSize_, sectorSize_);
    fatCount_ = Get32(h + kOffFatCount);
    firstDirectory_ = Get32(h + kOffFirstDirectory);
    firstMiniFat_ = Get32(h + kOffFirstMiniFat);
    firstDifat_ = Get32(h + kOffFirstDifat);
    difatCount_ = Get32(h + kOffDifatCount);
    // Both counts are checked against the sector count before ReadFat uses fatCount_ to reserve
    // memory.
    if (fatCount_ == 0 || fatCount_ > sectorCount_ || difatCount_ > sectorCount_)
        Damaged("sector allocation table count");
    owned_.assign(sectorCount_, false);
}

// Marks a regular sector as used by one structure; a second claim on the same sector throws.
void CompoundFileReader::Claim(std::uint32_t sector, const char* what) {
    if (sector >= sectorCount_)
        Damaged(std::string(what) + " lies outside the file");
    if (owned_[sector])
        Damaged(std::string(what) + " uses a sector that is already in use");
    owned_[sector] = true;
}

const std::uint8_t* CompoundFileReader::Sector(std::uint32_t sector, std::size_t needed, const char* what) const {
    // Sector s starts one sector into the file, after the header sector. The sector index is
    // tested first, which keeps offset below the file size, so the subtraction cannot wrap.
    const std::size_t offset = (static_cast<std::size_t>(sector) + 1) * sectorSize_;
    if (sector >= sectorCount_ || bytes_.size() - offset < needed)
        Damaged(std::string(what) + " is cut short");
    return bytes_.data() + offset;
}

std::vector<std::uint32_t> CompoundFileReader::ReadIdSectors(const std::vector<std::uint32_t>& sectors,
                                                             const char* what) const {
    // A 512-byte sector gives 128 ids and a 4096-byte sector gives 1024.
    const std::size_t perSector = sectorSize_ / 4;
    std::vector<std::uint32_t> ids;
    ids.reserve(sectors.size() * perSector);
    for (const std::uint32_t s : sectors) {
        const std::uint8_t* p = Sector(s, sectorSize_, what);
        for (std::size_t i = 0; i < perSector; ++i)
            ids.push_back(Get32(p + 4 * i));
    }
    return ids;
}

void CompoundFileReader::ReadFat() {
    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(fatCount_);
    const std::uint8_t* h = bytes_.data();
    // Up to the first 109 FAT sector ids come from the header itself.
    for (std::size_t i = 0; i < kHeaderDifatCount && fatSectors.size() < fatCount_; ++i)
        fatSectors.push_back(Get32(h + kOffDifat + 4 * i));

    // Each DIFAT sector is claimed before it is read, so a looping DIFAT chain stops.
    const std::size_t perSector = sectorSize_ / 4;
    std::uint32_t next = firstDifat_;
    for (std::uint32_t n = 0; n < difatCount_ && fatSectors.size() < fatCount_; ++n) {
        Claim(next, "DIFAT sector");
        const std::uint8_t* p = Sector(next, sectorSize_, "DIFAT sector");
        // Every id of a DIFAT sector except the last lists a FAT sector; the last id links to the
        // next DIFAT sector.
        for (std::size_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount_; ++i)
            fatSectors.push_back(Get32(p + 4 * i));
        next = Get32(p + 4 * (perSector - 1));
    }
    if (fatSectors.size() < fatCount_)
        Damaged("the DIFAT lists fewer sectors than the header counts");
    // FAT sectors are claimed after the DIFAT sectors, so a sector that is listed as both throws.
    for (const std::uint32_t s : fatSectors)
        Claim(s, "FAT sector");
    fat_ = ReadIdSectors(fatSectors, "FAT sector");
}

std::vector<std::uint32_t> CompoundFileReader::FollowChain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                                           std::vector<bool>& owned,
                                                           std::optional<std::size_t> exactLength, const char* what) {
    // Every link claims a sector not claimed before, so a chain ends within the
    // number of sectors whatever the table says.
    std::vector<std::uint32_t> chain;
    std::uint32_t s = start;
    // With exactLength, the walk stops after that many sectors even if the table has not reached
    // kEndOfChain. Without it, only kEndOfChain ends the chain.
    while (s != kEndOfChain && !(exactLength && chain.size() == *exactLength)) {
        if (s >= owned.size() || s >= table.size())
            Damaged(std::string(what) + " leads outside the file");
        if (owned[s])
            Damaged(std::string(what) + " runs into a sector already in use");
        owned[s] = true;
        chain.push_back(s);
        s = table[s];
    }
    if (exactLength && chain.size() < *exactLength)
        Damaged(std::string(what) + " is shorter than its size");
    return chain;
}

void CompoundFileReader::ReadDirectory() {
    const auto chain = FollowChain(firstDirectory_, fat_, owned_, std::nullopt, "directory chain");
    if (chain.empty())
        Damaged("no directory");
    directory_.reserve(chain.size() * sectorSize_);
    for (const std::uint32_t s : chain) {
        const std::uint8_t* p = Sector(s, sectorSize_, "directory sector");
        directory_.insert(directory_.end(), p, p + sectorSize_);
    }
    // Trailing bytes that do not fill a whole entry are dropped; two version 3 sectors give 1024 /
    // 128 = 8 entries.
    const std::size_t count = directory_.size() / kEntrySize;
    entries_.resize(count);
    // Entries are parsed later by WalkTree; any entry it never reaches stays unreached, and Entry
    // refuses it.
    layouts_.resize(count);
}

void CompoundFileReader::ParseEntry(std::uint32_t id) {
    if (id >= entries_.size())
        Damaged("a directory link leads outside the directory");
    Layout& layout = layouts_[id];
    // The check comes before parsing, which makes it the loop guard for both the sibling walk and
    // the storage walk.
    if (layout.reached)
        Damaged("a directory entry is reached twice");
    layout.reached = true;

    const std::uint8_t* e = directory_.data() + static_cast<std::size_t>(id) * kEntrySize;
    DirectoryEntry& entry = entries_[id];
    const std::uint8_t type = e[kOffType];
    if (type != kTypeStorage && type != kTypeStream && type != kTypeRoot)
        Damaged("directory entry of unknown type");
    // The root type is allowed only at id 0, and id 0 must be the root.
    if ((type == kTypeRoot) != (id == kRootId))
        Damaged("misplaced root entry");
    entry.type = static_cast<EntryType>(type);

    const std::uint16_t nameBytes = Get16(e + kOffNameLength);
    // The length counts bytes, including a two-byte terminator: 22 bytes give a name of 10 units,
    // and 64 bytes give the maximum of 31.
    if (nameBytes < 2 || nameBytes > 2 * (kMaxNameUnits + 1) || nameBytes % 2 != 0)
        Damaged("directory entry name length");
    entry.name.resize(nameBytes / 2 - 1);
    for (std::size_t i = 0; i < entry.name.size(); ++i)
        entry.name[i] = static_cast<char16_t>(Get16(e + 2 * i));
    std::copy_n(e + kOffClassId, entry.classId.size(), entry.classId.begin());
    // Version 3 files keep sizes in 32 bits; the upper half is not to be trusted.
    entry.size = Get32(e + kOffSize);
    if (version4_)
        entry.size |= std::uint64_t{Get32(e + kOffSize + 4)} << 32;
}

std::vector<std::uint32_t> CompoundFileReader::CollectChildren(std::uint32_t first) {
    // In-order walk of the sibling tree with an explicit stack; ParseEntry refuses
    // a second visit, so the walk is bounded by the number of entries.
    std::vector<std::uint32_t> children;
    // Left links are pushed until none is left; then the top entry is emitted and its right
    // subtree is entered, which gives an in-order sequence.
    std::vector<std::uint32_t> pending;
    std::uint32_t node = first;
    while (node != kNoStream || !pending.empty()) {
        while (node != kNoStream) {
            ParseEntry(node);
            pending.push_back(node);
            node = Get32(directory_.data() + static_cast<std::size_t>(node) * kEntrySize + kOffLeft);
        }
        node = pending.back();
        pending.pop_back();
        children.push_back(node);
        node = Get32(directory_.data() + static_cast<std::size_t>(node) * kEntrySize + kOffRight);
    }
    return children;
}

void CompoundFileReader::WalkTree() {
    // The root is parsed here because CollectChildren parses only the entries it reaches through
    // child and sibling links.
    ParseEntry(kRootId);
    // An explicit stack of (storage id, depth) pairs replaces recursion; the root has depth 0.
    std::vector<std::pair<std::uint32_t, int>> storages{{kRootId, 0}};
    while (!storages.empty()) {
        const auto [id, depth] = storages.back();
        storages.pop_back();
        const std::uint32_t child = Get32(directory_.data() + static_cast<std::size_t>(id) * kEntrySize + kOffChild);
        entries_[id].children = CollectChildren(child);
        for (const std::uint32_t c : entries_[id].children) {
            if (entries_[c].type != EntryType::Storage)
                continue;
            // A storage at depth 64 is accepted, and one at depth 65 throws.
            if (depth + 1 > kMaxDepth)
                Damaged("storages nested too deeply");
            storages.emplace_back(c, depth + 1);
        }
    }
}

std::vector<std::uint8_t> CompoundFileReader::ReadChain(const std::vector<std::uint32_t>& sectors,
                                                        std::uint64_t size) const {
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(size));
    ForEachPart(sectors, size, sectorSize_, [&](std::uint32_t s, std::size_t n) {
        const std::uint8_t* p = Sector(s, n, "stream sector");
        data.insert(data.end(), p, p + n);
    });
    return data;
}

void CompoundFileReader::ReadMiniStream() {
    // The root's start sector is taken from entry 0's start field in the raw directory bytes,
    // because DirectoryEntry keeps no start.
    const std::uint32_t rootStart = Get32(directory_.data() + kOffStart);
    const std::uint64_t rootSize = entries_[kRootId].size;
    // rootSize is bounded by the file size first, so the exact sector count passed to FollowChain
    // stays within what the file can hold.
    if (rootSize > static_cast<std::uint64_t>(sectorCount_) * sectorSize_)
        Damaged("mini stream larger than the file");
    const auto chain = FollowChain(rootStart, fat_, owned_, SectorsFor(rootSize, sectorSize_), "mini stream chain");
    miniStream_ = ReadChain(chain, rootSize);

    // When there is no mini FAT, miniFat_ stays empty, and any mini chain longer than zero then
    // throws as leading outside the file.
    if (firstMiniFat_ == kEndOfChain || firstMiniFat_ == kFreeSector)
        return;
    const auto miniFatChain = FollowChain(firstMiniFat_, fat_, owned_, std::nullopt, "mini FAT chain");
    miniFat_ = ReadIdSectors(miniFatChain, "mini FAT sector");
}

void CompoundFileReader::LayOutStreams() {
    // One flag for each 64-byte mini sector of the mini stream; a 100-byte mini stream has 2.
    std::vector<bool> miniOwned(SectorsFor(miniStream_.size(), kMiniSectorSize), false);
    for (std::uint32_t id = 0; id < entries_.size(); ++id) {
        Layout& layout = layouts_[id];
        if (!layout.reached || entries_[id].type != EntryType::Stream)
            continue;
        const std::uint64_t size = entries_[id].size;
        const std::uint32_t start = Get32(directory_.data() + static_cast<std::size_t>(id) * kEntrySize + kOffStart);
        // Stream size alone decides where the data lives: below 4096 bytes the start is a mini
        // sector index, otherwise it is a regular sector.
        if (size < kMiniStreamCutoff) {
            layout.inMiniStream = true;
            // A zero-size stream asks for zero sectors, so its start field is never followed as a
            // link.
            layout.sectors =
                FollowChain(start, miniFat_, miniOwned, SectorsFor(size, kMiniSectorSize), "mini stream sector chain");
            // Any mini sector may be the one the mini stream ends in.
            ForEachPart(layout.sectors, size, kMiniSectorSize, [&](std::uint32_t s, std::size_t n) {
                // The mini stream may end partway into its last mini sector. With a 100-byte mini
                // stream, 50 bytes in mini sector 1 need 64 + 50 = 114 bytes, so they throw.
                if (s * kMiniSectorSize + n > miniStream_.size())
                    Damaged("stream runs past the mini stream");
            });
        } else {
            if (size > static_cast<std::uint64_t>(sectorCount_) * sectorSize_)
                Damaged("stream larger than the file");
            layout.sectors = FollowChain(start, fat_, owned_, SectorsFor(size, sectorSize_), "stream sector chain");
            // Calling Sector for each piece checks now that the bytes exist, so ReadStream cannot
            // fail later on a file that is cut short.
            ForEachPart(layout.sectors, size, sectorSize_,
                        [&](std::uint32_t s, std::size_t n) { Sector(s, n, "stream"); });
        }
    }
}

const DirectoryEntry& CompoundFileReader::Entry(std::uint32_t id) const {
    // An id of an unreached entry throws the same way as an id past the end.
    if (id >= entries_.size() || !layouts_[id].reached)
        throw OleError("No such compound file entry");
    return entries_[id];
}

// A linear scan of the children with CompareEntryNames, so the match ignores case as far as that
// function folds letters.
std::optional<std::uint32_t> CompoundFileReader::FindChild(std::uint32_t storageId, std::u16string_view name) const {
    for (const std::uint32_t c : Entry(storageId).children)
        if (CompareEntryNames(entries_[c].name, name) == 0)
            return c;
    return std::nullopt;
}

std::vector<std::uint8_t> CompoundFileReader::ReadStream(std::uint32_t id) const {
    const DirectoryEntry& entry = Entry(id);
    if (entry.type != EntryType::Stream)
        throw OleError("Compound file entry is not a stream");
    const Layout& layout = layouts_[id];
    if (!layout.inMiniStream)
        return ReadChain(layout.sectors, entry.size);
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(entry.size));
    ForEachPart(layout.sectors, entry.size, kMiniSectorSize, [&](std::uint32_t s, std::size_t n) {
        // These offsets were already checked against miniStream_ in LayOutStreams, so the check is
        // not repeated here.
        const auto first = miniStream_.begin() + static_cast<std::ptrdiff_t>(s * kMiniSectorSize);
        data.insert(data.end(), first, first + static_cast<std::ptrdiff_t>(n));
    });
    return data;
}

void CompoundFileReader::ReadTreeInto(std::uint32_t id, StorageNode& node) const {
    const DirectoryEntry& entry = entries_[id];
    node.name = entry.name;
    node.classId = entry.classId;
    for (const std::uint32_t c : entry.children) {
        // Children are only storages or streams, because the root type is allowed only at id 0,
        // and id 0 is reached before any child walk.
        if (entries_[c].type == EntryType::Stream) {
            node.streams.push_back({entries_[c].name, ReadStream(c)});
        } else {
            node.storages.emplace_back();
            ReadTreeInto(c, node.storages.back()); // depth bounded by kMaxDepth
        }
    }
}

StorageNode CompoundFileReader::ReadTree() const {
    StorageNode root;
    ReadTreeInto(kRootId, root);
    return root;
}

} // namespace zor::ole
