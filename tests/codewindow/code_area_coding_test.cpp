// Presses in a coding button area: what each button type proposes by the state of its cell, what
// the cells show afterwards and which toggles are posted; hotkeys; lag expiry on the coding timer
// under a fake clock; entering, clearing and undoing.
#include "codewindow/code_area_control.h"
#include "codewindow/code_button_cell.h"
#include "codewindow/code_coding_target.h"
#include "codewindow/coding_target.h"
#include "objects/live_transcription_window.h"
#include "codewindow/code_window_controller.h"
#include "core/text/cf_strings.h"
#include "objects/older_timeline.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/date.h"
#include "platform/cf/number.h"
#include "spreadsheet/labels_tree.h"
#include "support/environment.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr CWButtonType Code = CWButtonType_Code;
constexpr CWButtonType Label = CWButtonType_Label;
constexpr CWButtonType Inactive = CWButtonType_Inactive;
constexpr CWButtonType Action = CWButtonType_Action;
constexpr CWActionType MakeMovie = CWActionType_NonTogglable;
constexpr CWActionType Toggle = CWActionType_Togglable;
constexpr double kNoLag = -1;
constexpr NSEventModifierFlags kFunctionKey = 1ul << 23;

// A target that takes every proposal as it is and remembers what it was given.
class EchoTarget : public NSObject, public CodeAreaControlCodingTarget_XB {
public:
    CodingEffects_XB* f_processEffects_inGraph_atEventTime_afterTheFactButtons(
        const CodingEffects_XB* effects, const CodingGraph_XB*, double eventTime,
        std::optional<CWButtonSet>* afterTheFactButtons) override
    {
        proposals.push_back(CFRef<CodingEffects_XB*>::adopt(effects->mutableCopy()));
        addedLabels.push_back(effects->addedLabelsByButton());
        removedLabels.push_back(effects->removedLabelsByButton());
        eventTimes.push_back(eventTime);
        modifiers.push_back(m_modifierFlags);
        if (afterTheFactButtons)
            *afterTheFactButtons = afterTheFact;
        return proposals.back().get();
    }
    void f_button_wasHeldDownForTimeInterval(CWButton*, double seconds) override { heldFor = seconds; }
    void f_setLiveTransciption_forButton(CFStringRef, CWButton*) override {}
    void f_clearActivatedButtons() override { ++clears; }
    CodingEffects_XB* f_undoLastEffectsProcessed() override { return undoEffects.get(); }
    bool f_hasActivatedButtons() const override { return false; }
    bool f_canUndoLastEffectsProcessed() const override { return undoEffects; }
    bool canDirectlyAddLabelsToButtons() const override { return true; }
    UInt32 modifierFlags() const override { return m_modifierFlags; }
    void setModifierFlags(UInt32 flags) override { m_modifierFlags = flags; }
    CFTypeID typeID() const override { return 0x45434854; }   // 'ECHT'

    // Forgets what it was given.
    void forget()
    {
        proposals.clear();
        addedLabels.clear();
        removedLabels.clear();
        eventTimes.clear();
        modifiers.clear();
    }

    std::vector<CFRef<CodingEffects_XB*>> proposals;
    // The labels each proposal adds to and takes off its buttons (a copy of the effects drops them).
    std::vector<CodingEffects_XB::LabelMap> addedLabels, removedLabels;
    std::vector<double> eventTimes;
    std::vector<UInt32> modifiers;
    std::optional<CWButtonSet> afterTheFact;
    CFRef<CodingEffects_XB*> undoEffects;
    std::optional<double> heldFor;
    int clears = 0;

private:
    UInt32 m_modifierFlags = 0;
};

struct ButtonDef {
    char id;
    CWButtonType type = Code;
    double lag = kNoLag;
    bool reactive = false;
    CWActionType actionType = MakeMovie;
    bool lit = false;
};

struct LinkDef {
    char from;
    char to;
    CWLinkType type;
};

// A coding area over buttons named by letters, bound to a button and a link controller (so that
// its order is the list's order), with a target and a record of the posted toggles ("+A", "-A").
class CodingArea {
public:
    CodingArea(const std::vector<ButtonDef>& buttons, const std::vector<LinkDef>& links,
               CodeAreaControlCodingTarget_XB* target)
    {
        auto buttonList = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const ButtonDef& def : buttons) {
            auto button = CFRef<CWButton*>::adopt(CWButton::init());
            const char name[] = {def.id, 0};
            button->setP_primaryName(CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8)));
            button->setP_codeButtonType(def.type);
            button->setP_actionType(def.actionType);
            button->setP_hasLagTime(def.lag != kNoLag);
            button->setP_lagTime(def.lag == kNoLag ? 0 : def.lag);
            button->setP_lagTimeIsReactive(def.reactive);
            button->setP_frame(CGRectMake(10 + 110 * CGFloat(byId_.size()), 10, 100, 40));
            CFArrayAppendValue(buttonList, button.get());
            byId_[def.id] = button;
        }
        auto linkList = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const LinkDef& def : links) {
            auto link = CFRef<CWLink*>::adopt(CWLink::init());
            link->setType(def.type);
            link->setFromButton(button(def.from));
            link->setToButton(button(def.to));
            CFArrayAppendValue(linkList, link.get());
        }
        buttonController_->setContent(buttonList);
        linkController_->setContent(linkList);
        area_->bind_toObject_withKeyPath_options(CFSTR("p_codeButtons"), buttonController_.get(), CFSTR("arrangedObjects"), nullptr);
        area_->bind_toObject_withKeyPath_options(CFSTR("p_buttonLinks"), linkController_.get(), CFSTR("arrangedObjects"), nullptr);
        area_->setP_codingTarget(target);
        area_->setP_isCoding(true);
        for (const ButtonDef& def : buttons) {
            if (def.lit)
                cell(def.id)->f_activateAtTime_playbackSpeedFactor(CFAbsoluteTimeGetCurrent(), 1.0);
        }
        token_ = NSNotificationCenter::defaultCenter()->addObserver(
            UserToggledCodeButtonNotification_XB, area_.get(), [this](const NSNotification& notification) {
                const auto* button = static_cast<const CWButton*>(
                    CFDictionaryGetValue(notification.userInfo(), CFSTR("codeButton")));
                const bool on = CFDictionaryGetValue(notification.userInfo(), CFSTR("wasActivated")) == kCFBooleanTrue;
                posted += (on ? "+" : "-") + ids(button);
            });
    }
    ~CodingArea()
    {
        NSNotificationCenter::defaultCenter()->removeObserver(token_);
        area_->setP_isCoding(false);
        area_->unbind(CFSTR("p_codeButtons"));
        area_->unbind(CFSTR("p_buttonLinks"));
    }

    CodeAreaControl_XB* operator->() const { return area_.get(); }
    CWButton* button(char id) const { return byId_.at(id).get(); }
    CodeButtonCell_XB* cell(char id) const { return area_->f_cellForButton(button(id)); }

    std::string ids(const CWButton* one) const
    {
        for (const auto& [id, button] : byId_)
            if (button.get() == one)
                return std::string(1, id);
        return "?";
    }
    std::string ids(const CWButtonSet& set) const
    {
        std::string result;
        for (const auto& [id, button] : byId_)
            if (set.contains(button.get()))
                result += id;
        return result;
    }
    // The letters of the buttons whose cells are lit.
    std::string lit() const
    {
        std::string result;
        for (const auto& [id, button] : byId_)
            if (cell(id)->p_isActivated())
                result += id;
        return result;
    }

    std::string posted;

