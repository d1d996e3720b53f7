/*
 * Tests the compound file writer and reader together. Written trees must read back unchanged and
 * pass an external olefile listing, which is skipped when olefile is absent; a large file must use
 * DIFAT sectors; sibling trees must be ordered red-black trees; bad names must be refused. A
 * foreign fixture must read, and patched, truncated, byte-corrupted, over-nested and version 4
 * inputs must either read in full or throw OleError from the constructor. Helpers render any tree
 * as a set of listing lines, one per storage and stream, so written, read and olefile results
 * compare without regard to order.
 */
#include "support/OleCheck.h"
#include "ole/CompoundFileReader.h"
#include "ole/CompoundFileWriter.h"
#include "ole/OleError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

using namespace zor::ole;
using namespace zor::ole::test;

namespace {

// Byte i is i*31+seed modulo 256 (seed 1 gives 1, 32, 63, ...), so streams of equal size still
// differ and a swapped or shifted stream changes its CRC.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return data;
}

// Consecutive bytes from first: 0x10 gives 10 11 ... 1F.
ClassId MakeClassId(std::uint8_t first) {
    ClassId id;
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<std::uint8_t>(first + i);
    return id;
}

// Mini stream, both sides of the cut-off, large streams, nested storages, a
// storage with many children and names that need escaping or case folding.
StorageNode SampleTree() {
    StorageNode root;
    root.classId = MakeClassId(0x10);
    // Edge4095 and Edge4096 sit on either side of the 4096-byte mini stream cut-off; Large spans
    // 137 regular sectors, since 70000/512 rounds up to 137.
    root.streams = {{u"Empty", {}},
                    {u"Small", Pattern(100, 1)},
                    {u"Edge4095", Pattern(4095, 2)},
                    {u"Edge4096", Pattern(4096, 3)},
                    {u"Large", Pattern(70000, 4)},
                    {u"\x01"
                     u"CompObj",
                     Pattern(30, 5)},
                    {u"D\u00e4t\u00e4", Pattern(10, 6)}};
    StorageNode inner{u"Inner", {}, {}, {{u"Deep", Pattern(5000, 7)}}};
    StorageNode sub{u"Sub", MakeClassId(0xA0), {inner}, {{u"A", Pattern(64, 8)}, {u"b", Pattern(65, 9)}}};
    StorageNode many{u"Many", MakeClassId(0x40), {}, {}};
    // Twenty streams "sa" to "st" with sizes 0, 37, ..., 703, all under the cut-off, so they share
    // the mini stream.
    for (int i = 0; i < 20; ++i)
        many.streams.push_back({std::u16string{u's', static_cast<char16_t>(u'a' + i)},
                                Pattern(static_cast<std::size_t>(i) * 37, static_cast<std::uint8_t>(i))});
    root.storages = {sub, many};
    return root;
}

std::string Escape(std::u16string_view name) {
    std::string out;
    char buffer[8];
    for (const char16_t c : name) {
        if (c >= 0x20 && c < 0x7F && c != u'\\')
            out += static_cast<char>(c);
        else if (c < 0x100)
            out += (std::snprintf(buffer, sizeof buffer, "\\x%02x", unsigned{c}), buffer);
        else
            out += (std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned{c}), buffer);
    }
    return out;
}

// An all-zero id renders as empty text; otherwise the bytes print in the order below with dashes,
// so MakeClassId(0x10) gives 13121110-1514-1716-1819-1A1B1C1D1E1F.
std::string ClassIdText(const ClassId& id) {
    if (id == ClassId{})
        return "";
    const int order[16] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11};
    std::string out;
    char buffer[4];
    for (const int i : order) {
        if (i < 0) {
            out += '-';
            continue;
        }
        std::snprintf(buffer, sizeof buffer, "%02X", id[static_cast<std::size_t>(i)]);
        out += buffer;
    }
    for (std::size_t i = 12; i < 16; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02X", id[i]);
        out += buffer;
    }
    return out;
}

