#include "spreadsheet/spread_sheet.h"
#include "core/cocoa_extensions.h"
#include "core/text/string_conversions.h"
#include "objects/flag_transcription_typing.h"
#include "objects/flagging_notice.h"
#include "objects/flags.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "objects/timeline_fixture.h"
#include "ui/windows/flash_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string rowText(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

CFRef<KQFlag*> sorterFlag(CFStringRef name, bool sendToSorter = false)
{
    CFRef<KQFlag*> flag = CFRef<KQFlag*>::adopt(KQFlag::initWithName(name));
    flag.get()->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    flag.get()->sendToSorter = sendToSorter;
    return flag;
}

std::vector<SPREAD_SHEET_class__*> sorters()
{
    std::vector<SPREAD_SHEET_class__*> found;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window); sheet && sheet->c_Variation == KQSpreadsheetType_Sorter)
            found.push_back(sheet);
    return found;
}

// A timeline instance of "Shot" from 10 s to 20 s playing a movie file; sorters close after each test.
class SorterFlags : public WrappedTimeline {
protected:
    SorterFlags()
    {
        timeline_->set_linked_movie_path(CFRef<CFStringRef>::retain(CFSTR("file:///tmp/match.mov")));
        row(2)->addInstanceWithStartTime_endTime_makeRoom(10, 20, false);
        timeline_->Set_Instance_Unique_ID_if_0(2, 1);
        timeline_->Get_Instance_Unique_ID(2, 1, id_);
    }
    ~SorterFlags() override
    {
        if (XBFlashWindow* notice = KQFlaggingNoticeOnScreen())
            notice->close();
        for (SPREAD_SHEET_class__* sheet : sorters())
            delete sheet;
    }

    CFRef<KQFlaggable*> timelineFlaggable() const
    {
        return CFRef<KQFlaggable*>::adopt(KQFlaggableTimelineInstance::initWithTimelineWindow_instanceId(window_, id_));
    }

    // A sorter row made from the timeline instance, and its flaggable.
    CFRef<KQFlaggable*> sorterRow(KQSpreadsheetWrapper* sorter) const
    {
        KQInstanceData* data = timelineFlaggable().get()->instanceData();
        data->setMovieURL(CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, timeline_->linked_movie_path().get(), nullptr)).get());
        sorter->appendRowWithInstanceData(data);
        return CFRef<KQFlaggable*>::adopt(
            KQFlaggableSpreadsheetInstance::initWithSpreadsheetWindow_instanceId(sorter->windowRef(), id_));
    }

    static std::string flagCell(SPREAD_SHEET_class__* sheet, SInt32 row)
    {
        const SInt32 column = sheet->Get_First_Column_of_Type(kColumnInstanceFlag);
        return column ? rowText(CFRef<CFStringRef>::adopt(sheet->Get_Cell_as_cfString(column, row)).get()) : "(no column)";
    }

    Str255 id_{};
};

TEST_F(SorterFlags, SorterRowsTakeFlagsAsLinesOfTheirFlagCell)
{
    KQSpreadsheetWrapper* sorter = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_Sorter, false);
    CFRef<KQFlaggable*> flaggable = sorterRow(sorter);
    ASSERT_NE(flaggable.get(), nullptr);
    SPREAD_SHEET_class__* sheet = sorter->spreadsheet();
    sheet->Delete_Column_PERMANENTLY(sheet->Get_First_Column_of_Type(kColumnInstanceFlag));

    const CFRef<KQFlag*> good = sorterFlag(CFSTR("Good"));
    EXPECT_FALSE(flaggable.get()->hasFlag(good.get()));
    EXPECT_EQ(KQApplyFlag(good.get(), flaggable.get(), nullptr), KQFlaggingActionAdded);
    EXPECT_EQ(flagCell(sheet, 1), "Good");
    EXPECT_EQ(KQApplyFlag(sorterFlag(CFSTR("Bad")).get(), flaggable.get(), nullptr), KQFlaggingActionAdded);
    EXPECT_EQ(flagCell(sheet, 1), "Good\nBad");
    const SInt32 flags = sheet->Get_First_Column_of_Type(kColumnInstanceFlag);
    EXPECT_EQ(sheet->Get_CELL_Ptr(flags, 1)->c_Background_Colour.green, 0);

    EXPECT_EQ(KQApplyFlag(good.get(), flaggable.get(), nullptr), KQFlaggingActionRemoved);
    EXPECT_EQ(flagCell(sheet, 1), "Bad");
    EXPECT_EQ(KQApplyFlag(sorterFlag(CFSTR("<CLEAR>")).get(), flaggable.get(), nullptr), KQFlaggingActionCleared);
    EXPECT_EQ(flagCell(sheet, 1), "");
    EXPECT_EQ(sheet->Get_CELL_Ptr(flags, 1)->c_Background_Colour.green, 65535);

    flaggable.get()->setFlaggingTranscription(CFSTR("Pressed high"));
    EXPECT_EQ(rowText(CFRef<CFStringRef>::adopt(flaggable.get()->flaggingTranscription()).get()), "Pressed high");
    EXPECT_EQ(flaggable.get()->sourceWindow(), NSWindow::fromWindowRef(sorter->windowRef()));
}

