#include "platform/toolbox/heap_tidying.h"

#include <cstdlib>

namespace {

// Above the largest size the quick lists serve: asking for it has the heap merge them first.
constexpr std::size_t kLargeBlock = 4096;

}  // namespace

void Tidy_Freed_Small_Blocks()
{
    // Through a volatile pointer, as the compiler may drop a block asked for and freed unused.
    void* volatile block = std::malloc(kLargeBlock);
    std::free(block);
}
