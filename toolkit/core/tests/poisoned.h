#pragma once

#include <cstddef>
#include <cstring>

// An object whose memory, once deleted, is filled with a pattern and never handed out
// again: a later use reads pointers of the pattern and faults every time, where freed
// memory that the heap reuses would fault only now and then. Tests of callbacks that
// delete what the caller still holds derive from it.
template <typename Base>
class Poisoned : public Base
{
public:
    using Base::Base;

    static constexpr unsigned char kPattern = 0xDB;

    static void operator delete(void *memory, std::size_t size) { std::memset(memory, kPattern, size); }
};
