// Numbered pictures of the older windows and the text settings of the drawing port. Picture id's
// replacement image is the resource "PICT_RESOURCE_<id>.png"; pictures made from them are kept for
// the life of the process (one per id), since windows ask for the same ones at every redraw.
// Colour icon n's image is "CICN_RESOURCE_<n>.png". Positions are local to the current port.
// Main thread only.
#pragma once

#include "core/pictures.h"
#include "platform/appkit/graphics.h"

// The picture of id: from the kept ones, else made from its image and kept (never for id 0);
// null when there is no image (this platform has no picture resources besides).
PicHandle GetPicture_(SInt16 id);
// A new picture of id's image; null when the image is not among the resources.
PicHandle QDX_GetPicture(SInt16 id);
// The picture kept for id; null when none.
PicHandle GetPicture_Get_cached_PicHandle_for_ID(SInt16 id);
// Keeps the pair; id 0 and a null picture are ignored.
void GetPicture_Add_cached_Picture_and_ID(SInt16 id, PicHandle picture);

// id's image with its top-left corner at the QuickDraw position (x, y) of a context of flip
// height H; box = the rectangle covered. Nothing drawn for id 0, no context or no image. Return 0.
SInt32 QDX_Draw_Picture(SInt16 x, SInt16 y, SInt16 id, CGContextRef context, CGFloat H, Rect& box);
// The same centred on (cx, cy).
SInt32 QDX_Draw_Picture_centered(SInt16 cx, SInt16 cy, SInt16 id, CGContextRef context, Rect& box, CGFloat H);

// Into the current port with the picture's top-left at (x, y): 1 with r = the bounds; 0 with r the
// empty rectangle at (x, y) when there is no picture.
SInt32 Draw_Picture(SInt16 x, SInt16 y, SInt16 id, Rect& r);
// 0, or -1 after a beep when there is no picture.
SInt32 Draw_Picture(SInt16 x, SInt16 y, SInt16 id);
// -1 for null, else 0.
SInt32 Draw_Picture(SInt16 x, SInt16 y, PicHandle picture);
// Then its opaque pixels covered in the colour, which becomes the foreground colour (Blend_On has
// no effect, so the colour is opaque); the pen is the normal pen afterwards.
SInt32 Draw_Picture(SInt16 x, SInt16 y, SInt16 id, const RGBColor& colour, double blend);
// Centred on (x, y), halves truncated toward zero: 1 with r = the bounds; 0 for id 0 or no
// picture (the latter after a beep).
SInt32 Draw_Picture_centered(SInt16 x, SInt16 y, SInt16 id, Rect& r);
// -1 for null, else 0.
SInt32 Draw_Picture_centered(SInt16 x, SInt16 y, PicHandle picture);
// Centred, with its opaque pixels covered in the colour blended by the opacity: -1 for id 0 or no
// picture, else 0.
SInt32 Draw_Picture_centered(SInt16 x, SInt16 y, SInt16 id, const RGBColor& colour, double blend);
// Draw nothing: 1.
SInt32 CG_Draw_Picture_centered(SInt16 x, SInt16 y, SInt16 id);
SInt32 CG_Draw_Picture_centered(SInt16 x, SInt16 y, SInt16 id, Rect& r);
// The bounds at the origin; empty for id 0, null or no picture.
Rect Get_Picture_Rect(SInt16 id);
Rect Get_Picture_Rect(PicHandle picture);
SInt32 Picture_Width(SInt16 id);
// A new region (the caller disposes of it) of the picture's opaque pixels from the origin; null
// when there is no picture.
RgnHandle Get_Picture_Mask_Region(SInt16 id);
RgnHandle Get_Picture_Mask_Region(PicHandle picture);

// The colour icon of that number, read once and kept (not owned by the caller); null for 0 or when
// its image is not among the resources. Menu items and windows draw the same icons.
NSImage* Colour_Icon_Image(SInt16 icon);
// Draws the icon with its top-left corner at (x, y) of the current port: 0 (also without a port),
// or -1 when there is no such icon.
SInt32 Draw_Colour_Icon_At(SInt16 icon, SInt16 x, SInt16 y);
// The same at the QuickDraw position (x, y) of a context of flip height H, such as a view's in its
// drawRect; nothing drawn without a context.
SInt32 Draw_Colour_Icon_At(SInt16 icon, SInt16 x, SInt16 y, CGContextRef context, CGFloat H);

// Text settings of the current port.
// Remembers size, font and face (zeros without a port or front window); returns the face.
Style Remember_Text_Settings();
// Puts the remembered settings back; without a front window clears them instead.
void Reset_Remembered_Text_Settings();
// The preferred font number: the application's font, 1024 (the interface font).
SInt16 Get_TextFont_LANGUAGE();
// The script code of the language of the text input method now in use: 1 Japanese,
// 3 Korean, 7 Russian, 21 Thai, 25 Chinese, 0 (Roman) for every other.
SInt16 Get_LANGUAGE_script();
// Sizes of 6 or more: the preferred font at the size; smaller sizes change nothing.
void TextFont_Preference(SInt16 size);
// The preferred font, and the size when it is not 0.
void TextFont_LANGUAGE(SInt16 size);
// With a front window: its port clipped to the port rectangle and erased (ports show what is drawn
// at once, so nothing waits for an update), the pen at (0, 0) in font 3 at size 10.
void ClearScreen();
// The size box at the bottom right of the current port's window: three diagonal strokes in its
// last 12 pixels.
void DrawGrowIcon_without_memory_leak();
// Off-screen graphics worlds are not cached here: nothing to destroy.
void Destroy_all_off_Worlds();
void Destroy_all_off_Worlds_with_Purge();
