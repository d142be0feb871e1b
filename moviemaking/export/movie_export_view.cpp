#include "movie_export_view.h"

#include "core/text/translation.h"
#include "moviemaking/export/movie_export_settings_view.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"

#include <filesystem>

namespace {

const CFStringRef kIncludeDrawings = CFSTR("convertMovie.includeDrawings");
const CFStringRef kOverlayText = CFSTR("convertMovie.overlayText");
const CFStringRef kPlaceInPackage = CFSTR("convertMovie.placeInPackage");
constexpr const char* kMoviePackageExtension = "WQpkg";
constexpr UInt32 kExporterFlagBit3 = 1u << 3;
constexpr OSType kAppleManufacturer = 1;

NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }

std::string translated(const char* english, const char* comment)
{
    CFStringRef text = KQTranslate(__CFStringMakeConstantString(english), __CFStringMakeConstantString(comment));
    return text ? CFStringToUTF8(text) : english;
}

bool boolOf(CFDictionaryRef entry, CFStringRef key)
{
    CFTypeRef value = CFDictionaryGetValue(entry, key);
    return value == kCFBooleanTrue;
}

SInt64 subtypeOf(CFDictionaryRef entry)
{
    SInt64 subtype = 0;
    if (auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(entry, CFSTR("subtype"))))
        CFNumberGetValue(number, kCFNumberSInt64Type, &subtype);
    return subtype;
}

platform::AccessoryControl checkBox(const char* title, bool on)
{
    platform::AccessoryControl box;
    box.kind = platform::AccessoryControl::Kind::checkBox;
    box.label = translated(title, "export save panel");
    box.choice = on ? 1 : 0;
    return box;
}

}  // namespace

KQExportMovieViewController::KQExportMovieViewController()
{
    // Until a format has been chosen, the first export is an MPEG-4 movie; later ones take the
    // format chosen last.
    const SInt64 mpeg4 = kM4VPExporterType;
    SAVE_VIEW__register_default(kSaveViewMovieExportDefault,
                                CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &mpeg4)).get());
    allowAVF = true;
    availableComponentsStartIndex = movie_export_selection();
}

CFRef<CFMutableArrayRef> KQExportMovieViewController::makeComponents()
{
    // One movie is made here: the web set of three movies is a publication's, not an export's.
    auto list = buildComponents();
    for (CFIndex i = CFArrayGetCount(list.get()) - 1; i >= 0; --i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list.get(), i));
        if (subtypeOf(entry) == 0x57425758)   // 'WBWX'
            CFArrayRemoveValueAtIndex(list.get(), i);
    }
    return list;
}

std::string KQExportMovieViewController::prefixExportNameIsMovie(bool movie)
{
    return translated(movie ? "Movie to" : "Sound to", "Will be appended with an export type.");
}

bool KQExportMovieViewController::validComponent(const KQInstalledExporter& exporter)
{
    return exporter.manufacturer == kAppleManufacturer || (exporter.flags & kExporterFlagBit3) == 0;
}

std::string KQExportMovieViewController::extension()
{
    if (timelineMovie && moviePackage)
        return kMoviePackageExtension;
    CFStringRef chosen = movie_extension();
    return chosen ? CFStringToUTF8(chosen) : "mov";
}

std::string KQExportMovieViewController::updateExtension(const std::string& name)
{
    const std::string stem = std::filesystem::path(name).stem().string();
    return stem.empty() ? name : stem + "." + extension();
}

bool KQDrawingsIncludedUnderKey(CFStringRef key)
{
    return !defaults()->objectForKey(key) || defaults()->boolForKey(key);
}

void KQExportMovieViewController::loadSettingsFromUserDefaults()
{
    includeDrawings = allowIncludeDrawings && KQDrawingsIncludedUnderKey(kIncludeDrawings);
    overlayText = allowOverlayText && defaults()->boolForKey(kOverlayText);
    moviePackage = timelineMovie && defaults()->boolForKey(kPlaceInPackage);
}

void KQExportMovieViewController::saveSettingsToUserDefaults() const
{
    if (allowIncludeDrawings)
        defaults()->setBool_forKey(includeDrawings, kIncludeDrawings);
    if (allowOverlayText)
        defaults()->setBool_forKey(overlayText, kOverlayText);
    if (timelineMovie)
        defaults()->setBool_forKey(moviePackage, kPlaceInPackage);
}

void KQExportMovieViewController::hideAVFExport()
{
    auto remembered = CFRef<CFTypeRef>::retain(defaults()->objectForKey(kSaveViewMovieExportName));
    CFMutableArrayRef list = mutableComponents();
    for (CFIndex i = CFArrayGetCount(list) - 1; i >= 0; --i) {
        if (boolOf(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, i)), CFSTR("AVF")))
            CFArrayRemoveValueAtIndex(list, i);
    }
    defaults()->setObject_forKey(remembered.get(), kSaveViewMovieExportName);
    availableComponentsStartIndex = movie_export_selection();
}

CFDataRef KQExportMovieViewController::movie_settings()
{
    CFArrayRef list = availableComponents();
    const CFIndex index = movie_export_selection();
    if (index >= CFArrayGetCount(list))
        return nullptr;
    CFTypeRef settings = CFDictionaryGetValue(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, index)), CFSTR("settings"));
    return settings && CFGetTypeID(settings) == CFDataGetTypeID() ? static_cast<CFDataRef>(settings) : nullptr;
}

// The format pop-up (each entry with its extension, so that the name follows the choice), then
// the package, overlay text and drawings choices that are offered.
platform::AccessoryView KQExportMovieViewController::accessory()
{
    platform::AccessoryView view = Save_View_Export_WX::accessory();
    CFArrayRef list = availableComponents();
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        auto ext = static_cast<CFStringRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, i)),
                                                                 CFSTR("extension")));
        view.front().extensions.push_back(timelineMovie && moviePackage ? kMoviePackageExtension
                                          : ext                         ? CFStringToUTF8(ext)
                                                                        : "mov");
    }
    if (timelineMovie)
        view.push_back(checkBox("Place in a movie package", moviePackage));
    if (allowOverlayText)
        view.push_back(checkBox("Overlay text", overlayText));
    if (allowIncludeDrawings)
        view.push_back(checkBox("Include drawings", includeDrawings));
    return view;
}

void KQExportMovieViewController::take_answer(const platform::AccessoryView& answered)
{
    Save_View_Export_WX::take_answer(answered);
    std::size_t next = 1;
    auto ticked = [&] { return next < answered.size() && answered[next++].choice == 1; };
    if (timelineMovie)
        moviePackage = ticked();
    if (allowOverlayText)
        overlayText = ticked();
    if (allowIncludeDrawings)
        includeDrawings = ticked();
}
