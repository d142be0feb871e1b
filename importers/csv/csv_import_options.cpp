// The CSV import options window over the prompt service's alert with an accessory view, and its
// remembered choices in the user defaults.
#include "importers/csv/csv_import_options.h"

#include "core/text/translation.h"
#include "importers/shared/csv_time_getter.h"
#include "importers/shared/import_failures.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <array>
#include <cstdio>

const char* const CSVImporterOptionsWindowController_XB::kImportRecordsKey =
    "CSVImporterOptionsWindowController_XB.USER_DEFAULTS_KEY_IMPORT_RECORDS_XB";
const char* const CSVImporterOptionsWindowController_XB::kLeadTimeKey =
    "CSVImporterOptionsWindowController_XB.USER_DEFAULTS_KEY_LEAD_TIME_XB";
const char* const CSVImporterOptionsWindowController_XB::kLagTimeKey =
    "CSVImporterOptionsWindowController_XB.USER_DEFAULTS_KEY_LAG_TIME_XB";

namespace {

constexpr std::array<const char*, 3> kTimeColumns{"Mins", "Secs", "Frames"};

CFRef<CFStringRef> optionText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

bool isTimeColumn(const std::string& heading)
{
    return std::find(kTimeColumns.begin(), kTimeColumns.end(), heading) != kTimeColumns.end();
}

// A remembered record: a dictionary of the record's four fields under their names.
CFRef<CFDictionaryRef> rememberedForm(const CSVImporterOptionRecord_XB& record)
{
    auto form = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(form.get(), CFSTR("m_heading"), optionText(record.m_heading).get());
    CFDictionarySetValue(form.get(), CFSTR("m_displayHeading"), optionText(record.m_displayHeading).get());
    CFDictionarySetValue(form.get(), CFSTR("m_shouldImport"), record.m_shouldImport ? kCFBooleanTrue : kCFBooleanFalse);
    const int type = record.m_importType;
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &type));
    CFDictionarySetValue(form.get(), CFSTR("m_importType"), number.get());
    return CFRef<CFDictionaryRef>::retain(form.get());
}

template <typename T>
const T* typedValue(CFDictionaryRef dictionary, CFStringRef key, CFTypeID type)
{
    const void* value = CFDictionaryGetValue(dictionary, key);
    return value && CFGetTypeID(value) == type ? static_cast<const T*>(value) : nullptr;
}

void loadTime(CFStringRef key, double& seconds)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &seconds);
}

void saveTime(CFStringRef key, double seconds)
{
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &seconds));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

std::string secondsText(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

void CSVImporterOptionsWindowController_XB::setP_importOptionRecords(const std::vector<CSVImporterOptionRecord_XB>& records)
{
    m_hasNecessaryTimeColumns = std::all_of(kTimeColumns.begin(), kTimeColumns.end(), [&](const char* column) {
        return std::any_of(records.begin(), records.end(), [&](const auto& record) { return record.m_heading == column; });
    });
    m_importOptionRecords.clear();
    std::copy_if(records.begin(), records.end(), std::back_inserter(m_importOptionRecords),
                 [](const auto& record) { return !isTimeColumn(record.m_heading); });

    auto key = optionText(kImportRecordsKey);
    CFTypeRef saved = NSUserDefaults::standardUserDefaults()->objectForKey(key.get());
    if (!saved || CFGetTypeID(saved) != CFArrayGetTypeID())
        return;
    const auto* list = static_cast<CFArrayRef>(saved);
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        const void* entry = CFArrayGetValueAtIndex(list, i);
        if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID())
            continue;
        const auto* form = static_cast<CFDictionaryRef>(entry);
        const auto* heading = typedValue<NSString>(form, CFSTR("m_heading"), CFStringGetTypeID());
        if (!heading)
            continue;
        const std::string name = CFStringToUTF8(heading);
        const auto match = std::find_if(m_importOptionRecords.begin(), m_importOptionRecords.end(),
                                        [&](const auto& record) { return record.m_heading == name; });
        if (match == m_importOptionRecords.end())
            continue;
        if (const auto* shouldImport = CFDictionaryGetValue(form, CFSTR("m_shouldImport")))
            match->m_shouldImport = CFGetTypeID(shouldImport) == CFBooleanGetTypeID() &&
                                    CFBooleanGetValue(static_cast<CFBooleanRef>(shouldImport));
        if (const auto* type = typedValue<NSNumber>(form, CFSTR("m_importType"), CFNumberGetTypeID())) {
            int value = 0;
            CFNumberGetValue(type, kCFNumberIntType, &value);
            match->m_importType = value == CSVImporterOptionRecord_XB::Code ? CSVImporterOptionRecord_XB::Code
                                                                            : CSVImporterOptionRecord_XB::Label;
        }
    }
}

