#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace zor::io {

static_assert(std::endian::native == std::endian::little,
              "record encodings are read and written as the host's little-endian bytes");

// Base of every stream failure. Record readers catch this family to turn any
// damage into their own "invalid file" message.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fewer bytes were left than a read needed.
class StreamReadError : public StreamError {
public:
    StreamReadError() : StreamError("Stream read error") {}
};

class StreamWriteError : public StreamError {
public:
    StreamWriteError() : StreamError("Stream write error") {}
};

// A count or size read from a record cannot be right (larger than the bytes
// left, negative, beyond a nesting limit).
class DamagedRecordError : public StreamError {
public:
    explicit DamagedRecordError(const std::string& what) : StreamError(what) {}
};

// Byte stream with a position, a size and little-endian value helpers.
class Stream {
public:
    virtual ~Stream() = default;
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Reads up to n bytes; returns how many arrived.
    virtual std::size_t Read(void* buffer, std::size_t n) = 0;
    // Writes all n bytes or throws StreamWriteError.
    virtual void Write(const void* buffer, std::size_t n) = 0;
    virtual std::int64_t Position() const = 0;
    // Absolute position; may lie past the end (a later write fills the gap with zeros).
    virtual void Seek(std::int64_t position) = 0;
    virtual std::int64_t Size() const = 0;
    virtual void SetSize(std::int64_t size) = 0;

    std::int64_t Remaining() const;
    void SeekBy(std::int64_t delta);

    // Reads exactly n bytes or throws StreamReadError.
    void ReadBuffer(void* buffer, std::size_t n);

    // Throws DamagedRecordError unless count items of itemSize bytes can still
    // be read. Call before allocating anything sized by a count from the stream.
    void RequireAvailable(std::int64_t count, std::int64_t itemSize, const char* what = nullptr) const;

    template <class T>
    T ReadValue() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        ReadBuffer(&value, sizeof(T));
        return value;
    }
    template <class T>
    void WriteValue(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Write(&value, sizeof(T));
    }

    std::int8_t ReadInt8() { return ReadValue<std::int8_t>(); }
    std::uint8_t ReadUInt8() { return ReadValue<std::uint8_t>(); }
    std::int16_t ReadInt16() { return ReadValue<std::int16_t>(); }
    std::uint16_t ReadUInt16() { return ReadValue<std::uint16_t>(); }
    std::int32_t ReadInt32() { return ReadValue<std::int32_t>(); }
    std::uint32_t ReadUInt32() { return ReadValue<std::uint32_t>(); }
    std::int64_t ReadInt64() { return ReadValue<std::int64_t>(); }
    float ReadSingle() { return ReadValue<float>(); }
    double ReadDouble() { return ReadValue<double>(); }
    bool ReadBool() { return ReadUInt8() != 0; }

    void WriteInt8(std::int8_t v) { WriteValue(v); }
    void WriteUInt8(std::uint8_t v) { WriteValue(v); }
    void WriteInt16(std::int16_t v) { WriteValue(v); }
    void WriteUInt16(std::uint16_t v) { WriteValue(v); }
    void WriteInt32(std::int32_t v) { WriteValue(v); }
    void WriteUInt32(std::uint32_t v) { WriteValue(v); }
    void WriteInt64(std::int64_t v) { WriteValue(v); }
    void WriteSingle(float v) { WriteValue(v); }
    void WriteDouble(double v) { WriteValue(v); }
    void WriteBool(bool v) { WriteUInt8(v ? 1 : 0); }

    // Copies count bytes from source's position (all of source from 0 when count is 0).
    void CopyFrom(Stream& source, std::int64_t count);
};

} // namespace zor::io
