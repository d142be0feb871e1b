// The general preferences dialog: one at a time, its controls from the store, the limits of the two
// numbers, the recommended values, the layout of its rows and the brackets joining its radio pairs.
#include "app/preferences/general_preferences_dialog.h"
#include "app/preferences/preference_flags.h"
#include "platform/appkit/views/view.h"
#include "support/scoped_preference.h"
#include "moviewindow/window_groups.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const struct {
    CFStringRef pane;
    CFStringRef key;
} kKeys[] = {
    {CFSTR("Timeline"), CFSTR("auto_save_timeline_data")},
    {CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows")},
    {CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2")},
    {CFSTR("Movies"), CFSTR("auto_play_movies_created")},
    {CFSTR("General"), CFSTR("auto_load_files")},
    {CFSTR("Capture"), CFSTR("equalize_video_and_sound_tracks_when_capturing")},
    {CFSTR("Movies"), CFSTR("full_screen_movies")},
    {CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances")},
    {CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies")},
    {CFSTR("General"), CFSTR("group_access_permissions")},
    {CFSTR("General"), CFSTR("everyone_access_permissions")},
};

void setText(NSTextField* field, const char* text)
{
    field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

std::string textOf(NSTextField* field)
{
    return CFStringToUTF8(field->stringValue());
}

bool on(const NSButton* button)
{
    return button->state() == NSControlStateValueOn;
}

double storedDuration()
{
    return Quillmatch_Preferences::double_forPane_withKey(CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances"));
}

long storedMaximum()
{
    return Quillmatch_Preferences::long_forPane_withKey(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"));
}

CGFloat minX(const NSView* v) { return v->frame().origin.x; }
CGFloat maxX(const NSView* v) { return v->frame().origin.x + v->frame().size.width; }
CGFloat minY(const NSView* v) { return v->frame().origin.y; }

bool storedBool(CFStringRef pane, CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(pane, key);
}

}  // namespace

class GeneralPreferences : public ::testing::Test {
protected:
    GeneralPreferences()
    {
        for (const auto& k : kKeys)
            kept_.push_back(std::make_unique<ScopedPreference>(k.pane, k.key));
    }
    ~GeneralPreferences() override
    {
        if (Floating_Dialog_Class_PREFERENCES_v2* open = Floating_Dialog_Class_PREFERENCES_v2::open())
            open->cancel_button->performClick();
    }
    static Floating_Dialog_Class_PREFERENCES_v2* opened()
    {
        DoMenu_Preferences();
        return Floating_Dialog_Class_PREFERENCES_v2::open();
    }

    std::vector<std::unique_ptr<ScopedPreference>> kept_;
};

TEST_F(GeneralPreferences, OneDialogShowsTheStoreAndCancelWritesNothing)
{
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("auto_load_files"), true);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("full_screen_movies"), false);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("group_access_permissions"), true);
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Movies"),
                                                                 CFSTR("duration_of_text_movies_for_instances"), 2.5);
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"), 12);
    Floating_Dialog_Class_PREFERENCES_v2* dialog = opened();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(opened(), dialog) << "choosing the command again brings the same dialog forward";
    EXPECT_TRUE(dialog->NSWindowController::window()->isVisible());
    EXPECT_TRUE(on(dialog->auto_load_checkbox));
    EXPECT_TRUE(on(dialog->single_field_radio));
    EXPECT_FALSE(on(dialog->both_fields_radio));
    EXPECT_TRUE(on(dialog->group_read_write_radio));
    EXPECT_FALSE(on(dialog->group_read_radio));
    EXPECT_EQ(textOf(dialog->duration_field), "2.5");
    EXPECT_EQ(textOf(dialog->maximum_field), "12");

    dialog->auto_load_checkbox->performClick();
    dialog->both_fields_radio->performClick();
    EXPECT_TRUE(on(dialog->both_fields_radio));
    EXPECT_FALSE(on(dialog->single_field_radio)) << "the pair excludes each other";
    EXPECT_TRUE(on(dialog->group_read_write_radio)) << "another pair is left alone";
    setText(dialog->duration_field, "9");
    dialog->cancel_button->performClick();
    EXPECT_EQ(Floating_Dialog_Class_PREFERENCES_v2::open(), nullptr);
    EXPECT_TRUE(storedBool(CFSTR("General"), CFSTR("auto_load_files")));
    EXPECT_FALSE(storedBool(CFSTR("Movies"), CFSTR("full_screen_movies")));
    EXPECT_EQ(storedDuration(), 2.5);
}

TEST_F(GeneralPreferences, SavingLimitsTheNumbers)
{
    const struct {
        const char* duration;
        const char* maximum;
        double savedDuration;
        long savedMaximum;
        const char* shownDuration;
    } cases[] = {
        {"0.05", "0", 0.2, 1, "0.2"},
        {"500", "5000", 120, 1000, "120"},
        {"2.5", "12.9", 2.5, 12, "2.5"},
        {"3", "7", 3, 7, "3"},
        {"", "abc", 0.2, 1, "0.2"},          // no digits: 0, then the lower limit
        {"1x5", "2 0", 15, 20, "15"},       // only digits and the point are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Floating_Dialog_Class_PREFERENCES_v2* dialog = opened();
        ASSERT_NE(dialog, nullptr);
        setText(dialog->duration_field, c.duration);
        setText(dialog->maximum_field, c.maximum);
        dialog->save_button->performClick();
        EXPECT_EQ(Floating_Dialog_Class_PREFERENCES_v2::open(), nullptr) << "saving closes the dialog";
        EXPECT_DOUBLE_EQ(storedDuration(), c.savedDuration);
        EXPECT_EQ(storedMaximum(), c.savedMaximum);
        EXPECT_EQ(textOf(opened()->duration_field), c.shownDuration);
        opened()->cancel_button->performClick();
    }
}

TEST_F(GeneralPreferences, SavedGroupingTakesEffect)
{
    for (const bool group : {true, false}) {
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Timeline"),
                                                                 CFSTR("Group_timeline_and_movie_windows_v2"), !group);
        Floating_Dialog_Class_PREFERENCES_v2* dialog = opened();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(on(dialog->group_windows_checkbox), !group);
        dialog->group_windows_checkbox->performClick();
        dialog->save_button->performClick();
        EXPECT_EQ(PREFERENCE__Group_timeline_and_movie_windows(), group);
        EXPECT_EQ(storedBool(CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows")), group);
    }
}

TEST_F(GeneralPreferences, RecommendedSettingsAreStoredAtOnceAndKeptAfterCancel)
{
    g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation = 2;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), false);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("auto_load_files"), true);
    Floating_Dialog_Class_PREFERENCES_v2* dialog = opened();
    ASSERT_NE(dialog, nullptr);
    dialog->recommended_button->performClick();
    EXPECT_EQ(Floating_Dialog_Class_PREFERENCES_v2::open(), dialog) << "the dialog stays open";
    EXPECT_TRUE(on(dialog->auto_save_checkbox));
    EXPECT_FALSE(on(dialog->auto_load_checkbox));
    EXPECT_FALSE(on(dialog->group_windows_checkbox));
    EXPECT_TRUE(on(dialog->both_fields_radio));
    EXPECT_TRUE(on(dialog->everyone_read_write_radio));
    EXPECT_EQ(textOf(dialog->duration_field), "3");
    EXPECT_EQ(textOf(dialog->maximum_field), "10");
    dialog->cancel_button->performClick();
    EXPECT_TRUE(storedBool(CFSTR("Timeline"), CFSTR("auto_save_timeline_data")));
    EXPECT_FALSE(storedBool(CFSTR("General"), CFSTR("auto_load_files")));
    EXPECT_EQ(storedMaximum(), 10);
    EXPECT_EQ(g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation, 0);
}

