#include "diagnostics/developer_log_lines.h"

#include "diagnostics/analytics_reporter.h"

void Log_Developer_Report(platform::LogLevel level, const char* module, const std::string& text)
{
    if (level == platform::LogLevel::Error) {
        KQAnalyticsReporter::logErrorWithOp_func_errorString("logging", module, text);
        return;
    }
    KQAnalyticsAttributes attributes;
    attributes.addKey_description(level == platform::LogLevel::Note ? "note" : "warning", text);
    KQAnalyticsReporter::logInfoWithOp_func("logging", module, &attributes);
}
