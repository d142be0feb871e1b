// The settings sheet reads the timeline's movie-making settings into its controls and writes each
// control back as it is used.
#include "platform/appkit/services/user_defaults.h"
#include "tests/support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/timeline_settings_sheet.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/play_head_line_window.h"

#include <functional>

namespace {

bool on(const NSButton* button)
{
    return button->state() == NSControlStateValueOn;
}

}  // namespace

class SettingsSheet : public ShownTimelineTest {
protected:
    SettingsSheet() { NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("instance notes number of lines")); }
    ~SettingsSheet() override
    {
        if (sheet_)
            sheet_->button_OK(nullptr);
    }

    Timeline__Settings__* open()
    {
        sheet_ = Timeline__Settings__::Open_on_Window(host_);
        return sheet_;
    }

    Timeline__Settings__* sheet_ = nullptr;
};

TEST_F(SettingsSheet, OpensAsAFloatingSheetFilledFromTheTimeline)
{
    timeline_->set_overlay_text(1);
    timeline_->set_append_slow_motion(1);
    timeline_->set_movie_making_mode(3);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(host_->attachedSheet(), sheet_->c_settings_nsWindow_nib);
    EXPECT_EQ(sheet_->c_settings_nsWindow_nib->level(), NSFloatingWindowLevel);
    EXPECT_TRUE(on(sheet_->c_button_outlet_OVERLAY_TEXT));
    EXPECT_TRUE(on(sheet_->c_button_outlet_APPEND_SLOW));
    EXPECT_FALSE(on(sheet_->c_button_outlet_INSTANCE_NOTES));
    EXPECT_TRUE(sheet_->c_button_outlet_STATIC_TEXT->isHidden());
    EXPECT_TRUE(on(sheet_->c_button_outlet_SELECTION_ORDER));
    EXPECT_FALSE(on(sheet_->c_button_outlet_MERGE_ROWS));
    // Three lines when never set: the item "2".
    EXPECT_EQ(sheet_->c_popup_button_outlet_instance_NOTES_LINES->numberOfItems(), 21);
    EXPECT_EQ(CFStringToUTF8(sheet_->c_popup_button_outlet_instance_NOTES_LINES->titleOfSelectedItem()), "2");
    EXPECT_EQ(timeline_->window_state().c_LINE_CURSOR__ns_Window->alphaValue(), 0.5);

    sheet_->button_OK(nullptr);
    sheet_ = nullptr;
    EXPECT_EQ(host_->attachedSheet(), nullptr);
    EXPECT_EQ(timeline_->window_state().c_LINE_CURSOR__ns_Window->alphaValue(), 1.0);
}

