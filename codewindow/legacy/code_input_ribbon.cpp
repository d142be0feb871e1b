#include "codewindow/legacy/code_input_ribbon.h"

#include "codewindow/legacy/services.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_keys.h"
#include "codewindow/legacy/code_input_modes.h"
#include "core/text/translation.h"
#include "movie/movie_control.h"
#include "platform/toolbox/events.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr SInt16 kButtonTop = 8;
constexpr SInt16 kPictureSize = 32;
constexpr SInt16 kSmallPictureSize = 14;
constexpr SInt16 kButtonsLeft = 34;
constexpr SInt16 kButtonGap = 15;
constexpr double kAlphaStep = 0.05;

struct ButtonDefinition {
    SInt32 number;
    CFStringRef title;
    CFStringRef picture;
    SInt32 kind;
    bool highlights;
    RGBColor highlight;
};

// Left to right in this order; the two transparency buttons sit apart at the left edge.
const std::array<ButtonDefinition, 9> kRowButtons{{
    {kRibbonCapture, CFSTR("Capture"), CFSTR("record-large.png"), 0, true, {45000, 55000, 0}},
    {kRibbonCode, CFSTR("Code"), CFSTR("GZ_BUTTON_CODE_INPUT__code.png"), 0, true, {65000, 35000, 20000}},
    {kRibbonEdit, CFSTR("Edit"), CFSTR("GZ_BUTTON_CODE_INPUT__edit.png"), 0, true, {0, 55000, 0}},
    {kRibbonEnter, CFSTR("Enter (TAB)"), CFSTR("GZ_BUTTON_CODE_INPUT__enter_TAB.png"), 0, false, {}},
    {kRibbonClear, CFSTR("Clear (ESC)"), CFSTR("GZ_BUTTON_CODE_INPUT__clear_ESC.png"), 0, false, {}},
    {kRibbonReset, CFSTR("Reset"), CFSTR("GZ_BUTTON_CODE_INPUT__reset.png"), 0, false, {}},
    {kRibbonButton, CFSTR("Button"), CFSTR("GZ_BUTTON_CODE_INPUT__button.png"), 4, false, {}},
    {kRibbonKeys, CFSTR("Keys"), CFSTR("GZ_BUTTON_CODE_INPUT__keys.png"), 4, false, {}},
    {kRibbonLinks, CFSTR("Links"), CFSTR("GZ_BUTTON_CODE_INPUT__links.png"), 4, false, {}},
}};

CodeInputRibbonButton made(const ButtonDefinition& d, Rect rect)
{
    CodeInputRibbonButton button;
    button.number = d.number;
    button.title = d.title;
    button.picture = d.picture;
    button.kind = d.kind;
    button.highlights = d.highlights;
    button.highlight = d.highlight;
    button.rect = rect;
    return button;
}

void releaseDisplayOutputs(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        window.button(i)->c_display_output_cfMut = {};
}

// Kind 0 buttons, by number.
void act(Code_Input_class__& window, const CodeInputRibbonButton& button, UInt32 modifiers)
{
    const bool secondary = (modifiers & controlKey) != 0;
    switch (button.number) {
    case kRibbonCapture:
        if (g_CAPTURING)
            break;
        MOVIE__Stop_All_Movies();
        if (const auto& action = codeWindowServices().captureButtonAction)
            action();
        break;
    case kRibbonCode: CODING_MODE__Start_CODE_Mode_ALL(0); break;
    case kRibbonEdit: CODING_MODE__Start_EDIT_Mode_ALL(); break;
    case kRibbonEnter: CODE_INPUT__Do_TAB_All_Objects_Up(0); break;
    case kRibbonClear:
        if (modifiers & optionKey)
            releaseDisplayOutputs(window);
        else
            CLEAR_All_Objects__to_Up_with_ESC_KEY(window);
        break;
    case kRibbonReset: Undo_last_Thing(); break;
    case kRibbonAlphaDown:
    case kRibbonAlphaUp:
        window.c_alpha = CODE_INPUT__Stepped_Alpha(button.number, window.c_alpha, secondary);
        window.c_window_modified = 1;
        break;
    default: break;
    }
}

}  // namespace

