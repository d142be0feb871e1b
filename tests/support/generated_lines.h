// Generated text for the readers' tests: lines made from their index, and clock texts.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// The lines of the text, each made from its index and ended by end.
inline std::string generatedLines(long count, const std::function<std::string(long)>& line, const char* end = "\n")
{
    std::string text;
    for (long i = 0; i < count; ++i)
        text += line(i) + end;
    return text;
}

// "mm:ss" of the index, cycling within an hour.
inline std::string clockText(long i)
{
    const auto two = [](long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return two(i / 60 % 60) + ":" + two(i % 60);
}

}  // namespace testsupport
