#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace zor {

// A vector of trivially copyable values with the std::vector operations the
// code uses, in 16 bytes instead of 24. Used on its own it keeps its values on
// the heap; on room its owner keeps (TInlineVector, or an owner's member) the
// first few cost no allocation, and code that takes a TPodVector& works on
// either.
template <class T>
class TPodVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    TPodVector() noexcept = default;
    explicit TPodVector(size_type count) { resize(count); }
    TPodVector(size_type count, const T& value) { assign(count, value); }
    template <std::input_iterator It>
    TPodVector(It first, It last) {
        assign(first, last);
    }
    TPodVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    TPodVector(const TPodVector& other) { assign(other.begin(), other.end()); }
    TPodVector(TPodVector&& other) noexcept { MoveFrom(other); }
    // Room for a few values that the owner keeps beside the vector, for as
    // long as the vector lives.
    struct TRoom {
        T* values;
        std::uint32_t capacity;
    };
    // Starts on the room; values beyond it go to the heap.
    explicit TPodVector(TRoom room) noexcept : data_(room.values), capacity_(room.capacity), inline_(1) {}
    ~TPodVector() { FreeHeap(); }

    TPodVector& operator=(const TPodVector& other) {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    TPodVector& operator=(TPodVector&& other) noexcept {
        if (this != &other)
            MoveFrom(other);
        return *this;
    }
    TPodVector& operator=(std::initializer_list<T> values) {
        assign(values.begin(), values.end());
        return *this;
    }

    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    size_type capacity() const noexcept { return capacity_; }
    static constexpr size_type max_size() noexcept { return kMaxSize; }

    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    iterator begin() noexcept { return data_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator cbegin() const noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cend() const noexcept { return data_ + size_; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    T& operator[](size_type index) noexcept { return data_[index]; }
    const T& operator[](size_type index) const noexcept { return data_[index]; }
    T& at(size_type index) {
        if (index >= size_)
            throw std::out_of_range("vector index out of range");
        return data_[index];
    }
    const T& at(size_type index) const {
        if (index >= size_)
            throw std::out_of_range("vector index out of range");
        return data_[index];
    }
    T& front() noexcept { return data_[0]; }
    const T& front() const noexcept { return data_[0]; }
    T& back() noexcept { return data_[size_ - 1]; }
    const T& back() const noexcept { return data_[size_ - 1]; }

    void reserve(size_type count) {
        if (count > capacity_)
            Reallocate(count);
    }
    void clear() noexcept { size_ = 0; }
    void resize(size_type count) { resize(count, T{}); }
    void resize(size_type count, const T& value) {
        if (count > size_)
            insert(end(), count - size_, value);
        else
            size_ = static_cast<std::uint32_t>(count);
    }

    void assign(size_type count, const T& value) {
        const T copy = value;
        size_ = 0;
        reserve(count);
        std::fill_n(data_, count, copy);
        size_ = static_cast<std::uint32_t>(count);
    }
    template <std::input_iterator It>
    void assign(It first, It last) {
        if constexpr (std::forward_iterator<It>) {
            const auto count = static_cast<size_type>(std::distance(first, last));
            size_ = 0;
            reserve(count);
            std::copy(first, last, data_);
            size_ = static_cast<std::uint32_t>(count);
        } else {
            clear();
            for (; first != last; ++first)
                push_back(*first);
        }
    }
    void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }

    void push_back(const T& value) { emplace_back(value); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        // Made before the array may move: the arguments may refer into it.
        const T value(std::forward<Args>(args)...);
        if (size_ == capacity_)
            Reallocate(GrownCapacity(1));
        T* slot = ::new (static_cast<void*>(data_ + size_)) T(value);
        ++size_;
        return *slot;
    }
    void pop_back() noexcept { --size_; }

    iterator insert(const_iterator pos, const T& value) { return emplace(pos, value); }
    iterator insert(const_iterator pos, size_type count, const T& value) {
        const T copy = value;
        T* gap = OpenGap(pos, count);
        std::fill_n(gap, count, copy);
        return gap;
    }
    template <std::input_iterator It>
    iterator insert(const_iterator pos, It first, It last) {
        if constexpr (std::is_convertible_v<It, const T*>) {
            // A range out of this vector would move under the copy.
            const std::less<const T*> before;
            if (first != last && !before(&*first, begin()) && before(&*first, end())) {
                const TPodVector held(first, last);
                return insert(pos, held.begin(), held.end());
            }
        }
        if constexpr (std::forward_iterator<It>) {
            T* gap = OpenGap(pos, static_cast<size_type>(std::distance(first, last)));
            std::copy(first, last, gap);
            return gap;
        } else {
            const size_type offset = Offset(pos);
            const size_type before = size_;
            for (; first != last; ++first)
                push_back(*first);
            std::rotate(data_ + offset, data_ + before, end());
            return data_ + offset;
        }
    }
    iterator insert(const_iterator pos, std::initializer_list<T> values) {
        return insert(pos, values.begin(), values.end());
    }
    template <class... Args>
    iterator emplace(const_iterator pos, Args&&... args) {
        const T value(std::forward<Args>(args)...);
        T* gap = OpenGap(pos, 1);
        ::new (static_cast<void*>(gap)) T(value);
        return gap;
    }

    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        T* from = data_ + Offset(first);
        const size_type count = static_cast<size_type>(last - first);
        CopyIn(from, from + count, size_ - Offset(last));
        size_ -= static_cast<std::uint32_t>(count);
        return from;
    }

    void swap(TPodVector& other) noexcept {
        if (!inline_ && !other.inline_) {
            std::swap(data_, other.data_);
            std::swap(size_, other.size_);
            const std::uint32_t capacity = capacity_;
            capacity_ = other.capacity_;
            other.capacity_ = capacity;
            return;
        }
        // An inline buffer stays with its owner: the values move instead.
        TPodVector held(std::move(*this));
        *this = std::move(other);
        other = std::move(held);
    }
    friend void swap(TPodVector& a, TPodVector& b) noexcept { a.swap(b); }

    friend bool operator==(const TPodVector& a, const TPodVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // What the 31 bits of capacity_ hold.
    static constexpr size_type kMaxSize = std::numeric_limits<std::int32_t>::max();

    size_type Offset(const_iterator pos) const noexcept { return static_cast<size_type>(pos - data_); }

    // Like std::vector: doubles, but never below what is asked for.
    size_type GrownCapacity(size_type added) const {
        if (added > kMaxSize - size_)
            throw std::length_error("vector too long");
        return std::min<size_type>(kMaxSize, size_ + std::max<size_type>(size_, added));
    }

    void Reallocate(size_type capacity) {
        T* fresh = Allocate(capacity);
        CopyIn(fresh, data_, size_);
        Adopt(fresh, capacity);
    }
    static T* Allocate(size_type capacity) {
        if (capacity > kMaxSize)
            throw std::length_error("vector too long");
        return static_cast<T*>(::operator new(capacity * sizeof(T)));
    }
    void Adopt(T* block, size_type capacity) noexcept {
        FreeHeap();
        data_ = block;
        capacity_ = static_cast<std::uint32_t>(capacity);
        inline_ = 0;
    }

    // Room for count values at pos, the values behind it moved up; the
    // room's contents are left to the caller.
    T* OpenGap(const_iterator pos, size_type count) {
        const size_type offset = Offset(pos);
        const size_type behind = size_ - offset;
        if (count > capacity_ - size_) {
            const size_type capacity = GrownCapacity(count);
            T* fresh = Allocate(capacity);
            CopyIn(fresh, data_, offset);
            CopyIn(fresh + offset + count, data_ + offset, behind);
            Adopt(fresh, capacity);
        } else {
            CopyIn(data_ + offset + count, data_ + offset, behind);
        }
        size_ += static_cast<std::uint32_t>(count);
        return data_ + offset;
    }

    // Takes the other's heap block, unless the values fit where this keeps
    // them; values on the other's inline buffer are copied. Only that copy
    // to a smaller buffer allocates, and running out of memory there ends
    // the program as in any noexcept move.
    void MoveFrom(TPodVector& other) noexcept {
        if (other.inline_ || (inline_ && other.size_ <= capacity_)) {
            size_ = 0;
            if (other.size_ > capacity_)
                Reallocate(other.size_);
            CopyIn(data_, other.data_, other.size_);
            size_ = std::exchange(other.size_, 0);
            return;
        }
        FreeHeap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = other.capacity_;
        other.capacity_ = 0;
        inline_ = 0;
    }

    // memmove that takes the null pointers of empty vectors.
    static void CopyIn(T* to, const T* from, size_type count) noexcept {
        if (count != 0)
            std::memmove(static_cast<void*>(to), from, count * sizeof(T));
    }

    void FreeHeap() noexcept {
        if (!inline_ && data_)
            ::operator delete(static_cast<void*>(data_));
    }

    T* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ : 31 = 0;
    // data_ is the owner's inline buffer.
    std::uint32_t inline_ : 1 = 0;
};

// A TPodVector whose first N values live inside the object: no allocation
// while it holds at most N. Once it has grown onto the heap it stays there.
template <class T, std::size_t N>
class TInlineVector : public TPodVector<T> {
    using Base = TPodVector<T>;
    static_assert(N > 0 && N * sizeof(T) <= 1024, "a few values, not a page");

public:
    TInlineVector() noexcept : Base(typename Base::TRoom{reinterpret_cast<T*>(buffer_), N}) {}
    explicit TInlineVector(std::size_t count) : TInlineVector() { this->resize(count); }
    TInlineVector(std::size_t count, const T& value) : TInlineVector() { this->assign(count, value); }
    template <std::input_iterator It>
    TInlineVector(It first, It last) : TInlineVector() {
        this->assign(first, last);
    }
    TInlineVector(std::initializer_list<T> values) : TInlineVector() { this->assign(values); }
    TInlineVector(const Base& other) : TInlineVector() { this->assign(other.begin(), other.end()); }
    TInlineVector(const TInlineVector& other) : TInlineVector(static_cast<const Base&>(other)) {}
    TInlineVector(Base&& other) noexcept : TInlineVector() { Base::operator=(std::move(other)); }
    TInlineVector(TInlineVector&& other) noexcept : TInlineVector(static_cast<Base&&>(other)) {}
    ~TInlineVector() = default;

    TInlineVector& operator=(const TInlineVector& other) {
        Base::operator=(other);
        return *this;
    }
    TInlineVector& operator=(TInlineVector&& other) noexcept {
        Base::operator=(std::move(other));
        return *this;
    }
    using Base::operator=;

private:
    alignas(T) std::byte buffer_[N * sizeof(T)];
};

} // namespace zor
