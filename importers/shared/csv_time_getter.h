// The time of a line of a CSV import, from several columns: hours, minutes, seconds and frames,
// each read from the cell under its heading when the heading is set (frames only above 0 frames
// per second). The instance runs from the time less the lead time to the time plus the lag time,
// neither limited to zero.
#pragma once

#include "platform/cf/base.h"

#include <optional>
#include <string>
#include <string_view>

class CSVFile_XB;

// The number at the start of a cell: leading blanks skipped, trailing text ignored ("5x" reads 5);
// nothing when the cell does not begin with a number.
std::optional<double> CSVScanDouble(std::string_view text);

struct CSVMultipleValueInstanceTimeGetter_XB {
    std::optional<std::string> m_hoursHeading;
    std::optional<std::string> m_minutesHeading;
    std::optional<std::string> m_secondsHeading;
    std::optional<std::string> m_framesHeading;
    double m_customLeadTime = 2.0;
    double m_lagTime = 5.0;
    double m_framesPerSecond = 0;

    // The start and end of the line (from 0); false, with a warning, when a time cell is missing
    // or holds no number (an empty cell reads as 0).
    bool f_getStartTime_endTime_forRow_ofCSVFile(double* start, double* end, CFIndex row, const CSVFile_XB& file) const;
};
