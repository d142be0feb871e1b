// Line times of a CSV import.
#include "importers/csv_time_getter.h"

#include "core/cocoa_support.h"
#include "importers/csv_file.h"
#include "core/logging.h"

#include <charconv>

std::optional<double> CSVScanDouble(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

bool CSVMultipleValueInstanceTimeGetter_XB::f_getStartTime_endTime_forRow_ofCSVFile(double* start, double* end,
                                                                                     CFIndex row,
                                                                                     const CSVFile_XB& file) const
{
    struct Part {
        const std::optional<std::string>* heading;
        double factor;
    };
    const bool framesUsed = m_framesPerSecond > 0;
    const Part parts[] = {{&m_hoursHeading, 3600},
                          {&m_minutesHeading, 60},
                          {&m_secondsHeading, 1},
                          {framesUsed ? &m_framesHeading : nullptr, framesUsed ? 1 / m_framesPerSecond : 0}};
    double time = 0;
    for (const Part& part : parts) {
        if (!part.heading || !*part.heading)
            continue;
        const std::string& name = **part.heading;
        auto heading = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        CFStringRef cell = file.f_valueUnderHeading_atRow(heading.get(), row);
        if (!cell)
            core::cocoa::assertionFailed("doubleString != nil");
        const std::string text = cell ? CFStringToUTF8(cell) : std::string();
        const std::optional<double> value = text.empty() && cell ? std::optional<double>(0) : CSVScanDouble(text);
        if (!cell || !value) {
            XBLogWarning("Couldn't find time heading \"%s\" for row %u", name.c_str(), static_cast<unsigned>(row));
            return false;
        }
        time += *value * part.factor;
    }
    if (start)
        *start = time - m_customLeadTime;
    if (end)
        *end = time + m_lagTime;
    return true;
}
