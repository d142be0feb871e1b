// Small extensions of the Cocoa classes: arrays mapped and filtered, autorelease sub-pools,
// isolated graphics state, points on a line, temporary files, colours and their RGB and hex
// forms, strings with character sets, Base64 and named-argument templates, file references of
// URLs, errors in the program's domain, and menus built from property lists.
// Each method takes its receiver first (class methods have none); a null receiver gives null,
// false or nothing. A "set" is a string whose characters are its members. New objects are
// autoreleased. A failed expectation is reported through KQAssertionFailed with the expression
// text of the method, after which the method returns its empty result. Main thread, except the
// string, array and error methods, which keep no state.
#pragma once

#include <string>

#include "platform/appkit/color.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/menu.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/error.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"

#include <functional>

class NSPasteboard;

// The error domain of the program's Cocoa code: "KQErrorDomain".
extern const CFStringRef KQErrorDomain;

// Plain functions.
// The point of the line through a and b nearest to point (in single precision); with clamp, kept
// within the rectangle spanned by a and b, which beyond the segment gives the nearer end.
NSPoint KQPointConstrainToLine(NSPoint point, NSPoint a, NSPoint b, bool clamp);
// This process's own folder (mode 0700, made once per temporary folder) inside the temporary
// folder; "" when it cannot be made.
std::string KQPrivateTemporaryFolder();
// Removes every private folder of this process with all in it (at quit); a later call of
// KQPrivateTemporaryFolder makes a new one.
void KQRemovePrivateTemporaryFolders();
// Creates an empty file (permissions 0600, exclusive creation) in the private temporary folder named
// base, base_1, base_2… with "." and the extension when one is given, and returns its path; nil
// after 20,000 names, for a base that is not a plain file name or without a private folder.
NSString* KQTemporaryFile(CFStringRef base, CFStringRef extension);
// The same file's path as a string; "" where KQTemporaryFile gives nil.
std::string KQTemporaryFilePath(CFStringRef base, CFStringRef extension);

// Arrays. The blocks get the element and its index and return objects they do not hand over.
// New array of the block's results; a null result is reported and stored as the null object.
NSMutableArray* kq_map(CFArrayRef self, const std::function<CFTypeRef(CFTypeRef element, NSUInteger index)>& block);
// New array of the elements for which the block says true.
NSMutableArray* kq_filter(CFArrayRef self, const std::function<bool(CFTypeRef element, NSUInteger index)>& block);
// New array of the block's non-null results.
NSMutableArray* kq_mapAndFilter(CFArrayRef self,
                                const std::function<CFTypeRef(CFTypeRef element, NSUInteger index)>& block);

// Runs the block inside a new autorelease pool, drained afterwards.
void kq_subpool(const std::function<void()>& block);
// Runs the block between saving and restoring the context's graphics state.
void kq_isolate(NSGraphicsContext* self, const std::function<void()>& block);

// Colours (RGBColor channels run from 0 to 65,535; hex texts are "#RRGGBB").
NSColor* kq_colorFromRGBColor(const RGBColor& color);
// Each component times 65,535, truncated; black for null.
RGBColor kq_RGBColor(const NSColor* self);
// Black when the mean of red, green and blue is above 0.5, else white.
NSColor* kq_contrastingBlackOrWhite(const NSColor* self);
// "#" and six hexadecimal digits in either case; nil for anything else.
NSColor* kq_colorFromRGBHexString(CFStringRef text);
// Components times 255, truncated, as "#RRGGBB" in upper case.
NSString* kq_RGBHexString(const NSColor* self);

