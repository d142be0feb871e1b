#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "moviemaking/organiser/organiser_model.h"
#include "objects/front_windows_report.h"
#include "objects/instance_label.h"
#include "objects/instance_popup_menu_list.h"
#include "objects/movie_organiser_wrapper.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string rowText(CFStringRef text)
{
    return text ? CFStringToUTF8(text) : std::string("(nil)");
}

class OrganiserWrapper : public testing::Test {
protected:
    OrganiserWrapper()
    {
        window_ = Create_new_Movie_Organiser({60, 20, 460, 780}, 0);
        organiser_ = Movie_Organiser_of_Window(window_);
    }
    ~OrganiserWrapper() override
    {
        if (NSWindow* window = NSWindow::fromWindowRef(window_))
            window->close();
    }

    KQMovieOrganiserWrapper* wrapper() const { return KQMovieOrganiserWrapper::wrapWindowRef(window_); }

    // A row of the type with the clips, ticked or not, hidden (deleted, not yet purged) or not.
    void addRow(SInt32 type, SInt32 clips, bool ticked, bool hidden = false)
    {
        const SInt32 row = organiser_->Add_Row_Item(type);
        for (SInt32 n = 0; n < clips; ++n)
            organiser_->Get_Row(row)->Add_Instance();
        organiser_->Get_Row(row)->c_ticked = ticked;
        organiser_->Get_Row(row)->visible = !hidden;
    }

    WindowRef window_ = nullptr;
    Movie_Organiser_Class__* organiser_ = nullptr;
};

TEST_F(OrganiserWrapper, TickedCountsTakeVisibleTickedRowsAndCheckedRowsTakeHiddenOnesToo)
{
    ASSERT_NE(organiser_, nullptr);
    addRow(MOVIE_ORGANISER_ROW_TYPE__INSTANCES, 3, true);
    addRow(MOVIE_ORGANISER_ROW_TYPE__INSTANCES, 2, false);
    addRow(MOVIE_ORGANISER_ROW_TYPE__PICTURE, 0, true);
    addRow(MOVIE_ORGANISER_ROW_TYPE__DRAWING, 0, true);
    addRow(MOVIE_ORGANISER_ROW_TYPE__DRAWING, 0, true);
    addRow(MOVIE_ORGANISER_ROW_TYPE__INSTANCES, 4, true, true);

    KQMovieOrganiserWrapper* organiser = wrapper();
    ASSERT_NE(organiser, nullptr);
    EXPECT_EQ(organiser->rowCount(), 6u);
    EXPECT_EQ(organiser->numberOfRowsOfType(MOVIE_ORGANISER_ROW_TYPE__INSTANCES), 3);
    EXPECT_EQ(organiser->numberOfRowsOfType(MOVIE_ORGANISER_ROW_TYPE__AUDIO), 0);
    EXPECT_EQ(organiser->numberOfCheckedRows(), 5);
    EXPECT_EQ(organiser->numberOfInstancesInTickedRowsOfType(MOVIE_ORGANISER_ROW_TYPE__INSTANCES), 3);
    CFDictionaryRef numbers = organiser->numbersOfTickedInstancseByType();
    EXPECT_EQ(rowText(static_cast<CFStringRef>(CFDictionaryGetValue(numbers, CFSTR("numOfInstances")))), "3");
    EXPECT_EQ(rowText(static_cast<CFStringRef>(CFDictionaryGetValue(numbers, CFSTR("numOfPictures")))), "1");
    EXPECT_EQ(rowText(static_cast<CFStringRef>(CFDictionaryGetValue(numbers, CFSTR("numOfDrawings")))), "2");
}

TEST_F(OrganiserWrapper, AppendedRowsTakeTheTitleAndHeightOfTheirType)
{
    struct Case {
        SInt32 type;
        const char* title;   // null: the title the row was made with
        SInt32 height;
    };
    const Case cases[] = {
        {MOVIE_ORGANISER_ROW_TYPE__INSTANCES, "Unititled", 20},
        {MOVIE_ORGANISER_ROW_TYPE__AUDIO, nullptr, 30},
        {MOVIE_ORGANISER_ROW_TYPE__PICTURE, "Picture", 80},
        {MOVIE_ORGANISER_ROW_TYPE__DRAWING, "Drawing", 80},
        {10005, nullptr, 20},
    };
    ASSERT_NE(organiser_, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        KQMovieOrganiserRowWrapper* row = wrapper()->appendRowOfType(c.type);
        ASSERT_NE(row, nullptr) << "an unknown type is reported and its row kept";
        EXPECT_EQ(row->rowNum(), static_cast<SInt32>(wrapper()->rowCount()));
        EXPECT_EQ(row->type(), c.type);
        if (c.title)
            EXPECT_EQ(rowText(row->title()), c.title);
        EXPECT_EQ(row->row()->height, c.height);
    }
}

