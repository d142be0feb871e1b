#include "script_code_windows.h"
#include "script_manager.h"
#include "script_run.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"

KQScriptCodeWindowData* script_data_threads_WX::codeWindowDataWithWindowTitle(const std::u16string* window)
{
    script_controller_WX& manager = script_controller_WX::sharedManager();
    if (window)
        return manager.codeWindowDataWithTitle(*this, titleOrNull(originalTitle(window)));
    if (!codeWindowDataLooked_) {
        codeWindowData_ = manager.codeWindowDataWithTitle(*this, nullptr);
        codeWindowDataLooked_ = true;
    }
    return codeWindowData_;
}

KQCachedCodeButton* script_data_threads_WX::cachedCodeButton()
{
    if (KQScriptCodeWindowData* own = codeWindowDataWithWindowTitle(nullptr))
        for (const auto& button : own->buttons)
            if (button->scriptData() == this)
                return button.get();
    return nullptr;
}

KQCachedCodeButton* script_data_threads_WX::buttonWithSplitName_fromCodeWindow(const std::u16string& name,
                                                                               const KQScriptCodeWindowData* window)
{
    if (!window)
        return nullptr;
    if (const std::optional<std::u16string_view> id = identifier(name))
        return window->buttonWithIdentifier(*id);
    return window->buttonWithName(name);
}

std::optional<std::u16string> script_data_threads_WX::code_button_name_for_id_in_window(const std::u16string& id,
                                                                                        const std::u16string* window)
{
    const KQScriptCodeWindowData* data = codeWindowDataWithWindowTitle(window);
    KQCachedCodeButton* button = data ? data->buttonWithIdentifier(id) : nullptr;
    if (!button)
        return std::nullopt;
    return addIdentifier(button->primaryName(), button->identifier());
}

std::optional<std::u16string> script_data_threads_WX::code_button_id_for_name_in_window(const std::u16string& name,
                                                                                        const std::u16string* window)
{
    KQCachedCodeButton* button = buttonWithSplitName_fromCodeWindow(name, codeWindowDataWithWindowTitle(window));
    if (!button)
        return std::nullopt;
    return button->identifier();
}

namespace {

// The named button of the window's cache, or the script's own cached button for no name.
KQCachedCodeButton* target(script_data_threads_WX& run, const std::u16string* name, const std::u16string* window)
{
    if (!name)
        return run.cachedCodeButton();
    return script_data_threads_WX::buttonWithSplitName_fromCodeWindow(*name, run.codeWindowDataWithWindowTitle(window));
}

}  // namespace

void script_data_threads_WX::code_output_in_button_in_window(const std::u16string& text, const std::u16string& name,
                                                             const std::u16string* window)
{
    if (KQCachedCodeButton* button = target(*this, &name, window))
        button->setOutput(std::u16string(original(text)));
}

void script_data_threads_WX::code_opacity_in_button_in_window(float opacity, const std::u16string* name,
                                                              const std::u16string* window)
{
    if (KQCachedCodeButton* button = target(*this, name, window))
        button->setOpacity(opacity);
}

void script_data_threads_WX::code_colour_in_button_in_window(const KQScriptColour& colour, const std::u16string* name,
                                                             const std::u16string* window)
{
    if (KQCachedCodeButton* button = target(*this, name, window))
        button->setBackgroundNSColor(colour);
}

void script_data_threads_WX::code_text_colour_in_button_in_window(const KQScriptColour& colour,
                                                                  const std::u16string* name,
                                                                  const std::u16string* window)
{
    if (KQCachedCodeButton* button = target(*this, name, window))
        button->setNameColor(colour);
}

void script_data_threads_WX::code_output_colour_in_button_in_window(const KQScriptColour& colour,
                                                                    const std::u16string* name,
                                                                    const std::u16string* window)
{
    if (KQCachedCodeButton* button = target(*this, name, window))
        button->setOutputColor(colour);
}

void script_data_threads_WX::code_colour_with_button(const std::u16string& name)
{
    KQScriptCodeWindowData* own = codeWindowDataWithWindowTitle(nullptr);
    KQCachedCodeButton* self = cachedCodeButton();
    if (!own || !self) {
        core::cocoa::assertionFailed(!own ? "self.codeWindowData != nil" : "self.cachedCodeButton != nil");
        return;
    }
    const KQCachedCodeButton* other = buttonWithSplitName_fromCodeWindow(name, own);
    const std::optional<KQScriptColour> colour = other ? other->backgroundNSColor() : std::nullopt;
    self->setBackgroundNSColor(other && colour ? *colour : KQScriptColour{1, 0, 0, 1});
}

