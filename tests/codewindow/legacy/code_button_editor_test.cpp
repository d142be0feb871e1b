// The code button editor of legacy code windows: one editor at a time, switching, Cancel restoring
// every button, settings and type changes, names, apply-to-all, the link menus and the hot key.
#include "codewindow/legacy/code_button_editor.h"
#include "codewindow/legacy/code_button_editor_window.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_content_drawing.h"
#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_links.h"
#include "codewindow/legacy/code_input_window.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/cf_text.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/controls/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::cfText;

namespace {

class CodeButtonEditor : public ::testing::Test {
protected:
    CodeButtonEditor()
    {
        window = Create_New_Code_Input_Window(true);
        window->c_coding_mode = kCodingModeEdit;
        for (const char* name : {"Pass", "Shot", "Left", "Right"}) {
            const SInt32 n = window->Add_New_Code_Object();
            window->button(n)->setPrimaryName(cfText(name).get());
            window->button(n)->c_rect = {0, 0, 20, 40};
        }
        window->button(3)->c_object_type = kLabelButtonType;
        window->button(4)->c_object_type = kLabelButtonType;
    }
    ~CodeButtonEditor() override
    {
        CODE_BUTTON__EDITOR__Close(false);
        window->c_window_modified = 0;
        NSWindow::fromWindowRef(window->c_window)->close();
    }
    std::string name(SInt32 n) const { return CFStringToUTF8(window->button(n)->primaryName()); }
    std::vector<std::string> alerts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            texts.push_back(shown.alert.messageText);
        return texts;
    }

    NSAutoreleasePool pool_;
    Code_Input_class__* window = nullptr;
};

TEST_F(CodeButtonEditor, OneEditorSwitchesBetweenButtonsOfItsWindow)
{
    ASSERT_NE(CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(window->c_window, 1), nullptr);
    Floating_CLICK_OBJECT_Editor_Window_Class__* editor = CODE_BUTTON__EDITOR__Front();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->variation, FLOATING_DIALOG_CODE_BUTTON_EDITOR);
    EXPECT_EQ(window->button(1)->c_focus_hilite, 1);
    EXPECT_EQ(CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(window->c_window, 2), nullptr)
        << "a switch makes no new window";
    EXPECT_EQ(CODE_BUTTON__EDITOR__Front(), editor);
    EXPECT_EQ(editor->buttonNumber(), 2);
    EXPECT_EQ(window->button(1)->c_focus_hilite, 0);
    EXPECT_EQ(window->button(2)->c_focus_hilite, 1);
    EXPECT_EQ(CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(window->c_window, 0), nullptr);
    EXPECT_EQ(editor->Switch_Object_Focus_in_CLICK_OBJECT_EDITOR(2, 9), -1);
    CODE_BUTTON__EDITOR__Close(false);
    EXPECT_EQ(CODE_BUTTON__EDITOR__Front(), nullptr);
    EXPECT_EQ(window->button(2)->c_focus_hilite, 0) << "closing clears the focus marks";
}

TEST_F(CodeButtonEditor, CancelRestoresEveryButtonSinceTheLastSwitchButNotTheSecondName)
{
    Floating_CLICK_OBJECT_Editor_Window_Class__ editor(window->c_window, 1);
    window->button(2)->c_selection_State = 1;
    editor.setName(0, CFSTR("Long pass"));
    editor.setName(1, CFSTR("Second"));
    editor.setColour(0, {1, 2, 3});
    editor.Change_All_Selected_Objects_To(kSettingButtonColour, true);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(2), 1);
    editor.setSetting(kSettingFrame, 1);
    EXPECT_EQ(window->button(2)->c_overlay_colour.red, 1) << "apply-to-all reaches the selected button";
    EXPECT_EQ(editor.BackUP_or_Undo_with_CANCEL___Button_Info(2), 0);
    EXPECT_EQ(name(1), "Pass");
    EXPECT_EQ(window->button(1)->c_framed, 0);
    EXPECT_EQ(window->button(2)->c_overlay_colour.red, 10000);
    EXPECT_TRUE(window->button(2)->c_ACTIVATE__Buttons_List.empty()) << "links of other buttons come back too";
    EXPECT_EQ(CFStringToUTF8(window->button(1)->c_alternate_names[1].c_BuGr_Name_cf.get()), "Second");
    EXPECT_EQ(editor.BackUP_or_Undo_with_CANCEL___Button_Info(0), -1);
}

