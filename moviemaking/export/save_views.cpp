#include "save_views.h"

#include "core/files/file_name_rules.h"
#include "core/text/translation.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

const CFStringRef kSaveViewMovieExportName = CFSTR("SAVE__WX_movie_export_name");
const CFStringRef kSaveViewMovieExportDefault = CFSTR("SAVE__WX_movie_export_default");
const CFStringRef kSaveViewAvailableComponents = CFSTR("SAVE__WX_available_components");
const CFStringRef kCaptureFlatten = CFSTR("SAVE__WX_capture_flatline");
const CFStringRef kCaptureExtraCompression = CFSTR("SAVE__WX_capture_extra_compression");

namespace {

namespace fs = std::filesystem;

constexpr OSType code(const char (&c)[5])
{
    return OSType(UInt8(c[0])) << 24 | OSType(UInt8(c[1])) << 16 | OSType(UInt8(c[2])) << 8 | OSType(UInt8(c[3]));
}

constexpr UInt32 kCanExportFiles = 1u << 16;
constexpr UInt32 kCanExportFromProcedures = 1u << 15;
constexpr UInt32 kHasOwnDialog = 1u << 5;

NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }

CFRef<CFStringRef> text(const std::string& utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8.c_str())); }

std::string utf8(CFStringRef s) { return s ? CFStringToUTF8(s) : std::string(); }

std::string translated(const char* english)
{
    return utf8(KQTranslate(__CFStringMakeConstantString(english), nullptr));
}

template <typename Ref>
Ref valueOf(CFDictionaryRef entry, const char* key, CFTypeID type)
{
    CFTypeRef value = entry ? CFDictionaryGetValue(entry, __CFStringMakeConstantString(key)) : nullptr;
    return value && CFGetTypeID(value) == type ? static_cast<Ref>(value) : nullptr;
}

SInt64 integerOf(CFDictionaryRef entry, const char* key)
{
    SInt64 value = 0;
    if (auto number = valueOf<CFNumberRef>(entry, key, CFNumberGetTypeID()))
        CFNumberGetValue(number, kCFNumberSInt64Type, &value);
    return value;
}

bool boolOf(CFDictionaryRef entry, const char* key)
{
    CFTypeRef value = entry ? CFDictionaryGetValue(entry, __CFStringMakeConstantString(key)) : nullptr;
    return value == kCFBooleanTrue || integerOf(entry, key) != 0;
}

void set(CFMutableDictionaryRef entry, const char* key, CFTypeRef value)
{
    if (value)
        CFDictionarySetValue(entry, __CFStringMakeConstantString(key), value);
}

void setText(CFMutableDictionaryRef entry, const char* key, const std::string& value)
{
    set(entry, key, text(value).get());
}

void setInteger(CFMutableDictionaryRef entry, const char* key, SInt64 value)
{
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
    set(entry, key, number.get());
}

void setBool(CFMutableDictionaryRef entry, const char* key, bool value)
{
    set(entry, key, value ? kCFBooleanTrue : kCFBooleanFalse);
}

CFRef<CFMutableDictionaryRef> newEntry(const std::string& name, OSType subtype, OSType manufacturer,
                                       const std::string& info, const std::string& extension)
{
    auto entry = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    setText(entry.get(), "name", name);
    setInteger(entry.get(), "type", code("spit"));
    setInteger(entry.get(), "subtype", subtype);
    setInteger(entry.get(), "manufacturer", manufacturer);
    setBool(entry.get(), "options", false);
    setInteger(entry.get(), "access", 0);
    setText(entry.get(), "info", info);
    setText(entry.get(), "extension", extension);
    return entry;
}

// The first stored entry of that subtype and manufacturer.
CFDictionaryRef storedEntry(CFArrayRef stored, OSType subtype, OSType manufacturer)
{
    for (CFIndex i = 0; stored && i < CFArrayGetCount(stored); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(stored, i));
        if (entry && CFGetTypeID(entry) == CFDictionaryGetTypeID() && integerOf(entry, "subtype") == subtype &&
            integerOf(entry, "manufacturer") == manufacturer)
            return entry;
    }
    return nullptr;
}

std::string readBundleFile(const std::string& path, bool& read)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    read = bool(in);
    return bytes.str();
}