void script_data_threads_WX::code_set_button_in_window_to_name(const std::u16string* name, const std::u16string* window,
                                                               const std::u16string& newName)
{
    if (KQCachedCodeButton* button = target(*this, name, window))
        button->setPrimaryName(name ? newName : std::u16string(original(newName)));
}

void script_data_threads_WX::codeSetButton_window_toGroupName(const std::u16string* name,
                                                              const std::u16string* window,
                                                              const std::u16string& group)
{
    if (KQCachedCodeButton* button = target(*this, name, window))
        button->setSecondaryName(group);
}

std::optional<KQScriptValues> script_data_threads_WX::codeOutputFromCachedCodeButton(KQCachedCodeButton* button)
{
    if (!button)
        return std::nullopt;
    if (script_data_threads_WX* record = button->scriptData())
        if (record != this && script_controller_WX::sharedManager().scriptData_executeScript(*this, *record))
            if (std::optional<KQScriptValues> values = valuesOf(*record))
                return values;
    return convertStringToValues(button->output());
}

std::optional<KQScriptValues> script_data_threads_WX::code_get_output_from_button_id_in_window(
    const std::u16string& id, const std::u16string* window)
{
    const KQScriptCodeWindowData* data = codeWindowDataWithWindowTitle(window);
    return codeOutputFromCachedCodeButton(data ? data->buttonWithIdentifier(id) : nullptr);
}

std::optional<KQScriptValues> script_data_threads_WX::code_get_output_from_button_in_window(
    const std::u16string& name, const std::u16string* window)
{
    return codeOutputFromCachedCodeButton(buttonWithSplitName_fromCodeWindow(name, codeWindowDataWithWindowTitle(window)));
}

void script_data_threads_WX::code_push_button_in_window_to_state(const std::u16string* name,
                                                                 const std::u16string* window, bool down)
{
    auto self = CFRef<script_data_threads_WX*>::retain(this);
    dispatch_async_main([self, button = name ? std::optional(*name) : std::nullopt, title = originalTitle(window), down] {
        if (KQScriptCodeWindows* windows = scriptCodeWindows())
            windows->pushButton(*self, titleOrNull(button), titleOrNull(title), down);
    });
}

void script_data_threads_WX::codePushButtonToState_withDelay(bool down, double delaySeconds)
{
    if (!(delaySeconds > 0)) {
        core::cocoa::assertionFailed("delaySeconds > 0");
        return;
    }
    auto self = CFRef<script_data_threads_WX*>::retain(this);
    dispatch_async_main([self, down, delaySeconds] {
        NSTimer::scheduledTimerWithTimeInterval(delaySeconds, false, [self, down](NSTimer*) {
            if (KQScriptCodeWindows* windows = scriptCodeWindows())
                windows->pushButton(*self, nullptr, nullptr, down);
        });
    });
}

bool script_data_threads_WX::code_button_state_in_window(const std::u16string& name, const std::u16string* window)
{
    const std::optional<std::u16string> title = originalTitle(window);
    bool down = false;
    dispatch_sync_main([&] {
        if (KQScriptCodeWindows* windows = scriptCodeWindows())
            down = windows->buttonState(*this, name, titleOrNull(title));
    });
    return down;
}

bool script_data_threads_WX::codeAddLabel_group_identifier(const std::u16string& label, const std::u16string& group,
                                                          const std::u16string& id)
{
    const std::u16string cutLabel(original(label));
    const std::u16string cutGroup(original(group));
    const std::u16string cutId(original(id));
    bool added = false;
    dispatch_sync_main([&] {
        if (KQScriptCodeWindows* windows = scriptCodeWindows())
            added = windows->addLabel(*this, cutLabel, cutGroup, cutId);
    });
    return added;
}

namespace {

void moveAtEndOfRun(script_data_threads_WX& run, bool front)
{
    auto self = CFRef<script_data_threads_WX*>::retain(&run);
    script_controller_WX::sharedManager().executeCodeAtEndOfScript([self, front] {
        if (KQScriptCodeWindows* windows = scriptCodeWindows())
            windows->moveButton(*self, front);
    });
}

}  // namespace

void script_data_threads_WX::moveButtonFront() { moveAtEndOfRun(*this, true); }

void script_data_threads_WX::moveButtonBack() { moveAtEndOfRun(*this, false); }