SInt16 CODE_INPUT__Ribbon_Title_Width(CFStringRef title)
{
    if (!title)
        return 0;
    return static_cast<SInt16>(std::ceil(CGTextMeasure(KQTranslate(title, nullptr), kCodeInputRibbonTitleStyle).width));
}

bool CODE_INPUT__Ribbon_Button_Is_On(SInt32 number, SInt32 mode)
{
    switch (number) {
    case kRibbonCapture: return mode == kCodingModeCapture;
    case kRibbonCode: return mode == kCodingModeCode;
    case kRibbonEdit: return mode == kCodingModeEdit;
    default: return false;
    }
}

double CODE_INPUT__Stepped_Alpha(SInt32 number, double alpha, bool secondary)
{
    if (number == kRibbonAlphaDown)
        return secondary ? kCodeInputMinimumAlpha : std::max(kCodeInputMinimumAlpha, alpha - kAlphaStep);
    if (number != kRibbonAlphaUp)
        return alpha;
    const double up = alpha + kAlphaStep;
    return secondary || up > 0.99 ? 1.0 : up;
}

const CodeInputRibbonButton* CODE_INPUT__Ribbon_Button_At(const Code_Input_class__& window, Point point)
{
    if (point.v >= window.c_ribbon_height)
        return nullptr;
    for (const CodeInputRibbonButton& button : window.c_ribbon_buttons)
        if (point.h >= button.rect.left && point.h < button.rect.right && point.v >= button.rect.top &&
            point.v < button.rect.bottom)
            return &button;
    return nullptr;
}

CodeInputRibbonButton* CODE_INPUT__Ribbon_Button(Code_Input_class__& window, SInt32 number)
{
    auto found = std::ranges::find(window.c_ribbon_buttons, number, &CodeInputRibbonButton::number);
    return found == window.c_ribbon_buttons.end() ? nullptr : &*found;
}

void Code_Input_class__::Initialise_Buttons()
{
    c_ribbon_buttons.clear();
    SInt16 left = kButtonsLeft;
    for (const ButtonDefinition& d : kRowButtons) {
        const SInt16 width = std::max(kPictureSize, CODE_INPUT__Ribbon_Title_Width(d.title));
        const SInt16 pictureLeft = SInt16(left + (width - kPictureSize) / 2);
        c_ribbon_buttons.push_back(
            made(d, {kButtonTop, pictureLeft, SInt16(kButtonTop + kPictureSize), SInt16(pictureLeft + kPictureSize)}));
        left = SInt16(left + width + kButtonGap);
    }
    const SInt16 smallLeft = 8;
    const SInt16 downTop = kButtonTop + 2;
    const SInt16 upTop = SInt16(downTop + kSmallPictureSize + 4);
    c_ribbon_buttons.push_back(made({kRibbonAlphaDown, nullptr, CFSTR("PICT_RESOURCE_3020.png"), 0, false, {}},
                                    {downTop, smallLeft, SInt16(downTop + kSmallPictureSize), SInt16(smallLeft + kSmallPictureSize)}));
    c_ribbon_buttons.push_back(made({kRibbonAlphaUp, nullptr, CFSTR("PICT_RESOURCE_3015.png"), 0, false, {}},
                                    {upTop, smallLeft, SInt16(upTop + kSmallPictureSize), SInt16(smallLeft + kSmallPictureSize)}));
}

SInt32 Code_Input_class__::Handle_Click_In_Ribbon(Point point, UInt32 modifiers)
{
    if (c_ribbon_click_in_progress)
        return 0;
    const CodeInputRibbonButton* button = CODE_INPUT__Ribbon_Button_At(*this, point);
    if (!button || button->dimmed || button->kind != 0)
        return 0;
    c_ribbon_click_in_progress = 1;
    act(*this, *button, modifiers);
    c_ribbon_click_in_progress = 0;
    announceChange();
    return 0;
}
