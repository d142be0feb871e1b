// The ribbon of a legacy code window: its picture buttons for the modes and common actions, the
// mode they show and what a click on each does. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "platform/appkit/graphics.h"


inline constexpr SInt32 kRibbonCapture = 1;
inline constexpr SInt32 kRibbonCode = 2;
inline constexpr SInt32 kRibbonEdit = 3;
inline constexpr SInt32 kRibbonEnter = 4;
inline constexpr SInt32 kRibbonClear = 5;
inline constexpr SInt32 kRibbonReset = 6;
inline constexpr SInt32 kRibbonButton = 7;
inline constexpr SInt32 kRibbonAlphaDown = 18;
inline constexpr SInt32 kRibbonAlphaUp = 19;
inline constexpr SInt32 kRibbonKeys = 20;
inline constexpr SInt32 kRibbonLinks = 21;

inline constexpr double kCodeInputMinimumAlpha = 0.2;
inline constexpr CGTextStyle kCodeInputRibbonTitleStyle{.fontSize = 10};

// The width of a ribbon button's translated title; the buttons are spaced by the wider of it and
// their picture.
SInt16 CODE_INPUT__Ribbon_Title_Width(CFStringRef title);

// Whether a mode button shows on in the coding mode: capture coding turns "Capture" on, code
// "Code", edit "Edit"; label mode turns all three off.
bool CODE_INPUT__Ribbon_Button_Is_On(SInt32 number, SInt32 mode);
// The window transparency after a click on button 18 (down 0.05, not below 0.2) or 19 (up 0.05;
// above 0.99 it is 1.0); a secondary or control click goes straight to 0.2 or 1.0.
double CODE_INPUT__Stepped_Alpha(SInt32 number, double alpha, bool secondary);
// The ribbon button under a window point (y down), or null.
const CodeInputRibbonButton* CODE_INPUT__Ribbon_Button_At(const Code_Input_class__& window, Point point);
CodeInputRibbonButton* CODE_INPUT__Ribbon_Button(Code_Input_class__& window, SInt32 number);
