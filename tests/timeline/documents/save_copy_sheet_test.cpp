// The save-copy sheet of a timeline copied from a package: it opens only for a copy that knows
// where it came from, saves into the package under the chosen name (asking before it replaces a
// file), discards, cancels, and keeps a quit from going on while it is open.
#include "timeline/documents/save_copy_sheet.h"

#include "core/files_test_folder.h"
#include "core/flags.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "support/environment.h"
#include "timeline/documents/save_panels.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/window_closing.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr int kYes = 0, kNo = 1;

class SaveCopySheet : public ShownTimelineTest {
protected:
    SaveCopySheet()
    {
        prompts.reset();
        package = temp.folder("Match.GZpkg");
        host_->setTitle(CFSTR("Match copy"));
        TIMELINE__Set_File_Path(*timeline_, (package / "Match.TLcodes").string());
        timeline_->set_created_by_copying(1);
        timeline_->set_changed_since_save(1);
        timeline_->set_copied_from_timeline_name(CFRef<CFStringRef>::retain(CFSTR("Match")));
        timeline_->set_copied_from_package_name(CFRef<CFStringRef>::retain(CFSTR("Match")));
    }
    ~SaveCopySheet() override
    {
        if (sheet())
            controller()->buttonSaveCancel(nullptr);
        if (!NSWindow::isLive(host_) || Class_TiLi(window_) != timeline_)
            timeline_ = nullptr;
        g_Done_so_QUIT = 0;
        g_Cancel_Button_clicked = 0;
    }

    saveTimelineCopyWindowController* controller() const { return saveTimelineCopyWindowController::of(host_); }
    NSWindow* sheet() const { return controller() ? controller()->nsWindow : nullptr; }
    void open(SInt32 close = 0) { ASSERT_EQ(KQHandleCreatedByCopyingTimelineSave(host_, close), 1); }
    void name(CFStringRef text) { controller()->savePathTextField->setStringValue(text); }

    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    files_test::TemporaryFolder temp;
    fs::path package;
};

TEST_F(SaveCopySheet, OpensOnlyForACopyThatKnowsItsSourceAndHoldsTheQuit)
{
    timeline_->set_created_by_copying(0);
    EXPECT_EQ(KQHandleCreatedByCopyingTimelineSave(host_, 0), 0);
    timeline_->set_created_by_copying(1);
    timeline_->set_copied_from_package_name({});
    EXPECT_EQ(KQHandleCreatedByCopyingTimelineSave(host_, 0), 0);
    EXPECT_EQ(g_Cancel_Button_clicked, 1);
    EXPECT_EQ(sheet(), nullptr);

    timeline_->set_copied_from_package_name(CFRef<CFStringRef>::retain(CFSTR("Cup final")));
    g_Done_so_QUIT = 1;
    g_Cancel_Button_clicked = 0;
    open();
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(CFStringToUTF8(controller()->messageTextField->stringValue()),
              "This timeline was created by copying the timeline 'Match' inside the package 'Cup final'.  If you wish "
              "to save this timeline inside this package use the 'Save in package' option.");
    EXPECT_EQ(CFStringToUTF8(controller()->savePathTextField->stringValue()), "Match copy");
    EXPECT_EQ(CFStringToUTF8(sheet()->title()), "Save...");
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_EQ(g_Cancel_Button_clicked, 1);
    EXPECT_EQ(KQHandleCreatedByCopyingTimelineSave(host_, 0), 1);   // the same sheet, not a second one

    controller()->buttonActionDiscard(nullptr);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(g_Cancel_Button_clicked, 0);   // the flags as they were
    EXPECT_EQ(g_Done_so_QUIT, 0);            // the quit does not go on by itself
    EXPECT_EQ(timeline_->created_by_copying(), 0);
    EXPECT_EQ(timeline_->changed_since_save(), 0);
    EXPECT_TRUE(NSWindow::isLive(host_));   // without the close flag the window stays
}

