#include "app/script_button_windows.h"

#include "scripting/script_code_windows.h"
#include "scripting/script_run.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_window_functions.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/code_input_messages.h"
#include "core/window_types.h"
#include "platform/appkit/color.h"
#include "platform/cf/developer_log.h"
#include "ui/windows/window_registry.h"

namespace {

CFRef<CFStringRef> cf(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::u16string textOf(CFStringRef text)
{
    if (!text)
        return {};
    return CFRef<CFStringRef>::retain(text)->characters();
}

std::string utf8(std::u16string_view text) { return CFStringToUTF8(cf(text).get()); }

// The window title without leading folders and without extension.
std::u16string shortTitle(NSWindow* window)
{
    std::u16string title = textOf(window->title());
    if (const std::size_t slash = title.rfind(u'/'); slash != std::u16string::npos)
        title.erase(0, slash + 1);
    if (const std::size_t dot = title.rfind(u'.'); dot != std::u16string::npos && dot > 0)
        title.erase(dot);
    return title;
}

std::optional<KQScriptColour> colourOf(const NSColor* colour)
{
    if (!colour)
        return std::nullopt;
    return KQScriptColour{static_cast<float>(colour->redComponent()), static_cast<float>(colour->greenComponent()),
                          static_cast<float>(colour->blueComponent()), static_cast<float>(colour->alphaComponent())};
}

NSColor* nsColour(const std::optional<KQScriptColour>& colour)
{
    if (!colour)
        return nullptr;
    return NSColor::colorWithDeviceRed_green_blue_alpha(colour->red, colour->green, colour->blue, colour->alpha);
}

std::vector<CWButton*> buttonsOf(CodeWindowController_XB* controller)
{
    std::vector<CWButton*> buttons;
    CodeWindowDocument_XB* document = controller ? controller->document() : nullptr;
    CFArrayRef list = document ? document->p_codeButtons() : nullptr;
    for (CFIndex i = 0; list && i < CFArrayGetCount(list); ++i)
        buttons.push_back(static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(list, i))));
    return buttons;
}

std::vector<NSWindow*> codeWindows()
{
    std::vector<NSWindow*> windows;
    for (NSWindow* window : NSWindow::orderedWindows())
        if (windowType_FB(window) == CODE_WINDOW_2 && KQCodeWindow2ControllerForWindow(window))
            windows.push_back(window);
    return windows;
}

// With a title, the code window of that title; without, the window that holds the script, then
// the one whose buttons hold it, then the front one.
CodeWindowController_XB* controllerFor(const script_data_threads_WX& run, const std::u16string* title)
{
    if (title)
        return CW2__get_window_controller_with_window_title(cf(original(*title)).get());
    const std::vector<NSWindow*> windows = codeWindows();
    for (NSWindow* window : windows)
        if (window->windowRef_() == run.containing_window())
            return KQCodeWindow2ControllerForWindow(window);
    for (NSWindow* window : windows) {
        CodeWindowController_XB* controller = KQCodeWindow2ControllerForWindow(window);
        for (CWButton* button : buttonsOf(controller))
            if (button->p_scriptData() == &run)
                return controller;
    }
    return CW2__get_window_controller_at_front();
}

CWButton* liveButton(const std::u16string& name, CodeWindowController_XB* controller)
{
    if (const std::optional<std::u16string_view> id = identifier(name))
        return CW2__get_button_with_identifier(cf(*id).get(), controller);
    return CW2__get_button_with_name(cf(name).get(), controller);
}

void applyTo(CWButton& button, const KQCachedCodeButton::Properties& values, const std::set<std::string>& keys)
{
    for (const std::string& key : keys) {
        if (key == "primaryName")
            button.setP_primaryName(cf(values.primaryName).get());
        else if (key == "secondaryName")
            button.setP_secondaryName(cf(values.secondaryName).get());
        else if (key == "output")
            button.setP_output(cf(values.output).get());
        else if (key == "backgroundNSColor")
            button.setP_backgroundNSColor(nsColour(values.backgroundNSColor));
        else if (key == "nameColor")
            button.setP_nameColor(nsColour(values.nameColor));
        else if (key == "outputColor")
            button.setP_outputColor(nsColour(values.outputColor));
        else if (key == "opacity")
            button.setP_opacity(values.opacity);
    }
}

class LiveCodeWindows final : public KQScriptCodeWindows {
public:
    std::unique_ptr<KQScriptCodeWindowData> windowData(const script_data_threads_WX& run,
                                                       const std::u16string* title) override
    {
        CodeWindowController_XB* controller = controllerFor(run, title);
        if (!controller || !controller->window())
            return nullptr;
        auto data = std::make_unique<KQScriptCodeWindowData>();
        data->title = shortTitle(controller->window());
        data->window = controller->window();
        for (CWButton* button : buttonsOf(controller)) {
            KQCachedCodeButton::Properties values;
            values.primaryName = textOf(button->p_primaryName());
            values.secondaryName = textOf(button->p_secondaryName());
            values.identifier = textOf(button->p_identifier());
            values.backgroundNSColor = colourOf(button->p_backgroundNSColor());
            values.codeButtonType = static_cast<std::int32_t>(button->p_codeButtonType());
            values.output = textOf(button->p_output());
            values.nameColor = colourOf(button->p_nameColor());
            values.outputColor = colourOf(button->p_outputColor());
            values.opacity = button->p_opacity();
            auto* record = dynamic_cast<script_data_threads_WX*>(button->p_scriptData());
            data->buttons.push_back(std::make_unique<KQCachedCodeButton>(button, record, std::move(values)));
        }
        return data;
    }