private:
    CFRef<CodeAreaControl_XB*> area_ = CFRef<CodeAreaControl_XB*>::adopt(new CodeAreaControl_XB(NSMakeRect(0, 0, 600, 300)));
    CFRef<NSArrayController*> buttonController_ = CFRef<NSArrayController*>::adopt(new NSArrayController);
    CFRef<NSArrayController*> linkController_ = CFRef<NSArrayController*>::adopt(new NSArrayController);
    std::map<char, CFRef<CWButton*>> byId_;
    NSNotificationCenter::Token token_ = 0;
};

NSEvent* clickWithModifiers(NSEventModifierFlags modifiers)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        NSEventTypeLeftMouseDown, NSMakePoint(0, 0), modifiers, 0, 0, nullptr, 0, 1, 1);
}

// ---- The press tables ----

enum class Press { Click, SetOn, SetOff };

struct PressCase {
    const char* name;
    std::vector<ButtonDef> buttons;   // the first one, 'A', is pressed
    std::vector<LinkDef> links;
    Press press = Press::Click;
    NSEventModifierFlags modifiers = 0;
    // What the target is offered (letters); no proposal at all when all four are empty.
    std::string activatedCode, deactivated, labels, actions;
    std::string posted;
    std::string litAfter;
    std::string report = "";
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

const PressCase kPressCases[] = {
    // Clicks.
    {"CodeNotLit", {{'A'}}, {}, Press::Click, 0, "A", "", "", "", "+A", "A"},
    {"CodeLit", {{'A', Code, kNoLag, false, MakeMovie, true}}, {}, Press::Click, 0, "", "A", "", "", "-A", ""},
    {"LagCodeNotLit", {{'A', Code, 5}}, {}, Press::Click, 0, "A", "", "", "", "+A", "A"},
    {"ReactiveLagLitRestarts", {{'A', Code, 5, true, MakeMovie, true}}, {}, Press::Click, 0, "A", "", "", "", "+A", "A"},
    {"NonReactiveLagLitEndsAndStartsAgain", {{'A', Code, 5, false, MakeMovie, true}}, {}, Press::Click, 0, "A", "A", "", "", "-A+A", "A"},
    {"NonReactiveLagLitKeepsGraphsCodesAndLabelsOnly",
     {{'A', Code, 5, false, MakeMovie, true}, {'B'}, {'C'}, {'L', Label}, {'M', Action}},
     {{'A', 'B', CWLinkType_Activation}, {'A', 'L', CWLinkType_Activation}, {'A', 'M', CWLinkType_Activation},
      {'A', 'C', CWLinkType_Deactivation}},
     Press::Click, 0, "AB", "AC", "L", "", "-A+A", "AB"},
    {"Label", {{'L', Label}}, {}, Press::Click, 0, "", "", "L", "", "+L", ""},
    {"ToggleNotLit", {{'T', Action, kNoLag, false, Toggle}}, {}, Press::Click, 0, "", "", "", "T", "+T", "T"},
    {"ToggleLit", {{'T', Action, kNoLag, false, Toggle, true}}, {}, Press::Click, 0, "", "T", "", "", "-T", ""},
    {"MakeMovieFlashes", {{'M', Action}}, {}, Press::Click, 0, "", "", "", "M", "+M", ""},
    {"InactiveDoesNothing", {{'I', Inactive}}, {}, Press::Click, 0, "", "", "", "", "", ""},
    {"ExclusiveButtonGoesDark", {{'A'}, {'B', Code, kNoLag, false, MakeMovie, true}}, {{'A', 'B', CWLinkType_Exclusive}},
     Press::Click, 0, "A", "B", "", "", "+A", "A"},
    {"FunctionKeyKeepsExclusiveButtonLit", {{'A'}, {'B', Code, kNoLag, false, MakeMovie, true}},
     {{'A', 'B', CWLinkType_Exclusive}}, Press::Click, kFunctionKey, "A", "", "", "", "+A", "AB"},
    // Switching on and off.
    {"SetCodeOn", {{'A'}}, {}, Press::SetOn, 0, "A", "", "", "", "+A", "A"},
    {"SetLitLagCodeOnRestarts", {{'A', Code, 5, true, MakeMovie, true}}, {}, Press::SetOn, 0, "A", "", "", "", "+A", "A"},
    {"SetLitNonReactiveLagCodeOn", {{'A', Code, 5, false, MakeMovie, true}}, {}, Press::SetOn, 0, "A", "A", "", "", "+A", "A"},
    {"SetLitCodeOnDoesNothing", {{'A', Code, kNoLag, false, MakeMovie, true}}, {}, Press::SetOn, 0, "", "", "", "", "", "A"},
    {"SetCodeOff", {{'A', Code, kNoLag, false, MakeMovie, true}}, {}, Press::SetOff, 0, "", "A", "", "", "-A", ""},
    {"SetDarkCodeOffDoesNothing", {{'A'}}, {}, Press::SetOff, 0, "", "", "", "", "", ""},
    {"SetLabelOn", {{'L', Label}}, {}, Press::SetOn, 0, "", "", "L", "", "+L", ""},
    {"SetLabelOffDoesNothing", {{'L', Label}}, {}, Press::SetOff, 0, "", "", "", "", "", ""},
    {"SetToggleOn", {{'T', Action, kNoLag, false, Toggle}}, {}, Press::SetOn, 0, "", "", "", "T", "+T", "T"},
    {"SetMakeMovieOn", {{'M', Action}}, {}, Press::SetOn, 0, "", "", "", "M", "+M", ""},
    {"SetLitToggleOnDoesNothing", {{'T', Action, kNoLag, false, Toggle, true}}, {}, Press::SetOn, 0, "", "", "", "", "", "T"},
    {"SetToggleOff", {{'T', Action, kNoLag, false, Toggle, true}}, {}, Press::SetOff, 0, "", "T", "", "", "-T", ""},
    {"SetDarkToggleOffDoesNothing", {{'T', Action, kNoLag, false, Toggle}}, {}, Press::SetOff, 0, "", "", "", "", "", ""},
    {"SetInactiveOnDoesNothing", {{'I', Inactive}}, {}, Press::SetOn, 0, "", "", "", "", "", ""},
};

class PressTable : public testing::TestWithParam<PressCase> {
    NSAutoreleasePool pool_;
};

TEST_P(PressTable, ProposesShowsAndPosts)
{
    const PressCase& c = GetParam();
    const auto target = CFRef<EchoTarget*>::adopt(new EchoTarget);
    CodingArea area(c.buttons, c.links, target.get());
    CWButton* pressed = area.button(c.buttons.front().id);

    testing::internal::CaptureStderr();
    if (c.press == Press::Click)
        area->prv_codingButtonCellClickedOrHotkeyed_event(area->f_cellForButton(pressed), clickWithModifiers(c.modifiers));
    else
        area->f_setActivated_forButton(c.press == Press::SetOn, pressed);
    const std::string reports = testing::internal::GetCapturedStderr();

    if ((c.activatedCode + c.deactivated + c.labels + c.actions).empty()) {
        EXPECT_TRUE(target->proposals.empty());
    } else {
        ASSERT_EQ(target->proposals.size(), 1u);
        const CodingEffects_XB* proposed = target->proposals.front().get();
        EXPECT_EQ(area.ids(proposed->p_activatedCodeButtons()), c.activatedCode);
        EXPECT_EQ(area.ids(proposed->p_deactivatedButtons()), c.deactivated);
        EXPECT_EQ(area.ids(proposed->p_activatedLabelButtons()), c.labels);
        EXPECT_EQ(area.ids(proposed->p_activatedActionButtons()), c.actions);
    }
    EXPECT_EQ(area.posted, c.posted);
    EXPECT_EQ(area.lit(), c.litAfter);
    EXPECT_EQ(reports.find("Assertion"), std::string::npos) << reports;
}

INSTANTIATE_TEST_SUITE_P(Presses, PressTable, testing::ValuesIn(kPressCases),
                         [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

class AreaCoding : public testing::Test {
protected:
    NSAutoreleasePool pool_;
    CFRef<EchoTarget*> target_ = CFRef<EchoTarget*>::adopt(new EchoTarget);
};

TEST_F(AreaCoding, AClickHandsItsModifiersToTheTargetAndAHotkeyHandsNone)
{
    CodingArea area({{'A'}}, {}, target_.get());
    const NSPoint overA = area->convertPoint_toView(NSMakePoint(50, 30), nullptr);
    area->mouseDown(
        NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeLeftMouseDown, overA, NSEventModifierFlagCommand, 0, 0, nullptr, 0, 1, 1));
    EXPECT_EQ(area.lit(), "A");
    EXPECT_EQ(area->tempVar(TEMP_VAR_CODING_MODIFIERS), nullptr);
    EXPECT_EQ(area->tempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB), area.cell('A'));
    ASSERT_EQ(target_->modifiers.size(), 1u);
    EXPECT_EQ(target_->modifiers[0], NSEventModifierFlagCommand);

    area.button('A')->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(
        NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("a"), CFSTR("a"), false, 0)));
    EXPECT_TRUE(area->f_triggerHotkeysForKeyEvent(
        NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("a"), CFSTR("a"), false, 0)));
    ASSERT_EQ(target_->modifiers.size(), 2u);
    EXPECT_EQ(target_->modifiers[1], 0u);
}