TEST_F(CodeButtonEditor, ATypeChangeSurvivesCancelAndAnInactiveTitleNeedsNoLinks)
{
    Floating_CLICK_OBJECT_Editor_Window_Class__ editor(window->c_window, 1);
    EXPECT_TRUE(editor.changeType(kLabelButtonType));
    editor.BackUP_or_Undo_with_CANCEL___Button_Info(2);
    EXPECT_EQ(window->button(1)->c_object_type, kLabelButtonType) << "the type change memorised every button again";

    struct Case {
        const char* what;
        void (*link)(Code_Input_class__&);
        const char* message;
    };
    const Case cases[] = {
        {"own activation link", [](Code_Input_class__& w) { Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(w.button(1), 2); },
         "Please remove all activation links."},
        {"exclusive link",
         [](Code_Input_class__& w) {
             Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(w.button(1), 2);
             Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(w.button(2), 1);
         },
         "Please remove all exclusive links."},
        {"activated by another", [](Code_Input_class__& w) { Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(w.button(2), 1); },
         "Button 'Shot' is actively linked to this button.  Please remove this link."},
    };
    for (const Case& c : cases) {
        for (SInt32 i = 1; i <= window->Nu_Objects(); ++i) {
            window->button(i)->c_ACTIVATE__Buttons_List.clear();
            window->button(i)->c_EXCLUSIVE_LINK__Buttons_List.clear();
        }
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueAnswer(1);
        c.link(*window);
        EXPECT_FALSE(editor.changeType(kInactiveButtonType)) << c.what;
        EXPECT_EQ(window->button(1)->c_object_type, kLabelButtonType) << c.what;
        ASSERT_EQ(alerts().size(), 1u) << c.what;
        EXPECT_EQ(alerts()[0], c.message);
    }
    window->button(2)->c_ACTIVATE__Buttons_List.clear();
    EXPECT_TRUE(editor.changeType(kInactiveButtonType));
    EXPECT_EQ(window->button(1)->c_object_type, kInactiveButtonType);
}

TEST_F(CodeButtonEditor, SettingsNamesAndNameOffsets)
{
    Floating_CLICK_OBJECT_Editor_Window_Class__ editor(window->c_window, 3);
    editor.setSetting(kSettingBlockAll, 1);
    editor.setSetting(kSettingBlockUnlessLastDown, 1);
    EXPECT_EQ(window->button(3)->c_BLOCK_ALL_LABELS_ON, 0) << "the two blocks exclude each other";
    editor.setSetting(kSettingBlockUnlessLastDown, 0);
    EXPECT_EQ(window->button(3)->c_BLOCK_ALL_LABELS_ON, 0) << "turning one off leaves the other";
    editor.moreNames();
    editor.moreNames();
    EXPECT_EQ(window->button(3)->c_nu_names_in_use, 2) << "one active label group: two names at most";
    editor.fewerNames();
    editor.fewerNames();
    EXPECT_EQ(window->button(3)->c_nu_names_in_use, 1);
    editor.stepName(2, true);
    editor.stepName(4, false);
    EXPECT_EQ(window->button(3)->c_name_X_offset, 3);
    EXPECT_EQ(window->button(3)->c_name_Y_offset, 1);
    window->button(3)->c_wrap_text = 1;
    editor.stepName(1, false);
    EXPECT_EQ(window->button(3)->c_name_X_offset, 3) << "no sideways steps while the text wraps";
    editor.stepName(5, false);
    EXPECT_EQ(window->button(3)->c_name_Y_offset, 0);
    editor.setLeadText(CFSTR("2,5"));
    EXPECT_DOUBLE_EQ(window->button(3)->c_lead_time_secs, 2.5);
    EXPECT_FALSE(editor.Change_All_Selected_Objects_To(kSettingShowName, true)) << "no other button selected";
}