// The entries of the resource file "export-components" this view's access allows.
void addExtraCodecs(CFMutableArrayRef list, SInt32 access)
{
    NSBundle* bundle = NSBundle::mainBundle();
    CFStringRef path = bundle->pathForResource_ofType_inDirectory(CFSTR("export-components"), CFSTR("plist"), nullptr);
    bool read = false;
    const std::string bytes = path ? readBundleFile(utf8(path), read) : std::string();
    auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                                      CFIndex(bytes.size())));
    CFErrorRef error = nullptr;
    auto entries = CFRef<CFPropertyListRef>::adopt(
        read ? CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListMutableContainersAndLeaves, nullptr,
                                            &error)
             : nullptr);
    if (error)
        CFRelease(error);
    if (!entries || CFGetTypeID(entries.get()) != CFArrayGetTypeID()) {
        std::fprintf(stderr, "Error loading export-components resource file %s. Error: %s\n", utf8(path).c_str(),
                     path ? "not a list of entries" : "missing");
        return;
    }
    auto array = static_cast<CFArrayRef>(entries.get());
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        auto entry = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFArrayGetValueAtIndex(array, i)));
        if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID() || !valueOf<CFStringRef>(entry, "name", CFStringGetTypeID()))
            continue;
        const SInt64 allowed = integerOf(entry, "access");
        if (allowed != 0 && (allowed & access) == 0)
            continue;
        if (auto codec = valueOf<CFStringRef>(entry, "codec_path", CFStringGetTypeID())) {
            const std::string stem = fs::path(utf8(codec)).stem().string();
            CFStringRef file = stem.empty() || stem.front() == '.'
                                   ? nullptr
                                   : bundle->pathForResource_ofType_inDirectory(text(stem).get(), CFSTR("codec"), nullptr);
            bool codecRead = false;
            const std::string settings = file ? readBundleFile(utf8(file), codecRead) : std::string();
            if (!file)
                std::fprintf(stderr, "Unable to resolve path %s in bundle\n", utf8(codec).c_str());
            else if (!codecRead)
                std::fprintf(stderr, "Codec file is missing. Expecting %s. Error: unreadable\n", utf8(file).c_str());
            else
                set(entry, "settings", CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(settings.data()),
                                                                             CFIndex(settings.size())))
                                           .get());
        }
        CFArrayAppendValue(list, entry);
    }
}

CFComparisonResult byDescription(const void* a, const void* b, void*)
{
    auto da = valueOf<CFStringRef>(static_cast<CFDictionaryRef>(a), "description", CFStringGetTypeID());
    auto db = valueOf<CFStringRef>(static_cast<CFDictionaryRef>(b), "description", CFStringGetTypeID());
    return CFStringCompare(da ? da : CFSTR(""), db ? db : CFSTR(""), kCFCompareCaseInsensitive);
}

// The installed movie exporters of the list (a manufacturer, a subtype, not 3GPP), in order.
CFRef<CFMutableArrayRef> movieExportersOf(CFArrayRef all)
{
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFIndex i = 0; i < CFArrayGetCount(all); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(all, i));
        const SInt64 subtype = integerOf(entry, "subtype");
        if (integerOf(entry, "manufacturer") != 0 && subtype != 0 && subtype != code("3gpp"))
            CFArrayAppendValue(list.get(), entry);
    }
    return list;
}

}  // namespace

void SAVE_VIEW__register_default(CFStringRef key, CFTypeRef value)
{
    if (!defaults()->objectForKey(key))
        defaults()->setObject_forKey(value, key);
}

// ---- Save_View_WX ----

std::string Save_View_WX::panel_userEnteredFilename_confirmed(const std::string& filename, bool confirmed,
                                                             const std::string& panel_path)
{
    if (!confirmed)
        return filename;
    std::string cleaned;
    for (char c : filename) {
        if (std::string_view("&:;!~/\r\n\t\"'\\").find(c) == std::string_view::npos)
            cleaned += c;
    }
    if (!index_filename_if_file_exists)
        return cleaned;
    index_filename_if_file_exists = false;
    std::error_code error;
    fs::path path(panel_path);
    if (!fs::exists(fs::symlink_status(path, error)))
        return cleaned;
    auto name = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text(path.filename().string()).get()));
    for (SInt32 count = 2; count <= 19999; ++count) {
        if (FILE__file_name__replace_index_inside_brackets_with_count(name.get(), count) != 0)
            return cleaned;
        if (!fs::exists(fs::symlink_status(path.parent_path() / utf8(name.get()), error)))
            return fs::path(utf8(name.get())).stem().string();
    }
    return cleaned;
}

