// The timecode sheet, built in code.
#include "timeline/window/timecode_sheet.h"

#include "core/input_state.h"
#include "core/window_types.h"
#include "movie/timecode.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_timecode.h"
#include "moviewindow/source/source_movie_storing.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/attached_movie.h"
#include "timeline/window/time_display.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/cocoa_translation.h"
#include "ui/dialogs/messages.h"
#include "ui/named_actions.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr CGFloat kWidth = 440;
constexpr CGFloat kHeight = 150;
constexpr CFIndex kHoursLimit = 6;
constexpr CFIndex kFieldLimit = 3;

CFRef<CFStringRef> twoDigits(SInt32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

SInt32 fieldNumber(const Timecode_Sheet* sheet, NSInteger tag)
{
    const Timecode_Field* field = sheet->field(tag);
    const std::string text = field ? CFStringToUTF8(field->stringValue()) : std::string();
    return text.empty() ? 0 : static_cast<SInt32>(std::min(std::stol(text), 999999L));
}

Movie sourceMovieOf(const Time_Line__* timeline)
{
    const Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    return source && source->qt_movie ? source->qt_movie->quickTimeMovie() : nullptr;
}

void redrawTimeDisplay(Time_Line__* timeline)
{
    Rect ignored{};
    Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(*timeline, ignored, 1);
    timeline->PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
}

}  // namespace

TimecodeFields Normalise_Timecode_Fields(TimecodeFields f)
{
    f.hours = std::max(f.hours, 0);
    f.minutes = std::max(f.minutes, 0);
    f.seconds = std::max(f.seconds, 0);
    f.fourth = std::max(f.fourth, 0);
    f.seconds += f.fourth / 100;
    f.fourth %= 100;
    f.minutes += f.seconds / 60;
    f.seconds %= 60;
    f.hours += f.minutes / 60;
    f.minutes %= 60;
    f.hours %= 24;
    return f;
}

SInt32 Timecode_Frames_of_Fourth_Field(SInt32 fourth, bool inFrames, SInt32 framesPerSecond)
{
    return inFrames ? fourth : static_cast<SInt32>(fourth / 100.0 * framesPerSecond);
}

bool Timecode_Field_Accepts(CFStringRef text, CFIndex limit)
{
    const std::string value = text ? CFStringToUTF8(text) : std::string();
    return static_cast<CFIndex>(value.size()) <= limit &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Fields ----

Timecode_Field::Timecode_Field(NSRect frame, CFIndex limit) : NSTextField(frame), limit_(limit)
{
    setAcceptedText(CFSTR(""));
}

void Timecode_Field::setAcceptedText(CFStringRef text)
{
    accepted_ = CFRef<CFStringRef>::retain(text);
    setStringValue(text);
}

void Timecode_Field::textDidChange()
{
    if (Timecode_Field_Accepts(stringValue(), limit_))
        accepted_ = CFRef<CFStringRef>::retain(stringValue());
    else
        setStringValue(accepted_.get());
}

// ---- The sheet ----

Timecode_Sheet::Timecode_Sheet(NSWindow* timelineWindow, bool inFrames)
    : timelineWindow_(timelineWindow), inFrames_(inFrames)
{
    window();
}

Timecode_Sheet* Timecode_Sheet::of(const NSWindow* sheet)
{
    return dynamic_cast<Timecode_Sheet*>(NSWindowController::controllerOfWindow(sheet));
}

Timecode_Field* Timecode_Sheet::field(NSInteger tag) const
{
    NSWindow* sheet = const_cast<Timecode_Sheet*>(this)->window();
    NSView* content = sheet ? NSWindow_contentView(sheet) : nullptr;
    return content ? dynamic_cast<Timecode_Field*>(content->viewWithTag(tag)) : nullptr;
}

void Timecode_Sheet::loadWindow()
{
    auto* sheet = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled);
    sheet->setReleasedWhenClosed(false);
    sheet->setTitle(CFSTR("change timeline TIMECODE simple"));
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(sheet, content);
    content->release();

    NSTextField* title = NSTextField::labelWithString(CFSTR("TimeCode at the start of the movie:"));
    title->setFrameOrigin(NSMakePoint(20, kHeight - 32));
    content->addSubview(title);

    const struct {
        NSInteger tag;
        CFIndex limit;
        CFStringRef caption;
    } kFields[] = {
        {kTimecodeHoursTag, kHoursLimit, CFSTR("Hours")},
        {kTimecodeMinutesTag, kFieldLimit, CFSTR("Minutes")},
        {kTimecodeSecondsTag, kFieldLimit, CFSTR("Seconds")},
        {kTimecodeFramesTag, kFieldLimit, inFrames_ ? CFSTR("Frames") : CFSTR("Hundredths")},
        {kTimecodeFramesPerSecondTag, 0, CFSTR("Frames per second")},
    };
    CGFloat x = 20;
    for (const auto& entry : kFields) {
        auto* field = new Timecode_Field(NSMakeRect(x, kHeight - 64, 56, 22), entry.limit);
        field->setTag(entry.tag);
        field->setTarget(this);
        field->setAction(CFSTR("field_entered:"));
        if (entry.tag == kTimecodeFramesPerSecondTag)
            field->setEditable(false);
        content->addSubview(field);
        field->release();
        NSTextField* caption = NSTextField::labelWithString(entry.caption);
        caption->setFontSize(9);
        caption->setFrameOrigin(NSMakePoint(x, kHeight - 82));
        content->addSubview(caption);
        x += 72;
    }

    const struct {
        CFStringRef title;
        CFStringRef action;
        CFStringRef key;
        CGFloat left;
    } kButtons[] = {
        {CFSTR("Cancel"), CFSTR("button_cancel:"), CFSTR("\x1b"), kWidth - 200},
        {CFSTR("OK"), CFSTR("button_OK:"), CFSTR("\r"), kWidth - 100},
    };
    for (const auto& entry : kButtons) {
        auto* button = new NSButton(NSMakeRect(entry.left, 12, 80, 28));
        button->setTitle(entry.title);
        button->setKeyEquivalent(entry.key);
        button->setTarget(this);
        button->setAction(entry.action);
        content->addSubview(button);
        button->release();
    }
    setWindow(sheet);
    sheet->release();   // the controller holds it
}

