/*
 * Tests that build OLE package objects, read them back, and read cached presentation extents, all
 * through compound files made in memory. Round trips pass a label and a payload through
 * BuildPackageObject, open the bytes with CompoundFileReader and read them back with
 * ReadPackageObject. One test gives the bytes to the Python olefile module as an outside reader.
 * Damaged native streams are spelled byte by byte with Bytes, U32 and Text, and FileWithRootStream
 * wraps each one as the only stream of a root storage. Each of those must raise OleError.
 */
#include "ole/Package.h"
#include "support/OleCheck.h"
#include "ole/CompoundFileReader.h"
#include "ole/CompoundFileWriter.h"
#include "ole/OleError.h"
#include "ole/PresentationCache.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zor::ole;
using namespace zor::ole::test;

namespace {

// Joins the parts in order into one buffer, so a stream can be written field by field.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Lowest byte first: U32(0x00030000) gives the bytes 00 00 03 00.
std::vector<std::uint8_t> U32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}
// Copies the characters as bytes and adds no terminator, so any NUL must already be in s, as in
// the six-byte label made from "a.txt\0".
std::vector<std::uint8_t> Text(const std::string& s) {
    return {s.begin(), s.end()};
}

// Only the class id, the stream name or the stream content changes between cases; the storage is
// written out and opened again, as a real file would be.
CompoundFileReader FileWithRootStream(const ClassId& classId, std::u16string name, std::vector<std::uint8_t> data) {
    StorageNode root;
    root.classId = classId;
    root.streams.push_back({std::move(name), std::move(data)});
    return CompoundFileReader(WriteCompoundFile(root));
}

} // namespace

TEST(PackageObject, GivesBackLabelAndData) {
    // The values wrap: byte 20 holds 260 mod 256 = 4.
    std::vector<std::uint8_t> large(5000);
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 13);
    const PackageContents cases[] = {
        {"notes.txt", {}},
        {"drawing.bin", large},
        {"\xE5\x9B\xBE\xE7\xBA\xB8.txt", {1, 2, 3}}, // UTF-8 bytes stay bytes
        {"../../outside.txt", {4}},                  // only a label
        {"", {5}},
    };
    for (const auto& c : cases) {
        // Each case gets its own object, and the object must carry the package class id and the
        // CompObj and Ole streams before its contents are compared.
        const CompoundFileReader file(BuildPackageObject(c.label, c.data));
        EXPECT_EQ(file.Root().classId, kPackageClassId);
        EXPECT_TRUE(file.FindChild(CompoundFileReader::kRootId, kCompObjName));
        EXPECT_TRUE(file.FindChild(CompoundFileReader::kRootId, kOleStreamName));
        const PackageContents back = ReadPackageObject(file);
        EXPECT_EQ(back.label, c.label);
        EXPECT_EQ(back.data, c.data);
    }
    // A label with a NUL inside is refused at build time, since the native stream ends a label at
    // its first NUL (the olefile script below finds the label's end that way).
    EXPECT_THROW(BuildPackageObject(std::string("a\0b", 3), {}), std::invalid_argument);
}

// olefile opens the object, and the native data reads back in another reader.
TEST(PackageObject, OlefileReadsTheObject) {
    // Holds a NUL and 0xFF, so the outside reader must take the data by its stated size and not as
    // text.
    const std::vector<std::uint8_t> data = {'h', 'e', 'l', 'l', 'o', 0, 0xFF};
    // The script checks that the first U32 equals the stream's length less four. The label runs
    // from offset 6 to its NUL. It skips the next NUL-ended string and four bytes, then one
    // length-prefixed field, then reads the data size and a CRC-32 of that many bytes. From
    // CompObj it prints bytes 12 to 28 as hex and bytes 32 to 39 as text.
    const auto result = RunOlefile(BuildPackageObject("hello.txt", data), R"(
import sys, struct, zlib, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_UNSURE)
print(ole.root.clsid, sorted('/'.join(p) for p in ole.listdir()))
d = ole.openstream('\x01Ole10Native').read()
assert struct.unpack_from('<I', d)[0] == len(d) - 4
label_end = d.index(b'\0', 6)
p = d.index(b'\0', label_end + 1) + 1 + 4
p += 4 + struct.unpack_from('<I', d, p)[0]
size = struct.unpack_from('<I', d, p)[0]
print(d[6:label_end].decode(), size, format(zlib.crc32(d[p + 4:p + 4 + size]), '08x'))
c = ole.openstream('\x01CompObj').read()
print(c[12:28].hex(), c[32:39].decode())
)");
    // Skips the test where the olefile run is not available.
    ZOR_SKIP_WITHOUT_OLEFILE(result);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Eight hex digits plus the terminator, in lower case to match Python's '08x'.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(data));
    EXPECT_EQ(result.output, "0003000C-0000-0000-C000-000000000046 ['\\x01CompObj', '\\x01Ole', '\\x01Ole10Native']\n"
                             "hello.txt 7 " +
                                 std::string(crc) + "\n0c00030000000000c000000000000046 Package\n");
}

