// The button inspector on a shown code window: its controls edit every selected button, each edit
// one undo step; values that differ show as such; the hotkey control, its validator and the font
// panel reach the buttons through it.
#include "scripting/script_record.h"
#include "scripting/script_text_view.h"
#include "codewindow/code_button_info_mode.h"

#include "codewindow/code_window_keys.h"
#include "codewindow/shown_code_window.h"
#include "core/cocoa_extensions.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/font_panel.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/text/text_view.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "ui/undo_dispatcher.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

std::string text(CFStringRef value) { return value ? CFStringToUTF8(value) : "(null)"; }

std::string hexOf(const NSColor* colour) { return colour ? text(kq_RGBHexString(colour)) : "(none)"; }

Hotkey_XB* hotkeyOf(UInt16 keyCode, NSEventModifierFlags flags)
{
    return Hotkey_XB::f_hotkeyWithKeyEvent(
        NSEvent::keyEventWithType(NSEventTypeKeyDown, flags, CFSTR("s"), CFSTR("s"), false, keyCode));
}

// A control's change as its user makes it: the one path of user changes.
void userChanges(NSControl* control)
{
    if (!control->action())
        control->setAction(CFSTR("edited:"));
    control->performClick();
}

void userTypes(NSTextField* field, CFStringRef typed)
{
    field->setStringValue(typed);
    userChanges(field);
}

void userTypes(NSTextView* view, CFStringRef typed)
{
    view->setString(typed);
    view->textDidChange()();
}

// Types the script and lets the pause pass after which it is checked.
void userTypesAndPauses(NSTextView_script_WX* view, CFStringRef typed)
{
    userTypes(view, typed);
    ASSERT_TRUE(testsupport::runUntil([view] { return !view->script_check_pending(); }));
}

class CodeButtonInspector : public ShownCodeWindow {
protected:
    CodeButtonInspector()
    {
        pass = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(10, 10, 80, 30));
        shot = addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(100, 10, 80, 30));
        other = addButton(CFSTR("Other"), CWButtonType_Code, CGRectMake(200, 10, 80, 30));
        mode = area_->inspectorMode();
        mode->view();
    }

    CWButton* pass = nullptr;
    CWButton* shot = nullptr;
    CWButton* other = nullptr;
    CodeButtonInspectorMode_XB* mode = nullptr;
};

TEST_F(CodeButtonInspector, EachEditChangesEverySelectedButtonAndUndoesInOneStep)
{
    for (CWButton* button : {pass, shot, other}) {
        button->setP_hasLagTime(true);
        button->setP_hasCustomLeadTime(true);
    }
    select({pass, shot});
    startUndoCounting();

    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<std::string(const CWButton*)> value;
        std::string before;
        std::string after;
    };
    const auto number = [](double value) { return std::to_string(value); };
    const Case cases[] = {
        {"name", [&] { userTypes(mode->codeField(), CFSTR("Tackle")); },
         [](const CWButton* b) { return text(b->p_primaryName()); }, "", "Tackle"},
        {"lead flag", [&] { userChanges(mode->leadCheck()); },
         [](const CWButton* b) { return std::string(b->p_hasCustomLeadTime() ? "on" : "off"); }, "on", "off"},
        {"lead time", [&] { userTypes(mode->leadField(), CFSTR("2.5")); },
         [&](const CWButton* b) { return number(b->p_customLeadTime()); }, number(0), number(2.5)},
        {"lag flag", [&] { userChanges(mode->lagCheck()); },
         [](const CWButton* b) { return std::string(b->p_hasLagTime() ? "on" : "off"); }, "on", "off"},
        {"lag time", [&] { userTypes(mode->lagField(), CFSTR("4")); },
         [&](const CWButton* b) { return number(b->p_lagTime()); }, number(1), number(4)},
        {"reactive lag", [&] { userChanges(mode->reactivateCheck()); },
         [](const CWButton* b) { return std::string(b->p_lagTimeIsReactive() ? "on" : "off"); }, "on", "off"},
        {"type", [&] {
             mode->buttonTypePopUp()->selectItemAtIndex(2);   // "Label"
             userChanges(mode->buttonTypePopUp());
         },
         [](const CWButton* b) { return std::to_string(b->p_codeButtonType()); }, "0", "1"},
        {"background colour", [&] {
             mode->bgColorPicker()->activate(true);
             mode->bgColorPicker()->takeColorFromPanel(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
             mode->bgColorPicker()->deactivate();
         },
         [](const CWButton* b) { return hexOf(b->p_backgroundNSColor()); }, "", "#FF0000"},
        {"opacity", [&] {
             mode->transparencySlider()->setDoubleValue(0.25);
             userChanges(mode->transparencySlider());
         },
         [&](const CWButton* b) { return number(b->p_opacity()); }, number(1), number(0.25)},
    };
    for (const Case& c : cases) {
        const std::string passBefore = c.value(pass);
        if (!c.before.empty()) {
            EXPECT_EQ(passBefore, c.before) << c.what;
        }
        c.edit();
        EXPECT_EQ(c.value(pass), c.after) << c.what;
        EXPECT_EQ(c.value(shot), c.after) << c.what;
        EXPECT_NE(c.value(other), c.after) << c.what << ": a button outside the selection";
        ASSERT_TRUE(undo()->canUndo()) << c.what;
        undo()->undo();
        EXPECT_EQ(c.value(pass), passBefore) << c.what << " after undo";
        EXPECT_FALSE(undo()->canUndo()) << c.what << ": one undo step";
        undo()->redo();
        EXPECT_EQ(c.value(shot), c.after) << c.what << " after redo";
        undo()->undo();
        undo()->removeAllActions();
    }
}

