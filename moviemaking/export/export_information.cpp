#include "export_information.h"

#include "core/files/capture_package.h"
#include "platform/appkit/services/file_data.h"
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

CFRef<CFMutableArrayRef> readExportInformation(const std::string& package)
{
    constexpr CFIndex kMostBytes = 16 * 1024 * 1024;
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(exportInformationFile(package), kMostBytes));
    const auto read = CFRef<CFTypeRef>::adopt(
        data ? CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr) : nullptr);
    if (!read || CFGetTypeID(read.get()) != CFArrayGetTypeID())
        return {};
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, static_cast<CFArrayRef>(read.get())));
}

std::optional<UInt32> exportIdOfRecord(CFDictionaryRef record)
{
    const CFTypeRef value = record && CFGetTypeID(record) == CFDictionaryGetTypeID()
                                ? CFDictionaryGetValue(record, CFSTR("export_id")) : nullptr;
    SInt64 id = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &id)
        || id < 0 || id > 0xFFFFFFFF)
        return std::nullopt;
    return static_cast<UInt32>(id);
}

std::optional<std::string> exportTimelineOfRecord(CFDictionaryRef record)
{
    const CFTypeRef value = record && CFGetTypeID(record) == CFDictionaryGetTypeID()
                                ? CFDictionaryGetValue(record, CFSTR("export_timeline")) : nullptr;
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}
