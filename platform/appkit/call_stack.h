// The current thread's call stack as text, one line per frame, innermost first: the binary, the
// function's name (demangled where it can be) and the offset. Functions that the program does not
// export (file-local ones, and every function of a program linked without exported symbols) show
// no name. Any thread.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The frames of the caller and beyond, without the first skipped ones.
std::vector<std::string> callStackSymbols(int skipped = 0);

}  // namespace platform
