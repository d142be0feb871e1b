// Pictures of the older drawing code: a picture holds the pixels of an image and the frame it was
// made for, and draws scaled into a rectangle of the current port. The caller of the functions that
// return a picture disposes of it with KillPicture. Main thread only.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/quickdraw.h"

#include <string>
#include <string_view>

struct Picture {
    Rect picFrame{};
    CFRef<CGImageRef> image;
};
using PicHandle = Picture*;

// A picture of the image's pixels, framed at (0, 0) and its size; null for a null or empty image.
PicHandle NewPictureFromImage(CGImageRef image);
// A picture of the image that the stored bytes hold (a PNG image); null when they hold none.
PicHandle NewPictureFromBytes(std::string_view bytes);
// The stored bytes of the picture (a PNG image); empty for null or a picture that cannot be encoded.
std::string BytesOfPicture(PicHandle picture);
// Draws the picture scaled into the rectangle (local to the current port); nothing without a
// picture or a current port.
void DrawPicture(PicHandle picture, const Rect* destination);
// Null is ignored.
void KillPicture(PicHandle picture);

// A picture of the image as drawn at its own size; null for a null or empty image.
PicHandle Copy_NSImage_to_PICT(const NSImage* image);
// A new image of the picture (the caller releases it); null for null.
NSImage* Copy_PICT_to_NSImage(PicHandle picture);
// image = a new image of the picture's pixels. image must be null on entry (-1 and a developer
// error log line otherwise); 0 and image untouched for a null picture; -1 when conversion fails.
SInt32 Copy_PicHandle_to_CGImageRef(PicHandle picture, CGImageRef& image);
// A new image of the image as drawn at its own size; null for a null or empty image.
CGImageRef QDX__Copy_NSImage_to_CGImageRef(const NSImage* image);
// The image category's forms of the two conversions: an autoreleased image, and a new picture the
// caller disposes of (null when either cannot be made).
NSImage* kq_imageFromPicHandle(PicHandle picture);
PicHandle kq_picHandle(const NSImage* image);
// Disposes of a non-null handle and nulls the reference. Returns 0.
SInt32 DisposeHandle_Safely(Handle& handle);

// The default volume is not kept as a percentage: d becomes "0" and the answer is 0.
double Get_Percentage_Default_Volume(StringPtr d);
void Set_Percentage_Default_Volume_String(double value);
// Does nothing: 0.
SInt32 Get_Name_of_Language_string(StringPtr name);
// Sets the current port's font to 21 at 21 points: the width of s and of "000" in it.
SInt16 TOOLBAR__Get_WIDTH_of_Application_VERSION_string_and_set_FONT(ConstStr255Param s);
