// Drawing windows: the window and the drawing keep one size, the toolbar and its commands, the
// palette key combination.
#include "drawing/drawing_window.h"
#include "app/drawing_services.h"
#include "drawing/services.h"
#include "moviemaking/organiser/organiser_model.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "spreadsheet/spread_sheet.h"

#include "drawing/drawing_document.h"
#include "drawing/drawing_settings_sheet.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/screen_service.h"
#include "ui/dialogs/progress_window_controller.h"
#include "support/environment.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DrawingWindows : public testing::Test {
protected:
    DrawingWindows()
    {
        testsupport::scriptedPrompts().reset();
        platform::setScreenService(&screens_);
    }
    ~DrawingWindows() override
    {
        if (document_)
            document_->close();
        platform::setScreenService(nullptr);
    }

    // A shown drawing window of a new document whose drawing has the size.
    KQDrawingWindowController* open(CGSize size, bool keepsProportions = false)
    {
        document_ = KQDrawingDocument::initWithType_error(KQDrawingDocumentType, nullptr);
        document_->drawing()->setMaintainAspectRatio(keepsProportions);
        document_->drawing()->setSize(size);
        NSDocumentController::sharedDocumentController()->addDocument(document_);
        document_->release();
        document_->makeWindowControllers();
        document_->showWindows();
        return document_->drawingWindowController();
    }

    static NSSize contentSize(KQDrawingWindowController* controller)
    {
        return controller->window()->contentRectForFrameRect(controller->window()->frame()).size;
    }

    // The window's frame set as a user's resize to the content size, keeping the top edge.
    static void resizeContent(KQDrawingWindowController* controller, NSSize size)
    {
        NSWindow* window = controller->window();
        const NSRect old = window->frame();
        NSRect frame = window->frameRectForContentRect(NSMakeRect(0, 0, size.width, size.height));
        frame.origin = NSMakePoint(old.origin.x, old.origin.y + old.size.height - frame.size.height);
        window->setFrame_display(frame, true);
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 2560, 1600), NSMakeRect(0, 0, 2560, 1578)}}};
    NSAutoreleasePool pool_;
    KQDrawingDocument* document_ = nullptr;
};

TEST_F(DrawingWindows, TheWindowAndTheDrawingKeepOneSizeAndTheTopLeftCorner)
{
    KQDrawingWindowController* controller = open(CGSizeMake(640, 360));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(contentSize(controller).width, 640);
    EXPECT_EQ(contentSize(controller).height, 360);
    const NSRect before = controller->window()->frame();

    controller->drawingView()->drawing()->setSize(CGSizeMake(720, 480));
    const NSRect after = controller->window()->frame();
    EXPECT_EQ(contentSize(controller).width, 720);
    EXPECT_EQ(after.origin.x, before.origin.x);
    EXPECT_EQ(after.origin.y + after.size.height, before.origin.y + before.size.height) << "the top edge stays";

    resizeContent(controller, NSSize{500, 300});
    KQDrawing* drawing = controller->drawingView()->drawing();
    EXPECT_EQ(drawing->size().width, 500);
    EXPECT_EQ(drawing->size().height, 300);
    resizeContent(controller, NSSize{60, 10});
    EXPECT_GE(drawing->size().width, 100) << "never below the drawing's minimum";
    EXPECT_GE(drawing->size().height, 20);
    EXPECT_TRUE(document_->isDocumentEdited());
}

TEST_F(DrawingWindows, AKeptAspectRatioHoldsWhileTheWindowIsResized)
{
    KQDrawingWindowController* controller = open(CGSizeMake(1280, 720), true);
    resizeContent(controller, NSSize{640, 500});
    const CGSize size = controller->drawingView()->drawing()->size();
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 360) << "16:9 kept";
    EXPECT_EQ(contentSize(controller).height, 360);
}

TEST_F(DrawingWindows, TheToolbarNamesItsCommandsAndAMovieNeedsALength)
{
    KQDrawingWindowController* controller = open(CGSizeMake(640, 480));
    std::vector<std::string> labels;
    for (NSToolbarItem* item : controller->toolbar()->visibleItems())
        labels.push_back(CFStringToUTF8(item->label()));
    // A flexible space (no label) before the duration; Print only once added by customising.
    EXPECT_EQ(labels, (std::vector<std::string>{"Movie", "Organizer", "Sorter", "", "Duration", "Tools", "Inspector", "Settings"}));
    EXPECT_TRUE(controller->toolbar()->isHiddenByUser(CFSTR("drawingWindow.toolbar.print")));
    EXPECT_TRUE(controller->toolbar()->isAllowed(CFSTR("drawingWindow.toolbar.print")));

    NSToolbarItem* movie = controller->toolbar()->itemWithIdentifier(CFSTR("drawingWindow.toolbar.makeMovie"));
    ASSERT_NE(movie, nullptr);
    const std::size_t before = testsupport::scriptedPrompts().shown().size();
    EXPECT_TRUE(movie->performClick());
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), before + 1);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Drawing has zero duration");
    EXPECT_EQ(controller->movieMakerThread(), nullptr);
}

