// Edited text attributes taken over by a text object: what text boxes, rulers and angles share.
#pragma once

#include "drawing/sketchwork/text_object.h"

namespace sketchwork {

// The font (the one under NSFontNameAttribute before the one under NSFontAttributeName) gives the
// font name and size, a colour the text colour, and the underline and strikethrough entries
// replace those of the other attributes; what the dictionary lacks is kept.
void takeOverTextAttributes(ZBTextObject* object, CFDictionaryRef attributes);

// The value under key when it is a T; null otherwise.
template <typename T>
const T* textAttributeValue(CFDictionaryRef attributes, CFStringRef key)
{
    return dynamic_cast<const T*>(static_cast<const NSObject*>(CFDictionaryGetValue(attributes, key)));
}

}  // namespace sketchwork