    const void* windowOf(const script_data_threads_WX& run) override
    {
        CodeWindowController_XB* controller = controllerFor(run, nullptr);
        return controller ? controller->window() : nullptr;
    }

    void apply(KQScriptCodeWindowData& data) override
    {
        for (NSWindow* window : codeWindows()) {
            if (window != data.window)
                continue;
            for (CWButton* button : buttonsOf(KQCodeWindow2ControllerForWindow(window)))
                for (const auto& cached : data.buttons)
                    if (cached->isCodeButton(button)) {
                        const auto [values, keys] = cached->takeChanges();
                        applyTo(*button, values, keys);
                    }
        }
    }

    void pushButton(const script_data_threads_WX& run, const std::u16string* name, const std::u16string* title,
                    bool down) override
    {
        CodeWindowController_XB* controller = controllerFor(run, title);
        if (!controller)
            return;
        CWButton* button = name ? liveButton(*name, controller) : run.code_button();
        if (button)
            CW2__set_button_activated(button, down, controller);
        else if (name)
            platform::developerLog(platform::LogLevel::Note, "scripts",
                                   "code_push_button_main: Could not find button %s in window %s. state %d",
                                   utf8(*name).c_str(), utf8(title ? *title : u"").c_str(), down ? 1 : 0);
        else
            platform::developerLog(platform::LogLevel::Note, "scripts", "code_push_button: script does not have a button");
    }

    bool buttonState(const script_data_threads_WX& run, const std::u16string& name, const std::u16string* title) override
    {
        CodeWindowController_XB* controller = controllerFor(run, title);
        if (!controller)
            return false;
        CWButton* button = liveButton(name, controller);
        if (!button) {
            platform::developerLog(platform::LogLevel::Note, "scripts",
                                   "code_button_state_main: Could not find button %s in window %s",
                                   utf8(name).c_str(), utf8(title ? *title : u"").c_str());
            return false;
        }
        return CW2__is_button_activated(button, controller);
    }

    bool addLabel(const script_data_threads_WX& run, const std::u16string& label, const std::u16string& group,
                  const std::u16string& id) override
    {
        CodeWindowController_XB* controller = controllerFor(run, nullptr);
        return controller && controller->applyLabelDuringCoding_group_identifier(cf(label).get(), cf(group).get(), cf(id).get());
    }

    void moveButton(const script_data_threads_WX& run, bool front) override
    {
        const char* command = front ? "move_button_front" : "move_button_back";
        CodeWindowController_XB* controller = controllerFor(run, nullptr);
        if (!controller) {
            platform::developerLog(platform::LogLevel::Note, "scripts", "%s: script does not have a window controller", command);
            return;
        }
        CWButton* button = run.code_button();
        if (!button) {
            platform::developerLog(platform::LogLevel::Note, "scripts", "%s: script does not have a button", command);
            return;
        }
        if (front)
            controller->moveButtonToFront(button);
        else
            controller->moveButtonToBack(button);
    }

    void sendButtonMessage(const std::u16string* title, const std::u16string& name, const std::u16string& message) override
    {
        const auto button = cf(name);
        const auto text = cf(message);
        if (!title)
            platform::developerLog(platform::LogLevel::Note, "scripts", "DATA_MESSAGE__Send_Message_to_Button %s %s",
                                   utf8(name).c_str(), utf8(message).c_str());
        const auto windowTitle = title ? cf(*title) : CFRef<CFStringRef>();
        CodeWindowController_XB* controller = title ? CW2__get_window_controller_with_window_title(windowTitle.get())
                                                    : CW2__get_window_controller_at_front();
        if (!controller) {
            DATA_MESSAGE__Send_Message_to_Button(windowTitle.get(), button.get(), text.get());
            return;
        }
        if (CWButton* found = CW2__get_button_with_name(button.get(), controller))
            found->setP_output(text.get());
        else if (title)
            platform::developerLog(platform::LogLevel::Note, "scripts",
                                   "SCRIPT__handle_QmCh_event: Could not find button %s in window %s. message %s",
                                   utf8(name).c_str(), utf8(*title).c_str(), utf8(message).c_str());
        else
            platform::developerLog(platform::LogLevel::Note, "scripts",
                                   "SCRIPT__handle_QmCh_event: Could not find button %s. message %s", utf8(name).c_str(),
                                   utf8(message).c_str());
    }
};

}  // namespace

void registerScriptButtonWindows()
{
    static LiveCodeWindows windows;
    setScriptCodeWindows(&windows);
}