TEST_F(SettingsSheet, EachControlWritesItsSettingAndOnlySomeAskForSaving)
{
    struct Case {
        const char* name;
        std::function<NSButton*(Timeline__Settings__&)> control;
        std::function<void(Time_Line__&)> before;
        std::function<bool(const Time_Line__&)> after;
        SInt32 changed;
    };
    const Case cases[] = {
        {"sequential rows", [](auto& s) { return s.c_button_outlet_SEQUENTIAL_ROWS; }, [](auto&) {},
         [](const auto& t) { return t.movie_making_mode() == 2; }, 1},
        {"selection order", [](auto& s) { return s.c_button_outlet_SELECTION_ORDER; }, [](auto&) {},
         [](const auto& t) { return t.movie_making_mode() == 3; }, 1},
        {"merge rows", [](auto& s) { return s.c_button_outlet_MERGE_ROWS; }, [](auto& t) { t.set_movie_making_mode(2); },
         [](const auto& t) { return t.movie_making_mode() == 1; }, 1},
        {"overlay text", [](auto& s) { return s.c_button_outlet_OVERLAY_TEXT; }, [](auto&) {},
         [](const auto& t) { return t.overlay_text() == 1; }, 1},
        {"append slow switches instance notes off", [](auto& s) { return s.c_button_outlet_APPEND_SLOW; },
         [](auto& t) { t.set_show_instance_notes(1); },
         [](const auto& t) { return t.append_slow_motion() == 1 && t.show_instance_notes() == 0; }, 1},
        {"instance notes switch append slow off", [](auto& s) { return s.c_button_outlet_INSTANCE_NOTES; },
         [](auto& t) { t.set_append_slow_motion(1); },
         [](const auto& t) { return t.show_instance_notes() == 1 && t.append_slow_motion() == 0; }, 0},
    };
    for (const Case& c : cases) {
        timeline_->set_movie_making_mode(1);
        timeline_->set_show_instance_notes(0);
        timeline_->set_append_slow_motion(timeline_->show_instance_notes());
        timeline_->set_overlay_text(timeline_->append_slow_motion());
        c.before(*timeline_);
        ASSERT_NE(open(), nullptr);
        timeline_->set_changed_since_save(0);
        ASSERT_TRUE(c.control(*sheet_)->performClick()) << c.name;
        EXPECT_TRUE(c.after(*timeline_)) << c.name;
        EXPECT_EQ(timeline_->changed_since_save(), c.changed) << c.name;
        // The controls show the settings again: never both append slow and instance notes.
        EXPECT_FALSE(on(sheet_->c_button_outlet_APPEND_SLOW) && on(sheet_->c_button_outlet_INSTANCE_NOTES)) << c.name;
        EXPECT_EQ(on(sheet_->c_button_outlet_SEQUENTIAL_ROWS), timeline_->movie_making_mode() == 2) << c.name;
        sheet_->button_OK(nullptr);
        sheet_ = nullptr;
    }
}

TEST_F(SettingsSheet, TheLinesMenuShowsOneLessThanTheLinesAndStoresTheChoicePlusOne)
{
    timeline_->Settings__set_NU_LINES_for_instance_notes(30);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(sheet_->c_popup_button_outlet_instance_NOTES_LINES->indexOfSelectedItem(), 20);
    sheet_->c_popup_button_outlet_instance_NOTES_LINES->selectItemAtIndex(0);
    timeline_->set_changed_since_save(0);
    sheet_->c_popup_button_outlet_instance_NOTES_LINES->performClick();
    EXPECT_EQ(timeline_->Settings__GET_NU_LINES_for_instance_notes(), 1);
    EXPECT_EQ(timeline_->changed_since_save(), 0);
}

TEST_F(SettingsSheet, AnUnknownMovieOrderShowsMergeRows)
{
    for (SInt32 order : {0, 4}) {
        timeline_->set_movie_making_mode(order);
        ASSERT_NE(open(), nullptr);
        EXPECT_TRUE(on(sheet_->c_button_outlet_MERGE_ROWS)) << order;
        EXPECT_FALSE(on(sheet_->c_button_outlet_SELECTION_ORDER)) << order;
        sheet_->button_OK(nullptr);
        sheet_ = nullptr;
    }
}

TEST_F(SettingsSheet, AWindowThatIsNoTimelineIsRefused)
{
    auto* plain = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    auto* sheet = new Timeline__Settings__;
    sheet->c_timeline_ns_Window_copy = plain;
    testsupport::scriptedPrompts().queueAnswer(0);
    sheet->set_up_sheet_values();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Not a timeline!");
    EXPECT_EQ(sheet->c_popup_button_outlet_instance_NOTES_LINES->numberOfItems(), 0);
    sheet->release();
    plain->close();
}

TEST_F(SettingsSheet, ASheetWhoseTimelineClosedEndsQuietly)
{
    ASSERT_NE(open(), nullptr);
    delete timeline_;
    timeline_ = nullptr;
    sheet_->c_button_outlet_OVERLAY_TEXT->performClick();
    sheet_->button_OK(nullptr);
    sheet_ = nullptr;
}
