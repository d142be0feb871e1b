// The current thread's call stack as text, one line per frame, innermost first: the binary, the
// function's name as the linker knows it (mangled: "_ZN5Class6methodEv" holds "Class" and
// "method", and no blank or comma) and the offset. Functions that the program does not export
// (file-local ones, and every function of a program linked without exported symbols) show no
// name. Any thread.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The frames of the caller and beyond, without the first skipped ones; at most count of them.
std::vector<std::string> callStackSymbols(int skipped = 0, int count = 128);

// The line of the one frame that returns to returnAddress, named as callStackSymbols names it. In a
// function that is not inlined, __builtin_return_address(0) gives its caller's frame; no stack is
// walked, so no unwinding tables are read.
std::string frameSymbol(const void* returnAddress);

}  // namespace platform