// The lines kOlefileListing prints for this tree.
std::set<std::string> Listing(const StorageNode& storage, const std::string& path = "") {
    std::set<std::string> lines;
    lines.insert("storage " + (path.empty() ? "/" : path) + " " + ClassIdText(storage.classId));
    const std::string prefix = path.empty() ? "" : path + "/";
    for (const StreamNode& s : storage.streams) {
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", Crc32(s.data));
        lines.insert("stream " + prefix + Escape(s.name) + " " + std::to_string(s.data.size()) + " " + crc);
    }
    for (const StorageNode& s : storage.storages)
        lines.merge(Listing(s, prefix + Escape(s.name)));
    return lines;
}

// Splits tool output into lines and drops empty ones, giving the same set form as Listing.
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.insert(line);
    return lines;
}

// Header and table fields are patched and read at fixed byte offsets, in host byte order.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}
std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Fails the test unless the file opens and every stream reads.
std::set<std::string> ReadListing(std::vector<std::uint8_t> bytes) {
    const CompoundFileReader reader(std::move(bytes));
    return Listing(reader.ReadTree());
}

} // namespace

// Covers the default tree and the sample; each file must be whole 512-byte sectors, read back the
// same listing, and the reader must keep exactly the bytes it was given.
TEST(CompoundFileWriter, ReaderGivesBackWhatWasWritten) {
    const StorageNode trees[] = {StorageNode{}, SampleTree()};
    for (const StorageNode& tree : trees) {
        const auto bytes = WriteCompoundFile(tree);
        EXPECT_EQ(bytes.size() % 512, 0u);
        const CompoundFileReader reader(bytes);
        EXPECT_EQ(Listing(reader.ReadTree()), Listing(tree));
        EXPECT_EQ(reader.Bytes(), bytes);
    }
    const CompoundFileReader reader(WriteCompoundFile(SampleTree()));
    // "SUB" and "B" find "Sub" and "b"; reading a storage as a stream or using an id past the
    // directory must throw OleError.
    const auto sub = reader.FindChild(CompoundFileReader::kRootId, u"SUB"); // names compare without case
    ASSERT_TRUE(sub);
    EXPECT_EQ(reader.Entry(*sub).type, EntryType::Storage);
    EXPECT_EQ(reader.Entry(*sub).classId, MakeClassId(0xA0));
    EXPECT_EQ(reader.ReadStream(*reader.FindChild(*sub, u"B")), Pattern(65, 9));
    EXPECT_THROW(reader.ReadStream(*sub), OleError);
    EXPECT_THROW(reader.Entry(100000), OleError);
}

TEST(CompoundFileWriter, OlefileAcceptsTheOutput) {
    const StorageNode tree = SampleTree();
    // ZOR_SKIP_WITHOUT_OLEFILE skips the rest when the tool cannot run.
    const auto result = RunOlefile(WriteCompoundFile(tree), kOlefileListing);
    ZOR_SKIP_WITHOUT_OLEFILE(result);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Lines(result.output), Listing(tree));
}

// Past 109 FAT sectors the FAT is listed in DIFAT sectors.
TEST(CompoundFileWriter, LargeFileUsesDifatSectors) {
    StorageNode tree;
    // 7,500,000 bytes take 14649 sectors, and one FAT sector maps 128 sectors, so at least 115 FAT
    // sectors are needed, more than the 109 the header can list.
    tree.streams = {{u"Huge", Pattern(7'500'000, 11)}, {u"Tail", Pattern(300, 12)}};
    const auto bytes = WriteCompoundFile(tree);
    ASSERT_EQ(Get32(bytes, 72), 1u) << "one DIFAT sector expected";
    EXPECT_EQ(ReadListing(bytes), Listing(tree));

    // Offset 68 holds the first DIFAT sector and sector s starts at 512*(s+1); the last four bytes
    // of a DIFAT sector link to the next one.
    const std::size_t difatAt = 512 + 512 * std::size_t{Get32(bytes, 68)};
    auto loop = bytes;
    // The header's last DIFAT slot (76+4*108) is cleared and the FAT count raised by 127 so the
    // reader must follow the DIFAT chain, whose next link now points back at itself; the reader
    // must throw instead of looping.
    Put32(loop, 72, 1000); // count many DIFAT sectors...
    Put32(loop, 76 + 4 * 108, 0xFFFFFFFF);
    Put32(loop, 44, Get32(bytes, 44) + 127);      // ...needed for more FAT sectors
    Put32(loop, difatAt + 508, Get32(bytes, 68)); // and let the DIFAT chain loop
    EXPECT_THROW(CompoundFileReader{loop}, OleError);
    auto outside = bytes;
    // The first FAT sector listed in the DIFAT sector now lies far past the end of the file.
    Put32(outside, difatAt, 0x7FFFFFF0); // a FAT sector beyond the file
    EXPECT_THROW(CompoundFileReader{outside}, OleError);

    const auto result = RunOlefile(bytes, kOlefileListing);
    ZOR_SKIP_WITHOUT_OLEFILE(result);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Lines(result.output), Listing(tree));
}