TEST_F(DrawingWindows, TheDurationFieldShowsAndSetsTheDrawingsLengthAndAnEmptyOneIsUnlimited)
{
    KQDrawingWindowController* controller = open(CGSizeMake(640, 480));
    KQDrawing* drawing = controller->drawingView()->drawing();
    NSTextField* field = controller->durationItem()->textField();
    EXPECT_EQ(CFStringToUTF8(field->placeholderString()), "Unlimited");
    EXPECT_EQ(CFStringToUTF8(field->stringValue()), "") << "a new drawing is unlimited";
    drawing->setDuration(12.5);
    EXPECT_EQ(CFStringToUTF8(field->stringValue()), "12.5");

    const struct {
        const char* typed;
        double duration;
        const char* shown;
    } entries[] = {
        {"3", 3, "3"},
        {"", KQDrawingDurationUnlimited, ""},
        {"7.25", 7.25, "7.25"},
        {"-3", KQDrawingDurationUnlimited, ""},
        {"soon", KQDrawingDurationUnlimited, ""},   // refused: the duration stays
    };
    for (const auto& entry : entries) {
        field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(entry.typed)).get());
        field->sendAction_to(field->action(), field->target());
        EXPECT_EQ(drawing->duration(), entry.duration) << entry.typed;
        EXPECT_EQ(CFStringToUTF8(field->stringValue()), entry.shown) << entry.typed;
    }
}

TEST_F(DrawingWindows, OrganizerAppendsADrawingRowWithThePictureAndACopyOfTheDrawing)
{
    const DrawingServices saved = drawingServices();
    registerDrawingServices();
    KQDrawingWindowController* controller = open(CGSizeMake(320, 240));
    controller->drawingView()->drawing()->setDuration(4);
    NSToolbarItem* organizer = controller->toolbar()->itemWithIdentifier(CFSTR("drawingWindow.toolbar.organiser"));
    ASSERT_NE(organizer, nullptr);
    EXPECT_TRUE(organizer->performClick());
    KQMovieOrganiserWrapper* shown = KQMovieOrganiserWrapper::frontVisibleMovieOrganiser();
    ASSERT_NE(shown, nullptr) << "a new organiser is shown for it";
    EXPECT_TRUE(organizer->performClick());
    EXPECT_EQ(KQMovieOrganiserWrapper::frontVisibleMovieOrganiser()->organiser(), shown->organiser())
        << "the front organiser takes the next";
    ASSERT_EQ(shown->numberOfRowsOfType(10004), 2);
    const ROW_movie_organiser* row = shown->rowAtIndex(0)->row();
    EXPECT_FALSE(row->c_row_PicHandle.empty());
    ASSERT_NE(row->drawing(), nullptr);
    EXPECT_NE(row->drawing(), controller->drawingView()->drawing());
    EXPECT_EQ(row->drawing()->duration(), 4);
    NSWindow::fromWindowRef(shown->windowRef())->close();
    drawingServices() = saved;
}

TEST_F(DrawingWindows, SorterMakesTheFocusedCellAnImageCellOrSaysWhatIsMissing)
{
    const DrawingServices saved = drawingServices();
    registerDrawingServices();
    KQDrawingWindowController* controller = open(CGSizeMake(320, 240));
    controller->drawingView()->drawing()->setDuration(3);
    NSToolbarItem* sorterItem = controller->toolbar()->itemWithIdentifier(CFSTR("drawingWindow.toolbar.sorter"));
    ASSERT_NE(sorterItem, nullptr);
    const auto lastMessage = [] { return testsupport::scriptedPrompts().shown().back().alert.messageText; };

    EXPECT_TRUE(sorterItem->performClick());
    EXPECT_EQ(lastMessage(), "Please create a sorter window.");
    KQSpreadsheetWrapper* sorter = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_Sorter, true);
    ASSERT_NE(sorter, nullptr);
    ASSERT_NE(sorter->appendColumnOfType(kColumnPicture), nullptr);
    sorter->appendRow();
    EXPECT_TRUE(sorterItem->performClick());
    EXPECT_EQ(lastMessage(), "Please select a cell in the sorter window.");

    const std::size_t before = testsupport::scriptedPrompts().shown().size();
    sorter->spreadsheet()->Set_Focus(1, 1);
    EXPECT_TRUE(sorterItem->performClick());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), before);
    const SPREADSHEET_CELL_class__* cell = sorter->spreadsheet()->Get_CELL_Ptr(1, 1);
    const std::vector<CGImageRef> pictures = TXNPictures(cell->c_Text);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(CGImageGetWidth(pictures[0]), 320u);
    EXPECT_EQ(TXNText(cell->c_Text).substr(TXNText(cell->c_Text).size() - 3), u"\uFFFC\r\r");
    ASSERT_NE(cell->cellContentDrawing(), nullptr);
    EXPECT_NE(cell->cellContentDrawing(), controller->drawingView()->drawing());
    EXPECT_EQ(cell->cellContentDrawing()->duration(), 3);
    EXPECT_EQ(sorter->numberOfRowsWithColumnsOfType_dataType(kColumnPicture, kCellPictureRun), 1);
    NSWindow::fromWindowRef(sorter->windowRef())->close();
    drawingServices() = saved;
}