TEST_F(OrganiserWrapper, RowsAreFoundByIndexWithinTheCountAndKeepTheirColourAndTitle)
{
    ASSERT_NE(organiser_, nullptr);
    KQMovieOrganiserWrapper* organiser = wrapper();
    organiser->appendRowOfType(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    organiser->appendRowOfType(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    EXPECT_NE(organiser->rowAtIndex(1), nullptr);
    EXPECT_EQ(organiser->rowAtIndex(organiser->rowCount()), nullptr);
    EXPECT_EQ(KQMovieOrganiserWrapper::wrap(nullptr), nullptr);
    EXPECT_EQ(KQMovieOrganiserWrapper::wrap(organiser_)->windowRef(), window_);

    KQMovieOrganiserRowWrapper* row = organiser->rowAtIndex(0);
    row->setBackgroundColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    row->setBackgroundColor(nullptr);
    EXPECT_EQ(row->row()->c_RGB_row_colour.red, 65535);
    EXPECT_EQ(row->row()->c_RGB_row_colour.green, 0);
    row->setTitle(CFSTR("Corners"));
    EXPECT_EQ(rowText(organiser->rowAtIndex(0)->title()), "Corners");
    row->setTitle(nullptr);
    EXPECT_EQ(rowText(organiser->rowAtIndex(0)->title()), "");
}

TEST_F(OrganiserWrapper, TheFrontVisibleOrganiserIsTheFrontmostShownOne)
{
    ASSERT_NE(organiser_, nullptr);
    EXPECT_EQ(KQMovieOrganiserWrapper::frontVisibleMovieOrganiser(), nullptr) << "hidden organisers are not offered";
    EXPECT_NE(DEVELOPER__Front_Sheet_and_Organiser_Report().find("No visible movie organiser"), std::string::npos);

    const WindowRef shown = Create_new_Movie_Organiser({80, 40, 480, 800}, 1);
    Movie_Organiser_Class__* model = Movie_Organiser_of_Window(shown);
    ASSERT_NE(model, nullptr);
    model->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    model->Get_Row(1)->Add_Instance();
    model->Get_Row(1)->Add_Instance();
    model->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__DRAWING);
    model->Get_Row(2)->c_ticked = 0;
    KQMovieOrganiserWrapper* front = KQMovieOrganiserWrapper::frontVisibleMovieOrganiser();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->windowRef(), shown);
    const std::string report = DEVELOPER__Front_Sheet_and_Organiser_Report();
    EXPECT_NE(report.find(": 2 rows (1 clip, 0 audio, 0 picture, 1 drawing), 1 ticked; ticked clips 2, pictures 0, drawings 0"),
              std::string::npos)
        << report;
    NSWindow::fromWindowRef(shown)->close();
}

TEST_F(OrganiserWrapper, ANewOrganiserIsShownOnlyWhenAsked)
{
    for (const bool visible : {false, true}) {
        KQMovieOrganiserWrapper* made = KQMovieOrganiserWrapper::createNewMovieOrganiserAndMakeVisible(visible);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->organiser(), nullptr);
        EXPECT_EQ(IsWindowVisible(made->windowRef()), visible);
        EXPECT_EQ(KQMovieOrganiserWrapper::frontVisibleMovieOrganiser() == nullptr, !visible);
        NSWindow::fromWindowRef(made->windowRef())->close();
    }
}

// "Attack", 12 s to 15.5 s, red, with a grouped label, a note, an id, number 7 and a movie.
KQInstanceData* attackValues()
{
    KQInstanceData* data = core::cocoa::autoreleased(KQInstanceData::init());
    data->setCode(CFSTR("Attack"));
    data->setCodeColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    data->setStartTime(12);
    data->setEndTime(15.5);
    data->setTranscription(CFSTR("Quick break"));
    data->setUniqueId(CFSTR("87654321012345678901"));
    data->setInstanceNumber(7);
    data->setMovieURL(CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, CFSTR("file:///tmp/match.mov"), nullptr)).get());
    const auto labels = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(labels.get(), KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("Red")));
    data->setLabels(labels.get());
    return data;
}

TEST_F(OrganiserWrapper, ClipsSentDuringOneUserEventShareARow)
{
    ASSERT_NE(organiser_, nullptr);
    testsupport::ScopedFakeClock clock;
    ShowWindow(window_);
    SelectWindow(window_);
    constexpr UInt16 kShiftKeyCode = 56;
    const auto userEvent = [] {
        ASSERT_TRUE(platform::injectKey(kShiftKeyCode, shiftKey, true));
        ASSERT_TRUE(platform::injectKey(kShiftKeyCode, 0, false));
    };
    userEvent();
    wrapper()->appendRowWithInstanceData(attackValues());
    clock.advance(0.5);
    wrapper()->appendRowWithInstanceData(attackValues());
    ASSERT_EQ(wrapper()->rowCount(), 1u) << "one event, one code: one row, however long the sending takes";
    EXPECT_EQ(wrapper()->rowAtIndex(0)->instanceCount(), 2u);
}

