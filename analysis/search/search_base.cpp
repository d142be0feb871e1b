#include "analysis/search/search_base.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/class_name.h"
#include "core/logging.h"

void Search_XB::f_rewind()
{
    core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
}

NSObject* Search_XB::f_nextObject(bool*)
{
    core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
    return nullptr;
}

NSObject* Search_XB::f_nextFoundObject()
{
    // Candidates that do not match are let go as the walk passes them.
    while (!p_cancelled()) {
        NSObject* kept = nullptr;
        {
            NSAutoreleasePool pool;
            bool found = false;
            NSObject* candidate = f_nextObject(&found);
            if (!candidate)
                return nullptr;
            if (!found)
                continue;
            kept = candidate;
            kept->retain();
        }
        return core::cocoa::autoreleased(kept);
    }
    return nullptr;
}

namespace {

// The whitespace set (spaces and tabs) and the whitespace-and-newline set.
const CFStringRef kBlanks = CFSTR(" \t\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u202F\u205F\u3000");
const CFStringRef kBlanksAndNewlines =
    CFSTR(" \t\n\v\f\r\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000");

bool isBlank(char16_t c)
{
    return kBlanks->characters().find(c) != std::u16string::npos;
}

NSString* trimmed(CFStringRef text)
{
    const std::u16string& chars = text->characters();
    size_t begin = 0;
    size_t end = chars.size();
    while (begin < end && isBlank(chars[begin]))
        ++begin;
    while (end > begin && isBlank(chars[end - 1]))
        --end;
    return NSString::stringWithCharacters(chars.substr(begin, end - begin));
}

NSString* withoutWhitespace(CFStringRef text)
{
    return kq_stringByRemovingCharactersInSet(text, kBlanksAndNewlines);
}

using StringOperation = NSString* (*)(CFStringRef);

const NSObject* normalised(const NSObject* object, StringOperation operation, bool removing)
{
    if (auto* text = dynamic_cast<const NSString*>(object))
        return operation(text);
    if (auto* array = dynamic_cast<const NSArray*>(object)) {
        CFMutableArrayRef result = CFArrayCreateMutable(nullptr, CFArrayGetCount(array), &kCFTypeArrayCallBacks);
        for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
            auto* element = static_cast<const NSObject*>(CFArrayGetValueAtIndex(array, i));
            CFArrayAppendValue(result, normalised(element, operation, removing));
        }
        return core::cocoa::autoreleased(result);
    }
    const std::string name = platform::className(object);
    if (removing)
        XBLogWarning("can't remove whitespace from an %s: %@", name.c_str(), object);
    else
        XBLogWarning("cant't trim a %s: %@", name.c_str(), object);
    return object;
}

}  // namespace

const NSObject* f_removeWhitespaceForSearch(const NSObject* object)
{
    return normalised(object, withoutWhitespace, true);
}

const NSObject* f_trimWhitespaceForSearch(const NSObject* object)
{
    return normalised(object, trimmed, false);
}
