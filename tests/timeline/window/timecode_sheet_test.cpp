// The time display in the row-name header, its popup menu and the timecode sheet it opens: the
// sheet shows the movie's start timecode, takes only digits, and OK writes the carried start into
// a timecode track of the movie.
#include "tests/timeline/blank_movie.h"
#include "tests/timeline/shown_timeline_fixture.h"

#include "movie/timecode.h"
#include "moviewindow/source/source_movie_window.h"
#include "support/drawn_menus.h"
#include "platform/media/movie_timecode.h"
#include "timeline/window/time_display.h"
#include "timeline/window/timecode_sheet.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/play_head_line_window.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string timecodeAtStart(Movie movie)
{
    MovieTimecode start;
    if (GetMovieTimecodeAt(movie, 0, &start) != noErr)
        return "none";
    return MovieTimecodeText(start);
}

using testsupport::drawnItemTitled;
using testsupport::drawnItemTicked;

}  // namespace

class TimecodeSheet : public ShownTimelineTest {
protected:
    TimecodeSheet()
        : folder_(std::filesystem::temp_directory_path() / ("qm_timecode_sheet_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 600 * 700);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline_->set_source_movie_window(movieWindow);
        timeline_->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        timeline_->Get_Source_Movie_Class()->timeline_window = window_;
        Initialise_Code_Instance_Attached_Movie_Times(*timeline_);
    }
    ~TimecodeSheet() override
    {
        setDrawnPopupMenuChooser({});
        if (timeline_->window_state().c_timecode_sheet)
            Timecode_Sheet::of(timeline_->window_state().c_timecode_sheet)->button_cancel(nullptr);
        DisposeWindow(timeline_->source_movie_window());
        CFRelease(movie_);
        std::filesystem::remove_all(folder_);
    }

    Movie movie() const { return movie_->quickTimeMovie(); }
    // A timecode track at 25 frames a second starting at the time given.
    void addTimecode(SInt32 hours, SInt32 minutes, SInt32 seconds, SInt32 frames)
    {
        TimecodeSettings settings;
        settings.framesPerSecond = 25;
        ASSERT_EQ(TIMECODE__Add_TimeCode_to_Movie(movie(), settings, hours, minutes, seconds, frames, 1), 0);
    }
    // Opens the time display's popup with a click in the row-name header; the presenter sees it.
    void clickTimeDisplay(const DrawnPopupMenuChooser& chooser)
    {
        setDrawnPopupMenuChooser(chooser);
        Rect header{};
        Get_Category_List_Header_Rect(*timeline_, header);
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        timeline_->Handle_Click_In_Content(Point{static_cast<SInt16>(content.top + (header.top + header.bottom) / 2),
                                                 static_cast<SInt16>(content.left + (header.left + header.right) / 2)});
    }
    void choose(const std::string& title)
    {
        bool chosen = false;
        clickTimeDisplay([&](POPUP_MENU_class__& menu) {
            const SInt32 item = drawnItemTitled(menu, title);
            chosen = item != 0 && menu.Is_Item_dimmed(item) == 0;
            return item;
        });
        EXPECT_TRUE(chosen) << title;
    }
    Timecode_Sheet* openSheet()
    {
        choose("Set TimeCode");
        NSWindow* sheet = timeline_->window_state().c_timecode_sheet;
        return sheet ? Timecode_Sheet::of(sheet) : nullptr;
    }
    std::string field(Timecode_Sheet* sheet, NSInteger tag) { return CFStringToUTF8(sheet->field(tag)->stringValue()); }
    // Types the text into the field as the toolkit hands an edit on.
    static void type(Timecode_Field* field, const std::string& text)
    {
        const CFRef<CFStringRef> value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
        field->setStringValue(value.get());
        field->textDidChange();
    }

    std::filesystem::path folder_;
    QTMovie* movie_ = nullptr;
};

TEST(TimecodeFields, CarryAndFramesOfHundredths)
{
    struct Case {
        TimecodeFields in, out;
    } const cases[] = {
        {{0, 59, 75, 150}, {1, 0, 16, 50}},
        {{25, 0, 0, 0}, {1, 0, 0, 0}},
        {{23, 59, 59, 100}, {0, 0, 0, 0}},
        {{-3, 61, -1, 99}, {1, 1, 0, 99}},
        {{0, 0, 130, 250}, {0, 2, 12, 50}},
    };
    for (const Case& c : cases) {
        const TimecodeFields f = Normalise_Timecode_Fields(c.in);
        EXPECT_EQ((std::array{f.hours, f.minutes, f.seconds, f.fourth}),
                  (std::array{c.out.hours, c.out.minutes, c.out.seconds, c.out.fourth}))
            << c.in.hours << ":" << c.in.minutes << ":" << c.in.seconds << "." << c.in.fourth;
    }
    EXPECT_EQ(Timecode_Frames_of_Fourth_Field(50, false, 25), 12);
    EXPECT_EQ(Timecode_Frames_of_Fourth_Field(99, false, 30), 29);
    EXPECT_EQ(Timecode_Frames_of_Fourth_Field(7, true, 25), 7);
}

TEST(TimecodeFields, OnlyDigitsUpToTheLimit)
{
    struct Case {
        const char* text;
        CFIndex limit;
        bool accepted;
    } const cases[] = {
        {"", 3, true}, {"123", 3, true}, {"1234", 3, false}, {"123456", 6, true},
        {"1234567", 6, false}, {"1a", 6, false}, {" 1", 3, false}, {"-1", 3, false},
    };
    for (const Case& c : cases) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text));
        EXPECT_EQ(Timecode_Field_Accepts(text.get(), c.limit), c.accepted) << c.text;
    }
}

