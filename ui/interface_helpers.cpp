#include "ui/interface_helpers.h"

#include "core/input_state.h"
#include "core/string_utilities.h"
#include "core/translation.h"

#include <cstdio>

namespace {

constexpr UInt16 kUpArrowKeyCode = 126;

GUI__View_Tree_Translator sg_view_tree_translator = nullptr;

OSStatus reportTitleFailure(OSStatus status)
{
    std::fprintf(stderr, "Cannot get window title err=%d\n", static_cast<int>(status));
    return status;
}

}  // namespace

Boolean Up_Arrow_Key()
{
    return Key_Is_Down(kUpArrowKeyCode);
}

void GUI__set_view_tree_translator(GUI__View_Tree_Translator translator)
{
    sg_view_tree_translator = translator;
}

OSStatus GUI__translate_and_resize(WindowRef window)
{
    if (!window) {
        std::fprintf(stderr, "Cannot translate NULL window\n");
        return 0;
    }
    if (const HIViewRef root = HIViewExistingRoot(window); sg_view_tree_translator && root && !root->subviews().empty())
        if (const OSStatus status = sg_view_tree_translator(root->subviews().front().get()); status != noErr)
            std::fprintf(stderr, "Cannot translate the controls of a window err=%d\n", static_cast<int>(status));
    CFStringRef title = nullptr;
    if (const OSStatus status = CopyWindowTitleAsCFString(window, &title); status != noErr)
        return reportTitleFailure(status);
    const auto english = CFRef<CFStringRef>::adopt(title);
    if (const OSStatus status = SetWindowTitleWithCFString(window, TRANSLATE_NSString(english.get())); status != noErr)
        return reportTitleFailure(status);
    return 0;
}

CFStringRef double_to_CFStr_removing_trailing_zeros(double number)
{
    return CFStringCreateCopy(kCFAllocatorDefault, q_display_double(number));
}