TEST_F(CodeButtonInspector, EditUndoInTheCodeWindowTakesBackAnInspectorEdit)
{
    registerCodeWindowKeys();
    select({pass});
    startUndoCounting();
    userTypes(mode->codeField(), CFSTR("Tackle"));
    window_->makeKeyAndOrderFront();
    Undo_last_Thing();
    EXPECT_EQ(text(pass->p_primaryName()), "Pass");
}

TEST_F(CodeButtonInspector, ControlsFollowTheSelection)
{
    select({pass});
    EXPECT_EQ(text(mode->codeField()->stringValue()), "Pass");
    EXPECT_TRUE(mode->hotkeyControl()->isEnabled());

    select({pass, shot});
    const std::string shown = text(mode->codeField()->stringValue());
    EXPECT_NE(shown, "Pass");
    EXPECT_NE(shown, "Shot");
    EXPECT_FALSE(mode->hotkeyControl()->isEnabled()) << "a hotkey belongs to one button";

    shot->setP_primaryName(CFSTR("Pass"));
    EXPECT_EQ(text(mode->codeField()->stringValue()), "Pass") << "the selected buttons agree again";

    EXPECT_TRUE(mode->shownTypePage()->viewWithTag(143) == mode->codeField());
    shot->setP_codeButtonType(CWButtonType_Label);
    EXPECT_EQ(mode->shownTypePage(), nullptr) << "mixed types show no options page";
    pass->setP_codeButtonType(CWButtonType_Label);
    ASSERT_NE(mode->shownTypePage(), nullptr);
    EXPECT_TRUE(mode->shownTypePage()->viewWithTag(143) == mode->labelField());
}

