// An allocator for std::vector whose storage starts on a given power-of-two boundary, through the
// aligned forms of operator new and delete.
#pragma once

#include <cstddef>
#include <new>

namespace velvra
{

template <typename T, std::size_t Alignment>
struct AlignedAllocator
{
    static_assert (Alignment >= alignof (T) && (Alignment & (Alignment - 1)) == 0, "a power of two no weaker than T's own");

    using value_type = T;

    // The alignment is a non-type parameter, which std::allocator_traits cannot rebind by itself.
    template <typename U>
    struct rebind
    {
        using other = AlignedAllocator<U, Alignment>;
    };

    AlignedAllocator() noexcept = default;
    template <typename U>
    AlignedAllocator (const AlignedAllocator<U, Alignment>&) noexcept
    {
    }

    T* allocate (std::size_t n) { return static_cast<T*> (::operator new (n * sizeof (T), std::align_val_t (Alignment))); }
    // The unsized form: clang declares the sized ones only with -fsized-deallocation.
    void deallocate (T* p, std::size_t) noexcept { ::operator delete (p, std::align_val_t (Alignment)); }

    template <typename U>
    bool operator== (const AlignedAllocator<U, Alignment>&) const noexcept
    {
        return true;
    }
};

} // namespace velvra