// Strings.
// The byte string in the interface language's encoding; nil (reported "str") when it does not
// convert.
NSString* kq_stringFromPString(ConstStr255Param pstring);
// Writes the receiver into the byte-string buffer (a null buffer is reported "pstring").
void kq_fillPString(CFStringRef self, StringPtr pstring);
NSString* kq_stringByEscapingCharactersInSet_withString(CFStringRef self, CFStringRef set, CFStringRef escape);
NSString* kq_stringByRemovingCharactersInSet(CFStringRef self, CFStringRef set);
// nil (reported) when the replacement itself holds a member of the set.
NSString* kq_stringByReplacingCharactersInSet_withString(CFStringRef self, CFStringRef set, CFStringRef replacement);
bool kq_containsString(CFStringRef self, CFStringRef text);
bool kq_containsString_options(CFStringRef self, CFStringRef text, CFOptionFlags options);
// The bytes of Base64 text (blanks and line breaks skipped); nil for text that is not ASCII Base64.
NSData* kq_base64Decode(CFStringRef self);
// Base64 text of the bytes, on one line.
NSString* kq_base64Encode(CFDataRef self);
// The template with every "${name}" replaced by the dictionary's value for name (its description
// when it is not a string, "<nil>" when absent); a "${" without "}" takes the rest as the name.
// nil (reported "format") for a null template.
NSString* kq_stringWithFormat_argsByName(CFStringRef format, CFDictionaryRef arguments);

// Time.
// Hours, minutes and seconds with two digits each, the seconds with the given number of decimals
// ("00:01:01.26" for 61.256 s and 2 places; "00:01:01" for 0 places or fewer).
NSString* q_show_time_decimal_places(double seconds, SInt32 places);

// File references.
// nil (reported "fsref") for a null reference, or when no URL can be made.
NSURL* kq_URLFromFSRef(const FSRef* ref);
// true when the receiver's item could be written to ref (a null ref is reported "fsref").
bool kq_fillFSRef(CFURLRef self, FSRef* ref);

// Errors of the domain KQErrorDomain, code 0: the description under the localised-description key
// and the long description under the recovery-suggestion key, each left out when null.
NSError* kq_errorWithDescription_longDescription(CFStringRef description, CFStringRef longDescription);
NSError* kq_errorWithDescription(CFStringRef description);
// Stores such an error in *error when error is not null; always true.
bool kq_putErrorInto_description_longDescription(NSError** error, CFStringRef description,
                                                 CFStringRef longDescription);
bool kq_putErrorInto_description(NSError** error, CFStringRef description);

// Menus. Item properties are the keys "title", "keyEquivalent" (strings), "tag", "state"
// (numbers), "enabled" (boolean or number), "target" (any object) and "action" (the name of the
// command); other keys and values of the wrong type go to the developer error log and are skipped.
// A new menu with one item per element: a menu item itself, or one made from a property dictionary.
NSMenu* kq_menuWithItemProperties(CFArrayRef items);
NSMenuItem* kq_menuItemWithProperties(CFDictionaryRef properties);
// Make an item, add it to the menu and return it.
NSMenuItem* kq_addItemWithProperties(NSMenu* self, CFDictionaryRef properties);
NSMenuItem* kq_addItemWithTitle_action(NSMenu* self, CFStringRef title, CFStringRef action);
NSMenuItem* kq_addItemWithTitle_action_target(NSMenu* self, CFStringRef title, CFStringRef action, NSObject* target);
NSMenuItem* kq_addItemWithTitle_action_target_keyEquivalent(NSMenu* self, CFStringRef title, CFStringRef action,
                                                            NSObject* target, CFStringRef keyEquivalent);

// Bindings of an object (a view, a window or a binding owner).
// The value at the key path of the object observed through the binding; nil when the object has
// no such binding. A nil name is reported.
CFRef<CFTypeRef> kq_valueForBinding(const NSObject* self, CFStringRef binding);
// Writes the value back through the binding, through its value transformer in reverse; nothing
// when the binding is absent. A nil name, or a transformer that cannot reverse, is reported and
// writes nothing.
void kq_propagateValue_forBinding(NSObject* self, CFTypeRef value, CFStringRef binding);

// An image made from the pasteboard's image data or, failing that, read from the one file named
// on it when its extension is an image file type; null otherwise (no pasteboard, several files).
// The caller holds it.
CFRef<CGImageRef> kq_imageFromPasteboard(const NSPasteboard* pasteboard);