TEST(CodeButtonEditorFields, SecondsAndNameFieldsTakeTheirKeys)
{
    struct Case {
        EditorFieldKind field;
        std::string text;
        UInt8 key;
        bool taken;
    };
    const Case cases[] = {
        {EditorFieldKind::seconds, "12.55", '1', false}, {EditorFieldKind::seconds, "12.5", '5', true},
        {EditorFieldKind::seconds, "1.2", '.', false},   {EditorFieldKind::seconds, "1", 'a', false},
        {EditorFieldKind::seconds, "12.55", 8, true},    {EditorFieldKind::name, std::string(200, 'a'), 'b', true},
        {EditorFieldKind::name, std::string(201, 'a'), 'b', false}, {EditorFieldKind::other, "", 'a', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CODE_BUTTON_EDITOR__Takes_Key(c.field, c.text, c.key), c.taken) << c.text << " + " << int(c.key);
    EXPECT_EQ(CODE_BUTTON_EDITOR__Seconds_Text(2.0), "2");
    EXPECT_EQ(CODE_BUTTON_EDITOR__Seconds_Text(1.25), "1.25");
    EXPECT_EQ(CODE_BUTTON_EDITOR__Seconds_Text(0.1004), "0.1");
    EXPECT_EQ(CODE_BUTTON_EDITOR__Font_Sizes().size(), 30u);
}

TEST_F(CodeButtonEditor, LinkMenusListEveryButtonSortedAndToggleLinks)
{
    window->button(1)->setPrimaryName(CFSTR("b"));
    window->button(2)->setPrimaryName(CFSTR("B"));
    window->button(3)->setPrimaryName(CFSTR("A"));
    window->button(4)->c_object_type = kInactiveButtonType;
    Floating_CLICK_OBJECT_Editor_Window_Class__ editor(window->c_window, 1);
    auto items = editor.linkMenu(true);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].number, 3);
    EXPECT_EQ(items[1].number, 2) << "equal names ignoring case: the later one is taken by the selection sort";
    EXPECT_EQ(items[2].number, 1);
    EXPECT_FALSE(items[2].enabled) << "the edited button is listed disabled";
    EXPECT_FALSE(items[3].enabled) << "inactive buttons are listed disabled";
    editor.Handle_Menu_Selection(true, 2 + 1);   // "B", button 2
    ASSERT_EQ(window->button(1)->c_EXCLUSIVE_LINK__Buttons_List.size(), 1u);
    EXPECT_EQ(window->button(2)->c_EXCLUSIVE_LINK__Buttons_List.size(), 1u) << "exclusive links are kept both ways";
    EXPECT_TRUE(editor.linkMenu(true)[1].marked);
    editor.Handle_Menu_Selection(true, 2 + 1);
    EXPECT_TRUE(window->button(1)->c_EXCLUSIVE_LINK__Buttons_List.empty());
    editor.Handle_Menu_Selection(false, 2);   // "A", button 3
    EXPECT_EQ(window->button(1)->c_ACTIVATE__Buttons_List.size(), 1u);
    EXPECT_TRUE(window->button(3)->c_ACTIVATE__Buttons_List.empty()) << "activation links only in the edited button";
    editor.Handle_Menu_Selection(false, 1);
    EXPECT_EQ(window->button(1)->c_ACTIVATE__Buttons_List.size(), 1u) << "the title item does nothing";
}

