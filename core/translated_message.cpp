#include "core/translated_message.h"

#include "core/translation.h"

CFRef<CFStringRef> translatedMessage(CFStringRef english)
{
    return CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
}