TEST_F(TimecodeSheet, OKWritesTheCarriedStartIntoTheMovie)
{
    struct Case {
        bool inFrames;
        SInt32 hours, minutes, seconds, fourth;
        const char* written;
    } const cases[] = {
        {false, 0, 59, 75, 150, "01:00:16:12"},
        {false, 25, 0, 0, 0, "01:00:00:00"},
        {false, 0, 0, 10, 50, "00:00:10:12"},
        {true, 0, 0, 10, 7, "00:00:10:07"},
    };
    for (const Case& c : cases) {
        addTimecode(0, 0, 0, 0);
        timeline_->set_timecode_use_frames_for_display(c.inFrames ? 1 : 0);
        timeline_->set_changed_since_save(0);
        Timecode_Sheet* sheet = openSheet();
        ASSERT_NE(sheet, nullptr) << c.written;
        for (auto [tag, value] : {std::pair{kTimecodeHoursTag, c.hours}, {kTimecodeMinutesTag, c.minutes},
                                  {kTimecodeSecondsTag, c.seconds}, {kTimecodeFramesTag, c.fourth}})
            type(sheet->field(tag), std::to_string(value));
        sheet->button_OK(nullptr);
        EXPECT_EQ(timecodeAtStart(movie()), c.written);
        EXPECT_EQ(timeline_->changed_since_save(), 1) << c.written;
        EXPECT_EQ(timeline_->window_state().c_has_timecode_track, 1) << c.written;
        EXPECT_EQ(timeline_->window_state().c_timecode_sheet, nullptr) << c.written;
        EXPECT_EQ(host_->attachedSheet(), nullptr) << c.written;
        EXPECT_EQ(timeline_->window_state().c_LINE_CURSOR__ns_Window->alphaValue(), 1.0) << c.written;
    }
}

TEST_F(TimecodeSheet, ShowsTheStartTimecodeAndFadesThePlayHead)
{
    addTimecode(10, 2, 3, 20);
    for (UInt8 inFrames : {0, 1}) {
        timeline_->set_timecode_use_frames_for_display(inFrames);
        Timecode_Sheet* sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(host_->attachedSheet(), timeline_->window_state().c_timecode_sheet);
        EXPECT_EQ(field(sheet, kTimecodeHoursTag), "10");
        EXPECT_EQ(field(sheet, kTimecodeMinutesTag), "02");
        EXPECT_EQ(field(sheet, kTimecodeSecondsTag), "03");
        EXPECT_EQ(field(sheet, kTimecodeFramesTag), inFrames ? "20" : "80");
        EXPECT_EQ(field(sheet, kTimecodeFramesPerSecondTag), "25");
        EXPECT_NEAR(timeline_->window_state().c_LINE_CURSOR__ns_Window->alphaValue(), 0.05, 1e-6);
        // A second sheet is not made while one is open.
        EXPECT_EQ(TIMECODE__Create_Dialog_Change_Timeline_TimeCode(*timeline_), nullptr);
        sheet->button_cancel(nullptr);
    }
}

TEST_F(TimecodeSheet, TypingKeepsDigitsWithinTheFieldsLength)
{
    Timecode_Sheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // Each field filled to its length, then a digit too many and a letter typed: both refused.
    for (auto [tag, full] : {std::pair{kTimecodeHoursTag, "123456"}, {kTimecodeMinutesTag, "123"},
                             {kTimecodeSecondsTag, "123"}, {kTimecodeFramesTag, "123"}}) {
        Timecode_Field* typed = sheet->field(tag);
        type(typed, full);
        for (const std::string refused : {std::string(full) + "7", std::string(full).substr(1) + "a"}) {
            type(typed, refused);
            EXPECT_EQ(field(sheet, tag), full) << refused;
        }
    }
}