TEST_F(CodeButtonEditor, HotKeysAreAssignedClearedRefusedOrMovedAfterAYes)
{
    Floating_CLICK_OBJECT_Editor_Window_Class__ editor(window->c_window, 1);
    constexpr UInt16 kA = 0, kE = 14;
    EXPECT_EQ(editor.assignHotkey('a', kA, shiftKey, nullptr), HotkeyOutcome::assigned);
    EXPECT_EQ(window->button(1)->c_key_code, kA);
    EXPECT_EQ(window->button(1)->c_key_shift, 1);
    EXPECT_EQ(editor.assignHotkey(27, 53, 0, nullptr), HotkeyOutcome::unchanged) << "Escape";
    EXPECT_EQ(window->button(1)->c_key_code, kA);
    testsupport::scriptedPrompts().queueAnswer(1);
    EXPECT_EQ(editor.assignHotkey('e', kE, cmdKey, nullptr), HotkeyOutcome::reserved);
    EXPECT_EQ(window->button(1)->c_key_code, kA);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(editor.assignHotkey(8, 51, 0, nullptr), HotkeyOutcome::cleared) << "Delete";
    EXPECT_EQ(window->button(1)->c_key_code, -1);

    window->Assign_Key_Strokes_to_Click_Object(2, false, false, false, false, 'a', kA);
    EXPECT_EQ(editor.assignHotkey('a', kA, 0, [](SInt32) { return false; }), HotkeyOutcome::declined);
    EXPECT_EQ(window->button(2)->c_key_code, kA);
    EXPECT_EQ(editor.assignHotkey('a', kA, 0, [](SInt32 other) { return other == 2; }), HotkeyOutcome::assigned);
    EXPECT_EQ(window->button(2)->c_key_code, -1) << "the keys move to the edited button";
    EXPECT_EQ(window->button(1)->c_key_code, kA);
}

TEST_F(CodeButtonEditor, HoldingALinkPictureShowsTheEditedButtonsLinksAlone)
{
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(1), 2);
    ASSERT_NE(CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(window->c_window, 1), nullptr);
    NSWindow* editor = NSWindow::fromWindowRef(CODE_BUTTON__EDITOR__Front()->window);
    ASSERT_NE(editor, nullptr);
    editor->makeKeyAndOrderFront();
    // The activation picture lies left of the lower link pop-up, which hangs under the exclusive
    // one under the name size pop-up (310 from the left, 79 from the top with one name).
    const NSRect content = editor->contentRectForFrameRect(editor->frame());
    const Point picture{SInt16(platform::mainScreenHeight() - (content.origin.y + content.size.height) + 79 + 7), SInt16(content.origin.x + 302)};

    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::press, picture, 0));
    EXPECT_EQ(window->c_link_picture_button, 1);
    EXPECT_EQ(window->c_link_picture_kind, kLinkPictureActivation);
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::release, picture, 0));
    EXPECT_EQ(window->c_link_picture_button, 0);
}

TEST_F(CodeButtonEditor, TheHeldLinksAreDrawnOverTheFadedContent)
{
    const Rect places[] = {{150, 20, 170, 60}, {150, 320, 170, 360}, {250, 20, 270, 60}, {250, 320, 270, 360}};
    for (SInt32 n = 1; n <= 4; ++n) {
        window->button(n)->c_rect = places[n - 1];
        window->button(n)->c_object_type = kCodeButtonType;
    }
    Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(window->button(1), 2);
    Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(window->button(2), 1);
    Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(window->button(3), 4);
    Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(window->button(4), 3);
    window->c_link_picture_button = 2;
    window->c_link_picture_kind = kLinkPictureExclusive;

    constexpr std::size_t kSide = 500;
    CGContextRef bitmap = CGBitmapContextCreate(kSide, kSide);
    CGContextSetRGBFillColor(bitmap, 0, 0, 0, 1);
    CGContextFillRect(bitmap, CGRectMake(0, 0, kSide, kSide));
    Draw_Link_Picture_Links(bitmap, *window, CGRectMake(0, 0, kSide, kSide), kSide);
    CGImageRef drawn = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    CFRef<CFDataRef> pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(drawn));
    CGImageRelease(drawn);
    // The red channel halfway along each link (rows from the top).
    const auto redBetween = [&](SInt32 a, SInt32 b) {
        const Rect ra = CODE_INPUT__Window_Rect(*window, *window->button(a));
        const Rect rb = CODE_INPUT__Window_Rect(*window, *window->button(b));
        const std::size_t x = std::size_t((ra.left + ra.right + rb.left + rb.right) / 4);
        const std::size_t y = std::size_t((ra.top + ra.bottom + rb.top + rb.bottom) / 4);
        return int(CFDataGetBytePtr(pixels.get())[(y * kSide + x) * 4]);
    };
    EXPECT_LT(redBetween(1, 2), 100) << "the held button's link, drawn dark";
    EXPECT_GT(redBetween(3, 4), 150) << "other links stay under the fade";
}

}  // namespace

