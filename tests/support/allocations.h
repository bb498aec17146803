// allocations.h -- replaces the process's operator new and delete so that a test can count the
// allocations made and make chosen nothrow allocations fail, as when memory is short. It defines
// the operators themselves: include it in one file of a test program, and in no other code.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Every allocation through operator new, of any form.
inline std::atomic<long> g_allocations{0};

// Nothrow allocations of exactly g_failSize bytes: how many were asked for, and which of them fail
// (g_failAt: 1 = the first, -1 = every one, 0 = none).
inline std::atomic<std::size_t> g_failSize{0};
inline std::atomic<int> g_failAt{0};
inline std::atomic<int> g_sizedAllocations{0};

// The replacements pair malloc with free, which the compiler cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    g_allocations++;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations++;
    if (size == g_failSize) {
        int made = ++g_sizedAllocations;
        if (g_failAt == -1 || made == g_failAt) return nullptr;
    }
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
