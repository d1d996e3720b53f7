#pragma once

#include <bit>
#include <climits>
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

// A count as the int32 a record stores it. A count beyond that cannot be
// stored: std::length_error, a failure of the content, not of the stream.
inline std::int32_t StoredCount(std::size_t count) {
    if (count > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("Too many items to be stored: " + std::to_string(count));
    return static_cast<std::int32_t>(count);
}

// A Boolean as records store it: one byte, 0 or 1.
inline std::uint8_t StoredBool(bool value) {
    return value ? 1 : 0;
}

// Byte stream with a position, a size and little-endian value helpers.
//
// Records are read and written a few bytes at a time, so a stream may lend
// the helpers a window of contiguous memory at its position: they then copy
// straight from and to it, and call the virtual members only when the window
// runs out. A stream that lends no window is used through its virtual
// members alone.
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
    // Parts note where they start, so the position is taken from the window
    // while there is one.
    std::int64_t Position() const {
        return cursor_ ? windowPosition_ + (cursor_ - windowBase_) : PositionOutsideWindow();
    }
    // Absolute position; may lie past the end (a later write fills the gap with zeros).
    virtual void Seek(std::int64_t position) = 0;
    virtual std::int64_t Size() const = 0;
    virtual void SetSize(std::int64_t size) = 0;
    // The bytes from the position to the end; never negative.
    std::int64_t Remaining() const;
    // About this many bytes are going to be written from the position: a
    // stream may make room for them at once. Changes nothing that can be read.
    virtual void Reserve(std::int64_t) {}

    void SeekBy(std::int64_t delta);
    // Whether the position is the end of the stream (not before it, not past it).
    bool AtEnd() const { return windowIsEnd_ ? cursor_ == readEnd_ : Position() == Size(); }

    // The readers and writers are always inlined: in a large (unity) unit the
    // compiler may keep one out-of-line copy of each, and a call for every
    // field costs more than reading or writing it.

    // Reads exactly n bytes or throws StreamReadError.
    [[gnu::always_inline]] void ReadBuffer(void* buffer, std::size_t n) {
        if (WindowHolds(readEnd_, n)) {
            std::memcpy(buffer, cursor_, n);
            cursor_ += n;
            return;
        }
        ReadBufferSlow(buffer, n);
    }
    // Writes all n bytes or throws StreamWriteError.
    [[gnu::always_inline]] void WriteBuffer(const void* buffer, std::size_t n) {
        if (WindowHolds(writeEnd_, n)) {
            std::memcpy(cursor_, buffer, n);
            Wrote(n);
            return;
        }
        if (n != 0)
            Write(buffer, n);
    }
    // Copies the next n bytes without moving the position; false, and
    // nothing moved, when fewer are left.
    bool Peek(void* buffer, std::size_t n) {
        if (WindowHolds(readEnd_, n)) {
            std::memcpy(buffer, cursor_, n);
            return true;
        }
        return PeekSlow(buffer, n);
    }
    // The next n bytes where they lie, without moving the position; null
    // when the window holds fewer (then Peek copies them).
    const std::uint8_t* PeekInPlace(std::size_t n) const { return WindowHolds(readEnd_, n) ? cursor_ : nullptr; }
    // Moves the position on by n bytes.
    void Skip(std::size_t n) {
        if (WindowHolds(readEnd_, n))
            cursor_ += n;
        else
            SeekBy(static_cast<std::int64_t>(n));
    }

    // Throws DamagedRecordError unless count items of itemSize bytes can still
    // be read. Call before allocating anything sized by a count from the stream.
    void RequireAvailable(std::int64_t count, std::int64_t itemSize, const char* what = nullptr) const {
        // Within the window the bytes are there for certain.
        if (count >= 0 && count <= INT32_MAX && itemSize >= 0 && itemSize <= INT32_MAX &&
            count * itemSize <= readEnd_ - cursor_)
            return;
        RequireAvailableSlow(count, itemSize, what);
    }

    template <class T>
    [[gnu::always_inline]] T ReadValue() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        if (readEnd_ - cursor_ >= static_cast<std::ptrdiff_t>(sizeof(T))) {
            std::memcpy(&value, cursor_, sizeof(T));
            cursor_ += sizeof(T);
        } else {
            ReadBufferSlow(&value, sizeof(T));
        }
        return value;
    }
    template <class T>
    [[gnu::always_inline]] void WriteValue(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (writeEnd_ - cursor_ >= static_cast<std::ptrdiff_t>(sizeof(T))) {
            std::memcpy(cursor_, &value, sizeof(T));
            Wrote(sizeof(T));
        } else {
            Write(&value, sizeof(T));
        }
    }

    // Writes the values one after another, with one check for room: for the
    // fixed runs of fields that records are made of. Each goes straight to
    // the window: gathered first in a local array, the copy out of it would
    // read wider than the stores that filled it, which stalls the processor.
    template <class... T>
    [[gnu::always_inline]] void WriteValues(const T&... values) {
        static_assert((std::is_trivially_copyable_v<T> && ...));
        constexpr std::size_t n = (sizeof(T) + ...);
        if (WindowHolds(writeEnd_, n)) {
            std::uint8_t* at = cursor_;
            ((std::memcpy(at, &values, sizeof(T)), at += sizeof(T)), ...);
            Wrote(n);
            return;
        }
        std::uint8_t bytes[n];
        std::size_t at = 0;
        ((std::memcpy(bytes + at, &values, sizeof(T)), at += sizeof(T)), ...);
        Write(bytes, n);
    }

    [[gnu::always_inline]] std::int8_t ReadInt8() { return ReadValue<std::int8_t>(); }
    [[gnu::always_inline]] std::uint8_t ReadUInt8() { return ReadValue<std::uint8_t>(); }
    [[gnu::always_inline]] std::int16_t ReadInt16() { return ReadValue<std::int16_t>(); }
    [[gnu::always_inline]] std::uint16_t ReadUInt16() { return ReadValue<std::uint16_t>(); }
    [[gnu::always_inline]] std::int32_t ReadInt32() { return ReadValue<std::int32_t>(); }
    [[gnu::always_inline]] std::uint32_t ReadUInt32() { return ReadValue<std::uint32_t>(); }
    [[gnu::always_inline]] std::int64_t ReadInt64() { return ReadValue<std::int64_t>(); }
    [[gnu::always_inline]] float ReadSingle() { return ReadValue<float>(); }
    [[gnu::always_inline]] double ReadDouble() { return ReadValue<double>(); }
    [[gnu::always_inline]] bool ReadBool() { return ReadUInt8() != 0; }

    [[gnu::always_inline]] void WriteInt8(std::int8_t v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteUInt8(std::uint8_t v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteInt16(std::int16_t v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteUInt16(std::uint16_t v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteInt32(std::int32_t v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteUInt32(std::uint32_t v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteInt64(std::int64_t v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteSingle(float v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteDouble(double v) { WriteValue(v); }
    [[gnu::always_inline]] void WriteBool(bool v) { WriteUInt8(StoredBool(v)); }

    // Copies count bytes from source's position (all of source from 0 when count is 0).
    void CopyFrom(Stream& source, std::int64_t count);

protected:
    // The position while the stream lends no window.
    virtual std::int64_t PositionOutsideWindow() const = 0;

    // The window a stream lends: the byte at the position is *cursor_; reads
    // may take bytes up to readEnd_, writes may fill bytes up to writeEnd_
    // (an end below the cursor means none). The helpers move the cursor, and
    // a write past readEnd_ moves readEnd_ with it: the bytes written can be
    // read back. All three null: no window. A stream that lends one takes the
    // cursor back in its virtual members and sets the window anew.
    std::uint8_t* cursor_ = nullptr;
    std::uint8_t* readEnd_ = nullptr;
    std::uint8_t* writeEnd_ = nullptr;
    // readEnd_ is the end of the stream, not just of the window.
    bool windowIsEnd_ = false;
    // The byte at windowBase_ is the one at windowPosition_ in the stream.
    std::uint8_t* windowBase_ = nullptr;
    std::int64_t windowPosition_ = 0;

    void SetWindow(std::int64_t basePosition, std::uint8_t* base, std::uint8_t* cursor, std::uint8_t* readEnd,
                   std::uint8_t* writeEnd, bool isEnd) {
        windowPosition_ = basePosition;
        windowBase_ = base;
        cursor_ = cursor;
        readEnd_ = readEnd;
        writeEnd_ = writeEnd;
        windowIsEnd_ = isEnd;
    }
    void CloseWindow() { SetWindow(0, nullptr, nullptr, nullptr, nullptr, false); }

private:
    // Zero bytes take the slow way: memcpy may not be handed a null pointer.
    bool WindowHolds(const std::uint8_t* end, std::size_t n) const {
        const std::ptrdiff_t room = end - cursor_;
        return n != 0 && room > 0 && static_cast<std::size_t>(room) >= n;
    }
    void Wrote(std::size_t n) {
        cursor_ += n;
        if (cursor_ > readEnd_)
            readEnd_ = cursor_;
    }
    void ReadBufferSlow(void* buffer, std::size_t n);
    bool PeekSlow(void* buffer, std::size_t n);
    void RequireAvailableSlow(std::int64_t count, std::int64_t itemSize, const char* what) const;
};

} // namespace zor::io