TEST_F(CodeButtonInspector, TheScriptTabEditsTheScriptOfOneButtonAndShowsItsFirstError)
{
    shot->p_scriptData()->setScript_code(CFSTR("SHOW (1"));
    select({shot});
    EXPECT_EQ(text(mode->scriptErrorField()->stringValue()).rfind("Line 1, column ", 0), 0u) << "a stored script is checked";
    pass->p_scriptData()->setScript_code(CFSTR("SHOW 1"));
    select({pass});
    EXPECT_EQ(text(mode->scriptView()->string()), "SHOW 1");
    EXPECT_EQ(text(mode->scriptErrorField()->stringValue()), "");
    EXPECT_TRUE(mode->scriptView()->isEditable());

    userTypesAndPauses(mode->scriptView(), CFSTR("SHOW 2\nSHOW (3"));
    EXPECT_EQ(pass->p_scriptData()->script_code(), u"SHOW 2\nSHOW (3");
    ASSERT_EQ(pass->p_scriptData()->script_errors().size(), 1u);
    EXPECT_EQ(text(mode->scriptErrorField()->stringValue()).rfind("Line 2, column 6: ", 0), 0u)
        << text(mode->scriptErrorField()->stringValue());

    userTypesAndPauses(mode->scriptView(), CFSTR("SHOW 2"));
    EXPECT_TRUE(pass->p_scriptData()->script_errors().empty());
    EXPECT_EQ(text(mode->scriptErrorField()->stringValue()), "");

    EXPECT_FALSE(pass->p_showOutput()) << "editing a script leaves the output as it was";
    pass->p_scriptData()->setScript_code(CFSTR(""));
    select({pass});
    userTypes(mode->scriptView(), CFSTR("SHOW 3"));
    EXPECT_TRUE(pass->p_showOutput()) << "a first script shows its output";

    select({pass, shot});
    EXPECT_FALSE(mode->scriptView()->isEditable()) << "a script belongs to one button";
    EXPECT_EQ(text(mode->scriptView()->string()), "");
}

TEST_F(CodeButtonInspector, TheScriptViewFollowsTheSelectedButtonsRecordAndHighlightsItsError)
{
    shot->p_scriptData()->setScript_code(CFSTR("SHOW 1\nSHOW (1"));
    select({shot});
    EXPECT_EQ(mode->scriptView()->record(), shot->p_scriptData());
    EXPECT_EQ(mode->scriptView()->language_kind(), 4) << "the commands of code buttons";
    EXPECT_TRUE(mode->scriptView()->error_highlighted());

    select({pass});
    EXPECT_EQ(mode->scriptView()->record(), pass->p_scriptData());
    EXPECT_FALSE(mode->scriptView()->error_highlighted()) << "the other button's error is not shown";

    select({shot});
    userTypes(mode->scriptView(), CFSTR("SHOW 2"));
    EXPECT_FALSE(mode->scriptView()->error_highlighted()) << "an edit removes the highlighting";
    EXPECT_EQ(shot->p_scriptData()->script_code(), u"SHOW 2");

    select({pass, shot});
    EXPECT_EQ(mode->scriptView()->record(), nullptr);
}

TEST_F(CodeButtonInspector, TheHotkeyFieldShowsTheSelectedButtonsOwnHotkey)
{
    Hotkey_XB* passKey = hotkeyOf(1, NSEventModifierFlagControl);
    Hotkey_XB* otherKey = hotkeyOf(2, NSEventModifierFlagControl);
    pass->setP_hotkey(passKey);
    other->setP_hotkey(otherKey);
    HotkeyControl_XB* control = mode->hotkeyControl();
    const auto shown = [&] { return text(control->cell()->labelString()); };
    const std::string none = shown();

    struct Step {
        CWButton* selected;
        Hotkey_XB* hotkey;
    };
    for (const Step& step : {Step{pass, passKey}, Step{shot, nullptr}, Step{other, otherKey}, Step{shot, nullptr},
                             Step{pass, passKey}}) {
        select({step.selected});
        const std::string name = text(step.selected->p_primaryName());
        if (step.hotkey) {
            ASSERT_NE(control->p_hotkey(), nullptr) << name;
            EXPECT_TRUE(static_cast<const Hotkey_XB*>(control->p_hotkey())->isEqual(step.hotkey)) << name;
        } else {
            EXPECT_EQ(control->p_hotkey(), nullptr) << name << " has no hotkey";
            EXPECT_EQ(shown(), none) << name;
        }
        EXPECT_TRUE(control->needsDisplay()) << name << ": the field is drawn again";
        control->display();
    }
}