TEST(CompoundFileWriter, SiblingTreesAreOrderedRedBlackTrees) {
    for (int n = 0; n <= 40; ++n) {
        StorageNode tree;
        // Name i is 1+(i*7)%5 copies of 'x' plus a letter, upper case for even i and lower for
        // odd: i=0 gives "xA", i=1 gives "xxxb". Mixing lengths and case tests ordering that
        // counts length first and ignores case.
        for (int i = 0; i < n; ++i) // names of mixed length and case, added out of order
            tree.streams.push_back({std::u16string(static_cast<std::size_t>(1 + (i * 7) % 5), u'x') +
                                        static_cast<char16_t>(i % 2 ? u'a' + i : u'A' + i),
                                    {}});
        const auto bytes = WriteCompoundFile(tree);
        // Offset 48 is the first directory sector; with entries of 128 bytes, each field is read
        // at dir + 128*id + offset.
        const std::size_t dir = 512 + 512 * std::size_t{Get32(bytes, 48)}; // one run of sectors here
        auto field = [&](std::uint32_t id, std::size_t offset) { return Get32(bytes, dir + 128 * id + offset); };
        auto name = [&](std::uint32_t id) {
            // The name length at offset 64 counts bytes including the terminator, so a stored 6
            // means two characters.
            std::u16string s(bytes[dir + 128 * id + 64] / 2 - 1, u'\0');
            std::memcpy(s.data(), bytes.data() + dir + 128 * id, 2 * s.size());
            return s;
        };
        // Colour byte 0 means red; the no-link value counts as black, as leaves of a red-black
        // tree do.
        auto red = [&](std::uint32_t id) { return id != 0xFFFFFFFF && bytes[dir + 128 * id + 67] == 0; };
        int visited = 0;
        // Returns the black height; checks order and no red node with a red child.
        std::function<int(std::uint32_t, const std::u16string*, const std::u16string*)> check =
            [&](std::uint32_t id, const std::u16string* low, const std::u16string* high) -> int {
            if (id == 0xFFFFFFFF)
                return 1;
            ++visited;
            const std::u16string self = name(id);
            if (low) {
                EXPECT_LT(CompareEntryNames(*low, self), 0);
            }
            if (high) {
                EXPECT_LT(CompareEntryNames(self, *high), 0);
            }
            const std::uint32_t left = field(id, 68), right = field(id, 72);
            if (red(id)) {
                EXPECT_FALSE(red(left) || red(right)) << "n=" << n;
            }
            const int hl = check(left, low, &self), hr = check(right, &self, high);
            EXPECT_EQ(hl, hr) << "n=" << n;
            return hl + (red(id) ? 0 : 1);
        };
        // The root entry's child field is the top of its sibling tree, which must be black;
        // visited equal to n means every stream was reached.
        const std::uint32_t top = field(0, 76);
        EXPECT_FALSE(red(top));
        check(top, nullptr, nullptr);
        EXPECT_EQ(visited, n);
    }
}

TEST(CompoundFileWriter, RefusesNamesTheFormatCannotHold) {
    // Empty, 32 units and the four separator characters; 31 units below must still be accepted.
    const std::u16string bad[] = {u"", std::u16string(32, u'n'), u"a/b", u"a\\b", u"a:b", u"a!b"};
    for (const auto& name : bad) {
        StorageNode tree;
        tree.streams.push_back({name, {}});
        EXPECT_THROW(WriteCompoundFile(tree), std::invalid_argument);
    }
    StorageNode twins;
    twins.streams.push_back({u"Data", {}});
    // "Data" and "DATA" collide because names compare without case, even though one is a stream
    // and one a storage.
    twins.storages.push_back({u"DATA", {}, {}, {}});
    EXPECT_THROW(WriteCompoundFile(twins), std::invalid_argument);

    StorageNode longest;
    longest.streams.push_back({std::u16string(31, u'n'), {1}});
    EXPECT_EQ(ReadListing(WriteCompoundFile(longest)), Listing(longest));
}

