// Styled text objects: the text of one spreadsheet cell or title. An object is light (its text,
// colours and flags) until it is measured or drawn: only then is its laid-out document made, and
// it is kept until the text, the font or the width changes. Objects are drawn into a graphics
// context (a window's backing image, a page), never as widgets, so tens of thousands may live
// at once.
//
// - Live objects are counted; only memory bounds them, unless a test sets a limit.
// - Sizes count 2 bytes per UTF-16 unit; ranges count UTF-16 units.
// - A single-line object lays out without wrapping.
// - The document form (TXNWriteDocument) is this program's own, versioned; anything else is
//   refused when read.
// Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window_ref.h"
#include "platform/cf/types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class OpaqueTXNObject;
using TXNObject = OpaqueTXNObject*;
using TXNFrameOptions = UInt32;
using TXNFace = UInt8;   // style bits: 1 bold, 2 italic

enum : TXNFace {
    kTXNFaceBold = 1,
    kTXNFaceItalic = 2,
};

enum : TXNFrameOptions {
    kTXNSingleLineOnlyMask = 1u << 0,
    kTXNDontDrawCaretWhenInactiveMask = 1u << 1,
    kTXNDontDrawSelectionWhenInactiveMask = 1u << 2,
};

// A new empty object with the options; memFullErr (and null) when memory runs out or the live
// objects are at the limit.
[[nodiscard]] OSStatus TXNCreateObject_(TXNFrameOptions options, TXNObject* object);
// Deletes the object and lowers the live count; nothing for null.
void TXNDeleteObject_(TXNObject object);
long TXNLiveObjectCount();
// The live objects past which a new one is refused, for tests of what a refusal does; 0 (as at
// start) for none.
void TXNSetLiveObjectLimit(long limit);

// Text. TXNCopyText: a new string the caller releases ("" for null).
void TXNSetText(TXNObject object, CFStringRef text);
void TXNSetTextUTF16(TXNObject object, std::u16string text);
const std::u16string& TXNText(TXNObject object);
CFStringRef TXNCopyText(TXNObject object);
// Appends at the end (the insertion point of a cell being written).
void TXNAppendText(TXNObject object, std::u16string_view text);
// Bytes of the text, 2 per unit.
long TXNDataSize(TXNObject object);
bool TXNIsEmpty(TXNObject object);
// Text changes since the last clear.
long TXNGetChangeCount(TXNObject object);
void TXNClearChangeCount(TXNObject object);

// Appearance: text colour, background, size (points), face bits, read-only and focus flags.
void TXNSetTextColor(TXNObject object, const RGBColor& colour);
RGBColor TXNGetTextColor(TXNObject object);
void TXNSetBackground(TXNObject object, const RGBColor& colour);
RGBColor TXNGetBackground(TXNObject object);
void TXNSetFontSize(TXNObject object, double points);
double TXNGetFontSize(TXNObject object);
// The font of the whole text, also of text added later (the older drawing code's font number, as
// for ranges; 0 for the default font): it takes the font off every range and off the typing style.
void TXNSetFontFamily(TXNObject object, SInt16 fontFamily);
SInt16 TXNGetFontFamily(TXNObject object);
void TXNSetFace(TXNObject object, TXNFace face);
TXNFace TXNGetFace(TXNObject object);
void TXNSetBold(TXNObject object, bool bold);
void TXNSetReadOnly(TXNObject object, bool readOnly);
bool TXNIsReadOnly(TXNObject object);
void TXNSetFocus(TXNObject object, bool focused);
bool TXNHasFocus(TXNObject object);

// The commands an object answers while edited: edit commands (on when made), spell checking and
// font commands, each processing and updating. Kept as given; paramErr for a null object.
using TXNCommandEventSupportOptions = UInt32;
enum : TXNCommandEventSupportOptions {
    kTXNSupportEditCommandProcessing = 1u << 0,
    kTXNSupportEditCommandUpdating = 1u << 1,
    kTXNSupportSpellCheckCommandProcessing = 1u << 2,
    kTXNSupportSpellCheckCommandUpdating = 1u << 3,
    kTXNSupportFontCommandProcessing = 1u << 4,
    kTXNSupportFontCommandUpdating = 1u << 5,
};
[[nodiscard]] OSStatus TXNGetCommandEventSupport(TXNObject object, TXNCommandEventSupportOptions* options);
[[nodiscard]] OSStatus TXNSetCommandEventSupport(TXNObject object, TXNCommandEventSupportOptions options);

// The window the object is attached to (null: none); deleting the object detaches it.
void TXNSetWindow(TXNObject object, WindowRef window);
WindowRef TXNGetWindow(TXNObject object);

// The view rectangle (window coordinates) the object was last placed at.
void TXNSetViewRect(TXNObject object, const Rect& view);
Rect TXNGetViewRect(TXNObject object);