TEST_F(SorterFlags, AFlaggableNeedsASheetWithTheCellAndLetsGoWhenItCloses)
{
    Str255 unknown{};
    Copy_CFString_to_pStr(CFSTR("1111111111"), unknown);
    KQSpreadsheetWrapper* sorter = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_Sorter, false);
    EXPECT_EQ(KQFlaggableSpreadsheetInstance::initWithSpreadsheetWindow_instanceId(sorter->windowRef(), unknown), nullptr);
    EXPECT_EQ(KQFlaggableSpreadsheetInstance::initWithSpreadsheetWindow_instanceId(window_, id_), nullptr);

    CFRef<KQFlaggable*> flaggable = sorterRow(sorter);
    ASSERT_NE(flaggable.get(), nullptr);
    delete sorter->spreadsheet();
    EXPECT_FALSE(flaggable.get()->hasFlag(sorterFlag(CFSTR("Good")).get()));
    EXPECT_EQ(flaggable.get()->instanceData(), nullptr);
    EXPECT_EQ(KQApplyFlag(sorterFlag(CFSTR("Good"), true).get(), flaggable.get(), nullptr), KQFlaggingActionAdded);
    EXPECT_TRUE(sorters().empty());
}

TEST_F(SorterFlags, AnAddedSorterFlagSendsTheInstanceToANewSorterBehindTheOtherWindowsOnce)
{
    const CFRef<KQFlag*> good = sorterFlag(CFSTR("Good"), true);
    const CFRef<KQFlaggable*> flaggable = timelineFlaggable();
    EXPECT_EQ(KQApplyFlag(good.get(), flaggable.get(), NSWindow::fromWindowRef(window_)), KQFlaggingActionAdded);
    ASSERT_EQ(sorters().size(), 1u);
    SPREAD_SHEET_class__* sheet = sorters().front();
    NSWindow* back = nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (window->isVisible())
            back = window;
    EXPECT_EQ(back, NSWindow::fromWindowRef(sheet->window_ref));
    ASSERT_EQ(sheet->c_nu_Rows, 1);
    EXPECT_EQ(flagCell(sheet, 1), "Good");
    KQInstanceData* sent = KQSpreadsheetWrapper::wrap(sheet)->rowAtIndex(0)->instanceData();
    EXPECT_EQ(rowText(sent->code()), "Shot");
    EXPECT_DOUBLE_EQ(sent->startTime(), 10);
    EXPECT_DOUBLE_EQ(sent->endTime(), 20);
    EXPECT_EQ(rowText(sent->uniqueId()), rowText(pStr_to_cfString(id_).get()));

    // Removing the flag sends nothing.
    EXPECT_EQ(KQApplyFlag(good.get(), flaggable.get(), NSWindow::fromWindowRef(window_)), KQFlaggingActionRemoved);
    EXPECT_EQ(sorters().size(), 1u);
    EXPECT_EQ(sheet->c_nu_Rows, 1);
}

TEST_F(SorterFlags, NotesTypedAfterASorterFlagGoToTheInstanceAndItsSorterRow)
{
    CFRef<KQFlag*> flag = sorterFlag(CFSTR("Note"), true);
    flag.get()->triggersLiveTranscription = true;
    KQApplyFlag(flag.get(), timelineFlaggable().get(), NSWindow::fromWindowRef(window_));
    ASSERT_TRUE(typeIntoFlagTranscriptionWindow("Note", CFSTR("Pressed high")));

    EXPECT_EQ(rowText(timeline_->Get_instance_struct_Handle(2, 1)->free_text.get()), "Pressed high");
    ASSERT_EQ(sorters().size(), 1u);
    SPREAD_SHEET_class__* sheet = sorters().front();
    const SInt32 note = sheet->Get_First_Column_of_Type(kColumnTranscription);
    EXPECT_EQ(rowText(CFRef<CFStringRef>::adopt(sheet->Get_Cell_as_cfString(note, 1)).get()), "Pressed high");
}

TEST_F(SorterFlags, ASorterRowIsNeverSentToItsOwnSorter)
{
    KQSpreadsheetWrapper* source = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_Sorter, true);
    CFRef<KQFlaggable*> flaggable = sorterRow(source);
    ASSERT_NE(flaggable.get(), nullptr);

    KQApplyFlag(sorterFlag(CFSTR("Good"), true).get(), flaggable.get(), nullptr);
    EXPECT_EQ(source->spreadsheet()->c_nu_Rows, 1);
    ASSERT_EQ(sorters().size(), 2u);

    KQSpreadsheetWrapper* other = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_Sorter, true);
    KQApplyFlag(sorterFlag(CFSTR("Better"), true).get(), flaggable.get(), nullptr);
    EXPECT_EQ(source->spreadsheet()->c_nu_Rows, 1);
    EXPECT_EQ(other->spreadsheet()->c_nu_Rows, 1);
    EXPECT_EQ(flagCell(other->spreadsheet(), 1), "Good\nBetter");
    EXPECT_EQ(sorters().size(), 3u);
}

}  // namespace
