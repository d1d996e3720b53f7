#pragma once

#include "ole/OleError.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zor::ole {

// Little-endian reads over bytes that came from outside: every read is checked
// against the bytes left and fails with OleError naming what was being read.
class ByteCursor {
public:
    ByteCursor(const std::vector<std::uint8_t>& bytes, const char* what)
        : data_(bytes.data()), end_(bytes.size()), what_(what) {}

    std::size_t Left() const { return end_ - pos_; }

    // Ends the readable range count bytes from here.
    void Limit(std::size_t count) {
        Require(count);
        end_ = pos_ + count;
    }
    void Skip(std::size_t count) {
        Require(count);
        pos_ += count;
    }
    std::uint16_t U16() { return Value<std::uint16_t>(); }
    std::uint32_t U32() { return Value<std::uint32_t>(); }
    std::int32_t I32() { return Value<std::int32_t>(); }
    std::vector<std::uint8_t> Bytes(std::size_t count) {
        Require(count);
        std::vector<std::uint8_t> out(data_ + pos_, data_ + pos_ + count);
        pos_ += count;
        return out;
    }
    // A text ended by a zero byte; the zero is consumed, not returned.
    std::string ZeroTerminated() {
        const void* zero = Left() ? std::memchr(data_ + pos_, 0, Left()) : nullptr;
        if (!zero)
            Fail();
        const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - (data_ + pos_));
        std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length + 1;
        return text;
    }

private:
    template <class T>
    T Value() {
        Require(sizeof(T));
        T v;
        std::memcpy(&v, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    void Require(std::size_t count) const {
        if (count > Left())
            Fail();
    }
    [[noreturn]] void Fail() const { throw OleError(std::string("Damaged ") + what_); }

    const std::uint8_t* data_;
    std::size_t end_;
    std::size_t pos_ = 0;
    const char* what_;
};

} // namespace zor::ole
