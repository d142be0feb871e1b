// The code window's toolbar: the items that add buttons (names, kinds, free places, one undo step
// each), the new-button tools' drags and holds, the matrix item's source and the execute item's
// validation.
#include "analysis/matrix/matrix_window.h"
#include "scripting/script_manager.h"
#include "scripting/script_run.h"
#include "spreadsheet/spread_sheet.h"
#include "codewindow/button_type_highlighter.h"
#include "codewindow/shown_code_window.h"
#include "core/cocoa_extensions.h"
#include "platform/appkit/accessibility.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/controls/toolbar.h"
#include "support/environment.h"
#include "ui/accessibility_groups.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class CodeWindowToolbar : public ShownCodeWindow {
protected:
    NSToolbarItem* item(const char* name)
    {
        const auto identifier = CFRef<CFStringRef>::adopt(
            CFStringCreateWithUTF8(std::string("CodeWindowController_XB.toolbar.") + name));
        return window_->toolbar()->itemWithIdentifier(identifier.get());
    }
    CWButton* buttonAt(NSUInteger index) { return document_->objectInP_codeButtonsAtIndex(index); }
};

TEST_F(CodeWindowToolbar, CodeAndLabelItemsAddNamedButtonsAtFreePlaces)
{
    addButton(CFSTR("Kept"), CWButtonType_Code, CGRectMake(0, 0, 100, 32));
    startUndoCounting();

    ASSERT_TRUE(item("newButton")->performClick());
    ASSERT_EQ(document_->countOfP_codeButtons(), 2u);
    undo()->undo();
    EXPECT_EQ(document_->countOfP_codeButtons(), 1u);
    EXPECT_FALSE(undo()->canUndo()) << "one undo step";
    undo()->redo();

    ASSERT_TRUE(item("newLabelButton")->performClick());
    ASSERT_EQ(document_->countOfP_codeButtons(), 3u);
    CWButton* code = buttonAt(1);
    CWButton* label = buttonAt(2);
    EXPECT_EQ(CFStringToUTF8(code->p_primaryName()), "Button 002");
    EXPECT_EQ(CFStringToUTF8(label->p_primaryName()), "Button 003");
    EXPECT_EQ(code->p_codeButtonType(), CWButtonType_Code);
    EXPECT_EQ(label->p_codeButtonType(), CWButtonType_Label);
    EXPECT_EQ(CFStringToUTF8(kq_RGBHexString(label->p_backgroundNSColor())), "#FFD800");
    for (CWButton* added : {code, label}) {
        EXPECT_EQ(added->p_frame().size.width, 100);
        EXPECT_EQ(added->p_frame().size.height, 32);
    }
    EXPECT_FALSE(CGRectIntersectsRect(code->p_frame(), buttonAt(0)->p_frame()));
    EXPECT_FALSE(CGRectIntersectsRect(label->p_frame(), code->p_frame()));
    EXPECT_FALSE(CGRectIntersectsRect(label->p_frame(), buttonAt(0)->p_frame()));
}

TEST_F(CodeWindowToolbar, NothingIsAddedWhileCoding)
{
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    item("newButton")->performClick();
    EXPECT_EQ(document_->countOfP_codeButtons(), 0u);
}