bool Timecode_Sheet::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    static const NamedAction<Timecode_Sheet> kActions[] = {
        {"button_OK:", &Timecode_Sheet::button_OK},
        {"button_cancel:", &Timecode_Sheet::button_cancel},
        {"field_entered:", &Timecode_Sheet::field_entered},
    };
    return performNamedAction<Timecode_Sheet>(this, kActions, action, sender) ||
           NSWindowController::tryToPerform_with(action, sender);
}

void Timecode_Sheet::end()
{
    NSWindow* sheet = window();
    Time_Line__* timeline = timelineOfWindow(timelineWindow_);
    if (NSWindow::isLive(timelineWindow_))
        timelineWindow_->endSheet(sheet);
    sheet->orderOut();
    WINDOW_LIST_PRV__Remove_Window(sheet);
    if (timeline) {
        if (timeline->window_state().c_timecode_sheet == sheet)
            timeline->window_state().c_timecode_sheet = nullptr;
        ShowPlayhead(*timeline);
    }
}

void Timecode_Sheet::field_entered(NSObject* sender)
{
    if (Return_Key() || Enter_Key())   // not when the field only lost the focus
        button_OK(sender);
}

void Timecode_Sheet::button_cancel(NSObject*)
{
    end();
    CFAutorelease(this);
}

void Timecode_Sheet::button_OK(NSObject*)
{
    TIMECODE__Apply_Timecode_settings_in_sheet_window_to_timeline__804(window(), timelineWindow_);
    end();
    if (Time_Line__* timeline = timelineOfWindow(timelineWindow_))
        if (Source_Movie_Class__* source = timeline->Get_Source_Movie_Class())
            MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(source->window_ref, true);
    CFAutorelease(this);
}

// ---- The timeline's side ----

SInt32 TIMECODE__Change_Timeline_TimeCode(Time_Line__& timeline)
{
    timeline.window_state().c_has_timecode_track =
        TIMECODE__Get_First_TimeCode_track(sourceMovieOf(&timeline)) != nullptr;
    TIMECODE__Create_Dialog_Change_Timeline_TimeCode(timeline);
    redrawTimeDisplay(&timeline);
    return 0;
}