// Styled ranges over the object's own colour, face and font (UTF-16 units, end exclusive): drawn in
// the colour when `coloured`, underlined or bold when set, and in the font of the older drawing
// code's font number (GetFontName) when fontFamily is not 0. Ranges go when the text is replaced.
struct TXNRangeStyle {
    long start = 0;
    long end = 0;
    bool coloured = false;
    RGBColor colour{0, 0, 0};
    bool underline = false;
    bool bold = false;
    bool italic = false;
    SInt16 fontFamily = 0;
};
// Adds a range, cut to the text; nothing for an empty one. A later range draws over an earlier one,
// but does not take away its underline or bold.
void TXNAddRangeStyle(TXNObject object, const TXNRangeStyle& style);
const std::vector<TXNRangeStyle>& TXNRangeStyles(TXNObject object);
// Takes the colour, the underline and the bold, as asked, off every range; a range left plain (no
// colour, face or font) goes.
void TXNRemoveRangeStyles(TXNObject object, bool colour, bool underline, bool bold);

// The style of the text appended from now on: its colour, and its bold, italic and underline.
void TXNSetTypingColour(TXNObject object, const RGBColor& colour);
void TXNSetTypingFace(TXNObject object, bool bold, bool italic, bool underline);
void TXNSetTypingFontFamily(TXNObject object, SInt16 fontFamily);
// The selection (UTF-16 units, end exclusive), kept within the text: at the end of the text after
// the text is replaced, unchanged by appends.
void TXNSetSelection(TXNObject object, long start, long end);
void TXNGetSelection(TXNObject object, long* start, long* end);
// A press in the object, as the text engine takes a click. The point is in window coordinates (those
// of the view rectangle) and is read against the object's own layout at the view's width: a plain
// press puts the caret before the character under it, an extending (Shift) press runs the
// selection from the caret (or the far end of the selection) to there, a second press of a double
// click selects the word under it. Then, while track gives the mouse's next position (false once
// the button is up), the selection runs from where the press began to that position. Nothing for
// a null object; without a widget application the caret goes to the end of the text.
using TXNTrackMouse = std::function<bool(Point& where)>;
void TXNClick(TXNObject object, Point where, bool extend, UInt32 clickCount, const TXNTrackMouse& track = {});
// Replaces the units start..end (cut to the text) with the text: ranges after it move with it,
// ranges inside shrink, pictures of removed picture characters go (the new text brings none). The
// selection becomes the empty one after the new text.
void TXNReplaceRange(TXNObject object, long start, long end, std::u16string_view text);
// The width in points of the last line of the text laid out at the width; 0 for an empty text.
double TXNLastLineWidth(TXNObject object, double width);

// Pictures: each stands for one object replacement character of the text, in order; a character
// without a picture draws nothing. Pictures are drawn at their size, scaled down to the layout
// width. Replacing the text keeps as many pictures as the new text has such characters.
inline constexpr char16_t kTXNPictureCharacter = u'\uFFFC';
// Appends the character and the picture; nothing for a null picture.
void TXNAppendPicture(TXNObject object, CGImageRef picture);
// Replaces the units start..end (cut to the text) with one picture character showing the picture,
// as TXNReplaceRange does with a text; the selection becomes the empty one after it.
void TXNReplaceRangeWithPicture(TXNObject object, long start, long end, CGImageRef picture);
// The pictures of the characters in order (null: none for that character), cut to the characters.
void TXNSetPictures(TXNObject object, const std::vector<CGImageRef>& pictures);
std::vector<CGImageRef> TXNPictures(TXNObject object);
// Appends the source's text with its pictures.
void TXNAppendTextAndPictures(TXNObject target, TXNObject source);
// Appends the source's units start..end (cut to its text) with their pictures and styles: its
// ranges, its bold face, and its colour and its font where they differ from the target's. The source may be the
// target.
void TXNAppendStyledRange(TXNObject target, TXNObject source, long start, long end);

// Height in points of the text laid out at the width (the document is made here when needed).
double TXNLaidOutHeight(TXNObject object, double width);
// Whether one-line texts of printable ASCII narrower than their width share one height per font,
// size and width, measured once (on at start); off, each distinct text is laid out.
void TXNShareOneLineHeights(bool shared);
// Draws the background and the text into the box (user space of the context), clipped to it. A
// null context draws into the object's attached context, and nothing when it has none.
void TXNDrawObject(TXNObject object, CGContextRef context, CGRect box);
// Attaches the context that draws given none use (null detaches it). The caller detaches it before
// the context ends; deleting the object detaches it.
void TXNSetDrawingContext(TXNObject object, CGContextRef context);
CGContextRef TXNGetDrawingContext(TXNObject object);

// The document form of the text; TXNReadDocument replaces the text, or answers -1 and leaves it.
std::string TXNWriteDocument(TXNObject object);
[[nodiscard]] OSStatus TXNReadDocument(TXNObject object, std::string_view document);
// The text of a document form without an object, or false.
bool TXNDocumentText(std::string_view document, std::u16string& text);
std::string TXNDocumentFromText(std::u16string_view text);