// The new-button tools' views: a click adds a button as the item does; a drag carries a new button
// of the tool's kind to where it is dropped; a hold shows the buttons of the tool's type until the
// release.
TEST_F(CodeWindowToolbar, TheNewButtonToolsDragNewButtonsAndAHoldShowsTheirType)
{
    auto* creating = dynamic_cast<CodeButtonCreatingButton_XB*>(item("newLabelButton")->view());
    ASSERT_NE(creating, nullptr);
    EXPECT_EQ(creating->tag(), CWButtonType_Label);
    const auto mouse = [&](NSEventType type) {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, creating->convertPoint_toView(NSMakePoint(16, 16), nullptr), 0, 0, window_->windowNumber(), nullptr, 0, 1, 1);
    };
    creating->mouseDown(mouse(NSEventTypeLeftMouseDown));
    creating->mouseUp(mouse(NSEventTypeLeftMouseUp));
    ASSERT_EQ(document_->countOfP_codeButtons(), 1u) << "a click adds a button";
    EXPECT_EQ(buttonAt(0)->p_codeButtonType(), CWButtonType_Label);

    const NSPoint drop = NSMakePoint(200, 120);
    NSSize image{};
    platform::setDragRunner([&](const NSDragRequest& request) {
        image = NSMakeSize(double(CGImageGetWidth(request.image)), double(CGImageGetHeight(request.image)));
        return platform::offerDrop(area_, request.pasteboard, area_->convertPoint_toView(drop, nullptr),
                                   request.source->draggingSourceOperationMaskForLocal(false), request.view)
                   ? NSDragOperationCopy
                   : NSDragOperationNone;
    });
    creating->mouseDown(mouse(NSEventTypeLeftMouseDown));
    creating->mouseDragged(mouse(NSEventTypeLeftMouseDragged));
    creating->mouseUp(mouse(NSEventTypeLeftMouseUp));
    platform::setDragRunner({});
    ASSERT_EQ(document_->countOfP_codeButtons(), 2u);
    CWButton* dropped = buttonAt(1);
    EXPECT_EQ(dropped->p_codeButtonType(), CWButtonType_Label);
    EXPECT_EQ(CFStringToUTF8(dropped->p_primaryName()), "Button 002");
    EXPECT_GE(image.width, 100);
    EXPECT_EQ(dropped->p_frame(), CGRectMake(std::round(drop.x - image.width / 2), std::round(drop.y - image.height / 2), 100, 32))
        << "the image centred on the drop";
    EXPECT_FALSE(creating->isInHoldMode()) << "a drag cancels the hold";

    addButton(CFSTR("Lagged"), CWButtonType_Code, CGRectMake(0, 200, 100, 32))->setP_hasLagTime(true);
    CodeAreaControlHighlighter_XB* links = area_->p_highlighter();
    creating->mouseDown(mouse(NSEventTypeLeftMouseDown));
    ASSERT_TRUE(testsupport::runUntil([&] { return creating->isInHoldMode(); }, 4));
    auto* shown = dynamic_cast<KQCodeWindowButtonTypeHighligher*>(area_->p_highlighter());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->buttonType(), CWButtonType_Label);
    creating->mouseUp(mouse(NSEventTypeLeftMouseUp));
    EXPECT_FALSE(creating->isInHoldMode());
    EXPECT_EQ(dynamic_cast<KQCodeWindowButtonTypeHighligher*>(area_->p_highlighter()), nullptr);
    EXPECT_EQ(area_->p_highlighter() == nullptr, links == nullptr) << "the links item's highlighter again";
    EXPECT_EQ(document_->countOfP_codeButtons(), 3u) << "a hold adds nothing";
}

// The type highlighter: code buttons with a lag time dimmed before the marker, the others after it;
// another type only its buttons, without marker; never the links.
TEST_F(CodeWindowToolbar, TheTypeHighlighterOrdersTheButtonsOfItsType)
{
    CWButton* lagged = addButton(CFSTR("Lagged"), CWButtonType_Code, CGRectMake(0, 0, 100, 32));
    lagged->setP_hasLagTime(true);
    CWButton* plain = addButton(CFSTR("Plain"), CWButtonType_Code, CGRectMake(0, 40, 100, 32));
    CWButton* label = addButton(CFSTR("Label"), CWButtonType_Label, CGRectMake(0, 80, 100, 32));
    CWButton* inactive = addButton(CFSTR("Inactive"), CWButtonType_Inactive, CGRectMake(0, 120, 100, 32));
    CWLink* link = addLink(plain, label, CWLinkType_Activation);
    std::vector<const void*> all{lagged, plain, label, inactive};
    const auto buttons = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, all.data(), CFIndex(all.size()), &kCFTypeArrayCallBacks));
    const void* one = link;
    const auto linkList = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks));
    const struct {
        CWButtonType type;
        std::vector<const void*> order;
    } cases[] = {
        {CWButtonType_Code, {lagged, CELL_HIGHLIGHT_MARKER_XB, plain}},
        {CWButtonType_Label, {label}},
        {CWButtonType_Inactive, {inactive}},
    };
    for (const auto& c : cases) {
        const auto highlighter = CFRef<KQCodeWindowButtonTypeHighligher*>::adopt(new KQCodeWindowButtonTypeHighligher(c.type));
        const auto copy = CFRef<CodeAreaControlHighlighter_XB*>::adopt(highlighter->copyWithZone());
        const auto order = copy->f_orderCodeButtons_andButtonLinks_highlightMarker(buttons.get(), linkList.get(),
                                                                                   CELL_HIGHLIGHT_MARKER_XB);
        EXPECT_EQ(order->values(), c.order) << c.type;
    }
}

}  // namespace