std::string Save_View_WX::confirmed_path(const std::string& panel_path)
{
    fs::path path(panel_path);
    const std::string extension = path.extension().string();
    const std::string name = panel_userEnteredFilename_confirmed(path.stem().string(), true, panel_path);
    return (path.parent_path() / (name + extension)).string();
}

// ---- Save_View_Export_WX ----

const std::vector<KQInstalledExporter>& Save_View_Export_WX::installedExporters()
{
    constexpr UInt32 kMovieExporter = kCanExportFiles | kCanExportFromProcedures;
    static const std::vector<KQInstalledExporter> exporters = {
        {"QuickTime Movie", code("MooV"), code("appl"), kMovieExporter | kHasOwnDialog, "mov"},
        {"MPEG-4", code("M4VP"), code("appl"), kMovieExporter, "mp4"},
        {"iPod", code("M4V "), code("appl"), kMovieExporter, "m4v"},
        {"Apple TV", code("M4VH"), code("appl"), kMovieExporter, "m4v"},
        {"iPhone", code("iphE"), code("appl"), kMovieExporter, "m4v"},
        {"3G", code("3gpp"), code("appl"), kMovieExporter, "3gp"},
    };
    return exporters;
}

std::string Save_View_Export_WX::movieExportExtension(const KQInstalledExporter& exporter)
{
    std::string extension = exporter.extension;
    while (!extension.empty() && std::isspace(static_cast<unsigned char>(extension.back())))
        extension.pop_back();
    return extension == "m4v" || extension.empty() ? "mov" : extension;
}

bool Save_View_Export_WX::validComponent(const KQInstalledExporter& exporter)
{
    return (exporter.flags & kCanExportFiles) && (exporter.flags & kCanExportFromProcedures);
}

std::string Save_View_Export_WX::prefixExportNameWithComponentDescription(const KQInstalledExporter& exporter)
{
    return prefixExportNameIsMovie((exporter.flags & kCanExportFiles) != 0);
}

CFRef<CFMutableArrayRef> Save_View_Export_WX::buildComponents()
{
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayRef stored = defaults()->arrayForKey(kSaveViewAvailableComponents);
    for (const KQInstalledExporter& exporter : installedExporters()) {
        if (!(exporter.flags & kCanExportFiles) || !validComponent(exporter))
            continue;
        const std::string extension = std::string(exporter.name) == "Squeeze" ? "mov" : movieExportExtension(exporter);
        auto entry = newEntry(exporter.name, exporter.subtype, exporter.manufacturer, exporter.name, extension);
        setBool(entry.get(), "options", (exporter.flags & kHasOwnDialog) != 0);
        setText(entry.get(), "description", prefixExportNameWithComponentDescription(exporter) + " " + exporter.name);
        if (CFDictionaryRef old = storedEntry(stored, exporter.subtype, exporter.manufacturer)) {
            for (const char* key : {"settings", "hint_settings", "settings_noHint"})
                set(entry.get(), key, valueOf<CFDataRef>(old, key, CFDataGetTypeID()));
        }
        CFArrayAppendValue(list.get(), entry.get());
    }
    CFArrayAppendValue(list.get(),
                       newEntry(translated("Web export (slow)"), code("WBWX"), 0,
                                translated("3 movies with different data rates will be exported, with the correct movie "
                                           "chosen through a reference movie based on connection speed. Will be a slow export"),
                                "mov")
                           .get());
    if (allowAVF) {
        for (const char* name : {"HD 720 Fast", "HD 1080 Fast"}) {
            auto entry = newEntry(translated(name), code("AVF "), 0, translated("AVFoundation calculated export"), "mov");
            setBool(entry.get(), "AVF", true);
            CFArrayAppendValue(list.get(), entry.get());
        }
    }
    addExtraCodecs(list.get(), access);
    CFArrayAppendValue(list.get(), newEntry(translated("Source movie codec"), 0, 0,
                                            translated("Uses the source movie (timeline movie) codec. Very fast"), "mov")
                                       .get());
    for (CFIndex i = 0; i < CFArrayGetCount(list.get()); ++i) {
        auto entry = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFArrayGetValueAtIndex(list.get(), i)));
        if (valueOf<CFStringRef>(entry, "description", CFStringGetTypeID()))
            continue;
        auto name = valueOf<CFStringRef>(entry, "name", CFStringGetTypeID());
        setText(entry, "description", prefixExportNameIsMovie(!boolOf(entry, "isAudio")) + " " + utf8(name));
    }
    CFArraySortValues(list.get(), CFRangeMake(0, CFArrayGetCount(list.get())), byDescription, nullptr);
    defaults()->setObject_forKey(list.get(), kSaveViewAvailableComponents);
    return list;
}