NSWindow* TIMECODE__Create_Dialog_Change_Timeline_TimeCode(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    if (state.c_timecode_sheet) {
        platform::developerLog(platform::LogLevel::Note, "timeline", "Sheet already exists");
        return nullptr;
    }
    if (!NSWindow::isLive(timeline.ns_window()) || timeline.ns_window()->attachedSheet()) {
        platform::developerLog(platform::LogLevel::Note, "timeline", "Could not create dialog to change TimeCode.");
        return nullptr;
    }
    auto* controller = new Timecode_Sheet(timeline.ns_window(), timeline.timecode_use_frames_for_display() != 0);
    NSWindow* sheet = controller->window();
    if (!sheet) {
        controller->release();
        platform::developerLog(platform::LogLevel::Note, "timeline", "Could not create dialog to change TimeCode.");
        return nullptr;
    }
    WINDOW_LIST_PRV__Add_Window(sheet, TIMECODE_DIALOG_WINDOW, nullptr, TIMECODE_DIALOG_WINDOW);
    state.c_timecode_sheet = sheet;
    TIMECODE__Sheet_Settings_Copy_TimeCode_To_Sheet(timeline, sheet);
    Translate_XB(sheet);
    if (state.c_LINE_CURSOR__ns_Window)
        state.c_LINE_CURSOR__ns_Window->setAlphaValue(0.05);
    timeline.ns_window()->beginSheet(sheet);
    sheet->setLevel(NSFloatingWindowLevel);
    if (Timecode_Field* hours = controller->field(kTimecodeHoursTag))
        hours->selectText(nullptr);
    return sheet;
}

SInt32 TIMECODE__Sheet_Settings_Copy_TimeCode_To_Sheet(Time_Line__& timeline, NSWindow* sheet)
{
    const Timecode_Sheet* controller = Timecode_Sheet::of(sheet);
    Movie movie = sourceMovieOf(&timeline);
    if (!controller || !TIMECODE__Get_First_TimeCode_track(movie))
        return -1;
    MovieTimecode start;
    if (const OSErr error = GetMovieTimecodeAt(movie, 0, &start); error != noErr)
        return error == invalidTime ? -2 : error;
    const SInt32 fourth = timeline.timecode_use_frames_for_display()
                              ? start.frames
                              : static_cast<SInt32>(start.frames / start.framesPerSecond * 100.0 + 1e-9);
    const std::pair<NSInteger, SInt32> values[] = {
        {kTimecodeHoursTag, start.hours},
        {kTimecodeMinutesTag, start.minutes},
        {kTimecodeSecondsTag, start.seconds},
        {kTimecodeFramesTag, fourth},
    };
    for (const auto& [tag, value] : values)
        if (Timecode_Field* field = controller->field(tag))
            field->setAcceptedText(twoDigits(value).get());
    if (Timecode_Field* fps = controller->field(kTimecodeFramesPerSecondTag)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", start.framesPerSecond);
        fps->setAcceptedText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    }
    return 0;
}

SInt32 TIMECODE__Apply_Timecode_settings_in_sheet_window_to_timeline__804(NSWindow* sheet, NSWindow* timelineWindow)
{
    const Timecode_Sheet* controller = NSWindow::isLive(sheet) ? Timecode_Sheet::of(sheet) : nullptr;
    Time_Line__* timeline = NSWindow::isLive(timelineWindow) ? timelineOfWindow(timelineWindow) : nullptr;
    Movie movie = sourceMovieOf(timeline);
    if (!controller || !movie)
        return -1;
    const double startBefore = TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie);
    TimecodeSettings settings;
    if (TIMECODE__Get_TimeCode_info_for_Movie(movie, settings) != 0)
        TIMECODE__GUESS___Other_TimeCode_Settings_given_Media_Time_Scale__804(movie, settings);
    if (settings.frameDuration == 0)
        return -1;
    const TimecodeFields entered = Normalise_Timecode_Fields({
        fieldNumber(controller, kTimecodeHoursTag),
        fieldNumber(controller, kTimecodeMinutesTag),
        fieldNumber(controller, kTimecodeSecondsTag),
        fieldNumber(controller, kTimecodeFramesTag),
    });
    const SInt32 frames = Timecode_Frames_of_Fourth_Field(entered.fourth, timeline->timecode_use_frames_for_display() != 0,
                                                          settings.framesPerSecond);
    const SInt32 written = TIMECODE__Add_TimeCode_to_Movie(movie, settings, entered.hours, entered.minutes,
                                                           entered.seconds, frames, 1);
    if (TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie) != startBefore) {
        timeline->set_c_timeline_modified(1);
        timeline->set_changed_since_save(1);
    }
    timeline->window_state().c_has_timecode_track = TIMECODE__Get_First_TimeCode_track(movie) != nullptr;
    redrawTimeDisplay(timeline);
    if (written != 0 || !timeline->window_state().c_has_timecode_track)
        Msg(PSTR("Could not set TimeCode."));
    return 0;
}