TEST_F(CodeButtonInspector, RecordedHotkeysAreValidatedAndUndone)
{
    other->setP_hotkey(hotkeyOf(1, NSEventModifierFlagControl));
    select({pass});
    startUndoCounting();
    HotkeyControl_XB* control = mode->hotkeyControl();

    // A free key: taken by the selected button, one undo step.
    Hotkey_XB* free = hotkeyOf(2, NSEventModifierFlagControl);
    ASSERT_TRUE(control->f_hotkeyCell_shouldAcceptHotkey(control->cell(), free));
    control->cell()->setObjectValue(free);
    control->f_hotkeyCellHotkeyChanged(control->cell());
    ASSERT_NE(pass->p_hotkey(), nullptr);
    EXPECT_TRUE(pass->p_hotkey()->isEqual(free));
    undo()->undo();
    EXPECT_EQ(pass->p_hotkey(), nullptr);

    // Another button's key: refused; "Cancel" keeps both, "Reassign hotkey" moves it.
    Hotkey_XB* taken = hotkeyOf(1, NSEventModifierFlagControl);
    testsupport::scriptedPrompts().queueAnswer(1);
    EXPECT_FALSE(control->f_hotkeyCell_shouldAcceptHotkey(control->cell(), taken));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    const platform::Alert& alert = testsupport::scriptedPrompts().shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Hotkey already in use.");
    EXPECT_EQ(alert.informativeText, "The specified hotkey is currently being used by: Other.\n\n"
                                     "Do you wish to reassign the hotkey to button: Pass?");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Reassign hotkey", "Cancel"}));
    EXPECT_EQ(pass->p_hotkey(), nullptr);
    EXPECT_NE(other->p_hotkey(), nullptr);

    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_FALSE(control->f_hotkeyCell_shouldAcceptHotkey(control->cell(), taken));
    ASSERT_NE(pass->p_hotkey(), nullptr);
    EXPECT_TRUE(pass->p_hotkey()->isEqual(taken));
    EXPECT_EQ(other->p_hotkey(), nullptr);
    EXPECT_TRUE(dynamic_cast<const Hotkey_XB*>(control->p_hotkey())->isEqual(taken)) << "the control follows";

    // A reserved combination: refused with its message.
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_FALSE(control->f_hotkeyCell_shouldAcceptHotkey(control->cell(), hotkeyOf(14, NSEventModifierFlagCommand)));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
              "That keyboard combination is reserved.  Please use another combination.");
}

TEST_F(CodeButtonInspector, FontPanelChangesTheChosenAttributeSetOfTheSelectedButtons)
{
    NSFont* small = NSFont::fontWithName_size(CFSTR("Sans"), 11);
    for (CWButton* button : {pass, shot}) {
        const void* keys[] = {NSFontAttributeName};
        const void* values[] = {small};
        const auto attributes = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        button->setP_hotkeyStringAttributes(attributes.get());
    }
    select({pass, shot});
    startUndoCounting();
    const auto fontAt = [](CFDictionaryRef attributes) -> NSFont* {
        return attributes ? dynamic_cast<NSFont*>(const_cast<NSObject*>(static_cast<const NSObject*>(
                                CFDictionaryGetValue(attributes, NSFontAttributeName))))
                          : nullptr;
    };

    mode->tryToPerform_with(CFSTR("f_editHotkeyFont:"), nullptr);
    NSFontPanel* panel = NSFontPanel::sharedFontPanel();
    ASSERT_NE(panel->panelFont(), nullptr);
    EXPECT_TRUE(panel->panelFont()->isEqual(small)) << "both buttons have it";
    EXPECT_TRUE(panel->isMultiple());

    NSFont* large = NSFont::fontWithName_size(CFSTR("Serif"), 20);
    ASSERT_TRUE(NSFontManager::sharedFontManager()->takeFontFromPanel(large));
    for (CWButton* button : {pass, shot}) {
        NSFont* font = fontAt(button->p_hotkeyStringAttributes());
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->isEqual(large));
        NSFont* name = fontAt(button->p_nameStringAttributes());
        EXPECT_TRUE(!name || !name->isEqual(large)) << "the name's set is not edited";
    }
    undo()->undo();
    EXPECT_TRUE(fontAt(pass->p_hotkeyStringAttributes())->isEqual(small));
    EXPECT_TRUE(fontAt(shot->p_hotkeyStringAttributes())->isEqual(small));
    EXPECT_FALSE(undo()->canUndo());
    panel->orderOut();
    // A window hidden before it was mapped is hidden at the run loop's next turn: this test's,
    // not the next test's.
    platform::eventPump().processPendingEvents();
}

}  // namespace