TEST_F(SaveCopySheet, SavesInThePackageWithOneExtension)
{
    for (CFStringRef typed : {CFSTR("Second half"), CFSTR("Second half.TLcodes")}) {
        fs::remove(package / "Second half.TLcodes");
        timeline_->set_created_by_copying(1);
        timeline_->set_changed_since_save(1);
        open();
        name(typed);
        controller()->buttonSaveInPackage(nullptr);
        EXPECT_EQ(sheet(), nullptr) << CFStringToUTF8(typed);
        EXPECT_TRUE(fs::exists(package / "Second half.TLcodes")) << CFStringToUTF8(typed);
        EXPECT_EQ(timeline_->created_by_copying(), 0);
        EXPECT_EQ(timeline_->changed_since_save(), 0);
    }
    EXPECT_FALSE(fs::exists(package / "Second half.TLcodes.TLcodes"));
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(SaveCopySheet, AnEmptyNameOrARefusedReplacementKeepsTheSheet)
{
    const fs::path existing = temp.file("Match.GZpkg/Taken.TLcodes", "kept");
    open();
    prompts.queueAnswer(0);
    name(CFSTR(""));
    controller()->buttonSaveInPackage(nullptr);
    ASSERT_NE(sheet(), nullptr);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown().back().alert.messageText, "The file name is too short.");

    prompts.queueAnswer(0);
    name(CFSTR("../Outside"));
    controller()->buttonSaveInPackage(nullptr);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_FALSE(fs::exists(temp.path() / "Outside.TLcodes"));

    name(CFSTR("Taken"));
    prompts.queueAnswer(kNo);
    controller()->buttonSaveInPackage(nullptr);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(files_test::contentsOf(existing), "kept");
    EXPECT_EQ(timeline_->created_by_copying(), 1);

    prompts.queueAnswer(kYes);
    controller()->buttonSaveInPackage(nullptr);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_NE(files_test::contentsOf(existing), "kept");
    EXPECT_EQ(timeline_->created_by_copying(), 0);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(SaveCopySheet, ClosingACopyShowsTheSheetAndDiscardThenClosesIt)
{
    const std::string source = "the source timeline";
    std::ofstream(package / "Match.TLcodes") << source;
    EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(window_), 0);
    ASSERT_NE(controller(), nullptr);
    EXPECT_TRUE(prompts.shown().empty());   // no save question besides the sheet
    controller()->buttonSaveCancel(nullptr);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_EQ(g_Cancel_Button_clicked, 1);

    EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(window_), 0);
    ASSERT_NE(controller(), nullptr);
    controller()->buttonActionDiscard(nullptr);
    EXPECT_FALSE(NSWindow::isLive(host_));
    EXPECT_FALSE(fs::exists(package / "Match copy.TLcodes"));
    EXPECT_EQ(files_test::contentsOf(package / "Match.TLcodes"), source);   // never saved over its source
    EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace

namespace {

class TimelineSavePanel : public ShownTimelineTest {
protected:
    TimelineSavePanel() { prompts.reset(); }
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
};

TEST_F(TimelineSavePanel, TheLinkChoiceStartsOffIsDisabledWithoutAMovieAndIsMinusOneWithoutTheAccessory)
{
    struct Case {
        const char* name;
        bool withCheckBox;
        bool ticked;
        SInt32 expected;
    };
    for (const Case& c : {Case{"left off", true, false, 0}, Case{"ticked", true, true, 1},
                          Case{"no check box", false, true, -1}}) {
        prompts.reset();
        prompts.queueSavePanelAnswer({.confirmed = true, .path = "/tmp/Match.TLcodes", .checkboxState = c.ticked});
        SInt32 confirmed = 0, link = 7;
        KQSaveAsTimelineAccessory accessory(c.withCheckBox);
        accessory.set_saveWithLinkToMovie(1);
        const std::string path = FILE__SAVE_PANEL__Timeline__1107(host_, CFSTR("Match"), CFSTR("Save Timeline"), nullptr,
                                                                  CFSTR("TLcodes"), &confirmed, &link, accessory);
        EXPECT_EQ(path, "/tmp/Match.TLcodes") << c.name;
        EXPECT_EQ(confirmed, 1) << c.name;
        EXPECT_EQ(link, c.expected) << c.name;
        ASSERT_EQ(prompts.shownPanels().size(), 1u);
        const platform::SavePanelRequest& shown = prompts.shownPanels()[0].request;
        EXPECT_EQ(shown.checkboxTitle.empty(), !c.withCheckBox) << c.name;
        EXPECT_FALSE(shown.checkboxState) << c.name;     // starts off
        EXPECT_FALSE(shown.checkboxEnabled && c.withCheckBox) << c.name;   // no linked movie
    }
}

}  // namespace
