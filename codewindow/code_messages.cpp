#include "codewindow/code_messages.h"

#include "codewindow/abstract_code_window.h"
#include "core/xml_elements.h"
#include "ui/rect_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

CFRef<CFStringRef> element(const char* tag, CFStringRef text)
{
    const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(tag));
    return CFRef<CFStringRef>::adopt(XML__Get_data(name.get(), text));
}

// The element's number, truncated; none when the element is missing or holds no number. Numbers
// beyond a coordinate's range are held at its ends.
std::optional<SInt16> number(const char* tag, CFStringRef text)
{
    const CFRef<CFStringRef> content = element(tag, text);
    if (!content)
        return std::nullopt;
    const std::string digits = CFStringToUTF8(content.get());
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    if (end == digits.c_str() || std::isnan(value))
        return std::nullopt;
    return static_cast<SInt16>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

}  // namespace

SInt32 CODE_INPUT__Respond_to_COMM_Code_Message(CFStringRef message)
{
    if (!message)
        return -1;
    if (CFStringGetLength(message) == 0)
        return -2;
    const CFRef<CFStringRef> body = element("CD_MSG", message);
    if (!body)
        return 0;
    const CFRef<CFStringRef> escapedName = element("CD_Name", body.get());
    const std::optional<SInt16> state = number("CD_state", body.get());
    if (escapedName && state) {
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(STR__decodeAsHTML(escapedName.get()));
        const Rect rect{number("CD_top", body.get()).value_or(0), number("CD_left", body.get()).value_or(0),
                        number("CD_bot", body.get()).value_or(0), number("CD_right", body.get()).value_or(0)};
        CODE_INPUT__Respond_to_COMM_Code_Message_with_Button_Name_and_State(name.get(), *state != 0, rect);
    }
    if (number("CD_TAB", body.get()).value_or(0) != 0)
        AbstractCodeWindow_XB::f_respondInAllOpenCodeWindowsToCommTabUpAllButtons();
    return 0;
}

SInt32 CODE_INPUT__Respond_to_COMM_Code_Message_with_Button_Name_and_State(CFStringRef windowName,
                                                                         CFStringRef buttonName, SInt32 state,
                                                                         const Rect& rect)
{
    if (!buttonName)
        return 0;
    const NSRect frame = q_RECT_NSRect_from_Rect(rect, true);
    for (const auto& window : AbstractCodeWindow_XB::f_allOpenCodeWindows()) {
        if (windowName) {
            const CFRef<CFStringRef> title = CFRef<CFStringRef>::adopt(window->f_windowName());
            if (!title || CFStringCompare(title.get(), windowName, 0) != kCFCompareEqualTo)
                continue;
        }
        window->f_respondToCommButton_stateChangeTo_withRect(buttonName, state != 0, frame);
    }
    return 0;
}

SInt32 CODE_INPUT__Respond_to_COMM_Code_Message_with_Button_Name_and_State(CFStringRef buttonName, SInt32 state,
                                                                         const Rect& rect)
{
    return CODE_INPUT__Respond_to_COMM_Code_Message_with_Button_Name_and_State(nullptr, buttonName, state, rect);
}
