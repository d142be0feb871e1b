// Drawing of one legacy code button in its window's graphics: its colour, the press pattern when
// down, the lag marker, the after-the-fact and framed outlines, the small mark of its type, and up
// to three centred lines of text (name, hotkey, display output). Rectangles are in view
// coordinates (y up). Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "platform/appkit/graphics.h"

#include <vector>

// The button's hotkey as the user reads it ("shift & command & A"); empty without a hotkey.
CFRef<CFStringRef> Get_Key_Strokes_STRING_for_Click_Object(const Click_Object_class__& button);

// The lines of the text block, top to bottom, with the size each is drawn at; a line whose text is
// missing is left out: the name (when visible), the hotkey (when shown and the button is not
// inactive), the display output ("?" when empty).
struct CodeButtonTextLine {
    CFRef<CFStringRef> text;
    CGFloat size = 0;
    const RGBColor* colour = nullptr;
};
std::vector<CodeButtonTextLine> CODE_INPUT__Button_Text_Lines(const Click_Object_class__& button);

// The centre and half sizes of the type mark in the button rectangle: corners for the plain
// buttons the program makes (a code mark top left, a label or inactive mark top right), centred
// for a pasted picture.
struct CodeButtonTypeMark {
    CGPoint centre;
    CGFloat halfWidth = 0, halfHeight = 0;
};
CodeButtonTypeMark CODE_INPUT__Type_Mark_Place(const Click_Object_class__& button, CGRect rect);

void Draw_Code_Object(CGContextRef context, const Click_Object_class__& button, CGRect rect);
// The button's picture as an image in which every pixel of exact white is transparent, made once
// and kept; null when the stored picture is none the platform reads (a plain button has none).
CGImageRef CODE_INPUT__Keyed_Picture_Image(const Click_Object_class__& button);
// That image with its top-left corner at the rectangle's top-left, at its own size; nothing
// without one. 0.
SInt32 BUTTON__Draw_as_CGImage(CGContextRef context, const Click_Object_class__& button, CGRect rect);
// What drawing the button in the rectangle may paint: the button with its outlines and its text
// block, which may be wider than the button.
CGRect CODE_INPUT__Erase_Rect(const Click_Object_class__& button, CGRect rect);

// Shown faded: while a new button is dragged out of the ribbon (label and inactive buttons), or
// while the keys ribbon button is held (buttons without a hotkey, and inactive ones).
bool CODE_INPUT__Button_Is_Faded(const Click_Object_class__& button);
// The button's type mark alone in the rectangle, whether or not the button shows it.
void CODE_INPUT__Draw_Type_Mark(CGContextRef context, const Click_Object_class__& button, CGRect rect);
