// Stored instance searches (the find window keeps its last one in the preferences folder): any
// bytes either decode as an instance search, whose evaluated predicate then tests an instance's
// values and which copies again, or are refused. Predicates naming other classes, operators or
// functions, loops and deep nesting must be refused without harm.
#include "analysis/search/instance_search.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const auto input = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
    auto* search = static_cast<InstanceSearch_XB*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&InstanceSearch_XB::archiveClass()}, input.get(), nullptr));
    if (!search)
        return 0;
    const void* labels[] = {CFSTR(" Long  pass"), CFSTR("k?ck")};
    const auto names = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, labels, 2, &kCFTypeArrayCallBacks));
    CFMutableDictionaryRef values =
        CFDictionaryCreateMutable(nullptr, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(values, CFSTR("p_code"), CFSTR("Goal"));
    CFDictionarySetValue(values, CFSTR("p_allLabels.name"), names.get());
    const auto owned = CFRef<CFDictionaryRef>::adopt(values);
    if (NSPredicate* filter = search->p_realFilter())
        filter->evaluateWithObject(owned.get());
    CFRef<InstanceSearch_XB*>::adopt(search->copy());
    return 0;
}