TEST_F(AreaCoding, HotkeysPressTheFirstMatchingButtonOnly)
{
    constexpr UInt16 kKeyA = 0;
    constexpr UInt16 kKeyB = 11;
    auto key = [](UInt16 keyCode, NSEventModifierFlags flags, bool repeat = false) {
        return NSEvent::keyEventWithType(NSEventTypeKeyDown, flags, CFSTR("a"), CFSTR("a"), repeat, keyCode);
    };
    CodingArea area({{'A'}, {'S'}, {'C'}}, {}, target_.get());
    area.button('A')->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(key(kKeyA, 0)));
    area.button('S')->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(key(kKeyA, NSEventModifierFlagShift)));
    area.button('C')->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(key(kKeyA, 0)));

    struct Case {
        const char* name;
        const NSEvent* event;
        bool taken;
        const char* posted;
    };
    const Case cases[] = {
        {"plain key: the first of two buttons", key(kKeyA, 0), true, "+A"},
        {"a repeat of the held key is taken without a press", key(kKeyA, 0, true), true, ""},
        {"Shift: only the Shift hotkey", key(kKeyA, NSEventModifierFlagShift), true, "+S"},
        {"Caps Lock makes no difference", key(kKeyA, NSEventModifierFlagCapsLock), true, "-A"},
        {"another key", key(kKeyB, 0), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area.posted.clear();
        EXPECT_EQ(area->f_triggerHotkeysForKeyEvent(c.event), c.taken);
        EXPECT_EQ(area.posted, c.posted);
    }
    EXPECT_EQ(area.lit(), "S");

    area->setP_isCoding(false);
    EXPECT_FALSE(area->f_triggerHotkeysForKeyEvent(key(kKeyA, 0)));
}

