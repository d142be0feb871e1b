// Button scripts reading and changing code buttons: reads see the run's cached buttons (so a
// value one script sends is what the next reads), changes reach the live buttons only when the run
// is written back, and live presses, states and labels go to the window on the main thread.
#include "scripting/script_code_windows.h"
#include "scripting/script_manager.h"
#include "support/environment.h"
#include "tests/analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

struct FakeButton {
    std::u16string name;
    std::u16string identifier;
    std::u16string output;
    CFRef<script_data_threads_WX*> record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    KQCachedCodeButton::Properties applied;   // what the last write-back set
    std::set<std::string> appliedKeys;
    bool down = false;
};

struct FakeWindow {
    std::u16string title;
    std::list<FakeButton> buttons;
};

class FakeCodeWindows final : public KQScriptCodeWindows {
public:
    std::list<FakeWindow> windows;   // front first
    std::vector<std::u16string> labels;
    bool acceptLabels = true;

    FakeWindow* windowFor(const script_data_threads_WX& run, const std::u16string* title)
    {
        for (FakeWindow& window : windows) {
            if (title ? window.title == *title : owns(window, run))
                return &window;
        }
        return title || windows.empty() ? nullptr : &windows.front();
    }
    static bool owns(const FakeWindow& window, const script_data_threads_WX& run)
    {
        for (const FakeButton& button : window.buttons)
            if (button.record.get() == &run)
                return true;
        return false;
    }
    FakeButton* button(FakeWindow& window, std::u16string_view name)
    {
        for (FakeButton& button : window.buttons)
            if (button.name == name)
                return &button;
        return nullptr;
    }

    std::unique_ptr<KQScriptCodeWindowData> windowData(const script_data_threads_WX& run,
                                                       const std::u16string* title) override
    {
        FakeWindow* window = windowFor(run, title);
        if (!window)
            return nullptr;
        auto data = std::make_unique<KQScriptCodeWindowData>();
        data->title = window->title;
        data->window = window;
        for (FakeButton& button : window->buttons) {
            KQCachedCodeButton::Properties properties;
            properties.primaryName = button.name;
            properties.identifier = button.identifier;
            properties.output = button.output;
            properties.opacity = 1;
            data->buttons.push_back(std::make_unique<KQCachedCodeButton>(&button, button.record.get(), properties));
        }
        return data;
    }
    void apply(KQScriptCodeWindowData& data) override
    {
        for (auto& cached : data.buttons)
            for (FakeWindow& window : windows)
                for (FakeButton& button : window.buttons)
                    if (cached->isCodeButton(&button)) {
                        auto [properties, keys] = cached->takeChanges();
                        button.applied = properties;
                        button.appliedKeys = keys;
                        if (keys.count("output"))
                            button.output = properties.output;
                    }
    }
    void pushButton(const script_data_threads_WX& run, const std::u16string* name, const std::u16string* title,
                    bool down) override
    {
        if (FakeWindow* window = windowFor(run, title))
            for (FakeButton& button : window->buttons)
                if (name ? button.name == *name : button.record.get() == &run)
                    button.down = down;
    }
    bool buttonState(const script_data_threads_WX& run, const std::u16string& name, const std::u16string* title) override
    {
        FakeWindow* window = windowFor(run, title);
        FakeButton* found = window ? button(*window, name) : nullptr;
        return found && found->down;
    }
    bool addLabel(const script_data_threads_WX&, const std::u16string& label, const std::u16string&,
                  const std::u16string&) override
    {
        if (acceptLabels)
            labels.push_back(label);
        return acceptLabels;
    }
    void moveButton(const script_data_threads_WX&, bool) override {}
};

