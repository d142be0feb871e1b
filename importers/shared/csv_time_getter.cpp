// Line times of a CSV import.
#include "importers/shared/csv_time_getter.h"

#include "core/cocoa_support.h"
#include "importers/shared/csv_file.h"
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

namespace {

// The cell of the row under the heading (named in UTF-8), as CSVFile_XB::f_valueUnderHeading_atRow
// finds it, without a string made for it.
std::optional<std::u16string_view> valueUnder(const CSVFile_XB& file, const std::string& heading, CFIndex row,
                                              std::u16string& scratch)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(heading));
    const CFIndex column = file.f_columnOfHeading(name.get());
    if (!file.p_headings() || row < 0 || row >= file.f_rowCount() || column == kCFNotFound) {
        file.f_valueUnderHeading_atRow(name.get(), row);   // which says what is wrong
        return std::nullopt;
    }
    return file.f_valueAtRow_column(row, column, scratch);
}

// CSVScanDouble of the cell's UTF-8: a character beyond ASCII can be no part of a number, so any
// such one reads as a byte that is none either.
std::optional<double> scannedDouble(std::u16string_view cell)
{
    std::string bytes(cell.size(), '\x80');
    for (std::size_t at = 0; at < cell.size(); ++at)
        if (cell[at] < 0x80)
            bytes[at] = static_cast<char>(cell[at]);
    return CSVScanDouble(bytes);
}

}  // namespace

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
    std::u16string scratch;
    for (const Part& part : parts) {
        if (!part.heading || !*part.heading)
            continue;
        const std::string& name = **part.heading;
        const std::optional<std::u16string_view> cell = valueUnder(file, name, row, scratch);
        if (!cell)
            core::cocoa::assertionFailed("doubleString != nil");
        const std::optional<double> value = cell && cell->empty() ? std::optional<double>(0) : scannedDouble(cell.value_or(u""));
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
