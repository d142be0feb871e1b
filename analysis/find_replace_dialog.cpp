#include "analysis/find_replace_dialog.h"

#include "analysis/matrix/matrix_organiser_window.h"
#include "codewindow/legacy/code_input_editing.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "analysis/timeline_find_replace.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr CGFloat kWidth = 300;
constexpr CGFloat kHeight = 170;
constexpr CGFloat kFieldLeft = 80;
constexpr CGFloat kFieldRight = kWidth - 50;
constexpr CGFloat kFieldHeight = 22;
constexpr CGFloat kFindTop = 15;
constexpr CGFloat kReplaceTop = kFindTop + kFieldHeight + 8;
constexpr CFIndex kMostRemembered = 255;
constexpr SInt32 kYes = 1;

// The texts of the last dialog closed.
CFRef<CFStringRef>& rememberedFind()
{
    static CFRef<CFStringRef> text;
    return text;
}

CFRef<CFStringRef>& rememberedReplace()
{
    static CFRef<CFStringRef> text;
    return text;
}

CFRef<CFStringRef> firstCharacters(CFStringRef text)
{
    if (!text)
        return {};
    const CFIndex length = std::min(CFStringGetLength(text), kMostRemembered);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, text, CFRangeMake(0, length)));
}

// The frame of a control whose top lies `top` points below the content's top.
NSRect frameAt(CGFloat left, CGFloat top, CGFloat width, CGFloat height)
{
    return NSMakeRect(left, kHeight - top - height, width, height);
}

template <typename Control>
Control* added(NSView* parent, Control* control)
{
    parent->addSubview(control);
    control->release();
    return control;
}

void addLabel(NSView* parent, CFStringRef english, CGFloat top)
{
    auto* label = added(parent, new NSTextField(frameAt(10, top + 3, kFieldLeft - 16, 18)));
    label->setStringValue(translatedMessage(english).get());
    label->setAlignment(NSTextAlignmentRight);
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
}

NSTextField* addField(NSView* parent, CGFloat top, CFStringRef text)
{
    auto* field = added(parent, new NSTextField(frameAt(kFieldLeft, top, kFieldRight - kFieldLeft, kFieldHeight)));
    field->setStringValue(text ? text : CFSTR(""));
    return field;
}

NSButton* addCheckbox(NSView* parent, CFStringRef english, CGFloat top)
{
    auto* box = added(parent, new NSButton(frameAt(kFieldLeft, top, 150, 20)));
    box->setButtonType(NSButtonTypeSwitch);
    box->setTitle(translatedMessage(english).get());
    box->setState(NSControlStateValueOn);
    return box;
}

bool isOn(const NSButton* box)
{
    return box->state() == NSControlStateValueOn;
}

CFRef<CFStringRef> titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    if (window)
        std::ignore = CopyWindowTitleAsCFString(window, &title);
    return CFRef<CFStringRef>::adopt(title);
}

bool isTarget(WindowRef window)
{
    const SInt32 type = windowType_F(window);
    return type == TIMELINE_WINDOW || type == CODE_INPUT_WINDOW || type == MATRIX_ORGANISER_V3_WINDOW;
}

}  // namespace

WindowRef Get_Front_Window_To_Find_and_Replace_IN()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (isTarget(window))
            return window;
    return nullptr;
}

Floating_Dialog_Class_SEARCH_AND_REPLACE__* Floating_Dialog_Class_SEARCH_AND_REPLACE__::open()
{
    return dynamic_cast<Floating_Dialog_Class_SEARCH_AND_REPLACE__*>(
        Floating_Dialog_of_Variation(FLOATING_DIALOG_FIND_AND_REPLACE));
}

Floating_Dialog_Class_SEARCH_AND_REPLACE__::Floating_Dialog_Class_SEARCH_AND_REPLACE__()
{
    colour = {63000, 63000, 63000};
    variation = FLOATING_DIALOG_FIND_AND_REPLACE;
    NSWindowController::window();
}