TEST(CompoundFileReader, ReadsAForeignLayout) {
    const auto bytes = ReadFixture("foreign-layout.cfb");
    // 7680 bytes are the header plus fourteen 512-byte sectors.
    ASSERT_EQ(bytes.size(), 7680u);
    const CompoundFileReader reader(bytes);
    const StorageNode tree = reader.ReadTree();
    EXPECT_EQ(tree.classId, MakeClassId(0x10));
    ASSERT_EQ(tree.streams.size(), 2u);
    // "Big" comes before "\x01CompObj" because the shorter name sorts first.
    EXPECT_EQ(tree.streams[0].name, u"Big"); // name order: length first
    EXPECT_EQ(tree.streams[1].name, u"\x01"
                                    u"CompObj");
    std::vector<std::uint8_t> big(4500), data(100), compObj(70);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < compObj.size(); ++i)
        compObj[i] = static_cast<std::uint8_t>(0x41 + i % 26);
    EXPECT_EQ(tree.streams[0].data, big);
    EXPECT_EQ(tree.streams[1].data, compObj);
    ASSERT_EQ(tree.storages.size(), 1u);
    const StorageNode& sub = tree.storages[0];
    EXPECT_EQ(sub.name, u"Sub");
    EXPECT_EQ(sub.classId, MakeClassId(0xA0));
    ASSERT_TRUE(sub.FindStream(u"Data") && sub.FindStream(u"Empty"));
    EXPECT_EQ(sub.FindStream(u"Data")->data, data);
    EXPECT_TRUE(sub.FindStream(u"Empty")->data.empty());
}

// Offsets into the foreign fixture (see its generator): sector s starts at 512 * (s + 1).
namespace {
// The FAT is sector 7 and the mini FAT sector 0; directory entries 0 to 3 lie in sector 12 and the
// rest start in sector 2.
constexpr std::size_t kFat = 512 * 8;
constexpr std::size_t kMiniFat = 512 * 1;
std::size_t EntryAt(int id) {
    return id < 4 ? 512 * 13 + 128 * id : 512 * 3 + 128 * (id - 4);
}

// Copies the first width bytes of value, so width 2 or 1 patches a 16-bit or 8-bit field.
struct Patch {
    std::size_t offset;
    std::uint32_t value;
    int width = 4;
};
} // namespace

