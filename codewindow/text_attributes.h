// Text attribute dictionaries of code window buttons, and their form in archives.
//
// In memory an attribute dictionary holds the platform's entries (font.h): the font as an NSFont,
// colours as NSColor. In an archive the font becomes "__CWFont" (its descriptor attributes) and
// the foreground, stroke and underline colours "__CWForegroundColor", "__CWStrokeColor" and
// "__CWUnderlineColor" ({"r", "g", "b", "a"}, unrounded, not premultiplied); of the other entries
// only character shape, kern, ligature, stroke width, superscript, underline style and glyph info
// numbers are kept. Main thread, or one thread per coder.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/keyed_archive.h"

// New default attributes (the caller releases them): the interface font at its default size,
// black foreground, underline style 0.
CFDictionaryRef CWStrAttrsCreateDefault();
// The same with the foreground colour 0.612, 0, 0.
CFDictionaryRef CWStrAttrsCreateDefaultHotkey();

// Converts the dictionary in place; entries that cannot be converted are dropped.
void CWStrAttrsConvertCurrentToCrossPlatform(CFMutableDictionaryRef attributes);
void CWStrAttrsConvertCrossToCurrentPlatform(CFMutableDictionaryRef attributes);

// Writes a converted copy of the attributes under the key; null writes nothing.
void CWStrAttrsEncode(CFDictionaryRef attributes, NSCoder* coder, CFStringRef key);
// True, with *attributes replaced by the converted dictionary, when the key holds a dictionary;
// false, *attributes untouched, otherwise.
bool CWStrAttrsDecode(CFRef<CFDictionaryRef>* attributes, NSCoder* coder, CFStringRef key);