TEST_F(AreaCoding, LagCodesEndOnTheTimerWhenTheirLagRunsOutButNotWhileHeld)
{
    testsupport::ScopedFakeClock clock;
    CodingArea area({{'A', Code, 5}, {'B', Code, 2}}, {}, target_.get());
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('A'), clickWithModifiers(0));
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('B'), clickWithModifiers(0));
    area->setTempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB, area.cell('B'));
    area.posted.clear();
    target_->forget();

    clock.advance(4.9);
    area->prv_codingTimerFired();
    EXPECT_EQ(area.lit(), "AB");
    EXPECT_TRUE(target_->proposals.empty());

    clock.advance(0.2);
    area->prv_codingTimerFired();
    EXPECT_EQ(area.lit(), "B");   // held down past its lag: its release ends it
    ASSERT_EQ(target_->proposals.size(), 1u);
    EXPECT_EQ(area.ids(target_->proposals[0]->p_deactivatedButtons()), "A");
    EXPECT_FALSE(target_->proposals[0]->p_cutLagTimesShort());
    EXPECT_DOUBLE_EQ(target_->eventTimes[0], clock.uptimeSeconds());
    EXPECT_EQ(area.posted, "");   // codes ended by their lag time post nothing
}

TEST_F(AreaCoding, ReleasingALagButtonHeldPastItsLagEndsItAtTheRelease)
{
    testsupport::ScopedFakeClock clock;
    CodingArea area({{'A', Code, 2}, {'B', Code, 2}}, {}, target_.get());
    area->prv_codingLeftMouseDown(clickWithModifiers(0));   // no cell at the origin: nothing
    EXPECT_TRUE(target_->proposals.empty());

    for (char id : {'A', 'B'}) {
        area->setTempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB, area.cell(id));
        area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell(id), clickWithModifiers(0));
    }
    target_->forget();
    clock.advance(1);
    area->prv_codingLeftMouseUp(clickWithModifiers(0));   // B released within its lag
    EXPECT_EQ(area.lit(), "AB");
    EXPECT_EQ(area->tempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB), nullptr);

    area->setTempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB, area.cell('A'));
    clock.advance(2);
    const double release = clock.uptimeSeconds() - 0.5;
    area->prv_codingLeftMouseUp(NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        NSEventTypeLeftMouseUp, NSMakePoint(0, 0), 0, release, 0, nullptr, 0, 1, 1));
    ASSERT_TRUE(target_->heldFor);
    EXPECT_NEAR(*target_->heldFor, 2.5, 1e-6);
    ASSERT_EQ(target_->proposals.size(), 1u);
    EXPECT_EQ(area.ids(target_->proposals[0]->p_deactivatedButtons()), "A");
    EXPECT_DOUBLE_EQ(target_->eventTimes[0], release);
    EXPECT_EQ(area.lit(), "B");
}

TEST_F(AreaCoding, WithTheTimelinePausedALitLagCodeEndsAtTheNextTick)
{
    const auto target = CFRef<CodeCodingTarget_XB*>::adopt(CodeCodingTarget_XB::init());
    CodingArea area({{'A', Code, 5, false, MakeMovie, true}, {'B', Code, kNoLag, false, MakeMovie, true}}, {}, target.get());
    EXPECT_TRUE(area->isTimelinePausedDuringCoding());
    area->prv_codingTimerFired();
    EXPECT_EQ(area.lit(), "B");

    target->setP_useCaptureTimeInsteadOfTimelineTime(true);
    EXPECT_FALSE(area->isTimelinePausedDuringCoding());
}

TEST_F(AreaCoding, EnteringAllEndsTheLitCodesThatAllowItAndPostsTheirRelease)
{
    CodingArea area({{'A', Code, 5, false, MakeMovie, true}, {'B', Code, kNoLag, false, MakeMovie, true},
                     {'C', Code, kNoLag, false, MakeMovie, true}, {'D'}},
                    {}, target_.get());
    area.button('C')->setP_blockDeactivateAll(true);
    area->f_enterAllActiveButtons();
    ASSERT_EQ(target_->proposals.size(), 1u);
    EXPECT_EQ(area.ids(target_->proposals[0]->p_deactivatedButtons()), "AB");
    EXPECT_TRUE(target_->proposals[0]->p_cutLagTimesShort());
    EXPECT_EQ(area.lit(), "C");
    EXPECT_TRUE(area.posted == "-A-B" || area.posted == "-B-A") << area.posted;

    area.posted.clear();
    area->f_enterAllActiveButtons();   // nothing left that may end
    EXPECT_EQ(target_->proposals.size(), 1u);
    EXPECT_EQ(area.posted, "");
}

