// Stored text searches (the last search of the find window is kept in the preferences folder): any
// bytes either decode as a text search, whose evaluation predicate then tests and highlights a cell
// text and which copies again, or are refused. Predicates naming other classes, operators or
// functions, loops and deep nesting must be refused without harm.
#include "analysis/search/text_search.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const auto input = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
    auto* search = static_cast<TextSearch_XB*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&TextSearch_XB::archiveClass()}, input.get(), nullptr));
    if (!search)
        return 0;
    CFMutableDictionaryRef values =
        CFDictionaryCreateMutable(nullptr, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(values, CFSTR("p_cellText"), CFSTR("  Goal k?ck\n"));
    CFDictionarySetValue(values, CFSTR("p_cellScript"), CFSTR("play()"));
    const auto owned = CFRef<CFDictionaryRef>::adopt(values);
    if (NSPredicate* filter = search->p_realFilter())
        filter->evaluateWithObject(owned.get());
    search->f_foundTextRangesInString(CFSTR("  Goal k?ck\n"));
    CFRef<TextSearch_XB*>::adopt(search->copy());
    return 0;
}
