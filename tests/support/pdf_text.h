// The text of a PDF file as pdftotext lays it out (poppler-utils); empty when it cannot be read.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::string pdfText(const std::filesystem::path& pdf)
{
    std::string out;
    if (FILE* pipe = ::popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

}  // namespace testsupport