TEST_F(DrawingWindows, CancellingAMovieEndsItsSheetWithoutAMessage)
{
    KQDrawingWindowController* controller = open(CGSizeMake(320, 240));
    controller->drawingView()->drawing()->setDuration(600);
    const std::size_t before = testsupport::scriptedPrompts().shown().size();
    controller->makeMovie();
    ASSERT_NE(controller->movieMakerThread(), nullptr);
    EXPECT_NE(controller->progressWindowController(), nullptr);
    controller->makeMovie();   // a second request while one runs only beeps
    controller->progressWindowController()->cancel(nullptr);
    EXPECT_TRUE(testsupport::runUntil([&] { return controller->movieMakerThread() == nullptr; }, 60));
    EXPECT_EQ(controller->progressWindowController(), nullptr);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), before);
}

TEST_F(DrawingWindows, OptionShiftDOrSIsTakenByTheWindowAndOptionDAloneIsNot)
{
    KQDrawingWindowController* controller = open(CGSizeMake(640, 480));
    auto* window = dynamic_cast<KQDrawingWindow*>(controller->window());
    ASSERT_NE(window, nullptr);
    const auto key = [](NSEventModifierFlags flags, CFStringRef character) {
        return NSEvent::keyEventWithType(NSEventTypeKeyDown, flags, character, character, false, 2);
    };
    const NSEventModifierFlags optionShift = NSEventModifierFlagOption | NSEventModifierFlagShift;
    EXPECT_TRUE(window->interceptOptionShiftKeyCombo(key(optionShift, CFSTR("D"))));
    EXPECT_TRUE(window->interceptOptionShiftKeyCombo(key(optionShift | NSEventModifierFlagCommand, CFSTR("s"))));
    EXPECT_FALSE(window->interceptOptionShiftKeyCombo(key(NSEventModifierFlagOption, CFSTR("d"))));
    EXPECT_FALSE(window->interceptOptionShiftKeyCombo(key(optionShift, CFSTR("x"))));
}

TEST_F(DrawingWindows, SettingsTakeWholePositiveSizesAndTheAspectFlag)
{
    struct Case {
        const char* text;
        bool size;
    } cases[] = {{"1920 x 1080", true}, {"800x600", true}, {" 720 x 576 ", true}, {"0 x 10", false},
                 {"-5 x 10", false}, {"1e999 x 5", false}, {"12.5 x 10", false}, {"wide", false}};
    for (const Case& c : cases) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text));
        EXPECT_EQ(KQDrawingSettingsSheetController::sizeFromString(text.get()).has_value(), c.size) << c.text;
    }
    KQDrawingWindowController* controller = open(CGSizeMake(640, 480));
    KQDrawing* drawing = controller->drawingView()->drawing();
    auto* sheet = KQDrawingSettingsSheetController::beginSheetForDrawing_window(drawing, controller->window());
    ASSERT_NE(sheet, nullptr);
    sheet->presetsPopUp()->selectItemAtIndex(5);
    sheet->tryToPerform_with(CFSTR("presetChosen:"), nullptr);
    EXPECT_EQ(drawing->size().width, 1920);
    EXPECT_EQ(contentSize(controller).height, 1080);
    sheet->aspectRatioButton()->setState(NSControlStateValueOn);
    sheet->tryToPerform_with(CFSTR("aspectChanged:"), nullptr);
    EXPECT_TRUE(drawing->maintainAspectRatio());
    sheet->tryToPerform_with(CFSTR("close:"), nullptr);
    EXPECT_EQ(controller->window()->attachedSheet(), nullptr);
}

}  // namespace