namespace {

EditorLayoutInput layoutInput(SInt32 type, SInt32 names, SInt32 groups)
{
    EditorLayoutInput in;
    in.type = type;
    in.namesInUse = names;
    in.activeLabelGroups = groups;
    in.sizes.fill(Rect{0, 0, 20, 100});
    in.secsWidth = 25;
    return in;
}

SInt16 top(const EditorLayout& layout, EditorControl c)
{
    return layout.frames[static_cast<std::size_t>(c)].top;
}

}  // namespace

TEST(CodeButtonEditorLayout, NameRowsShownAndLeftRoomForByTypeAndLabelGroups)
{
    struct Case {
        SInt32 type, names, groups;
        SInt32 visible, keptNames;
        SInt16 showNameTop;   // 20 + 23 per name row
        bool plusMinus;
    };
    for (const Case& c : {Case{kCodeButtonType, 2, 1, 1, 2, 66, false},   // one field, room for two
                          Case{kLabelButtonType, 2, 1, 2, 2, 66, true},
                          Case{kLabelButtonType, 2, 0, 1, 1, 43, true},   // no groups: one name
                          Case{kLabelButtonType, 0, 1, 1, 1, 43, true},
                          Case{kLabelButtonType, 30, 1, 2, 2, 20 + 21 * 23, true}}) {
        const EditorLayout layout = CODE_BUTTON_EDITOR__Layout(layoutInput(c.type, c.names, c.groups));
        EXPECT_EQ(layout.visibleNames, c.visible) << c.type << " " << c.names << " " << c.groups;
        EXPECT_EQ(layout.namesInUse, c.keptNames) << c.names;
        EXPECT_EQ(top(layout, EditorControl::showName), c.showNameTop) << c.names;
        EXPECT_EQ(layout.plusMinusShown, c.plusMinus);
    }
}

TEST(CodeButtonEditorLayout, AWideTitleMovesTheLeadGroupRightAndWidensTheWindow)
{
    const EditorLayout plain = CODE_BUTTON_EDITOR__Layout(layoutInput(kCodeButtonType, 1, 1));
    EXPECT_EQ(plain.width, 590);
    EditorLayoutInput wide = layoutInput(kCodeButtonType, 1, 1);
    wide.sizes[static_cast<std::size_t>(EditorControl::customLead)].right = 400;
    const EditorLayout moved = CODE_BUTTON_EDITOR__Layout(wide);
    const Rect& lead = moved.frames[static_cast<std::size_t>(EditorControl::lead)];
    EXPECT_EQ(lead.left - plain.frames[static_cast<std::size_t>(EditorControl::lead)].left, 300);
    EXPECT_GT(moved.width, 590);
    EXPECT_GE(moved.width, lead.right + 25 + 50);
    EXPECT_EQ(moved.frames[static_cast<std::size_t>(EditorControl::customLead)].right, lead.left) << "its title ends at the field";

    // The group and the buttons under it never overlap the column under the names.
    for (const EditorLayout& layout : {plain, moved}) {
        EXPECT_GT(top(layout, EditorControl::displayOutput), layout.frames[static_cast<std::size_t>(EditorControl::wrapText)].bottom);
        EXPECT_EQ(layout.height, layout.frames[static_cast<std::size_t>(EditorControl::cancel)].bottom + 15);
        EXPECT_LT(layout.frames[static_cast<std::size_t>(EditorControl::hotkeyBox)].bottom, top(layout, EditorControl::cancel));
    }
}