CFArrayRef Save_View_Export_WX::availableComponents()
{
    if (!components_)
        components_ = makeComponents();
    return components_.get();
}

CFMutableArrayRef Save_View_Export_WX::mutableComponents()
{
    availableComponents();
    return components_.get();
}

CFIndex Save_View_Export_WX::movie_export_selection()
{
    CFArrayRef list = availableComponents();
    const CFIndex count = CFArrayGetCount(list);
    auto entryAt = [&](CFIndex i) { return static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, i)); };
    auto remembered = [] {
        CFTypeRef name = defaults()->objectForKey(kSaveViewMovieExportName);
        return name && CFGetTypeID(name) == CFStringGetTypeID() ? static_cast<CFStringRef>(name) : nullptr;
    };
    if (!remembered()) {
        SInt64 fallback = 0;
        CFTypeRef value = defaults()->objectForKey(kSaveViewMovieExportDefault);
        const bool hasDefault = value && CFGetTypeID(value) == CFNumberGetTypeID() &&
                                CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &fallback);
        for (CFIndex i = 0; hasDefault && i < count; ++i) {
            if (integerOf(entryAt(i), "subtype") == fallback) {
                defaults()->setObject_forKey(CFDictionaryGetValue(entryAt(i), CFSTR("name")), kSaveViewMovieExportName);
                break;
            }
        }
    }
    if (CFStringRef name = remembered()) {
        for (CFIndex i = 0; i < count; ++i) {
            auto entryName = valueOf<CFStringRef>(entryAt(i), "name", CFStringGetTypeID());
            if (entryName && CFStringCompare(entryName, name, 0) == kCFCompareEqualTo)
                return i;
        }
    }
    return 0;
}

void Save_View_Export_WX::setMovie_export_selection(CFIndex index)
{
    CFArrayRef list = availableComponents();
    if (index < 0 || index >= CFArrayGetCount(list))
        return;
    auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, index));
    defaults()->setObject_forKey(CFDictionaryGetValue(entry, CFSTR("name")), kSaveViewMovieExportName);
}

CFDictionaryRef Save_View_Export_WX::chosenEntry()
{
    CFArrayRef list = availableComponents();
    const CFIndex index = movie_export_selection();
    return index < CFArrayGetCount(list) ? static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, index)) : nullptr;
}

OSType Save_View_Export_WX::movie_type() { return OSType(integerOf(chosenEntry(), "subtype")); }

CFStringRef Save_View_Export_WX::movie_extension()
{
    return valueOf<CFStringRef>(chosenEntry(), "extension", CFStringGetTypeID());
}

CFDataRef Save_View_Export_WX::movie_settings()
{
    CFDictionaryRef entry = chosenEntry();
    if (auto noHint = valueOf<CFDataRef>(entry, "settings_noHint", CFDataGetTypeID()))
        return noHint;
    return valueOf<CFDataRef>(entry, "settings", CFDataGetTypeID());
}

CFDataRef Save_View_Export_WX::hint_settings() { return valueOf<CFDataRef>(chosenEntry(), "hint_settings", CFDataGetTypeID()); }

CFStringRef Save_View_Export_WX::selectedDescription()
{
    return valueOf<CFStringRef>(chosenEntry(), "description", CFStringGetTypeID());
}

bool Save_View_Export_WX::transfer_sound_tracks() const
{
    return defaults()->boolForKey(kCaptureFlatten) && defaults()->boolForKey(CFSTR("transfer_sound_tracks"));
}

platform::AccessoryView Save_View_Export_WX::accessory()
{
    platform::AccessoryControl formats;
    formats.kind = platform::AccessoryControl::Kind::popUp;
    formats.label = translated("Format:");
    CFArrayRef list = availableComponents();
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, i));
        formats.items.push_back(utf8(valueOf<CFStringRef>(entry, "description", CFStringGetTypeID())));
    }
    formats.choice = int(movie_export_selection());
    return {formats};
}