TEST_F(AreaCoding, ClearingForgetsEveryCodeWithoutAProposalOrAPost)
{
    CodingArea area({{'A', Code, 5, false, MakeMovie, true}, {'B', Code, kNoLag, false, MakeMovie, true}}, {}, target_.get());
    CWButtonSet ended;
    CWButtonSetAdd(ended, area.button('A'));
    target_->afterTheFact = ended;
    area->f_setActivated_forButton(false, area.button('A'));
    EXPECT_TRUE(area.cell('A')->p_displayAfterTheFactIndicator());

    area->f_clearAllActiveButtons();
    EXPECT_EQ(target_->clears, 1);
    EXPECT_EQ(area.lit(), "");
    EXPECT_FALSE(area.cell('A')->p_displayAfterTheFactIndicator());
    EXPECT_EQ(target_->proposals.size(), 1u);
    EXPECT_EQ(area.posted, "-A");
}

TEST_F(AreaCoding, AfterTheFactIndicatorsFollowTheTargetsAnswer)
{
    CodingArea area({{'A'}, {'B'}}, {}, target_.get());
    CWButtonSet ended;
    CWButtonSetAdd(ended, area.button('A'));
    CWButtonSetAdd(ended, area.button('B'));
    target_->afterTheFact = ended;
    area->f_setActivated_forButton(true, area.button('A'));
    EXPECT_TRUE(area.cell('A')->p_displayAfterTheFactIndicator());
    EXPECT_TRUE(area.cell('B')->p_displayAfterTheFactIndicator());

    target_->afterTheFact->erase(target_->afterTheFact->find(area.button('A')));
    area->f_setActivated_forButton(true, area.button('B'));
    EXPECT_FALSE(area.cell('A')->p_displayAfterTheFactIndicator());
    EXPECT_TRUE(area.cell('B')->p_displayAfterTheFactIndicator());

    area->setP_isCoding(false);   // leaving coding clears them
    EXPECT_FALSE(area.cell('B')->p_displayAfterTheFactIndicator());
}

TEST_F(AreaCoding, UndoShowsTheTargetsEffectsAndPostsNothing)
{
    CodingArea area({{'A', Code, kNoLag, false, MakeMovie, true}, {'B'}}, {}, target_.get());
    CWButtonSet ended;
    CWButtonSetAdd(ended, area.button('B'));
    target_->afterTheFact = ended;
    area->f_setActivated_forButton(true, area.button('B'));
    area.posted.clear();

    MutableCodingEffects_XB* undo = MutableCodingEffects_XB::init();
    CWButtonSetAdd(undo->p_mutableDeactivatedButtons(), area.button('A'));
    target_->undoEffects = CFRef<CodingEffects_XB*>::adopt(undo);
    area->f_undoLastCodingAction();
    EXPECT_EQ(area.lit(), "B");
    EXPECT_EQ(area.posted, "");
    EXPECT_TRUE(area.cell('B')->p_displayAfterTheFactIndicator());

    area->setP_isCoding(false);
    area->f_undoLastCodingAction();   // not coding: nothing
}

TEST_F(AreaCoding, ALabelAppliedDuringCodingGoesToTheTargetWithItsIdentifier)
{
    CodingArea area({{'A'}}, {}, target_.get());
    EXPECT_TRUE(area->applyLabelDuringCoding_group_identifier(CFSTR("Left"), CFSTR("Side"), CFSTR("side")));
    ASSERT_EQ(target_->proposals.size(), 1u);
    const CodingEffects_XB* proposed = target_->proposals[0].get();
    ASSERT_EQ(proposed->p_activatedLabelButtons().size(), 1u);
    const CWButton* label = proposed->p_activatedLabelButtons().begin()->get();
    EXPECT_EQ(label->p_codeButtonType(), CWButtonType_Label);
    EXPECT_TRUE(CFEqual(label->p_primaryName(), CFSTR("Left")));
    EXPECT_TRUE(CFEqual(label->p_secondaryName(), CFSTR("Side")));
    EXPECT_TRUE(CFEqual(proposed->p_labelIdentifier(), CFSTR("side")));
    EXPECT_EQ(area.posted, "");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(area->applyLabelDuringCoding_group_identifier(CFSTR(""), nullptr, nullptr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[label length] > 0"), std::string::npos);
    area->setP_isCoding(false);
    EXPECT_FALSE(area->applyLabelDuringCoding_group_identifier(CFSTR("Left"), nullptr, nullptr));
    EXPECT_EQ(target_->proposals.size(), 1u);
}

// ---- A coding session through the area into a timeline ----

class TimelineDelegate : public CodeCodingModeDelegate_XB {
public:
    Timeline_XB* f_timelineBeingCoded() override { return timeline.get(); }
    double f_defaultLeadTimeForCoding() const override { return 2; }

    CFRef<Timeline_XB*> timeline;
};

class CodingIntoTimeline : public WrappedTimeline {
protected:
    CodingIntoTimeline()
    {
        delegate_.timeline = CFRef<Timeline_XB*>::adopt(Timeline_XB::initWithUnderlyingTimeline(timeline_));
        target_->setP_delegate(&delegate_);
    }

    // The paused play-head stands at the coding time; a second of event time passes before it.
    void at(double codingTime)
    {
        clock_.advance(1);
        timeline_->set_view_start(codingTime);
    }
    std::vector<std::pair<double, double>> instances(CFStringRef rowName) const
    {
        std::vector<std::pair<double, double>> found;
        if (KQTimelineRowWrapper* row = wrapper_->rowWithName(rowName)) {
            row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
                if (!instance->instance()->is_deleted())
                    found.emplace_back(instance->startTime(), instance->endTime());
            });
        }
        return found;
    }
    std::vector<std::string> labels(CFStringRef rowName) const
    {
        std::vector<std::string> names;
        KQTimelineRowWrapper* row = wrapper_->rowWithName(rowName);
        KQTimelineInstanceWrapper* instance = row && row->instanceCount() ? row->instanceAtIndex(0) : nullptr;
        NSArray* list = instance ? instance->labels() : nullptr;
        for (CFIndex i = 0; list && i < CFArrayGetCount(list); ++i)
            names.push_back(CFStringToUTF8(static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(list, i))->name()));
        return names;
    }
    static const NSEvent* key(UInt16 keyCode)
    {
        return NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("p"), CFSTR("p"), false, keyCode);
    }

    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_;
    TimelineDelegate delegate_;
    CFRef<CodeCodingTarget_XB*> target_ = CFRef<CodeCodingTarget_XB*>::adopt(CodeCodingTarget_XB::init());
};