void Floating_Dialog_Class_SEARCH_AND_REPLACE__::loadWindow()
{
    auto* panel = new NSPanel(NSMakeRect(0, 0, kWidth, kHeight),
                              NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
    panel->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(panel, content);
    content->release();

    addLabel(content, CFSTR("Find"), kFindTop);
    find_text = addField(content, kFindTop, rememberedFind().get());
    addLabel(content, CFSTR("Replace"), kReplaceTop);
    replacement_text = addField(content, kReplaceTop, rememberedReplace().get());
    swap_button = added(content, new NSButton(frameAt(kFieldRight + 10, kFindTop + kFieldHeight - 8, 30, 26)));
    swap_button->setTitle(CFSTR("\u21C5"));
    swap_button->setTarget(this);
    swap_button->setAction(CFSTR("swap:"));
    case_sensitive = addCheckbox(content, CFSTR("Case sensitive"), kReplaceTop + kFieldHeight + 10);
    whole_word = addCheckbox(content, CFSTR("Match whole word"), kReplaceTop + kFieldHeight + 32);
    replace_button = added(content, new NSButton(NSMakeRect(kWidth - 15 - 90, 10, 90, 28)));
    replace_button->setTitle(translatedMessage(CFSTR("Replace")).get());
    replace_button->setTarget(this);
    replace_button->setAction(CFSTR("replace:"));

    find_text->setNextKeyView(replacement_text);
    replacement_text->setNextKeyView(find_text);

    Floating_Dialog_Take_Panel(this, this, this, panel);
    panel->setInitialFirstResponder(find_text);
    Update_Title();
}

void Floating_Dialog_Class_SEARCH_AND_REPLACE__::windowWillClose(NSWindow* closing)
{
    if (find_text) {
        rememberedFind() = firstCharacters(find_text->stringValue());
        rememberedReplace() = firstCharacters(replacement_text->stringValue());
    }
    Floating_Dialog_Window_Will_Close(this, this, closing);
}

bool Floating_Dialog_Class_SEARCH_AND_REPLACE__::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (CFEqual(action, CFSTR("replace:")))
        Do_Find_and_Replace();
    else if (CFEqual(action, CFSTR("swap:")))
        Swap_Texts();
    else
        return false;
    return true;
}

void Floating_Dialog_Class_SEARCH_AND_REPLACE__::Update_Title()
{
    NSWindow* panel = NSWindowController::window();
    if (!panel)
        return;
    const CFRef<CFStringRef> target = titleOf(Get_Front_Window_To_Find_and_Replace_IN());
    const std::string title = CFStringToUTF8(translatedMessage(CFSTR("Find and replace for")).get()) + ": '" +
                              (target ? CFStringToUTF8(target.get()) : std::string("   ")) + "'";
    panel->setTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
}

void Floating_Dialog_Class_SEARCH_AND_REPLACE__::Swap_Texts()
{
    const CFRef<CFStringRef> find = CFRef<CFStringRef>::retain(find_text->stringValue());
    find_text->setStringValue(replacement_text->stringValue());
    replacement_text->setStringValue(find.get());
}

void Floating_Dialog_Class_SEARCH_AND_REPLACE__::Do_Find_and_Replace()
{
    const CFRef<CFStringRef> find = CFRef<CFStringRef>::retain(find_text->stringValue());
    const CFRef<CFStringRef> replacement = CFRef<CFStringRef>::retain(replacement_text->stringValue());
    if (!find || CFStringGetLength(find.get()) == 0) {
        Msg(PSTR("Please insert the text to find in the first box."));
        return;
    }
    if (!replacement || CFStringGetLength(replacement.get()) == 0) {
        Msg(PSTR("Please insert text in the second box."));
        return;
    }
    WindowRef target = Get_Front_Window_To_Find_and_Replace_IN();
    if (!target) {
        Msg(PSTR("There are no windows open that this find and replace can be applied to."));
        return;
    }
    const SInt32 type = windowType_F(target);
    const CFStringRef question =
        type == TIMELINE_WINDOW ? CFSTR("Do you wish to replace '**1**' with '**2**' in the Timeline window '**3**'.")
        : type == MATRIX_ORGANISER_V3_WINDOW
            ? CFSTR("Do you wish to replace '**1**' with '**2**' in Code Matrix Organizer window '**3**'?")
            : CFSTR("Do you wish to replace '**1**' with '**2**' in Code Input window '**3**'.");
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, find.get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, replacement.get());
    Set_Message_Insert(g_Msg_REPLACE_3_cfMut, titleOf(target).get());
    if (Msg_cf(kMsgKindYesNo, translatedMessage(question).get()) != kYes)
        return;
    const SInt32 match_case = isOn(case_sensitive) ? 1 : 0;
    const SInt32 whole = isOn(whole_word) ? 1 : 0;
    if (type == TIMELINE_WINDOW)
        Do_Find_and_Replace_for_Timeline__708(target, find.get(), replacement.get(), match_case, whole);
    else if (type == MATRIX_ORGANISER_V3_WINDOW)
        Do_Find_and_Replace_for_Code_Matrix_Organiser(target, find.get(), replacement.get(), match_case, whole);
    else
        Do_Find_and_Replace_for_Code_Input(target, find.get(), replacement.get(), match_case != 0, whole != 0);
}

void Create_Find_and_Replace_Window()
{
    auto* dialog = Floating_Dialog_Bring_Forward_or_Create<Floating_Dialog_Class_SEARCH_AND_REPLACE__>(
        FLOATING_DIALOG_FIND_AND_REPLACE);
    if (!dialog)
        return;
    NSWindow* window = dialog->NSWindowController::window();
    NSWindow_center(window);
    window->makeKeyAndOrderFront();
    dialog->find_text->selectText(nullptr);
}

SInt32 Update_Find_and_Replace_Dialog_for_window_changes()
{
    if (Floating_Dialog_Class_SEARCH_AND_REPLACE__* dialog = Floating_Dialog_Class_SEARCH_AND_REPLACE__::open())
        dialog->Update_Title();
    return 0;
}