namespace {

TEST_F(CodeWindowToolbar, TheMatrixItemRemembersItsSourceAndRefusesOtherSenders)
{
    CodeWindowMatrixToolbarItem_XB* matrix = controller_->p_matrixItem();
    NSMenu* menu = matrix->menu();
    ASSERT_EQ(menu->numberOfItems(), 2);
    EXPECT_EQ(menu->itemAtIndex(0)->state(), NSControlStateValueOn);
    ASSERT_TRUE(menu->itemAtIndex(1)->performAction());
    EXPECT_TRUE(matrix->p_useCodeWindowInsteadOfTimeline());
    EXPECT_EQ(menu->itemAtIndex(0)->state(), NSControlStateValueOff);
    EXPECT_EQ(menu->itemAtIndex(1)->state(), NSControlStateValueOn);
    ASSERT_TRUE(menu->itemAtIndex(1)->performAction());
    EXPECT_TRUE(matrix->p_useCodeWindowInsteadOfTimeline()) << "choosing the marked row changes nothing";

    const std::size_t before = MATRIX__windows().size();
    controller_->prv_showMatrix(item("inspector"));
    EXPECT_EQ(MATRIX__windows().size(), before) << "only the matrix item opens a matrix";
}

TEST_F(CodeWindowToolbar, HoldingTheMatrixButtonShowsItsMenuAndAClickOpensAMatrix)
{
    CodeWindowMatrixToolbarItem_XB* matrix = controller_->p_matrixItem();
    matrix->setP_useCodeWindowInsteadOfTimeline(true);
    auto* button = static_cast<CodeWindowMatrixButton_XB*>(matrix->view());
    const auto mouse = [](NSEventType type) {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, NSMakePoint(4, 4), 0, 0, 0, nullptr, 0, 1, 1);
    };
    NSMenu* shown = nullptr;
    platform::setContextMenuPresenter([&](NSMenu* menu) { shown = menu; });
    const std::size_t before = MATRIX__windows().size();
    button->setPopUpDelay(0.02);
    button->mouseDown(mouse(NSEventTypeLeftMouseDown));
    EXPECT_TRUE(testsupport::runUntil([&] { return shown != nullptr; }));
    button->mouseUp(mouse(NSEventTypeLeftMouseUp));
    EXPECT_EQ(shown, matrix->menu());
    EXPECT_EQ(MATRIX__windows().size(), before) << "a held press opens no matrix";

    button->setPopUpDelay(60);
    button->mouseDown(mouse(NSEventTypeLeftMouseDown));
    button->mouseUp(mouse(NSEventTypeLeftMouseUp));
    platform::setContextMenuPresenter({});
    EXPECT_EQ(MATRIX__windows().size(), before + 1) << "a quick click opens a matrix of the code window";
}

