#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <type_traits>
#include <utility>

namespace zor {

// A hash map from integer or pointer keys to small values in one array, so
// that an entry costs no allocation of its own (a drawing indexes every one
// of its elements). A value-initialised Value marks a free slot: callers
// never store one.
template <class Key, class Value>
class TFlatMap {
    static_assert(std::is_integral_v<Key> || std::is_pointer_v<Key>);
    static_assert(std::is_trivially_copyable_v<Value>);

public:
    TFlatMap() = default;
    TFlatMap(const TFlatMap&) = delete;
    TFlatMap& operator=(const TFlatMap&) = delete;

    std::size_t Size() const { return size_; }
    void Clear() {
        slots_.reset();
        mask_ = 0;
        size_ = 0;
    }
    // Empties the map for about count entries: a table with room for them
    // and not much larger is kept, so that filling it again allocates nothing.
    void ClearFor(std::size_t count) {
        const std::size_t capacity = CapacityFor(count);
        if (slots_ && mask_ + 1 >= capacity && mask_ + 1 <= 4 * capacity) {
            std::fill_n(slots_.get(), mask_ + 1, Slot{});
            size_ = 0;
            return;
        }
        Clear();
        Rehash(capacity);
    }
    // Room for count entries without growing.
    void Reserve(std::size_t count) {
        if (count > Limit(mask_ + 1) || !slots_)
            Rehash(CapacityFor(count));
    }
    void Swap(TFlatMap& other) noexcept {
        std::swap(slots_, other.slots_);
        std::swap(mask_, other.mask_);
        std::swap(shift_, other.shift_);
        std::swap(size_, other.size_);
    }

    // The value stored for key; Value{} when there is none.
    Value Get(Key key) const {
        if (!slots_)
            return Value{};
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.value == Value{})
                return Value{};
            if (slot.key == key)
                return slot.value;
        }
    }
    // Asks the processor to fetch the key's home slot, for a Get a little
    // later: a walk over many keys waits for memory once, not at each key.
    void Prefetch(Key key) const {
        if (slots_)
            __builtin_prefetch(&slots_[Home(key)]);
    }
    // Stores the value unless the key has one already; false then, and
    // nothing changes.
    bool Insert(Key key, Value value) { return Store(key, value, false); }
    // Stores the value, replacing any the key had.
    void Set(Key key, Value value) { Store(key, value, true); }
    // False when the key had no value.
    bool Erase(Key key) {
        if (!slots_)
            return false;
        std::size_t hole = Home(key);
        for (;; hole = (hole + 1) & mask_) {
            if (slots_[hole].value == Value{})
                return false;
            if (slots_[hole].key == key)
                break;
        }
        // Later entries of the run move into the hole when their home lies
        // at or before it, so that no lookup stops early.
        for (std::size_t next = (hole + 1) & mask_; slots_[next].value != Value{}; next = (next + 1) & mask_) {
            const std::size_t home = Home(slots_[next].key);
            const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (!stays) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --size_;
        return true;
    }

private:
    struct Slot {
        Key key{};
        Value value{};
    };

    static constexpr std::size_t kMinCapacity = 16;

    // At most seven eighths full: linear probing stays short with a good spread.
    static std::size_t Limit(std::size_t capacity) { return capacity - capacity / 8; }
    static std::size_t CapacityFor(std::size_t count) {
        std::size_t capacity = kMinCapacity;
        while (Limit(capacity) < count)
            capacity *= 2;
        return capacity;
    }

    std::size_t Home(Key key) const {
        std::uint64_t bits;
        if constexpr (std::is_pointer_v<Key>)
            bits = reinterpret_cast<std::uintptr_t>(key);
        else
            bits = static_cast<std::uint64_t>(key);
        // Multiply-shift with an odd factor drawn once per process: keys
        // spread evenly, and keys from a file cannot be chosen to collide.
        return static_cast<std::size_t>((bits * Factor()) >> shift_);
    }

    static std::uint64_t Factor() {
        static const std::uint64_t factor = [] {
            std::random_device device;
            return ((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ 0x9E3779B97F4A7C15ull) | 1;
        }();
        return factor;
    }

    bool Store(Key key, Value value, bool replace) {
        if (!slots_ || size_ + 1 > Limit(mask_ + 1))
            Rehash(slots_ ? 2 * (mask_ + 1) : kMinCapacity);
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.value == Value{}) {
                slot = Slot{key, value};
                ++size_;
                return true;
            }
            if (slot.key == key) {
                if (replace)
                    slot.value = value;
                return false;
            }
        }
    }

    void Rehash(std::size_t capacity) {
        std::unique_ptr<Slot[]> old = std::move(slots_);
        const std::size_t oldCapacity = old ? mask_ + 1 : 0;
        slots_ = std::make_unique<Slot[]>(capacity);
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        size_ = 0;
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (old[i].value != Value{})
                Store(old[i].key, old[i].value, false);
    }

    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

} // namespace zor
