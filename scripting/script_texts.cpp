#include "script_texts.h"

#include "core/text/translation.h"

std::u16string scriptTranslate(const char* english, const char* comment)
{
    const auto source = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    const auto note = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(comment));
    const auto translated = CFRef<CFStringRef>::adopt(f_localizedCopyWithComment(source, note));
    return translated ? translated->characters() : source->characters();
}