TEST_F(CodingIntoTimeline, AClickAndAHotkeyMakeALabelledInstanceThatUndoTakesBack)
{
    constexpr UInt16 kKeyP = 35;
    CodingArea area({{'P'}, {'L', Label}}, {}, target_.get());
    area.button('P')->setP_primaryName(CFSTR("Pass"));
    area.button('P')->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(key(kKeyP)));
    area.button('L')->setP_primaryName(CFSTR("Left"));

    at(10);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('P'), clickWithModifiers(0));
    at(15);
    EXPECT_TRUE(area->f_triggerHotkeysForKeyEvent(key(kKeyP)));
    at(16);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('L'), clickWithModifiers(0));

    EXPECT_EQ(instances(CFSTR("Pass")), (std::vector<std::pair<double, double>>{{8, 15}}));
    EXPECT_EQ(labels(CFSTR("Pass")), std::vector<std::string>{"Left"});
    EXPECT_EQ(area.posted, "+P-P+L");
    EXPECT_EQ(area.lit(), "");
    EXPECT_TRUE(area.cell('P')->p_displayAfterTheFactIndicator());

    area->f_undoLastCodingAction();   // the label
    EXPECT_EQ(labels(CFSTR("Pass")), std::vector<std::string>{});
    EXPECT_EQ(instances(CFSTR("Pass")).size(), 1u);
}

TEST_F(CodingIntoTimeline, EnteringAllEndsTheActiveCodesNowAndClearingMakesNothing)
{
    CodingArea area({{'A'}, {'B'}}, {}, target_.get());
    area.button('A')->setP_primaryName(CFSTR("Attack"));
    area.button('B')->setP_primaryName(CFSTR("Block"));
    at(10);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('A'), clickWithModifiers(0));
    at(12);
    area->f_enterAllActiveButtons();
    EXPECT_EQ(instances(CFSTR("Attack")), (std::vector<std::pair<double, double>>{{8, 12}}));

    at(20);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('B'), clickWithModifiers(0));
    at(25);
    area->f_clearAllActiveButtons();
    area->f_enterAllActiveButtons();
    EXPECT_EQ(instances(CFSTR("Block")), (std::vector<std::pair<double, double>>{}));
    EXPECT_FALSE(target_->f_hasActivatedButtons());
}

}  // namespace

namespace {

std::string transcriptionOf(KQTimelineRowWrapper* row, CFIndex index)
{
    KQTimelineInstanceWrapper* instance = row && row->instanceCount() > index ? row->instanceAtIndex(index) : nullptr;
    return instance && instance->transcription() ? CFStringToUTF8(instance->transcription()) : std::string();
}

}  // namespace

TEST_F(CodingIntoTimeline, LiveTranscriptionWindowsFollowTheirCodesAndKeepTheTextTyped)
{
    CodingArea area({{'P'}, {'Q'}}, {}, target_.get());
    area.button('P')->setP_primaryName(CFSTR("Pass"));
    area.button('P')->setP_showLiveTranscription(true);
    area.button('Q')->setP_primaryName(CFSTR("Quick"));
    area.button('Q')->setP_showLiveTranscription(true);
    area.button('Q')->setP_showLiveTranscriptionOnActivation(false);

    at(10);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('P'), clickWithModifiers(0));
    KQLiveTranscriptionWindow* window = area->f_liveTranscriptionWindowForButton(area.button('P'));
    ASSERT_NE(window, nullptr) << "opened on activation";
    EXPECT_EQ(window->context(), static_cast<CFTypeRef>(area.button('P')));
    window->textView()->setString(CFSTR("long\tball\r"));
    at(15);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('P'), clickWithModifiers(0));
    EXPECT_EQ(area->f_liveTranscriptionWindowForButton(area.button('P')), nullptr) << "a code without lag closes it";
    EXPECT_EQ(transcriptionOf(wrapper_->rowWithName(CFSTR("Pass")), 0), "longball")
        << "the text typed while the code ran, without tabs and line breaks";

    at(20);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('Q'), clickWithModifiers(0));
    EXPECT_EQ(area->f_liveTranscriptionWindowForButton(area.button('Q')), nullptr) << "not on activation";
    at(25);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('Q'), clickWithModifiers(0));
    window = area->f_liveTranscriptionWindowForButton(area.button('Q'));
    ASSERT_NE(window, nullptr) << "opened for the new instance";
    window->close();
    EXPECT_EQ(transcriptionOf(wrapper_->rowWithName(CFSTR("Quick")), 0), "") << "an empty window changes nothing";
    at(30);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('Q'), clickWithModifiers(0));
    at(35);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('Q'), clickWithModifiers(0));
    window = area->f_liveTranscriptionWindowForButton(area.button('Q'));
    ASSERT_NE(window, nullptr);
    window->textView()->setString(CFSTR("afterwards"));
    window->close();
    EXPECT_EQ(area->f_liveTranscriptionWindowForButton(area.button('Q')), nullptr);
    EXPECT_EQ(transcriptionOf(wrapper_->rowWithName(CFSTR("Quick")), 1), "afterwards");
}