// Each damaged case states a size after its first four bytes. "size beyond the stream" states 1000
// with 14 bytes following. "label without its end" states 7 = 2 + 5 and has no NUL. "no source
// name" stops at 8 = 2 + 6. "temporary name beyond the data" stops at 22 and then claims
// 0x7FFFFFFF bytes. "data beyond the stated size" states 30, but the data's size field ends at
// byte 32.
TEST(PackageObject, RefusesDamagedNativeData) {
    const auto label = Text(std::string("a.txt\0", 6));
    const struct {
        const char* what;
        std::vector<std::uint8_t> native;
    } cases[] = {
        {"empty stream", {}},
        {"size beyond the stream", Bytes({U32(1000), {2, 0}, label, label})},
        {"label without its end", Bytes({U32(7), {2, 0}, Text("a.txt")})},
        {"no source name", Bytes({U32(8), {2, 0}, label})},
        {"temporary name beyond the data", Bytes({U32(22), {2, 0}, label, label, U32(0x00030000), U32(0x7FFFFFFF)})},
        {"data size beyond the stream",
         Bytes({U32(36), {2, 0}, label, label, U32(0x00030000), U32(6), label, U32(0xFFFFFFFF), {1, 2}})},
        {"data beyond the stated size",
         Bytes({U32(30), {2, 0}, label, label, U32(0x00030000), U32(6), label, U32(2), {1, 2}})},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ReadPackageObject(FileWithRootStream(kPackageClassId, std::u16string(kOle10NativeName), c.native)),
                     OleError)
            << c.what;

    // 2 + 6 + 6 + 4 + 4 + 6 + 4 + 2 = 34 bytes follow the size and match U32(34), so this one
    // reads, and its data is the last two bytes.
    const auto good = Bytes({U32(34), {2, 0}, label, label, U32(0x00030000), U32(6), label, U32(2), {1, 2}});
    EXPECT_EQ(ReadPackageObject(FileWithRootStream(kPackageClassId, std::u16string(kOle10NativeName), good)).data,
              (std::vector<std::uint8_t>{1, 2}));
    // The same good stream is refused when the root's class id is empty or the stream has another
    // name.
    EXPECT_THROW(ReadPackageObject(FileWithRootStream(ClassId{}, std::u16string(kOle10NativeName), good)), OleError);
    EXPECT_THROW(ReadPackageObject(FileWithRootStream(kPackageClassId, u"Other", good)), OleError);
}

TEST(PresentationCache, ReadsTheExtentOfTheAspect) {
    // One presentation stream: the format head, then aspect, 0xFFFFFFFF, two zeros, the extent cx
    // and cy, and a final zero.
    auto presentation = [](std::uint32_t aspect, std::int32_t cx, std::int32_t cy, std::vector<std::uint8_t> head) {
        return Bytes({head, U32(aspect), U32(0xFFFFFFFF), U32(0), U32(0), U32(static_cast<std::uint32_t>(cx)),
                      U32(static_cast<std::uint32_t>(cy)), U32(0)});
    };
    StorageNode root;
    // The heads differ in length, 12 bytes in OlePres001 and 20 in OlePres002, so the extent can
    // be found only by walking each head. The seven-byte first stream must be passed over and must
    // not end the search.
    root.streams = {
        // A damaged entry first: passed over.
        {u"\x02"
         u"OlePres000",
         Bytes({U32(3), Text("EMF")})},
        // Standard format, no target device.
        {u"\x02"
         u"OlePres001",
         presentation(4, 1000, 2000, Bytes({U32(0xFFFFFFFF), U32(3), U32(4)}))},
        // Named format and a target device of 8 bytes.
        {u"\x02"
         u"OlePres002",
         presentation(1, 3000, 4000, Bytes({U32(4), Text(std::string("EMF\0", 4)), U32(12), U32(0), U32(0)}))},
    };
    const CompoundFileReader file(WriteCompoundFile(root));
    // Each aspect finds its own stream. Aspect 2 is in none of them, so no extent comes back.
    EXPECT_EQ(CachedExtent(file, 1), (HimetricSize{3000, 4000}));
    EXPECT_EQ(CachedExtent(file, 4), (HimetricSize{1000, 2000}));
    EXPECT_FALSE(CachedExtent(file, 2));
}