class ButtonCommands : public testing::Test {
protected:
    ButtonCommands()
    {
        FakeWindow& front = fake_.windows.emplace_back(FakeWindow{u"Match", {}});
        own_ = &addButton(front, u"Own", u"o1", u"");
        goals_ = &addButton(front, u"Goals", u"g1", u"3");
        shots_ = &addButton(front, u"Shots", u"s1", u"");
        shots_->record->setScript_code(u"SHOW 7");
        FakeWindow& other = fake_.windows.emplace_back(FakeWindow{u"Other", {}});
        addButton(other, u"Goals", u"g2", u"12");
        setScriptCodeWindows(&fake_);
        for (FakeWindow& window : fake_.windows)
            for (FakeButton& button : window.buttons)
                button.record->set_values_and_copy();
    }
    ~ButtonCommands() override
    {
        manager().applyChangesToAllCodeWindows();
        setScriptCodeWindows(nullptr);
    }
    static script_controller_WX& manager() { return script_controller_WX::sharedManager(); }
    static FakeButton& addButton(FakeWindow& window, std::u16string name, std::u16string id, std::u16string output)
    {
        FakeButton& button = window.buttons.emplace_back();
        button.name = std::move(name);
        button.identifier = std::move(id);
        button.output = std::move(output);
        button.record->setButton_type(1);
        return button;
    }

    // What the own button's script shows, or "error <message>".
    std::string run(const char* script)
    {
        script_data_threads_WX& record = *own_->record;
        record.setScript_code(u16(script));
        record.set_values_and_copy();
        record.setCheckSimpleErrors(false);
        record.executeScript();
        const auto errors = record.script_errors();
        if (!errors.empty())
            return "error " + u8(errors[0].error) + " @" + std::to_string(errors[0].start);
        return record.script_result() ? u8(*record.script_result()) : "(none)";
    }

    FakeCodeWindows fake_;
    FakeButton* own_ = nullptr;
    FakeButton* goals_ = nullptr;
    FakeButton* shots_ = nullptr;
};

}  // namespace

TEST_F(ButtonCommands, ReadOtherButtons)
{
    goals_->down = true;
    const struct {
        const char* script;
        const char* shown;
    } cases[] = {
        {"SHOW CODE 'Goals'", "3"},
        {"SHOW CODE 'Goals' IN WINDOW 'Other'", "12"},
        {"SHOW CODE 'Shots'", "7"},   // its script runs first
        {"SHOW CODE 'Nobody'", "error Unknown code button reference @10"},
        {"SHOW BUTTON 'g2' IN WINDOW 'Other'", "12"},
        {"SHOW CODE ID 'Goals'", "g1"},
        {"SHOW CODE ID 'Nobody'", ""},
        {"SHOW BUTTON NAME 'g1'", "Goals"},
        {"SHOW CODE BUTTON NAME 'g1'", "3"},   // the name carries the identifier
        {"SHOW BUTTON 'Goals' STATE", "1"},
        {"SHOW BUTTON 'Shots' STATE", "0"},
        {"SHOW BUTTON 'Goals' STATE IN WINDOW 'Other'", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.script), c.shown) << c.script;
}

TEST_F(ButtonCommands, ChangesGoToTheRunsCacheAndReachButtonsWhenWrittenBack)
{
    EXPECT_EQ(run("SEND 3.5 TO BUTTON 'Goals'\nSHOW CODE 'Goals'"), "3.5") << "a later read sees the sent output";
    EXPECT_EQ(u8(goals_->output), "3") << "the live button waits for the end of the run";
    manager().applyChangesToAllCodeWindows();
    EXPECT_EQ(u8(goals_->output), "3.5");

    run("SEND 'Scored' TO BUTTON NAME 'Goals'\nRENAME GROUP 'Attack'");
    manager().applyChangesToAllCodeWindows();
    EXPECT_EQ(u8(goals_->applied.primaryName), "Scored");
    EXPECT_EQ(u8(own_->applied.secondaryName), "Attack");
}

