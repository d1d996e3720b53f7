/*
 * Builds and reads package objects: compound files whose root carries the package class id and
 * three streams. BuildPackageObject checks the sizes first, then has NativeData, CompObj and
 * OleStream fill one byte vector each through ByteWriter, and hands the resulting tree to
 * WriteCompoundFile. ReadPackageObject finds the native stream and reads its fields in the same
 * order NativeData writes them.
 */
#include "ole/Package.h"

#include "ole/ByteCursor.h"
#include "ole/CompoundFileReader.h"
#include "ole/CompoundFileWriter.h"

#include <limits>
#include <stdexcept>

namespace zor::ole {

namespace {

// Appends values by copying their in-memory bytes, so integers come out in the host's byte order;
// callers move the filled vector out.
class ByteWriter {
public:
    std::vector<std::uint8_t> bytes;

    void U16(std::uint16_t v) { Raw(&v, 2); }
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // Copies the characters plus the terminator c_str supplies, so "ab" takes three bytes; an
    // inner zero byte would cut the text short, which is why BuildPackageObject refuses such
    // labels.
    void ZeroTerminated(const std::string& text) { Raw(text.c_str(), text.size() + 1); }
    void LengthPrefixed(const std::string& text) {
        // The count includes the terminator: "ab" is written as 3, then a, b, 0.
        U32(static_cast<std::uint32_t>(text.size() + 1));
        ZeroTerminated(text);
    }
};

std::vector<std::uint8_t> NativeData(const std::string& label, const std::vector<std::uint8_t>& data) {
    ByteWriter body;
    body.U16(2);
    body.ZeroTerminated(label); // label
    body.ZeroTerminated(label); // source file
    body.U32(0x00030000);
    body.LengthPrefixed(label); // temporary file
    body.U32(static_cast<std::uint32_t>(data.size()));
    body.Raw(data.data(), data.size());

    ByteWriter stream;
    // The outer size counts only the body, not these four bytes; ReadPackageObject reads it first.
    stream.U32(static_cast<std::uint32_t>(body.bytes.size()));
    stream.Raw(body.bytes.data(), body.bytes.size());
    return std::move(stream.bytes);
}

std::vector<std::uint8_t> CompObj() {
    ByteWriter w;
    w.U32(0xFFFE0001);
    w.U32(0x00000A03);
    w.U32(0xFFFFFFFF);
    w.Raw(kPackageClassId.data(), kPackageClassId.size());
    w.LengthPrefixed("Package"); // user type
    w.U32(0);                    // no clipboard format
    w.LengthPrefixed("Package"); // programmatic id
    w.U32(0x71B239F4);           // Unicode strings follow, all empty
    w.U32(0);
    w.U32(0);
    w.U32(0);
    return std::move(w.bytes);
}

std::vector<std::uint8_t> OleStream() {
    ByteWriter w;
    w.U32(0x02000001); // version
    w.U32(0);          // embedded, not linked
    w.U32(0);
    w.U32(0);
    w.U32(0); // no moniker
    return std::move(w.bytes);
}

} // namespace

std::vector<std::uint8_t> BuildPackageObject(const std::string& label, const std::vector<std::uint8_t>& data) {
    if (label.find('\0') != std::string::npos)
        throw std::invalid_argument("A package label cannot contain a zero byte");
    // Sums what NativeData writes: 4 for the outer size, 2 for the first field, the label three
    // times with its terminator, 12 for three 32-bit fields, then the data. Label "a" with 10
    // bytes gives 4+2+6+12+10 = 34. Summing in 64 bits and checking the total keeps both 32-bit
    // casts in NativeData exact.
    const std::uint64_t nativeSize = 4 + 2 + 3 * (std::uint64_t{label.size()} + 1) + 12 + data.size();
    if (nativeSize > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("File too large for a package object");

    StorageNode root;
    root.classId = kPackageClassId;
    root.streams.push_back({std::u16string(kOle10NativeName), NativeData(label, data)});
    root.streams.push_back({std::u16string(kCompObjName), CompObj()});
    root.streams.push_back({std::u16string(kOleStreamName), OleStream()});
    return WriteCompoundFile(root);
}

PackageContents ReadPackageObject(const CompoundFileReader& file) {
    const auto native = file.FindChild(CompoundFileReader::kRootId, kOle10NativeName);
    // All three must hold: the package class id on the root, a root child with the native stream's
    // name, and that child being a stream.
    if (file.Root().classId != kPackageClassId || !native || file.Entry(*native).type != EntryType::Stream)
        throw OleError("Not a package object");

    const std::vector<std::uint8_t> bytes = file.ReadStream(*native);
    ByteCursor in(bytes, "package object");
    // The outer size goes to Limit before any field is read; the remaining fields follow
    // NativeData's order, and everything except the first label and the data is read or skipped
    // and dropped.
    in.Limit(in.U32());
    in.U16();
    PackageContents contents;
    contents.label = in.ZeroTerminated();
    in.ZeroTerminated(); // source file
    in.U32();
    in.Skip(in.U32()); // temporary file
    contents.data = in.Bytes(in.U32());
    return contents;
}

} // namespace zor::ole