void Save_View_Export_WX::take_answer(const platform::AccessoryView& answered)
{
    if (!answered.empty())
        setMovie_export_selection(answered.front().choice);
}

// ---- Save_View_Export_Timeline_WX ----

CFRef<CFMutableArrayRef> Save_View_Export_Timeline_WX::makeComponents()
{
    return movieExportersOf(buildComponents().get());
}

bool Save_View_Export_Timeline_WX::flatten_export() const { return defaults()->boolForKey(kCaptureFlatten); }

// ---- Save_View_Capture_WX ----

Save_View_Capture_WX::Save_View_Capture_WX()
{
    const SInt64 mpeg4 = code("M4VP");
    SAVE_VIEW__register_default(kSaveViewMovieExportDefault,
                                CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &mpeg4)).get());
    SAVE_VIEW__register_default(kCaptureExtraCompression, kCFBooleanFalse);
    SAVE_VIEW__register_default(kCaptureFlatten, kCFBooleanFalse);
}

CFRef<CFMutableArrayRef> Save_View_Capture_WX::makeComponents()
{
    return movieExportersOf(buildComponents().get());
}

bool Save_View_Capture_WX::flatten_export() const
{
    return allow_extra_compression_ && defaults()->boolForKey(kCaptureFlatten);
}

bool Save_View_Capture_WX::extra_compression() const
{
    return allow_extra_compression_ && defaults()->boolForKey(kCaptureExtraCompression);
}

void Save_View_Capture_WX::setExtra_compression(bool extra)
{
    if (allow_extra_compression_)
        defaults()->setBool_forKey(extra, kCaptureExtraCompression);
}

platform::AccessoryView Save_View_Capture_WX::accessory()
{
    // The choice shown is remembered by name, also when a remembered name is no longer offered.
    setMovie_export_selection(movie_export_selection());
    platform::AccessoryView view = Save_View_Export_WX::accessory();
    platform::AccessoryControl extra;
    extra.label = translated("Extra compression");
    extra.choice = extra_compression() ? 1 : 0;
    extra.enabled = allow_extra_compression_;
    platform::AccessoryControl flatten;
    flatten.label = translated("Flatten the extra movie");
    flatten.choice = flatten_export() ? 1 : 0;
    flatten.enabledBy = 1;
    flatten.enabledByChoice = 1;
    flatten.enabled = allow_extra_compression_;
    view.push_back(extra);
    view.push_back(flatten);
    if (!extra_compression_warning_.empty()) {
        platform::AccessoryControl warning;
        warning.kind = platform::AccessoryControl::Kind::note;
        warning.text = extra_compression_warning_;
        view.push_back(warning);
    }
    return view;
}

void Save_View_Capture_WX::take_answer(const platform::AccessoryView& answered)
{
    Save_View_Export_WX::take_answer(answered);
    if (!allow_extra_compression_ || answered.size() < 3)
        return;
    setExtra_compression(answered[1].choice != 0);
    if (answered[2].enabledIn(answered))
        defaults()->setBool_forKey(answered[2].choice != 0, kCaptureFlatten);
}

// ---- Running a panel ----

CFURLRef SAVE_VIEW__run(const KQSaveDialogue& dialogue, Save_View_WX& view)
{
    platform::SavePanelRequest request;
    request.title = dialogue.title;
    request.message = dialogue.message;
    request.proposedName = dialogue.name;
    request.directory = dialogue.folder;
    request.requiredExtension = dialogue.type;
    request.accessory = view.accessory();
    view.addedToOpenSavePanel(request);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return nullptr;
    view.take_answer(answer.accessory);
    const std::string path = view.confirmed_path(answer.path);
    // Only where nothing is: a file being replaced stays whole until its writer replaces it.
    if (dialogue.create_file)
        platform::createNewFile(path);
    return CFURLCreateWithFileSystemPath(nullptr, text(path).get(), kCFURLPOSIXPathStyle, false);
}

CFURLRef create_url_using_save_dialogue_cocoa(const KQSaveDialogue& dialogue)
{
    Save_View_WX view;
    return SAVE_VIEW__run(dialogue, view);
}
