// The program's operator new for this test program: plain malloc, failing on demand.
#include "allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool armed = false;
thread_local int allowed = 0;
thread_local bool failedOnce = false;

}  // namespace

void* operator new(std::size_t size)
{
    if (armed && allowed-- <= 0) {
        failedOnce = true;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

// Does what the standard one does; defined here so that no other allocator's (a sanitizer's) meets our delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace testsupport {

FailingAllocations::FailingAllocations(int count)
{
    allowed = count;
    failedOnce = false;
    armed = true;
}

FailingAllocations::~FailingAllocations()
{
    armed = false;
}

bool FailingAllocations::failed() const
{
    return failedOnce;
}

}  // namespace testsupport
