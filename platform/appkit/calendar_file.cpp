#include "platform/appkit/calendar_file.h"

#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/modules.h"
#include "platform/cf/base.h"
#include "platform/cf/data.h"
#include "platform/cf/developer_log.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string quoted(const std::string& path) { return "\u201C" + path + "\u201D"; }

std::string failureText(int error) { return std::strerror(error ? error : EIO); }

template <typename Function>
Function calendarEntry(const char* name)
{
    return reinterpret_cast<Function>(moduleEntry("libqmcalendar.so", name));
}

}  // namespace

bool readCalendarFile(const std::string& path, std::vector<CalendarEvent>& events, std::string& message)
{
    events.clear();
    std::string text;
    switch (const FileReadFailure failure = readRegularFile(path, kMaximumCalendarFileBytes, text)) {
    case FileReadFailure::none:
        break;
    case FileReadFailure::missing:
        message.clear();
        return true;
    case FileReadFailure::tooLarge:
        message = "The calendar file " + quoted(path) + " is larger than " +
                  std::to_string(kMaximumCalendarFileBytes / (1024 * 1024)) + " MB.";
        return false;
    default:
        message = "The calendar file " + quoted(path) + " could not be read: " + failureText(errorNumberOf(failure)) + ".";
        return false;
    }
    static const auto parse = calendarEntry<ParseCalendarFunction>("quill_parse_calendar");
    if (!parse) {
        message = "The calendar file " + quoted(path) + " could not be read: the calendar module is missing.";
        return false;
    }
    if (text.find('\0') != std::string::npos || !parse(&text, &events)) {
        events.clear();
        message = "The calendar file " + quoted(path) + " is not a valid iCalendar file.";
        return false;
    }
    return true;
}

bool writeCalendarFile(const std::string& path, const std::string& calendarName, std::vector<CalendarEvent>& events,
                       std::string& message)
{
    static const auto format = calendarEntry<FormatCalendarFunction>("quill_format_calendar");
    std::string text;
    if (!format || !format(&calendarName, &events, &text)) {
        message = "The calendar file " + quoted(path) + " could not be written.";
        logSaveFailure(path, "its events could not be written out");
        return false;
    }
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
    int error = 0;
    if (writeDataToFileAtomically(data.get(), path, &error))
        return true;
    message = "The calendar file " + quoted(path) + " could not be written: " + failureText(error) + ".";
    logSaveFailure(path, failureText(error));
    return false;
}

}  // namespace platform
