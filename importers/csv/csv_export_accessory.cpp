// The separator choice of the CSV export.
#include "importers/csv/csv_export_accessory.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/string.h"
#include "core/text/translation.h"

namespace {

CFStringRef csvTabDelimitedKey() { return CFSTR("CSV_import_TAB_delimited"); }

std::string csvAccessoryText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

}  // namespace

bool User_Defaults__Get_Flag__CSV_export__Tab_or_comma_delimited()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    return defaults->objectForKey(csvTabDelimitedKey()) == nullptr || defaults->boolForKey(csvTabDelimitedKey());
}

platform::AccessoryView CSV_Export_Accessory_View()
{
    platform::AccessoryControl separator;
    separator.kind = platform::AccessoryControl::Kind::radioGroup;
    separator.items = {csvAccessoryText(CFSTR("tab delimited")), csvAccessoryText(CFSTR("comma delimited"))};
    separator.choice = User_Defaults__Get_Flag__CSV_export__Tab_or_comma_delimited() ? 0 : 1;
    return {separator};
}

bool CSV_Export_Accessory_Store_Choice(const platform::AccessoryView& answered)
{
    const bool tab = answered.empty() ? User_Defaults__Get_Flag__CSV_export__Tab_or_comma_delimited()
                                      : answered.front().choice == 0;
    NSUserDefaults::standardUserDefaults()->setBool_forKey(tab, csvTabDelimitedKey());
    return tab;
}

const char* CSV_Export_Extension(bool tab)
{
    return tab ? "txt" : "csv";
}