CSVMultipleValueInstanceTimeGetter_XB CSVImporterOptionsWindowController_XB::f_instanceTimeGetter() const
{
    CSVMultipleValueInstanceTimeGetter_XB getter;
    getter.m_minutesHeading = "Mins";
    getter.m_secondsHeading = "Secs";
    getter.m_framesHeading = "Frames";
    getter.m_framesPerSecond = 25;
    getter.m_customLeadTime = m_customLeadTime;
    getter.m_lagTime = m_lagTime;
    return getter;
}

void CSVImporterOptionsWindowController_XB::windowDidLoad()
{
    loadTime(optionText(kLeadTimeKey).get(), m_customLeadTime);
    loadTime(optionText(kLagTimeKey).get(), m_lagTime);
}

void CSVImporterOptionsWindowController_XB::windowWillClose() const
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& record : m_importOptionRecords)
        CFArrayAppendValue(list.get(), rememberedForm(record).get());
    // Only a list of this file's columns replaces the remembered one: a window closed without
    // columns erases no earlier choice.
    if (!m_importOptionRecords.empty()) {
        defaults->setObject_forKey(list.get(), optionText(kImportRecordsKey).get());
        defaults->synchronize();
    }
    saveTime(optionText(kLeadTimeKey).get(), m_customLeadTime);
    saveTime(optionText(kLagTimeKey).get(), m_lagTime);
}

bool CSVImporterOptionsWindowController_XB::runModal(const std::function<bool()>& importClicked)
{
    windowDidLoad();
    const std::vector<std::string> types{translated(CFSTR("Label")), translated(CFSTR("Code"))};
    for (;;) {
        platform::Alert window;
        window.messageText = translated(CFSTR("CSV file import"));
        window.informativeText = translated(CFSTR("Choose the columns to import, as codes or as labels."));
        window.buttons = {translated(CFSTR("Import")), translated(CFSTR("Cancel"))};
        window.style = platform::AlertStyle::informational;
        for (const auto& record : m_importOptionRecords) {
            platform::AccessoryControl shouldImport;
            shouldImport.kind = platform::AccessoryControl::Kind::checkBox;
            shouldImport.label = record.m_displayHeading;
            shouldImport.choice = record.m_shouldImport ? 1 : 0;
            window.accessory.push_back(shouldImport);
            platform::AccessoryControl type;
            type.kind = platform::AccessoryControl::Kind::popUp;
            type.label = "    " + record.m_displayHeading;
            type.items = types;
            type.choice = record.m_importType;
            type.enabledBy = static_cast<int>(window.accessory.size()) - 1;
            type.enabledByChoice = 1;
            window.accessory.push_back(type);
        }
        for (const auto& [label, seconds] : {std::pair{CFSTR("Lead time (seconds)"), m_customLeadTime},
                                             std::pair{CFSTR("Lag time (seconds)"), m_lagTime}}) {
            platform::AccessoryControl field;
            field.kind = platform::AccessoryControl::Kind::textField;
            field.label = translated(label);
            field.text = secondsText(seconds);
            field.maxBytes = 32;
            window.accessory.push_back(field);
        }

        const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(window);
        const auto& values = answer.accessory;
        for (std::size_t i = 0; i < m_importOptionRecords.size() && 2 * i + 1 < values.size(); ++i) {
            m_importOptionRecords[i].m_shouldImport = values[2 * i].choice == 1;
            m_importOptionRecords[i].m_importType =
                values[2 * i + 1].choice == 1 ? CSVImporterOptionRecord_XB::Code : CSVImporterOptionRecord_XB::Label;
        }
        const std::size_t timesAt = 2 * m_importOptionRecords.size();
        if (values.size() >= timesAt + 2) {
            m_customLeadTime = CSVScanDouble(values[timesAt].text).value_or(m_customLeadTime);
            m_lagTime = CSVScanDouble(values[timesAt + 1].text).value_or(m_lagTime);
        }
        if (answer.button != 0) {
            windowWillClose();
            return false;
        }
        if (!m_hasNecessaryTimeColumns) {
            platform::Alert missing;
            missing.messageText = translated(CFSTR("Time columns are missing."));
            missing.informativeText = translated(CFSTR(
                "This importer currently requires that the CSV file has all of the following columns: Mins, Secs, Frames."));
            IMPORT__Log_Failure(optionText(missing.messageText + " " + missing.informativeText).get());
            platform::prompts().runAlert(missing);
            continue;
        }
        if (importClicked()) {
            windowWillClose();
            return true;
        }
    }
}
