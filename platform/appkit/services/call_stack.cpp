#include "platform/appkit/services/call_stack.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

std::vector<std::string> callStackSymbols(int skipped, int count)
{
    const int first = skipped + 1;   // this function's own frame
    std::vector<void*> frames(static_cast<std::size_t>(std::max(0, first + count)));
    const int found = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    if (found <= first)
        return {};
    const std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames.data() + first, found - first), &std::free);
    std::vector<std::string> lines;
    for (int i = 0; symbols && i < found - first; ++i)
        lines.emplace_back(symbols.get()[i]);
    return lines;
}

std::string frameSymbol(const void* returnAddress)
{
    void* const frames[] = {const_cast<void*>(returnAddress)};
    const std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, 1), &std::free);
    return symbols ? std::string(symbols.get()[0]) : std::string();
}

}  // namespace platform
