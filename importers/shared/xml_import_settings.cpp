#include "importers/shared/xml_import_settings.h"

#include "core/text/translation.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

namespace {

CFStringRef xmlMergeKey() { return CFSTR("XML_IMPORTS__merge_instances"); }
CFStringRef nhlMergeKey() { return CFSTR("XML_NHL_IMPORTS__merge_instances"); }

SInt32 flagOrOn(CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    if (!value)
        return 1;
    SInt32 flag = 0;
    if (CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &flag);
    else if (CFGetTypeID(value) == CFBooleanGetTypeID())
        flag = CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? 1 : 0;
    return flag;
}

void storeFlag(SInt32 value, CFStringRef key)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

}  // namespace

SInt32 XML_IMPORT__merge_instances__Get_FLAG() { return flagOrOn(xmlMergeKey()); }

SInt32 XML_NHL_IMPORT__merge_instances__Get_FLAG() { return flagOrOn(nhlMergeKey()); }

void XML_NHL_IMPORT__merge_instances__Set_FLAG(SInt32 value)
{
    storeFlag(value, nhlMergeKey());
}

platform::AccessoryView XML_Import_Accessory_View()
{
    platform::AccessoryControl merge;
    merge.kind = platform::AccessoryControl::Kind::checkBox;
    merge.label = CFStringToUTF8(KQTranslate(CFSTR("Merge instances"), nullptr));
    merge.choice = XML_IMPORT__merge_instances__Get_FLAG() ? 1 : 0;
    return {merge};
}

void XML_Import_Accessory_Store(const platform::AccessoryView& answered)
{
    if (answered.empty())
        return;
    storeFlag(answered.front().choice == 1 ? 1 : 0, xmlMergeKey());
}