TEST_F(OrganiserWrapper, AClipFromInstanceValuesReadsBackTheSameValues)
{
    ASSERT_NE(organiser_, nullptr);
    KQMovieOrganiserInstanceWrapper* clip = wrapper()->appendRowWithInstanceData(attackValues());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(rowText(wrapper()->rowAtIndex(0)->title()), "Attack");

    KQInstanceData* back = clip->instanceData();
    EXPECT_EQ(rowText(back->code()), "Attack");
    EXPECT_DOUBLE_EQ(back->startTime(), 12);
    EXPECT_DOUBLE_EQ(back->endTime(), 15.5);
    EXPECT_EQ(rowText(back->transcription()), "Quick break");
    EXPECT_EQ(rowText(back->uniqueId()), "87654321012345678901");
    EXPECT_EQ(back->instanceNumber(), 7u);
    EXPECT_EQ(rowText(CFURLGetString(back->movieURL())), "file:///tmp/match.mov");
    ASSERT_EQ(CFArrayGetCount(back->labels()), 1);
    const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(back->labels(), 0));
    EXPECT_EQ(rowText(label->name()) + "/" + rowText(label->group()), "Goal/Red");
    ASSERT_NE(back->codeColor(), nullptr);
    EXPECT_EQ(kq_RGBColor(back->codeColor()).red, 65535);
    EXPECT_FALSE(rowText(back->sourceWindowId()).empty());

    wrapper()->rowAtIndex(0)->setBackgroundColor(kq_colorFromRGBColor(RGBColor{57000, 57000, 57000}));
    EXPECT_EQ(clip->instanceData()->codeColor(), nullptr) << "the default grey is no code colour";
}

TEST_F(OrganiserWrapper, ClipTimesOfZeroOrLessAreRefused)
{
    ASSERT_NE(organiser_, nullptr);
    KQInstanceData* fromTheStart = attackValues();
    fromTheStart->setStartTime(0);
    fromTheStart->setEndTime(4);
    KQMovieOrganiserInstanceWrapper* clip = wrapper()->appendRowWithInstanceData(fromTheStart);
    ASSERT_NE(clip, nullptr);
    const double initialStart = INSTANCE_class_Movie_Organiser().c_start_time;
    EXPECT_DOUBLE_EQ(clip->startTime(), initialStart);
    EXPECT_DOUBLE_EQ(clip->endTime(), 4);
    clip->setEndTime(-1);
    EXPECT_DOUBLE_EQ(clip->endTime(), 4);
}

TEST_F(OrganiserWrapper, ClipsOfOneCodeShareTheRowMadeDuringTheSameEvent)
{
    ASSERT_NE(organiser_, nullptr);
    KQMovieOrganiserWrapper* organiser = wrapper();
    const double event = 1000;
    KQMovieOrganiserRowWrapper* first =
        organiser->appendRowOfType_or_find_with_same_event_time(MOVIE_ORGANISER_ROW_TYPE__INSTANCES, CFSTR("Attack"), event);
    ASSERT_NE(first, nullptr);
    first->setTitle(CFSTR("Attack"));
    first->row()->c_creation_time = event;

    struct Case {
        const char* name;
        double time;
        SInt32 type;
        bool sameRow;
    };
    const Case cases[] = {
        {"Attack", event + 5e-7, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, true},
        {"Attack", event + 1e-5, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, false},
        {"Defence", event, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, false},
        {"Attack", event, MOVIE_ORGANISER_ROW_TYPE__PICTURE, false},
        {"", 0, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.time));
        const UInt32 before = organiser->rowCount();
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.name));
        KQMovieOrganiserRowWrapper* row = organiser->appendRowOfType_or_find_with_same_event_time(c.type, name.get(), c.time);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->rowNum() == 1, c.sameRow);
        EXPECT_EQ(organiser->rowCount(), before + (c.sameRow ? 0 : 1));
    }
}

TEST_F(OrganiserWrapper, LabelsJoinTheInstanceMenuListOnce)
{
    ASSERT_NE(organiser_, nullptr);
    organiser_->c_popup_menu_list_STORAGE_Hnd = "Shot";
    struct Case {
        const char* label;
        SInt32 result;
        const char* list;
    };
    for (const Case& c : {Case{"Pass", 0, "Shot\rPass\r"}, Case{"Pass", 0, "Shot\rPass\r"}, Case{"\rShot\r", 0, "Shot\rPass\r"},
                          Case{"\r\r", -1, "Shot\rPass\r"}, Case{"Goal\r", 0, "Shot\rPass\rGoal\r"}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Add_string_To_Instance_Popup_Menu_list_if_unique(window_, c.label), c.result);
        EXPECT_EQ(organiser_->c_popup_menu_list_STORAGE_Hnd, c.list);
    }
    EXPECT_EQ(Add_string_To_Instance_Popup_Menu_list_if_unique(nullptr, "Pass"), 0) << "no list: nothing added";
}

}  // namespace
