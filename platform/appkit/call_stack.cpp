#include "platform/appkit/call_stack.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr int kDeepestFrames = 128;

// "binary(_Z3fooi+0x12) [0x…]" with the mangled name replaced by "foo(int)".
std::string demangled(const char* symbol)
{
    std::string line = symbol;
    const std::size_t open = line.find('(');
    const std::size_t plus = line.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return line;
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(line.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && name)
        line.replace(open + 1, plus - open - 1, name.get());
    return line;
}

}  // namespace

std::vector<std::string> callStackSymbols(int skipped)
{
    void* frames[kDeepestFrames];
    const int count = ::backtrace(frames, kDeepestFrames);
    const int first = skipped + 1;   // this function's own frame
    if (count <= first)
        return {};
    const std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames + first, count - first), &std::free);
    std::vector<std::string> lines;
    for (int i = 0; symbols && i < count - first; ++i)
        lines.push_back(demangled(symbols.get()[i]));
    return lines;
}

}  // namespace platform
