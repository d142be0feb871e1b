// The calendar module: iCalendar text read and written through libical.
#include "platform/appkit/calendar_file.h"

#include "platform/appkit/controls/prompt.h"

#include <libical/ical.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <type_traits>

namespace platform {
namespace {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

double secondsOf(icaltimetype time)
{
    const icaltimezone* zone = icaltime_get_timezone(time);
    if (!time.is_date && (icaltime_is_utc(time) || zone))
        return double(icaltime_as_timet_with_zone(time, zone ? zone : icaltimezone_get_utc_timezone()));
    std::tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    if (!time.is_date) {
        local.tm_hour = time.hour;
        local.tm_min = time.minute;
        local.tm_sec = time.second;
    }
    local.tm_isdst = -1;
    return double(std::mktime(&local));
}

// A stable identifier for an event that has no UID.
std::string derivedIdentifier(const CalendarEvent& event)
{
    std::ostringstream text;
    text << event.title << '\n' << event.start << '\n' << event.end;
    return "derived-" + std::to_string(std::hash<std::string>{}(text.str()));
}

bool eventOf(icalcomponent* component, CalendarEvent& event)
{
    const icaltimetype start = icalcomponent_get_dtstart(component);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return false;
    event.start = secondsOf(start);
    const icaltimetype end = icalcomponent_get_dtend(component);
    if (!icaltime_is_null_time(end) && icaltime_is_valid_time(end))
        event.end = secondsOf(end);
    else
        event.end = event.start + (start.is_date ? 86400.0 : 0.0);
    if (event.end < event.start)
        return false;
    const char* summary = icalcomponent_get_summary(component);
    event.title = Utf8Prefix(summary ? summary : "", kMaximumCalendarTitleBytes);
    const char* uid = icalcomponent_get_uid(component);
    event.identifier = uid && *uid ? uid : derivedIdentifier(event);
    return true;
}

std::string newIdentifier()
{
    std::random_device device;
    std::mt19937_64 generator((std::uint64_t(device()) << 32) ^ device());
    char text[48];
    std::snprintf(text, sizeof text, "%016llx%016llx@quillmatch", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

icaltimetype utcTime(double seconds)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
}

Component calendarComponent(const std::string& calendarName, std::vector<CalendarEvent>& events)
{
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Quillmatch//Recording scheduler//EN"));
    icalproperty* name = icalproperty_new_x(calendarName.c_str());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);
    const double now = double(std::time(nullptr));
    for (CalendarEvent& event : events) {
        if (event.identifier.empty())
            event.identifier = newIdentifier();
        icalcomponent* component = icalcomponent_new_vevent();
        icalcomponent_set_uid(component, event.identifier.c_str());
        icalcomponent_set_dtstamp(component, utcTime(now));
        icalcomponent_set_dtstart(component, utcTime(event.start));
        icalcomponent_set_dtend(component, utcTime(event.end));
        if (!event.title.empty())   // an empty SUMMARY is not valid iCalendar
            icalcomponent_set_summary(component, event.title.c_str());
        icalcomponent_add_component(calendar.get(), component);
    }
    return calendar;
}

}  // namespace
}  // namespace platform

using platform::CalendarEvent;

extern "C" bool quill_parse_calendar(const std::string* text, std::vector<CalendarEvent>* events)
{
    static_assert(std::is_same_v<decltype(&quill_parse_calendar), platform::ParseCalendarFunction>);
    platform::Component calendar(icalparser_parse_string(text->c_str()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT || icalcomponent_count_errors(calendar.get()) > 0)
        return false;
    for (icalcomponent* component = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); component;
         component = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        CalendarEvent event;
        if (!platform::eventOf(component, event)) {
            events->clear();
            return false;
        }
        events->push_back(std::move(event));
    }
    return true;
}

extern "C" bool quill_format_calendar(const std::string* calendarName, std::vector<CalendarEvent>* events, std::string* text)
{
    static_assert(std::is_same_v<decltype(&quill_format_calendar), platform::FormatCalendarFunction>);
    platform::Component calendar = platform::calendarComponent(*calendarName, *events);
    char* formatted = icalcomponent_as_ical_string_r(calendar.get());
    if (!formatted)
        return false;
    text->assign(formatted);
    icalmemory_free_buffer(formatted);
    return true;
}