TEST_F(TimecodeSheet, CancelLeavesTheMovieAsItWas)
{
    addTimecode(1, 0, 0, 0);
    timeline_->set_changed_since_save(0);
    Timecode_Sheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    type(sheet->field(kTimecodeHoursTag), "5");
    sheet->button_cancel(nullptr);
    EXPECT_EQ(timecodeAtStart(movie()), "01:00:00:00");
    EXPECT_EQ(timeline_->changed_since_save(), 0);
    EXPECT_EQ(timeline_->window_state().c_timecode_sheet, nullptr);
    EXPECT_EQ(host_->attachedSheet(), nullptr);
    EXPECT_EQ(timeline_->window_state().c_LINE_CURSOR__ns_Window->alphaValue(), 1.0);
}

TEST_F(TimecodeSheet, TheTimeDisplayPopupSetsTheDisplay)
{
    // Without a timecode track the timecode items are dimmed.
    clickTimeDisplay([](POPUP_MENU_class__& menu) {
        EXPECT_TRUE(menu.Is_Item_dimmed(drawnItemTitled(menu, "Use TimeCode")));
        EXPECT_TRUE(menu.Is_Item_dimmed(drawnItemTitled(menu, "Delete TimeCode track")));
        EXPECT_TRUE(menu.Is_Item_dimmed(drawnItemTitled(menu, "Use frames for TimeCode")));
        EXPECT_TRUE(drawnItemTicked(menu, drawnItemTitled(menu, "Use movie time")));
        return 0;
    });
    addTimecode(1, 0, 0, 0);
    struct Case {
        const char* item;
        UInt8 useTimecode, inFrames;
        bool changed;
    } const cases[] = {
        {"Use TimeCode", 1, 0, true},
        {"Use frames for TimeCode", 1, 1, true},
        {"Use frames for TimeCode", 1, 1, false},
        {"Use seconds for TimeCode", 1, 0, true},
        {"Use movie time", 0, 0, true},
    };
    for (const Case& c : cases) {
        timeline_->set_changed_since_save(0);
        choose(c.item);
        EXPECT_EQ(timeline_->timecode_draw_time_for_movie_time(), c.useTimecode) << c.item;
        EXPECT_EQ(timeline_->timecode_use_frames_for_display(), c.inFrames) << c.item;
        EXPECT_EQ(timeline_->changed_since_save() != 0, c.changed) << c.item;
    }

    // The current time becomes the offset and movie time is shown.
    timeline_->set_timecode_draw_time_for_movie_time(1);
    SetMovieTimeValue(movie(), 600 * 30);
    choose("Set current movie time to zero");
    EXPECT_EQ(timeline_->movie_time_seconds_offset(), 30);
    EXPECT_EQ(timeline_->timecode_draw_time_for_movie_time(), 0);

    timeline_->set_timecode_draw_time_for_movie_time(1);
    timeline_->set_changed_since_save(0);
    choose("Delete TimeCode track");
    EXPECT_EQ(timecodeAtStart(movie()), "none");
    EXPECT_EQ(timeline_->timecode_draw_time_for_movie_time(), 0);
    EXPECT_EQ(timeline_->changed_since_save(), 1);
}

TEST_F(TimecodeSheet, TheHeaderShowsTheMovieTimeInItsColour)
{
    Rect header{};
    Get_Category_List_Header_Rect(*timeline_, header);
    // The share of the header's pixels near the colour.
    const auto countNear = [&](double red, double green, double blue) {
        SetPortWindowPort(window_);
        int count = 0;
        for (SInt16 v = header.top; v < header.bottom; ++v)
            for (SInt16 h = header.left; h < header.right; ++h) {
                RGBColor c{};
                GetCPixel(h, v, &c);
                count += std::abs(c.red / 65535.0 - red) < 0.08 && std::abs(c.green / 65535.0 - green) < 0.08 &&
                         std::abs(c.blue / 65535.0 - blue) < 0.08;
            }
        return count;
    };
    Rect ignored{};
    SetMovieTimeValue(movie(), 600 * 3);
    Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(*timeline_, ignored, 1);
    EXPECT_GT(countNear(1, 1, 1), 20);   // white text
    EXPECT_EQ(countNear(1, 0.5, 0.5), 0);

    timeline_->set_movie_time_seconds_offset(5);   // 3 s less 5 s: shown as 2 s, negative
    Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(*timeline_, ignored, 1);
    EXPECT_GT(countNear(1, 0.5, 0.5), 20);
    EXPECT_EQ(timeline_->window_state().c_last_drawn_movie_time, 600 * 3);
}