TEST_F(CodingIntoTimeline, LiveTranscriptionWindowsStayOneLevelAboveTheirCodeWindow)
{
    CodingArea area({{'P'}}, {}, target_.get());
    auto* codeWindow = new NSWindow(NSMakeRect(0, 0, 400, 300), NSWindowStyleMaskTitled);
    codeWindow->setReleasedWhenClosed(false);
    NSWindow_setContentView(codeWindow, area.operator->());
    area.button('P')->setP_showLiveTranscription(true);
    at(10);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('P'), clickWithModifiers(0));
    KQLiveTranscriptionWindow* transcription = area->f_liveTranscriptionWindowForButton(area.button('P'));
    ASSERT_NE(transcription, nullptr);
    for (NSInteger level : {NSFloatingWindowLevel, NSNormalWindowLevel}) {
        codeWindow->setLevel(level);
        NSNotificationCenter::defaultCenter()->postNotificationName(KQCodeWindowLevelChangedNotification, codeWindow);
        EXPECT_EQ(transcription->window()->level(), level + 1);
    }
    transcription->close();
    codeWindow->close();
    codeWindow->release();
}

TEST_F(CodingIntoTimeline, TheLiveNotesWindowOpensForTheCodePressedLast)
{
    CodingArea area({{'A'}, {'B'}}, {}, target_.get());
    EXPECT_EQ(area->buttonToLinkLiveNotesWindowTo(), nullptr);
    EXPECT_FALSE(area->showLiveNotesWindow()) << "no code is running";
    at(10);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('A'), clickWithModifiers(0));
    at(12);
    area->prv_codingButtonCellClickedOrHotkeyed_event(area.cell('B'), clickWithModifiers(0));
    EXPECT_EQ(area->buttonToLinkLiveNotesWindowTo(), area.button('B'));
    ASSERT_TRUE(area->showLiveNotesWindow());
    KQLiveTranscriptionWindow* window = area->f_liveTranscriptionWindowForButton(area.button('B'));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->context(), static_cast<CFTypeRef>(area.button('B')));
    area->setP_isCoding(false);
    EXPECT_FALSE(area->showLiveNotesWindow()) << "outside coding";
}

namespace {

NSMenuItem* itemTitled(NSMenu* menu, const char* title)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i)
        if (CFStringToUTF8(menu->itemAtIndex(i)->title()) == title)
            return menu->itemAtIndex(i);
    return nullptr;
}

CFRef<CFArrayRef> labelPath(std::initializer_list<CFStringRef> names)
{
    std::vector<const void*> values(names.begin(), names.end());
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values.data(), CFIndex(values.size()), &kCFTypeArrayCallBacks));
}

}  // namespace

TEST_F(AreaCoding, TheAddLabelsMenuStartsTheCodeWithALabelOfTheTreeAndTakesItOffAgain)
{
    CodingArea area({{'A'}, {'L', Label}}, {}, target_.get());
    const auto addLabels = [&] {
        CFRef<NSMenu*> menu = area->prv_contextMenuForButton(area.button('A'));
        NSMenuItem* first = menu ? menu->itemAtIndex(0) : nullptr;
        EXPECT_TRUE(first && CFStringToUTF8(first->title()) == "Add labels" && first->tag() == 246135);
        return CFRef<NSMenu*>::retain(first ? first->submenu() : nullptr);
    };
    CFRef<NSMenu*> none = addLabels();
    ASSERT_TRUE(none);
    ASSERT_EQ(none->numberOfItems(), 1);
    EXPECT_EQ(CFStringToUTF8(none->itemAtIndex(0)->title()), "No open labels tree");
    EXPECT_FALSE(none->itemAtIndex(0)->isEnabled());
    CFRef<NSMenu*> labelMenu = area->prv_contextMenuForButton(area.button('L'));
    EXPECT_FALSE(itemTitled(labelMenu.get(), "Add labels")) << "a label button has no such item";

    // A labels tree of two groups; the window goes with the test, however it ends.
    const auto tree = std::unique_ptr<OpaqueWindowPtr, void (*)(WindowRef)>(LABELS_TREE__New_Labels_Tree_Window(), DisposeWindow);
    ASSERT_NE(tree, nullptr);
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(tree.get(), labelPath({CFSTR("Corner"), CFSTR("Set piece")}).get(), 0);
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(tree.get(), labelPath({CFSTR("Shot"), CFSTR("Attack")}).get(), 0);
    CFRef<NSMenu*> labels = addLabels();
    NSMenuItem* setPiece = itemTitled(labels.get(), "Set piece");
    NSMenuItem* attack = itemTitled(labels.get(), "Attack");
    ASSERT_TRUE(setPiece && setPiece->submenu() && attack && attack->submenu());
    NSMenuItem* corner = itemTitled(setPiece->submenu(), "Corner");
    NSMenuItem* shot = itemTitled(attack->submenu(), "Shot");
    ASSERT_TRUE(corner && shot);

    struct Step {
        NSMenuItem* item;
        const char* activated;   // the code buttons the choice starts
        bool removes;
        const char* name;
        const char* group;   // null: none
    };
    const Step steps[] = {
        {corner, "A", false, "Corner", "Set piece"},   // an inactive code starts with the label
        {shot, "", false, "Shot", "Attack"},           // a running code takes it
        {corner, "", true, "Corner", "Set piece"},     // chosen again: taken off
    };
    for (const Step& step : steps) {
        target_->forget();
        ASSERT_TRUE(step.item->performAction());
        ASSERT_EQ(target_->proposals.size(), 1u) << step.name;
        const CodingEffects_XB* proposed = target_->proposals.front().get();
        EXPECT_EQ(area.ids(proposed->p_activatedCodeButtons()), step.activated) << step.name;
        const auto& labelsOf = step.removes ? target_->removedLabels.front() : target_->addedLabels.front();
        const auto found = labelsOf.find(area.button('A'));
        ASSERT_NE(found, labelsOf.end()) << step.name;
        EXPECT_EQ(CFStringToUTF8(found->second->name()), step.name);
        EXPECT_EQ(found->second->group() ? CFStringToUTF8(found->second->group()) : "(none)",
                  step.group ? step.group : "(none)");
        EXPECT_EQ(area.lit(), "A") << step.name;
    }
    EXPECT_EQ(corner->state(), NSOffState) << "on after the first choice, off after the second";
    EXPECT_EQ(shot->state(), NSOnState);
    target_->forget();
    attack->performAction();
    EXPECT_TRUE(target_->proposals.empty()) << "a group is no label";
}

