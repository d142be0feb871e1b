// A button message arriving as a 'QmCh' event reaches the installed code windows with its button,
// message and (when given) window title; a message lacking its text or its button is still taken.
#include "scripting/script_button_message.h"

#include "scripting/script_code_windows.h"
#include "ui/dialogs/dialog_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Sent {
    std::optional<std::u16string> title;
    std::u16string button;
    std::u16string message;
    bool operator==(const Sent&) const = default;
};

struct RecordingWindows : KQScriptCodeWindows {
    std::vector<Sent> sent;
    std::unique_ptr<KQScriptCodeWindowData> windowData(const script_data_threads_WX&, const std::u16string*) override
    {
        return nullptr;
    }
    void apply(KQScriptCodeWindowData&) override {}
    void pushButton(const script_data_threads_WX&, const std::u16string*, const std::u16string*, bool) override {}
    bool buttonState(const script_data_threads_WX&, const std::u16string&, const std::u16string*) override { return false; }
    bool addLabel(const script_data_threads_WX&, const std::u16string&, const std::u16string&, const std::u16string&) override
    {
        return false;
    }
    void moveButton(const script_data_threads_WX&, bool) override {}
    void sendButtonMessage(const std::u16string* title, const std::u16string& button, const std::u16string& message) override
    {
        sent.push_back({title ? std::optional(*title) : std::nullopt, button, message});
    }
};

struct Parameter {
    EventParamName name;
    const char* text;
};

EventRef madeEvent(UInt32 kind, const std::vector<Parameter>& parameters)
{
    EventRef event = nullptr;
    EXPECT_EQ(CreateEvent(nullptr, kEventClassQmCh, kind, 0, kEventAttributeUserEvent, &event), noErr);
    for (const Parameter& p : parameters) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(p.text));
        CFStringRef value = text.get();
        EXPECT_EQ(SetEventParameter(event, p.name, typeCFStringRef, sizeof value, &value), noErr);
    }
    return event;
}

TEST(ButtonMessageEvent, ReachesTheCodeWindowsOnlyWithItsMessageAndButton)
{
    RecordingWindows windows;
    setScriptCodeWindows(&windows);
    const struct {
        const char* name;
        UInt32 kind;
        std::vector<Parameter> parameters;
        bool handled;
        std::optional<Sent> sent;
    } cases[] = {
        {"another kind", 15, {{kEventParamQmChMessage, "7"}, {kEventParamQmChButton, "Goals"}}, false, std::nullopt},
        {"no message", 16, {{kEventParamQmChButton, "Goals"}}, true, std::nullopt},
        {"no button", 16, {{kEventParamQmChMessage, "7"}}, true, std::nullopt},
        {"front window", 16, {{kEventParamQmChMessage, "7"}, {kEventParamQmChButton, "Goals"}}, true,
         Sent{std::nullopt, u"Goals", u"7"}},
        {"titled window", 16,
         {{kEventParamQmChMessage, "two words"}, {kEventParamQmChButton, "Shots"}, {kEventParamQmChWindow, "Match"}}, true,
         Sent{u"Match", u"Shots", u"two words"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.sent.clear();
        EventRef event = madeEvent(c.kind, c.parameters);
        EXPECT_EQ(SCRIPT__handle_QmCh_event(event), c.handled);
        ReleaseEvent(event);
        if (c.sent)
            EXPECT_EQ(windows.sent, std::vector<Sent>{*c.sent});
        else
            EXPECT_TRUE(windows.sent.empty());
    }
    setScriptCodeWindows(nullptr);
}

}  // namespace
