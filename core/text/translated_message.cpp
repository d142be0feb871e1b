#include "core/text/translated_message.h"

#include "core/text/translation.h"

CFRef<CFStringRef> translatedMessage(CFStringRef english)
{
    return CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
}