TEST(CodeButtonScriptExamples, AListThatGivesNoExampleGivesTheTwoBuiltInOnes)
{
    const auto data = [](const char* text) {
        return CFRef<CFDataRef>::adopt(
            CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text), static_cast<CFIndex>(std::strlen(text))));
    };
    const auto plist = [](const std::string& root) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + root + "</plist>";
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> titles;
    };
    const std::vector<std::string> builtIn = {"Show all instances (in front timeline)",
                                              "Show all instances on code row named \"MyCode\""};
    const std::vector<Case> cases = {
        {"not a property list", "{not a list", builtIn},
        {"a root that is not an array", plist("<dict/>"), builtIn},
        {"an empty root", plist("<array/>"), builtIn},
        {"every entry malformed",
         plist("<array><array><string>one</string></array><array><integer>1</integer><string>s</string></array>"
               "<string>x</string></array>"),
         builtIn},
        {"malformed entries left out, extra elements ignored",
         plist("<array><array><string>A</string></array><array><string>B</string><string>SHOW 1</string>"
               "<string>more</string></array></array>"),
         {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> titles;
        for (const auto& example : CodeButtonInspectorMode_XB::f_scriptExamplesFromData(data(c.text.c_str()).get()))
            titles.push_back(text(example.title.get()));
        EXPECT_EQ(titles, c.titles);
    }
    EXPECT_EQ(text(CodeButtonInspectorMode_XB::f_scriptExamplesFromData(nullptr).at(1).script.get()),
              "show instances where row=\"MyCode\"");
}

TEST(CodeButtonScriptExamples, EveryShippedExampleIsAValidButtonScript)
{
    const auto examples = CodeButtonInspectorMode_XB::f_scriptExamples(NSBundle::mainBundle());
    ASSERT_GT(examples.size(), 2u);
    for (const auto& example : examples) {
        SCOPED_TRACE(text(example.title.get()));
        auto record = CFRef<script_data_WX*>::adopt(script_data_WX::init());
        record->setScript_code(example.script.get());
        EXPECT_FALSE(record->check_script().has_value());
    }
}

TEST_F(CodeButtonInspector, ThePullDownsInsertAnExampleOnANewLineAndACommandAtTheInsertionPoint)
{
    NSPopUpButton* examples = mode->exampleScriptsPopUp();
    NSPopUpButton* commands = mode->insertCommandPopUp();
    ASSERT_GT(examples->numberOfItems(), 1);
    ASSERT_GT(commands->numberOfItems(), 1);
    EXPECT_EQ(text(examples->titleOfSelectedItem()), "Insert Example Script");
    EXPECT_EQ(text(commands->titleOfSelectedItem()), "Insert Command");
    const auto choose = [](NSPopUpButton* pullDown, NSInteger item) {
        pullDown->selectItemAtIndex(item);
        pullDown->performClick();
    };

    select({pass});
    choose(examples, 1);
    const std::u16string example = pass->p_scriptData()->script_code();
    EXPECT_FALSE(example.empty()) << "an empty script takes the example alone";
    EXPECT_EQ(text(mode->scriptView()->string()), CFStringToUTF8(CFRef<CFStringRef>::adopt(new NSString(example)).get()));
    EXPECT_EQ(text(examples->titleOfSelectedItem()), "Insert Example Script");
    choose(examples, 1);
    EXPECT_EQ(pass->p_scriptData()->script_code(), example + u"\n" + example);

    userTypes(mode->scriptView(), CFSTR("SHOW  + 1"));
    mode->scriptView()->setSelectedRange(CFRangeMake(5, 0));
    const std::string format = text(commands->menu()->itemAtIndex(1)->title());
    choose(commands, 1);
    EXPECT_EQ(text(CFRef<CFStringRef>::adopt(new NSString(pass->p_scriptData()->script_code())).get()),
              "SHOW " + format + " + 1");
    EXPECT_EQ(mode->scriptView()->selectedRange().location, static_cast<CFIndex>(5 + format.size()));
    EXPECT_EQ(text(commands->titleOfSelectedItem()), "Insert Command");

    select({pass, shot});
    choose(commands, 1);
    EXPECT_EQ(shot->p_scriptData()->script_code(), u"") << "a script view that refuses edits takes no command";
}

class CodeButtonInspectorLinks : public CodeButtonInspector {
protected:
    ~CodeButtonInspectorLinks() override { platform::setContextMenuPresenter({}); }

    // Opens the pop-up's menu as its click does and chooses the item of that title ("" chooses
    // none); returns the menu's items as "title state enabled".
    std::vector<std::string> choose(LinkEditingPopUpButton_XB* popUp, const std::string& title)
    {
        std::vector<std::string> shown;
        platform::setContextMenuPresenter([&](NSMenu* menu) {
            NSMenuItem* chosen = nullptr;
            for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
                NSMenuItem* item = menu->itemAtIndex(i);
                shown.push_back(text(item->title()) + " " + std::to_string(item->state()) + " " +
                                std::to_string(item->isEnabled()));
                if (text(item->title()) == title)
                    chosen = item;
            }
            if (chosen)
                chosen->performAction();
        });
        popUp->performClick();
        return shown;
    }
    NSUInteger links() { return document_->countOfP_codeButtonLinks(); }
};