TEST_F(GeneralPreferences, RowsAndButtonsDoNotOverlap)
{
    Floating_Dialog_Class_PREFERENCES_v2* dialog = opened();
    ASSERT_NE(dialog, nullptr);
    NSWindow* window = dialog->NSWindowController::window();
    const NSRect content = window->contentRectForFrameRect(window->frame());
    const NSButton* rows[] = {dialog->auto_save_checkbox, dialog->group_windows_checkbox, dialog->auto_play_checkbox,
                              dialog->auto_load_checkbox,  dialog->equalise_checkbox,     dialog->single_field_radio,
                              dialog->both_fields_radio,   dialog->group_read_radio,      dialog->group_read_write_radio,
                              dialog->everyone_read_radio, dialog->everyone_read_write_radio};
    for (std::size_t i = 1; i < std::size(rows); ++i)
        EXPECT_LT(minY(rows[i]), minY(rows[i - 1])) << "row " << i << " lies below the one before";
    EXPECT_NEAR(minY(rows[std::size(rows) - 1]), 70, 0.5) << "the window ends 70 below the last radio";
    const NSButton* buttons[] = {dialog->recommended_button, dialog->cancel_button, dialog->save_button};
    for (std::size_t i = 1; i < std::size(buttons); ++i)
        EXPECT_GE(minX(buttons[i]), maxX(buttons[i - 1]) + 20);
    EXPECT_GE(content.size.width, maxX(dialog->save_button) + 20);
    EXPECT_GT(minY(dialog->save_button), 0);
}

TEST_F(GeneralPreferences, ABracketJoinsEachRadioPairOnItsLeft)
{
    Floating_Dialog_Class_PREFERENCES_v2* dialog = opened();
    ASSERT_NE(dialog, nullptr);
    NSWindow* window = dialog->NSWindowController::window();
    NSView* content = NSWindow_contentView(window);
    ASSERT_NE(content->widget_(), nullptr);
    const QImage shown = content->widget_()->grab().toImage();
    const CGFloat height = content->frame().size.height;
    const auto pixel = [&](CGFloat x, CGFloat y) {
        return shown.pixelColor(static_cast<int>(x), static_cast<int>(height - y));
    };
    const std::pair<const NSButton*, const NSButton*> pairs[] = {
        {dialog->single_field_radio, dialog->both_fields_radio},
        {dialog->group_read_radio, dialog->group_read_write_radio},
        {dialog->everyone_read_radio, dialog->everyone_read_write_radio},
    };
    for (const auto& [first, second] : pairs) {
        const CGFloat upright = minX(first) - 8;
        const CGFloat middle = (minY(first) + minY(second)) / 2 + first->frame().size.height / 2;
        const QColor on = pixel(upright, middle);
        EXPECT_NEAR(on.red(), 155, 12) << "the grey upright, between the two buttons";
        EXPECT_EQ(on.red(), on.blue());
        EXPECT_GT(pixel(upright - 4, middle).red(), 200) << "the dialog's colour left of the upright";
    }
}

