#pragma once

#include "gdi/Geometry.h"

#include <QByteArray>

#include <cstdint>

namespace zor::gdi {

// Builds enhanced-metafile records in memory: little-endian fields, each record
// padded to four bytes with its size filled in when it ends. Counts the records
// and refuses to grow past the format's 32-bit sizes (CanvasError).
class EmfRecordWriter {
public:
    void Begin(std::uint32_t type);
    void End();

    void U8(std::uint8_t value) { data_.append(static_cast<char>(value)); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value);
    void Zeros(qsizetype count) { data_.append(count, '\0'); }
    void Append(const char* bytes, qsizetype count) { data_.append(bytes, count); }
    void Rect(const zor::gdi::Rect& r);
    void Point(zor::gdi::Point p);

    // Offset from the start of the current record.
    std::uint32_t RecordOffset() const;
    // Throws CanvasError unless this many more bytes still fit; checked before
    // building a large record so that nothing is allocated for one that cannot be.
    void CheckRoom(std::uint64_t bytes) const;
    void PatchU32(qsizetype at, std::uint32_t value);

    std::uint32_t RecordCount() const { return records_; }
    qsizetype Size() const { return data_.size(); }
    const QByteArray& Data() const { return data_; }

private:
    QByteArray data_;
    qsizetype recordStart_ = -1;
    std::uint32_t records_ = 0;
};

} // namespace zor::gdi
