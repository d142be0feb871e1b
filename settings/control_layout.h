// Preparing the controls of the Carbon-style windows built from layout descriptions: one control's
// value, state, translated text, size and place beside its neighbours; fitting a text control to
// one line; a digits-only key filter for edit fields; translating every text of a view tree.
// Main thread only.
#pragma once

#include "platform/toolbox/windows/controls.h"

// Option flags of Initialize_HIView_Element, summed.
enum : UInt32 {
    kHIViewOptionNumbersOnly = 256,
    kHIViewOptionDisable = 128,
    kHIViewOptionHide = 64,
    kHIViewOptionNoResize = 32,
    kHIViewOptionShow = 16,
    kHIViewOptionEnable = 8,
    kHIViewOptionIgnored = 4,
};

// Layout modes: beside the neighbours; centred across the window's content.
enum : SInt32 {
    kHIViewLayoutBesideNeighbours = 1,
    kHIViewLayoutCentred = 2,
};

inline constexpr double kHIViewNeighbourGap = 20;

// Sets up the element of the window: the value unless -1, the options, the translated text
// unless null or empty, its size (unless kHIViewOptionNoResize) and its place. A neighbour id of
// signature 0 and number 0 is none. 0, or the error of the first lookup or setting that failed
// (a failed value is passed over).
[[nodiscard]] OSStatus Initialize_HIView_Element(ControlID element, ControlID leftNeighbour, ControlID rightNeighbour, WindowRef window,
                                   SInt32 layout, SInt32 value, CFStringRef text, UInt32 options);
// Fits the control to the narrowest width at which its text stays on one line; a text that never
// wraps gets 1000 points (15 for a check box without a title). 0.
[[nodiscard]] OSStatus ResizeViewToSingleLine(HIViewRef control);
// Passes digits, backspace and the arrows; anything else beeps and is blocked.
bool Preferences_numbersOnlyKeyFilter(HIViewRef control, SInt16 keyCode, SInt16 charCode, UInt32 modifiers);
// Replaces the popup items, texts and titles of the view, its following siblings and all their
// subviews by their translations (a view with a text keeps its title); nothing moves or resizes.
// 0, or the error of the first text that could not be set, which is reported on standard error and
// stops the walk at that level: its later siblings stay untranslated, and a failure below a view
// is not passed up.
[[nodiscard]] OSStatus translate_and_resize_HIViewRef(HIViewRef view);
