#include "script_button_commands.h"

#include "script_cell_commands.h"
#include "script_run.h"
#include "script_texts.h"

#include <unordered_map>

namespace {

using W = KQScriptParserWrapper;
using Result = std::optional<KQScriptCommandError>;

// A number in its display form, or the text.
std::u16string textOf(W& w, std::int32_t index)
{
    return w.resultTypeForIndex(index) == kTypeNumber ? scriptDisplayNumber(w.numberForIndex(index)) : w.stringForIndex(index);
}

// One text (the reference) or two (the reference and a window title).
Result referenceForm(W& w, const char* english, std::optional<std::u16string>& window)
{
    if (w.argumentCount() == 1 && w.resultTypeForIndex(0) == kTypeString)
        return std::nullopt;
    if (auto error = w.validateArgumentsWithUsage(scriptUsageText(english), {kTypeString, kTypeString}))
        return error;
    window = w.stringForIndex(1);
    return std::nullopt;
}

enum class Read { output, outputById, identifier, name };

Result readButton(W& w, Read read, const char* english)
{
    // The usage is translated only for an error: buttons are read on every run of every script.
    std::optional<std::u16string> window;
    if (auto error = referenceForm(w, english, window))
        return error;
    const std::u16string reference = w.stringForIndex(0);
    const std::u16string* title = window ? &*window : nullptr;
    script_data_threads_WX& run = w.run();
    if (read == Read::identifier || read == Read::name) {
        const std::optional<std::u16string> text = read == Read::identifier
                                                       ? run.code_button_id_for_name_in_window(reference, title)
                                                       : run.code_button_name_for_id_in_window(reference, title);
        w.setString(text.value_or(u""));
        return std::nullopt;
    }
    const std::optional<KQScriptValues> values = read == Read::output
                                                     ? run.code_get_output_from_button_in_window(reference, title)
                                                     : run.code_get_output_from_button_id_in_window(reference, title);
    if (!values)
        return KQScriptCommandError{-1, scriptUsageText(english), u"Unknown code button reference"};
    setScriptValue(w, *values, false);
    return std::nullopt;
}

Result code(W& w) { return readButton(w, Read::output, "USAGE: CODE [string] or CODE [string] IN WINDOW [string]"); }

Result id_result(W& w)
{
    return readButton(w, Read::outputById, "USAGE: @[string] or BUTTON [string] or BUTTON [string] IN WINDOW [string]");
}

Result name_id(W& w)
{
    return readButton(w, Read::identifier, "USAGE: CODE ID [string] or CODE ID [string] IN WINDOW [string]");
}

Result id_name(W& w)
{
    return readButton(w, Read::name, "USAGE: #[string] or BUTTON NAME [string] or BUTTON NAME [string] IN WINDOW [string]");
}

Result buttonState(W& w, bool inWindow, const char* english)
{
    const std::u16string usage = scriptUsageText(english);
    if (auto error = inWindow ? w.validateArgumentsWithUsage(usage, {kTypeString, kTypeString})
                              : w.validateArgumentsWithUsage(usage, {kTypeString}))
        return error;
    const std::optional<std::u16string> window = inWindow ? std::optional(w.stringForIndex(1)) : std::nullopt;
    w.setNumber(w.run().code_button_state_in_window(w.stringForIndex(0), window ? &*window : nullptr) ? 1 : 0);
    return std::nullopt;
}

Result button_state(W& w) { return buttonState(w, false, "USAGE: BUTTON [string] STATE"); }
Result button_state_window(W& w) { return buttonState(w, true, "USAGE: BUTTON [string] STATE IN WINDOW [string]"); }

// ---- Changing buttons: each command names its value, button and window arguments.

enum class Change { output, name, group };

struct ChangeForm {
    Change change;
    bool named;      // a button name follows the value
    bool inWindow;   // a window title follows the name
    const char* usage;
};

const ChangeForm* changeFormOf(std::u16string_view rule)
{
    static const std::unordered_map<std::u16string_view, ChangeForm> forms = {
        {u"send_button", {Change::output, true, false, "USAGE: SEND [number or string] TO BUTTON [string]"}},
        {u"send_button_window", {Change::output, true, true, "USAGE: SEND [number or string] TO BUTTON [string] IN WINDOW [window]"}},
        {u"send_button_name", {Change::name, true, false, "USAGE: SEND [number or string] TO BUTTON NAME [string]"}},
        {u"send_button_name_window", {Change::name, true, true, "USAGE: SEND [number or string] TO BUTTON NAME [string] IN WINDOW [string]"}},
        {u"rename", {Change::name, false, false, "USAGE: RENAME [number or string]"}},
        {u"rename_group", {Change::group, false, false, "USAGE: RENAME GROUP [number or string]"}},
    };
    const auto found = forms.find(rule);
    return found == forms.end() ? nullptr : &found->second;
}

Result changeButton(W& w)
{
    const ChangeForm& form = *changeFormOf(w.parser().function_name());
    const std::u16string usage = scriptUsageText(form.usage);
    Result error = !form.named     ? w.validateArgumentsWithUsage(usage, {kTypeNumberOrString})
                   : form.inWindow ? w.validateArgumentsWithUsage(usage, {kTypeNumberOrString, kTypeString, kTypeString})
                                   : w.validateArgumentsWithUsage(usage, {kTypeNumberOrString, kTypeString});
    if (error)
        return error;
    const std::u16string value = textOf(w, 0);
    const std::optional<std::u16string> name = form.named ? std::optional(w.stringForIndex(1)) : std::nullopt;
    const std::optional<std::u16string> window = form.inWindow ? std::optional(w.stringForIndex(2)) : std::nullopt;
    const std::u16string* button = name ? &*name : nullptr;
    const std::u16string* title = window ? &*window : nullptr;
    script_data_threads_WX& run = w.run();
    switch (form.change) {
    case Change::output: run.code_output_in_button_in_window(value, *name, title); break;
    case Change::name: run.code_set_button_in_window_to_name(button, title, value); break;
    case Change::group: run.codeSetButton_window_toGroupName(button, title, value); break;
    }
    w.setNumber(1);
    return std::nullopt;
}

Result add_label(W& w)
{
    const std::u16string usage = scriptUsageText("USAGE: ADD LABEL [string] WITH ID [string]");
    if (auto error = w.validateArgumentsWithUsage(usage, {kTypeString, kTypeString}))
        return error;
    w.setNumber(w.run().codeAddLabel_group_identifier(w.stringForIndex(0), u"", w.stringForIndex(1)) ? 1 : 0);
    return std::nullopt;
}

Result moveButton(W& w, bool front)
{
    const std::u16string usage = scriptUsageText(front ? "USAGE: MOVE BUTTON FRONT" : "USAGE: MOVE BUTTON BACK");
    if (auto error = w.validateArgumentsWithUsage(usage, {}))
        return error;
    if (front)
        w.run().moveButtonFront();
    else
        w.run().moveButtonBack();
    w.setNumber(1);
    return std::nullopt;
}

Result move_button_front(W& w) { return moveButton(w, true); }
Result move_button_back(W& w) { return moveButton(w, false); }

// ---- Pressing buttons.

struct PushForm {
    bool down;
    bool named;
    bool inWindow;
    bool delayed;
    const char* usage;
};

const PushForm* pushFormOf(std::u16string_view rule)
{
    static const std::unordered_map<std::u16string_view, PushForm> forms = {
        {u"push_button", {true, true, false, false, "USAGE: PUSH BUTTON [string] DOWN"}},
        {u"push_button_up", {false, true, false, false, "USAGE: PUSH BUTTON [string] UP"}},
        {u"push_button_window", {true, true, true, false, "USAGE: PUSH BUTTON [string] DOWN IN WINDOW [string]"}},
        {u"push_button_up_window", {false, true, true, false, "USAGE: PUSH BUTTON [string] UP IN WINDOW [string]"}},
        {u"push_button2", {true, false, false, false, "USAGE: PUSH BUTTON DOWN"}},
        {u"push_button_up2", {false, false, false, false, "USAGE: PUSH BUTTON UP"}},
        {u"push_button3", {true, false, false, true, "USAGE: PUSH BUTTON DOWN WITH DELAY [number]"}},
        {u"push_button_up3", {false, false, false, true, "USAGE: PUSH BUTTON UP WITH DELAY [number]"}},
    };
    const auto found = forms.find(rule);
    return found == forms.end() ? nullptr : &found->second;
}

Result pushButton(W& w)
{
    const PushForm& form = *pushFormOf(w.parser().function_name());
    const std::u16string usage = scriptUsageText(form.usage);
    Result error = form.delayed    ? w.validateArgumentsWithUsage(usage, {kTypeNumber})
                   : form.inWindow ? w.validateArgumentsWithUsage(usage, {kTypeString, kTypeString})
                   : form.named    ? w.validateArgumentsWithUsage(usage, {kTypeString})
                                   : w.validateArgumentsWithUsage(usage, {});
    if (error)
        return error;
    script_data_threads_WX& run = w.run();
    if (form.delayed) {
        if (w.numberForIndex(0) > 0)
            run.codePushButtonToState_withDelay(form.down, w.numberForIndex(0));
    } else {
        const std::optional<std::u16string> name = form.named ? std::optional(w.stringForIndex(0)) : std::nullopt;
        const std::optional<std::u16string> window = form.inWindow ? std::optional(w.stringForIndex(1)) : std::nullopt;
        run.code_push_button_in_window_to_state(name ? &*name : nullptr, window ? &*window : nullptr, form.down);
    }
    w.setNumber(1);
    return std::nullopt;
}

// ---- Colours and opacity.

enum class Paint { background, name, output };

struct ColourForm {
    Paint paint;
    std::int32_t components;   // 3, or 4 with alpha
    bool named;
    bool inWindow;
    const char* usage;
};

const ColourForm* colourFormOf(std::u16string_view rule)
{
    static const std::unordered_map<std::u16string_view, ColourForm> forms = {
        {u"button_color", {Paint::background, 3, false, false, "USAGE: BUTTON COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] )"}},
        {u"button_color3", {Paint::background, 4, false, false, "USAGE: BUTTON COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] , [number (alpha 0->100)] )"}},
        {u"send_color", {Paint::background, 3, false, false, "USAGE: SEND BUTTON COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] )"}},
        {u"send_button_color", {Paint::background, 3, true, false, "USAGE: SEND BUTTON COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] ) TO BUTTON [string]"}},
        {u"send_button_color2", {Paint::background, 4, true, false, "USAGE: SEND BUTTON COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] , [number (alpha 0->100)] ) TO BUTTON [string]"}},
        {u"send_button_color_window", {Paint::background, 3, true, true, "USAGE: SEND BUTTON COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] ) TO BUTTON [string] IN WINDOW [string]"}},
        {u"send_button_color_window2", {Paint::background, 4, true, true, "USAGE: SEND BUTTON COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] , [number (alpha 0->100)] ) TO BUTTON [string] IN WINDOW [string]"}},
        {u"text_color", {Paint::name, 3, false, false, "USAGE: TEXT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] )"}},
        {u"text_color2", {Paint::name, 4, false, false, "USAGE: TEXT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] , [number(alpha 0->100)] )"}},
        {u"send_text_color2", {Paint::name, 3, false, false, "USAGE: SEND TEXT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] )"}},
        {u"send_text_color3", {Paint::name, 4, false, false, "USAGE: SEND TEXT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] , [number(alpha 0->100)] )"}},
        {u"send_text_color", {Paint::name, 3, true, false, "USAGE: SEND TEXT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] ) TO BUTTON [string]"}},
        {u"send_text_color4", {Paint::name, 4, true, false, "USAGE: SEND TEXT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] , [number(alpha 0->100)] ) TO BUTTON [string]"}},
        {u"send_text_color_window", {Paint::name, 3, true, true, "USAGE: SEND TEXT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] ) TO BUTTON [string] IN WINDOW [string]"}},
        {u"send_text_color_window2", {Paint::name, 4, true, true, "USAGE: SEND TEXT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] , [number (alpha 0->100)] ) TO BUTTON [string] IN WINDOW [string]"}},
        {u"output_color", {Paint::output, 3, false, false, "USAGE: OUTPUT COLOR ( [number (red 0->100)] , [number (green 0->100)] , [number (blue 0->100)] )"}},
    };
    const auto found = forms.find(rule);
    return found == forms.end() ? nullptr : &found->second;
}

std::u16string colourUsage(std::u16string_view rule, const char* english)
{
    return rule == u"button_color3" ? scriptTranslate(english, "Do not translate BUTTON or COLOR") : scriptUsageText(english);
}

// Checks the arguments from 0 to count against 0 to 100, stopping at the first outside.
Result validateColourArguments(W& w, std::int32_t count, const std::u16string& usage)
{
    for (std::int32_t i = 0; i < count; ++i)
        if (!(w.numberForIndex(i) >= 0 && w.numberForIndex(i) <= 100))
            return KQScriptCommandError{i, usage, scriptMessageText("Colors must be number 0 to 100")};
    return std::nullopt;
}

Result colourButton(W& w)
{
    const std::u16string_view rule = w.parser().function_name();
    const ColourForm& form = *colourFormOf(rule);
    const std::u16string usage = colourUsage(rule, form.usage);
    std::vector<std::int32_t> masks(static_cast<std::size_t>(form.components), kTypeNumber);
    if (form.named)
        masks.push_back(kTypeString);
    if (form.inWindow)
        masks.push_back(kTypeString);
    if (w.argumentCount() != static_cast<std::int32_t>(masks.size()))
        return KQScriptCommandError{-1, usage, scriptMessageText("Wrong number of arguments")};
    for (std::int32_t i = 0; i < w.argumentCount(); ++i)
        if (!(w.resultTypeForIndex(i) & masks[static_cast<std::size_t>(i)]))
            return KQScriptCommandError{i, usage, W::messageForType(masks[static_cast<std::size_t>(i)])};
    if (auto error = validateColourArguments(w, form.components, usage))
        return error;
    const auto component = [&w](std::int32_t i) { return static_cast<float>(w.numberForIndex(i) / 100); };
    const KQScriptColour colour{component(0), component(1), component(2), form.components == 4 ? component(3) : 1.0F};
    const std::optional<std::u16string> name = form.named ? std::optional(w.stringForIndex(form.components)) : std::nullopt;
    const std::optional<std::u16string> window =
        form.inWindow ? std::optional(w.stringForIndex(form.components + 1)) : std::nullopt;
    const std::u16string* button = name ? &*name : nullptr;
    const std::u16string* title = window ? &*window : nullptr;
    script_data_threads_WX& run = w.run();
    switch (form.paint) {
    case Paint::background: run.code_colour_in_button_in_window(colour, button, title); break;
    case Paint::name: run.code_text_colour_in_button_in_window(colour, button, title); break;
    case Paint::output: run.code_output_colour_in_button_in_window(colour, button, title); break;
    }
    w.setNumber(1);
    return std::nullopt;
}

Result button_color2(W& w)
{
    const std::u16string usage = scriptUsageText("USAGE: BUTTON COLOR [string]");
    if (auto error = w.validateArgumentsWithUsage(usage, {kTypeString}))
        return error;
    w.run().code_colour_with_button(w.stringForIndex(0));
    w.setNumber(1);
    return std::nullopt;
}

Result button_opacity(W& w)
{
    const std::u16string usage = scriptTranslate("USAGE: BUTTON OPACITY [number (alpha 0->100)]", "Do not translate BUTTON or OPACITY");
    if (auto error = w.validateArgumentsWithUsage(usage, {kTypeNumber}))
        return error;
    if (auto error = validateColourArguments(w, 1, usage))
        return error;
    w.run().code_opacity_in_button_in_window(static_cast<float>(w.numberForIndex(0) / 100), nullptr, nullptr);
    w.setNumber(1);
    return std::nullopt;
}

}  // namespace

KQScriptCommandFunction buttonScriptCommand(std::u16string_view rule)
{
    static const std::unordered_map<std::u16string_view, KQScriptCommandFunction> table = {
        {u"code", &code}, {u"id_result", &id_result}, {u"name_id", &name_id}, {u"id_name", &id_name},
        {u"button_state", &button_state}, {u"button_state_window", &button_state_window}, {u"add_label", &add_label},
        {u"move_button_front", &move_button_front}, {u"move_button_back", &move_button_back},
        {u"button_color2", &button_color2}, {u"button_opacity", &button_opacity}};
    if (const auto found = table.find(rule); found != table.end())
        return found->second;
    if (changeFormOf(rule))
        return &changeButton;
    if (pushFormOf(rule))
        return &pushButton;
    if (colourFormOf(rule))
        return &colourButton;
    return nullptr;
}
