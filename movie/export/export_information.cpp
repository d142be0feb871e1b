#include "movie/export/export_information.h"

#include "core/capture_package.h"
#include "platform/appkit/file_data.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

std::string exportInformationFile(const std::string& package)
{
    return package + "/" + CFStringToUTF8(NSString_capture_WX::q_CAPT_export_information_file_name());
}

CFRef<CFDictionaryRef> exportInformationRecord(UInt32 exportId, const std::string& target)
{
    const SInt64 id = exportId;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &id));
    const auto targetText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(target));
    const auto record = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(record.get(), CFSTR("export_id"), number.get());
    CFDictionarySetValue(record.get(), CFSTR("export_timeline"), targetText.get());
    return CFRef<CFDictionaryRef>::retain(record.get());
}

bool writeExportInformation(const std::string& package, CFArrayRef records)
{
    const auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, records, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return data && platform::writeDataToFileAtomically(data.get(), exportInformationFile(package));
}