namespace {

// The editor's content drawn into a bitmap, as pixels from the top.
struct EditorPicture {
    CFRef<CFDataRef> pixels;
    std::size_t width = 0, height = 0;
    const UInt8* at(CGFloat x, CGFloat yFromTop) const
    {
        return CFDataGetBytePtr(pixels.get()) + (std::size_t(yFromTop) * width + std::size_t(x)) * 4;
    }
};

EditorPicture drawEditor()
{
    NSWindow* editor = NSWindow::fromWindowRef(CODE_BUTTON__EDITOR__Front()->window);
    NSView* content = NSWindow_contentView(editor);
    EditorPicture picture{{}, std::size_t(content->bounds().size.width), std::size_t(content->bounds().size.height)};
    CGContextRef bitmap = CGBitmapContextCreate(picture.width, picture.height);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    content->drawRect(content->bounds());
    NSGraphicsContext::restoreGraphicsState();
    const CFRef<CGImageRef> drawn = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
    CGContextRelease(bitmap);
    picture.pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(drawn.get()));
    return picture;
}

// The frame of the control with that title, from the content's top.
NSRect controlFrame(const char* title)
{
    NSView* content = NSWindow_contentView(NSWindow::fromWindowRef(CODE_BUTTON__EDITOR__Front()->window));
    for (NSView* view : content->subviews())
        if (auto* button = dynamic_cast<NSButton*>(view); button && CFStringToUTF8(button->title()) == title) {
            NSRect r = button->frame();
            r.origin.y = content->bounds().size.height - r.origin.y - r.size.height;
            return r;
        }
    return NSMakeRect(0, 0, 0, 0);
}

}  // namespace

TEST_F(CodeButtonEditor, TheLeadAndLagGroupIsFramedWhiteForACodeButtonAndHiddenFieldsLeaveASunkenPlace)
{
    for (SInt32 number : {1, 3}) {
        ASSERT_NE(CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(window->c_window, number), nullptr);
        const EditorPicture picture = drawEditor();
        const NSRect lead = controlFrame("custom lead time");
        const NSRect lag = controlFrame("lag time");
        // The frame's left edge, 9 left of the checkbox column, at the lead row.
        const CGFloat edge = std::min(lead.origin.x, lag.origin.x) - 9;
        const UInt8* line = picture.at(edge, lead.origin.y + lead.size.height / 2);
        if (number == 1)
            EXPECT_EQ((std::vector<int>{line[0], line[1], line[2]}), (std::vector<int>{255, 255, 255})) << "code button";
        else
            EXPECT_LT(line[0], 250) << "label button";
        // The lead field, hidden while "custom lead time" is off, leaves a darker place right of its title.
        const UInt8* place = picture.at(lead.origin.x + lead.size.width + 10, lead.origin.y + lead.size.height / 2);
        EXPECT_LT(place[0], 60000 / 257) << number;
        CODE_BUTTON__EDITOR__Close(false);
    }
}

// A typed name or time redraws the code window once, at the next idle pass, not at every key.
TEST_F(CodeButtonEditor, TypedTextsRedrawTheCodeWindowOnceAtTheNextIdlePass)
{
    ASSERT_NE(CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(window->c_window, 1), nullptr);
    Floating_CLICK_OBJECT_Editor_Window_Class__* editor = CODE_BUTTON__EDITOR__Front();
    Draw_Front_Code_Input_Window_Contents_on_null();   // what earlier edits asked for
    int redraws = 0;
    const auto observer = NSNotificationCenter::defaultCenter()->addObserver(
        kCodeInputChangedNotification, window, [&](const NSNotification&) { ++redraws; });
    editor->setName(0, CFSTR("L"));
    editor->setName(0, CFSTR("Lo"));
    editor->setLeadText(CFSTR("2,5"));
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(name(1), "Lo");
    Draw_Front_Code_Input_Window_Contents_on_null();
    EXPECT_EQ(redraws, 1);
    Draw_Front_Code_Input_Window_Contents_on_null();
    EXPECT_EQ(redraws, 1) << "nothing typed since";

    editor->setLagText(CFSTR("1"));
    CODE_BUTTON__EDITOR__Close(false);
    Draw_Front_Code_Input_Window_Contents_on_null();
    EXPECT_EQ(g_Draw_Front_Code_Input_Window_Contents_on_null, 0) << "no editor left: the request is dropped";
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
}