TEST_F(ButtonCommands, ColoursAndOpacityWithinBounds)
{
    EXPECT_EQ(run("BUTTON COLOR ( 100 , 50 , 0 )"), "(none)");
    manager().applyChangesToAllCodeWindows();
    ASSERT_TRUE(own_->applied.backgroundNSColor);
    const KQScriptColour orange = *own_->applied.backgroundNSColor;
    EXPECT_EQ((std::tuple{orange.red, orange.green, orange.blue, orange.alpha}), (std::tuple{1.0F, 0.5F, 0.0F, 1.0F}));

    run("BUTTON COLOR ( 0 , 0 , 0 , 50 )");
    manager().applyChangesToAllCodeWindows();
    EXPECT_EQ(own_->applied.backgroundNSColor->alpha, 0.5F);

    own_->appliedKeys.clear();
    const struct {
        const char* script;
        const char* shown;
    } refused[] = {
        {"BUTTON COLOR ( 100.5 , 0 , 0 )", "error Colors must be number 0 to 100 @15"},
        {"SEND TEXT COLOR ( 0 , 0 , -0.1 ) TO BUTTON 'Goals'", "error Colors must be number 0 to 100 @27"},
        {"BUTTON OPACITY 150", "error Colors must be number 0 to 100 @15"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(run(c.script), c.shown) << c.script;
    manager().applyChangesToAllCodeWindows();
    EXPECT_TRUE(own_->appliedKeys.empty()) << "refused colours and opacity change nothing";

    run("BUTTON COLOR 'Nobody'\nBUTTON OPACITY 100\nSEND TEXT COLOR ( 0 , 0 , 100 ) TO BUTTON 'Goals'");
    manager().applyChangesToAllCodeWindows();
    EXPECT_EQ(own_->applied.backgroundNSColor->red, 1.0F) << "no such button makes the own button red";
    EXPECT_EQ(own_->appliedKeys, (std::set<std::string>{"backgroundNSColor"})) << "an unchanged opacity is not applied";
    EXPECT_EQ(goals_->applied.nameColor->blue, 1.0F);
}

TEST_F(ButtonCommands, RenamingTheOwnButtonDropsAnIdentifierOtherButtonsKeepIt)
{
    script_data_threads_WX& record = *own_->record;
    record.set_values_and_copy();
    record.code_set_button_in_window_to_name(nullptr, nullptr, u"New\u0001x");
    const std::u16string goals = u"Goals";
    record.code_set_button_in_window_to_name(&goals, nullptr, u"Old\u0001y");
    manager().applyChangesToAllCodeWindows();
    EXPECT_EQ(own_->applied.primaryName, u"New");
    EXPECT_EQ(goals_->applied.primaryName, u"Old\u0001y");
}

TEST_F(ButtonCommands, PressesAndLabelsReachTheLiveWindow)
{
    EXPECT_EQ(run("PUSH BUTTON 'Goals' DOWN"), "(none)");
    EXPECT_TRUE(testsupport::runUntil([&] { return goals_->down; }));
    EXPECT_EQ(run("PUSH BUTTON 'Goals' UP IN WINDOW 'Match'"), "(none)");
    EXPECT_TRUE(testsupport::runUntil([&] { return !goals_->down; }));
    EXPECT_EQ(run("PUSH BUTTON DOWN WITH DELAY 0"), "(none)");
    EXPECT_EQ(run("PUSH BUTTON DOWN WITH DELAY 0.05"), "(none)");
    EXPECT_FALSE(own_->down) << "a delayed press waits";
    EXPECT_TRUE(testsupport::runUntil([&] { return own_->down; }));

    EXPECT_EQ(run("ADD LABEL 'Wide' WITH ID 'w1'"), "(none)");
    fake_.acceptLabels = false;
    EXPECT_FALSE(own_->record->codeAddLabel_group_identifier(u"Long", u"", u"l1"));
    EXPECT_EQ(fake_.labels, (std::vector<std::u16string>{u"Wide"}));
}
