// Calendars kept as iCalendar files (RFC 5545): reading the events of one file and writing a
// file anew. The iCalendar text is read and written by a module of its own (libqmcalendar,
// calendar_file_ical.cpp) that the first call opens, so that start-up does not load libical. The files are outside input: their size is bounded and a file that is not a valid
// calendar is refused with a message, never read in part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct CalendarEvent {
    std::string title;
    double start = 0;        // seconds since 1970, UTC
    double end = 0;
    std::string identifier;  // the event's UID; empty for an event not yet in a calendar
    bool operator==(const CalendarEvent&) const = default;
};

inline constexpr std::uintmax_t kMaximumCalendarFileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaximumCalendarTitleBytes = 1024;

// The events of the calendar file at path, in the file's order; a missing file is an empty
// calendar. False with a message naming the file when it cannot be read, is larger than
// kMaximumCalendarFileBytes or is not an iCalendar file. Titles are cut to
// kMaximumCalendarTitleBytes; times without a zone are local times.
bool readCalendarFile(const std::string& path, std::vector<CalendarEvent>& events, std::string& message);

// Writes the events as the calendar file at path, named calendarName, replacing it atomically;
// events without an identifier get a new unique one (stored back into them). False with a message
// when the file cannot be written, leaving an earlier file whole.
bool writeCalendarFile(const std::string& path, const std::string& calendarName, std::vector<CalendarEvent>& events,
                       std::string& message);

// The calendar module's entries, by these names: the events of an iCalendar text (false when it is
// not a valid calendar); the text of a calendar of the events, giving new identifiers to events
// without one (false when it cannot be made).
using ParseCalendarFunction = bool (*)(const std::string* text, std::vector<CalendarEvent>* events);
using FormatCalendarFunction = bool (*)(const std::string* calendarName, std::vector<CalendarEvent>* events, std::string* text);

}  // namespace platform