// Each case patches a fresh copy of the fixture, and the constructor alone must throw, so every
// check runs on open. For example "directory chain loops" sets FAT entry 2 to 12, and since the
// directory runs from sector 12 to sector 2, the chain loops back. "FAT sector listed twice" lists
// sector 7 in both the first and second header slots.
TEST(CompoundFileReader, RefusesDamage) {
    const struct {
        const char* what;
        std::vector<Patch> patches;
    } cases[] = {
        {"signature", {{0, 0x12345678}}},
        {"version 4 with 512-byte sectors", {{26, 4, 2}}},
        {"version 5", {{26, 5, 2}}},
        {"byte order", {{28, 0xFEFF, 2}}},
        {"sector shift", {{30, 12, 2}}},
        {"mini sector shift", {{32, 7, 2}}},
        {"mini stream cut-off", {{56, 512}}},
        {"FAT count beyond the file", {{44, 0x7FFFFFFF}}},
        {"no FAT", {{44, 0}}},
        {"FAT sector outside the file", {{76, 500}}},
        {"FAT sector listed twice", {{44, 2}, {80, 7}}},
        {"DIFAT count beyond the file", {{72, 0x7FFFFFFF}}},
        {"directory chain loops", {{kFat + 4 * 2, 12}}},
        {"directory outside the file", {{48, 0x00FFFFFF}}},
        {"stream chain loops", {{kFat + 4 * 8, 11}}},
        {"stream chain leaves the file", {{kFat + 4 * 11, 5000}}},
        {"stream chain ends early", {{kFat + 4 * 4, 0xFFFFFFFE}}},
        {"stream chain runs into the FAT", {{kFat + 4 * 4, 7}}},
        {"stream chain reaches a free sector", {{kFat + 4 * 4, 0xFFFFFFFF}}},
        {"stream size beyond the file", {{EntryAt(5) + 120, 0x7FFFFFFF}}},
        {"mini stream size beyond the file", {{EntryAt(0) + 120, 0x7FFFFFFF}}},
        {"mini stream shares a stream's sectors", {{EntryAt(0) + 116, 13}}},
        {"mini FAT chain loops", {{kFat + 4 * 0, 0}}},
        {"mini chain loops", {{kMiniFat + 4 * 7, 7}}},
        {"mini chain leaves the mini stream", {{kMiniFat + 4 * 5, 100}}},
        {"two streams share mini sectors", {{EntryAt(4) + 116, 7}}},
        {"small stream beyond the mini stream", {{EntryAt(4) + 120, 4000}}},
        {"sibling link back to the parent", {{EntryAt(5) + 68, 1}}},
        {"storage is its own child", {{EntryAt(1) + 76, 1}}},
        {"child link to the root", {{EntryAt(1) + 76, 0}}},
        {"link outside the directory", {{EntryAt(6) + 68, 1000}}},
        {"link to an unused entry", {{EntryAt(6) + 68, 3}}},
        {"unknown entry type", {{EntryAt(4) + 66, 3, 1}}},
        {"root is a storage", {{EntryAt(0) + 66, 1, 1}}},
        {"second root", {{EntryAt(4) + 66, 5, 1}}},
        {"odd name length", {{EntryAt(5) + 64, 7, 2}}},
        {"name too long", {{EntryAt(5) + 64, 66, 2}}},
        {"empty name length", {{EntryAt(5) + 64, 0, 2}}},
    };
    const auto good = ReadFixture("foreign-layout.cfb");
    // The unpatched fixture must open, so each failure below comes from its patch.
    ASSERT_NO_THROW(CompoundFileReader{good});
    for (const auto& c : cases) {
        auto bytes = good;
        for (const Patch& p : c.patches)
            std::memcpy(bytes.data() + p.offset, &p.value, static_cast<std::size_t>(p.width));
        EXPECT_THROW(CompoundFileReader{bytes}, OleError) << c.what;
    }
}

TEST(CompoundFileReader, TruncatedFilesFailCleanlyOrReadTheSame) {
    // A cut file either throws OleError or reads exactly the full listing; any other exception
    // escapes and fails the test.
    auto check = [](const std::vector<std::uint8_t>& full, std::size_t length, const std::set<std::string>& expected) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            EXPECT_EQ(ReadListing(cut), expected) << "length " << length;
        } catch (const OleError&) {
        }
    };
    // Every length of the small fixture; around every sector end of a larger file.
    const auto fixture = ReadFixture("foreign-layout.cfb");
    const auto fixtureListing = ReadListing(fixture);
    for (std::size_t length = 0; length < fixture.size(); ++length)
        check(fixture, length, fixtureListing);
    const auto written = WriteCompoundFile(SampleTree());
    const auto writtenListing = ReadListing(written);
    // For each sector end: one byte short, exact, one byte over and half a sector over.
    for (std::size_t end = 512; end < written.size(); end += 512)
        for (const std::size_t length : {end - 1, end, end + 1, end + 255})
            check(written, length, writtenListing);
}