TEST_F(CodeWindowToolbar, TheModesControlHangsItsSegmentsUnderTheCodeWindow)
{
    KQSegmentedControl* modes = controller_->p_modeItem()->view();
    modes->setupAccessibility();
    ASSERT_TRUE(modes->accessibilityElement()) << "the toolbar's control is in the code window";
    std::vector<std::string> titles;
    for (NSAccessibilityElement* element : NSWindow_accessibilityElements(controller_->window()))
        titles.push_back(CFStringToUTF8(element->title()));
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Mode SegmentedControl"), titles.end());
    ASSERT_TRUE(modes->kqAccessibilitySegment());
    EXPECT_EQ(modes->kqAccessibilitySegment()->groupAccessbility()->children().size(), modes->segments().size());
}

TEST_F(CodeWindowToolbar, ExecuteIsDisabledOnlyWhileARunExecutes)
{
    NSToolbarItem* execute = item("execute");
    ASSERT_TRUE(execute->performClick());
    EXPECT_EQ(execute->isEnabled(), !script_controller_WX::sharedManager().is_executing())
        << "with nothing to run no run starts, and the item must not stay disabled";
    EXPECT_TRUE(testsupport::runUntil([&] { return execute->isEnabled(); }));
}

TEST_F(CodeWindowToolbar, ExecuteStaysDisabledUntilTheScriptsHaveFinished)
{
    // A script that may run, so that the click starts a run.
    const auto record = CFRef<script_data_threads_WX*>::adopt(script_controller_WX::sharedManager().copy_script_data());
    record->setScript_code(CFSTR("SHOW 1"));
    record->setContaining_window(controller_->window()->windowRef_());
    NSToolbarItem* execute = item("execute");
    ASSERT_TRUE(execute->performClick());
    EXPECT_FALSE(execute->isEnabled()) << "disabled from the click";
    if (script_controller_WX::sharedManager().is_executing()) {
        controller_->prv_validateToolbarItems();
        EXPECT_FALSE(execute->isEnabled()) << "validation keeps it disabled while scripts run";
    }
    EXPECT_TRUE(testsupport::runUntil([&] { return execute->isEnabled(); })) << "enabled again when the run's end is posted";
    EXPECT_FALSE(script_controller_WX::sharedManager().is_executing());
    record->setContaining_window(nullptr);
}

}  // namespace

namespace {

// The rows of a labels list as "group|label", empty cells carried down.
std::vector<std::string> listRows(WindowRef list)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(list);
    std::vector<std::string> rows;
    for (SInt32 row = 1; sheet && row <= sheet->c_nu_Rows; ++row) {
        std::string line;
        for (SInt32 column = 1; column <= sheet->c_nu_Columns; ++column) {
            const auto cell = CFRef<CFStringRef>::adopt(
                sheet->Get_Cell_as_cfString___but_if_EMPTY_then_search_upwards_in_column_until_a_cell_with_text_is_found(column, row));
            line += (column > 1 ? "|" : "") + (cell ? CFStringToUTF8(cell.get()) : std::string());
        }
        if (line.find_first_not_of('|') != std::string::npos)
            rows.push_back(line);
    }
    return rows;
}

TEST_F(CodeWindowToolbar, TheLabelTreeItemListsTheLabelButtonsOnceWithTheirGroups)
{
    addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(0, 0, 100, 32));
    CWButton* left = addButton(CFSTR("Left"), CWButtonType_Label, CGRectMake(0, 50, 100, 32));
    left->setP_secondaryName(CFSTR("Side"));
    addButton(CFSTR("Right"), CWButtonType_Label, CGRectMake(0, 100, 100, 32))->setP_secondaryName(CFSTR("Side"));
    addButton(CFSTR("Left"), CWButtonType_Label, CGRectMake(0, 150, 100, 32))->setP_secondaryName(CFSTR("Side"));
    ASSERT_TRUE(item("exportLabels")->performClick());
    WindowRef all = SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_LabelsList);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(listRows(all), (std::vector<std::string>{"Side|Left", "Side|Right"}));

    select({left});
    const WindowRef selected = controller_->prv_exportLabelButtons();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(listRows(selected), (std::vector<std::string>{"Side|Left"}));
    for (WindowRef list : {all, selected})
        delete SPREAD_SHEET_class__::of(list);
}

}  // namespace