TEST_F(CodeButtonInspectorLinks, ThePopUpTicksTheLinksOfItsTypeAndTogglesTheChosenOne)
{
    addLink(pass, shot, CWLinkType_Activation);
    select({pass});
    LinkEditingPopUpButton_XB* popUp = mode->createLinkPopUp(CWLinkType_Activation);
    ASSERT_NE(popUp, nullptr);
    const std::vector<std::string> expected = {"Activation link 1 1", "Other 0 1", "Shot 1 1"};
    EXPECT_EQ(choose(popUp, "Shot"), expected) << "sorted by name after the ticked title";
    EXPECT_EQ(links(), 0u) << "choosing an existing link deletes it";
    choose(popUp, "Other");
    ASSERT_EQ(links(), 1u);
    const CWLink* made = document_->objectInP_codeButtonLinksAtIndex(0);
    EXPECT_EQ(made->fromButton(), pass);
    EXPECT_EQ(made->toButton(), other);
    EXPECT_EQ(made->type(), CWLinkType_Activation);
    EXPECT_EQ(text(popUp->title()), "Activation link") << "the pop-up keeps showing its type";

    // An exclusive link to a button already linked by activation is not valid.
    const std::vector<std::string> exclusive = choose(mode->createLinkPopUp(CWLinkType_Exclusive), "");
    EXPECT_EQ(exclusive.at(1), "Other 0 0");

    select({});
    EXPECT_EQ(choose(popUp, "").size(), 1u) << "without a selection only the title shows";
}

TEST_F(CodeButtonInspectorLinks, TheShowButtonHighlightsItsLinksWhileHeld)
{
    addLink(pass, shot, CWLinkType_Deactivation);
    select({pass});
    CodeAreaControlHighlighter_XB* before = area_->p_highlighter();
    LinkHighlightingButton_XB* show = mode->showLinksButton(CWLinkType_Deactivation);
    ASSERT_NE(show, nullptr);
    show->mouseDown(nullptr);
    const auto* shown = dynamic_cast<ButtonLinkHighlighter_XB*>(area_->p_highlighter());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->p_linkType(), CWLinkType_Deactivation);
    show->mouseUp(nullptr);
    EXPECT_EQ(area_->p_highlighter(), before);

    show->setEnabled(false);
    show->mouseDown(nullptr);
    EXPECT_EQ(area_->p_highlighter(), before) << "a disabled button ignores the press";
}