// Every byte of the header, FAT, mini FAT and directory overwritten in turn:
// whatever still opens must read in full, and a changed signature, version,
// byte order, sector shift, FAT count or mini stream cut-off never opens.
TEST(CompoundFileReader, CorruptedStructureFailsCleanly) {
    const auto good = ReadFixture("foreign-layout.cfb");
    // The signature (0-7), version to mini sector shift (26-33), FAT count (44-47) and mini stream
    // cut-off (56-59) must reject any change.
    const auto fixedField = [](std::size_t offset) {
        return offset < 8 || (offset >= 26 && offset < 34) || (offset >= 44 && offset < 48) ||
               (offset >= 56 && offset < 60);
    };
    std::vector<std::size_t> offsets;
    // Covers the header, mini FAT, FAT and both directory sectors, 512 bytes each, with four
    // values per byte, skipping values already present.
    for (const std::size_t start : {std::size_t{0}, kMiniFat, kFat, EntryAt(0), EntryAt(4)})
        for (std::size_t i = 0; i < 512; ++i)
            offsets.push_back(start + i);
    int failed = 0;
    for (const std::size_t offset : offsets) {
        for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
            if (good[offset] == value)
                continue;
            auto bytes = good;
            bytes[offset] = value;
            try {
                ReadListing(bytes);
                EXPECT_FALSE(fixedField(offset)) << "opened with byte " << offset << " set to " << int(value);
            } catch (const OleError&) {
                ++failed;
            }
        }
    }
    // At least one overwrite must be refused, so the loop cannot pass while ignoring every change.
    EXPECT_GT(failed, 0);
}

TEST(CompoundFileReader, NestingIsBounded) {
    auto nested = [](int depth) {
        StorageNode root;
        StorageNode* at = &root;
        for (int i = 0; i < depth; ++i) {
            at->storages.push_back({u"Level", {}, {}, {}});
            // Taking the address of the last child is stable because the next push goes into that
            // child's own vector.
            at = &at->storages.back();
        }
        at->streams.push_back({u"Leaf", {1, 2, 3}});
        return WriteCompoundFile(root);
    };
    EXPECT_NO_THROW(ReadListing(nested(CompoundFileReader::kMaxDepth)));
    // kMaxDepth levels must open and read in full; one more must throw at construction.
    EXPECT_THROW(CompoundFileReader{nested(CompoundFileReader::kMaxDepth + 1)}, OleError);
}

// Version 4: 4096-byte sectors, the header padded to a whole sector, 64-bit
// stream sizes (see the fixture's generator).
TEST(CompoundFileReader, ReadsAndKeepsVersion4) {
    const auto bytes = ReadFixture("version4.cfb");
    // Eight 4096-byte sectors: the padded header plus sectors 0 to 6.
    ASSERT_EQ(bytes.size(), 32768u);
    const CompoundFileReader reader(bytes);
    // The reader keeps the version 4 bytes as given rather than rewriting them.
    EXPECT_EQ(reader.Bytes(), bytes);
    const StorageNode tree = reader.ReadTree();
    EXPECT_EQ(tree.classId, MakeClassId(0x30));
    std::vector<std::uint8_t> big(9000), small(100), data(50);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 13 + 5);
    for (std::size_t i = 0; i < small.size(); ++i)
        small[i] = static_cast<std::uint8_t>(i * 3 + 1);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0x61 + i % 26);
    ASSERT_TRUE(tree.FindStream(u"Big") && tree.FindStream(u"Small") && tree.FindStorage(u"Sub"));
    EXPECT_EQ(tree.FindStream(u"Big")->data, big);
    EXPECT_EQ(tree.FindStream(u"Small")->data, small);
    const StorageNode& sub = *tree.FindStorage(u"Sub");
    EXPECT_EQ(sub.classId, MakeClassId(0xC0));
    ASSERT_TRUE(sub.FindStream(u"Data"));
    EXPECT_EQ(sub.FindStream(u"Data")->data, data);

    // Damage is refused as in version 3.
    const struct {
        const char* what;
        std::vector<Patch> patches;
        std::size_t length;
    } damaged[] = {
        {"512-byte sectors", {{30, 9, 2}}, bytes.size()},
        {"header sector cut short", {}, 4000},
        {"stream size beyond the file", {{4096 * 2 + 128 + 124, 1}}, bytes.size()},
        {"big chain leaves the file", {{4096 + 4 * 4, 7}}, bytes.size()},
    };
    for (const auto& c : damaged) {
        auto patched = bytes;
        for (const Patch& p : c.patches)
            std::memcpy(patched.data() + p.offset, &p.value, static_cast<std::size_t>(p.width));
        patched.resize(c.length);
        EXPECT_THROW(CompoundFileReader{patched}, OleError) << c.what;
    }

    const auto result = RunOlefile(bytes, kOlefileListing);
    ZOR_SKIP_WITHOUT_OLEFILE(result);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Lines(result.output), Listing(tree));
}
