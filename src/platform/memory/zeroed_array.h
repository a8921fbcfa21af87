// Arrays whose bytes start as zero pages from the system. calloc takes fresh pages from the
// kernel without writing them, so a large pool or index that is reserved but never used
// costs no resident memory. Only for element types that may start their life as zero bytes.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace wup::platform {

template <class T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the elements must be able to start as zero bytes");

public:
    explicit ZeroedArray(std::size_t size)
        : elements_(static_cast<T*>(std::calloc(size == 0 ? 1 : size, sizeof(T)))), size_(size) {
        if (!elements_) throw std::bad_alloc();
    }

    T* data() { return elements_.get(); }
    const T* data() const { return elements_.get(); }
    std::size_t size() const { return size_; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return elements_[i]; }
    const T& operator[](std::size_t i) const { return elements_[i]; }
    operator std::span<T>() { return {data(), size_}; }

private:
    struct Free {
        void operator()(T* elements) const { std::free(elements); }
    };
    std::unique_ptr<T[], Free> elements_;
    std::size_t size_;
};

// Makes every byte of `bytes` zero, writing only the stretches of a page that are not zero
// already: a page that was never written stays a zero page of the system.
void clear_keeping_zero_pages(std::span<std::byte> bytes);

template <class T>
void clear_keeping_zero_pages(std::span<T> elements) {
    static_assert(std::is_trivially_copyable_v<T>);
    clear_keeping_zero_pages(std::as_writable_bytes(elements));
}

}  // namespace wup::platform
