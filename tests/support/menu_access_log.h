// The menu access lines that this run's analytics log holds so far, each from "Func=menuAccessed"
// to the end of its line.
#pragma once

#include "diagnostics/analytics_reporter.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> menuAccessLines()
{
    std::ifstream in(*KQAnalyticsReporter::sharedReporter()->currentLogFileName(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    for (size_t at = text.find("Func=menuAccessed"); at != std::string::npos; at = text.find("Func=menuAccessed", at + 1))
        lines.push_back(text.substr(at, text.find("\r\n", at) - at));
    return lines;
}

}  // namespace testsupport
