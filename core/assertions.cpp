// Failed expectations, reported on standard error.
#include "core/flags.h"

#include <cstdio>
#include <cstring>

namespace {

const char* lastComponent(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void KQAssertionFailed(const char* expression, const char* file, long line, const char* function)
{
    std::fprintf(stderr,
                 "\n====== Assertion failed ===================================\n"
                 "  Assertion: (%s)\n"
                 "  Location:  %s:%li (%s)\n\n",
                 orEmpty(expression), lastComponent(orEmpty(file)), line, orEmpty(function));
}