namespace {

QAction* actionTitled(QMenu* menu, const char* title)
{
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->text() == QLatin1String(title))
            return action;
    return nullptr;
}

// Highlights the items titled, from the context menu on screen into the submenus they open, as the
// pointer would: every other submenu is closed, and the last submenu opened highlights nothing.
void highlightOnScreen(std::initializer_list<const char*> titles)
{
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    while (menu && qobject_cast<QMenu*>(menu->parentWidget()))
        menu = qobject_cast<QMenu*>(menu->parentWidget());
    for (const char* title : titles) {
        QAction* action = actionTitled(menu, title);
        ASSERT_NE(action, nullptr) << title;
        for (QAction* other : menu->actions())
            if (other != action && other->menu())
                other->menu()->hide();
        menu->setActiveAction(action);
        QMenu* opened = action->menu();
        if (!opened)
            return;
        if (!opened->isVisible())
            opened->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
        opened->setActiveAction(nullptr);
        menu = opened;
    }
}

}  // namespace

// With Command pressed while the "Add labels" submenu is open on screen, the highlighted item,
// followed into the highlighted group's submenu, is chosen and its tick shows at once; one press
// chooses once, and a press over a group or an item of another menu chooses nothing.
TEST_F(AreaCoding, CommandChoosesTheHighlightedLabelOncePerPress)
{
    CodingArea area({{'A'}}, {}, target_.get());
    const auto tree = std::unique_ptr<OpaqueWindowPtr, void (*)(WindowRef)>(LABELS_TREE__New_Labels_Tree_Window(), DisposeWindow);
    ASSERT_NE(tree, nullptr);
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(tree.get(), labelPath({CFSTR("Corner"), CFSTR("Set piece")}).get(), 0);
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(tree.get(), labelPath({CFSTR("Shot"), CFSTR("Attack")}).get(), 0);
    CFRef<NSMenu*> menu = area->prv_contextMenuForButton(area.button('A'));
    NSMenu* labels = menu->itemAtIndex(0)->submenu();
    NSMenuItem* setPiece = itemTitled(labels, "Set piece");
    ASSERT_TRUE(setPiece && setPiece->submenu());
    NSMenuItem* corner = itemTitled(setPiece->submenu(), "Corner");
    ASSERT_TRUE(corner);

    const auto command = [](bool down) {
        OpaqueEventRef changed;
        changed.eventClass = kEventClassKeyboard;
        changed.eventKind = kEventRawKeyModifiersChanged;
        changed.physicalModifiers = down ? kPhysicalControlKey : 0;
        platform::recordInputEvent(changed);
    };
    const struct {
        const char* name;
        bool commandDown;
        std::initializer_list<const char*> highlighted;
        std::size_t proposals;
        bool cornerTicked;   // as the menu on screen shows it
    } ticks[] = {
        {"no Command", false, {"Add labels", "Set piece", "Corner"}, 0, false},
        {"a group", true, {"Add labels", "Set piece"}, 0, false},
        {"another menu's item", true, {"Edit name"}, 0, false},
        {"the press moves onto the label", true, {"Add labels", "Set piece", "Corner"}, 1, true},
        {"held on", true, {"Add labels", "Set piece", "Corner"}, 0, true},
        {"held while moving to another group's label", true, {"Add labels", "Attack", "Shot"}, 0, true},
        {"released", false, {"Add labels", "Set piece", "Corner"}, 0, true},
        {"pressed again: taken off", true, {"Add labels", "Set piece", "Corner"}, 1, false},
    };
    bool shown = false;
    const auto ticking = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.05, false, [&](NSTimer*) {
        shown = QApplication::activePopupWidget() != nullptr;
        for (const auto& tick : ticks) {
            target_->forget();
            command(tick.commandDown);
            highlightOnScreen(tick.highlighted);
            area->doKeyPressesDuringLabelsMenu(labels);
            EXPECT_EQ(target_->proposals.size(), tick.proposals) << tick.name;
            auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            while (top && qobject_cast<QMenu*>(top->parentWidget()))
                top = qobject_cast<QMenu*>(top->parentWidget());
            QAction* add = actionTitled(top, "Add labels");
            QAction* group = add ? actionTitled(add->menu(), "Set piece") : nullptr;
            QAction* shownCorner = group ? actionTitled(group->menu(), "Corner") : nullptr;
            ASSERT_NE(shownCorner, nullptr) << tick.name;
            EXPECT_EQ(shownCorner->isChecked(), tick.cornerTicked) << tick.name;
        }
        platform::cancelMenuTracking();
    }));
    // The window events still queued (the focus moving to a window made or hidden before) are
    // handled before the right click, as the run loop handles them: delivered inside the menu's
    // loop, such a focus change makes the application inactive and closes the menu at once.
    QCoreApplication::processEvents();
    platform::popUpContextMenu_forView(menu.get(), nullptr);
    ticking->invalidate();   // a menu that closed before it ticked leaves the ticks unplayed
    command(false);
    EXPECT_TRUE(shown);
    EXPECT_EQ(corner->state(), NSOffState) << "chosen twice: on, then off";
    ASSERT_EQ(target_->removedLabels.size(), 1u);
    EXPECT_EQ(target_->removedLabels.front().count(area.button('A')), 1u);
}

