// The failed saves that this run's log file records while one of these lives: the program's own
// sink for the developer log is set, and the "Error" texts of the lines of func "saving" written
// since it was made are read back from the log file.
#pragma once

#include "diagnostics/analytics_reporter.h"
#include "diagnostics/developer_log_lines.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

class SaveFailureLog {
public:
    SaveFailureLog() : start_(contents().size()) { platform::setDeveloperLogSink(Log_Developer_Report); }
    ~SaveFailureLog() { platform::setDeveloperLogSink(nullptr); }
    SaveFailureLog(const SaveFailureLog&) = delete;
    SaveFailureLog& operator=(const SaveFailureLog&) = delete;

    std::vector<std::string> errors() const
    {
        const std::string text = contents().substr(start_);
        std::vector<std::string> found;
        for (size_t at = text.find("[ERROR][KQ] App=GZTEN,Op=logging,Func=saving,"); at != std::string::npos;
             at = text.find("[ERROR][KQ] App=GZTEN,Op=logging,Func=saving,", at + 1)) {
            const std::string line = text.substr(at, text.find("\r\n", at) - at);
            const size_t error = line.find("Error=");
            if (error != std::string::npos)
                found.push_back(line.substr(error + 6, line.find(", GPUDetail=", error) - error - 6));
        }
        return found;
    }

private:
    static std::string contents()
    {
        std::ifstream in(*KQAnalyticsReporter::sharedReporter()->currentLogFileName(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::size_t start_;
};

}  // namespace testsupport
