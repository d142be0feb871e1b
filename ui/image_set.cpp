#include "ui/image_set.h"

#include "platform/appkit/bundle.h"
#include "ui/controls/custom_views.h"
#include "ui/drawing_helpers.h"
#include "ui/icon_registry.h"

#include <cstdio>

MyImages g_IMAG_images;

namespace {

constexpr OSStatus kParamErr = -50;
constexpr OSStatus kMemFullErr = -108;
constexpr OSType kIconCreator = 0x516D4368;   // 'QmCh'

constexpr const char* kStartupImages[] = {
    "icon-logs.png",
    "icon-suspend-comms-button.png",
    "icon-edit-button.png",
    "icon-comms-sending.png",
    "icon-comms-receiving.png",
    "icon-preferences.png",
    "camera.png",
    "blank.png",
    "error.png",
    "error-gray.png",
    "control-capture.png",
    "icon-capture-record-stop.png",
    "swap_axis.png",
    "icon-capture-record-pause.png",
    "icon-capture-record-resume.png",
    "matrix_add_WX.png",
    "matrix_info_WX.png",
    "export_WX.png",
    "icon-add-comms-button.png",
    "icon-remove-comms-button.png",
};

struct StartupIcon {
    OSType type;
    const char* file;
};
constexpr StartupIcon kStartupIcons[] = {
    {0x426F6E6A, "bonjour.icns"},         // 'Bonj'
    {0x41647661, "ToolbarAdvanced.icns"}, // 'Adva'
    {0x5265636F, "record2.icns"},         // 'Reco'
    {0x5469636B, "tick.icns"},            // 'Tick'
    {0x54695758, "timeline_WX.icns"},     // 'TiWX'
    {0x4D6F5758, "movie_WX.icns"},        // 'MoWX'
    {0x45785758, "export_WX.icns"},       // 'ExWX'
    {0x536F5758, "sort_WX.icns"},         // 'SoWX'
    {0x53775758, "swap_axis_WX.icns"},    // 'SwWX'
    {0x52615758, "capture_ratio_WX.icns"},// 'RaWX'
    {0x50725758, "printer_WX.icns"},      // 'PrWX'
    {0x5072696E, "Print.icns"},           // 'Prin'
};

// The resource file whose name is exactly the given one (the bundle also answers names without
// their extension, which the set does not take).
CFStringRef exactImagePath(CFStringRef fileName)
{
    const CFStringRef path = NSBundle::mainBundle()->pathForImageResource(fileName);
    if (!path)
        return nullptr;
    const std::string whole = CFStringToUTF8(path);
    const std::string name = CFStringToUTF8(fileName);
    return whole.size() > name.size() && whole.compare(whole.size() - name.size(), name.size(), name) == 0 &&
                   whole[whole.size() - name.size() - 1] == '/'
               ? path
               : nullptr;
}

CGImageRef decodedPNG(CFStringRef path)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
    CGDataProviderRef provider = CGDataProviderCreateWithURL(url.get());
    if (!provider)
        return nullptr;
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}

}  // namespace

MyImages::~MyImages()
{
    for (Entry& entry : entries_) {
        CGImageRelease(entry.image);
        if (entry.shape)
            DisposeRgn(entry.shape);
    }
}

OSStatus MyImages::add_Image(CFStringRef fileName)
{
    const CFStringRef path = fileName ? exactImagePath(fileName) : nullptr;
    if (!path) {
        std::fprintf(stderr, "add_Image URL CFBundle Error %s\n", CFStringToUTF8(fileName).c_str());
        return kParamErr;
    }
    std::size_t width = 0;
    std::size_t height = 0;
    if (!platform::readPNGSize(CFStringToUTF8(path), &width, &height)) {
        std::fprintf(stderr, "Unable to create Image - Memory full?\n");
        return kMemFullErr;
    }
    entries_.push_back({CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, fileName)),
                        CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, path))});
    return noErr;
}

SInt32 MyImages::find_Image(CFStringRef name) const
{
    for (std::size_t i = 0; name && i < entries_.size(); ++i)
        if (CFStringCompare(entries_[i].name.get(), name, kCFCompareCaseInsensitive) == kCFCompareEqualTo)
            return static_cast<SInt32>(i);
    std::fprintf(stderr, "Unable to find image %s\n", CFStringToUTF8(name).c_str());
    return -1;
}

CGImageRef MyImages::get_Image(CFStringRef name) const
{
    const SInt32 number = find_Image(name);
    return number >= 0 ? decoded(static_cast<std::size_t>(number)).image : nullptr;
}

bool MyImages::valid(SInt32 number, const char* operation) const
{
    if (number >= 0 && number < count())
        return true;
    std::fprintf(stderr, "%s: no image number %d\n", operation, static_cast<int>(number));
    return false;
}

CGImageRef MyImages::get_Image(SInt32 number) const
{
    return valid(number, "get_Image") ? decoded(static_cast<std::size_t>(number)).image : nullptr;
}

RgnHandle MyImages::get_Shape(SInt32 number) const
{
    return valid(number, "get_Shape") ? decoded(static_cast<std::size_t>(number)).shape : nullptr;
}

const MyImages::Entry& MyImages::decoded(std::size_t number) const
{
    Entry& entry = entries_[number];
    if (!entry.shape) {
        entry.image = decodedPNG(entry.path.get());
        if (!entry.image)
            std::fprintf(stderr, "Unable to decode image %s\n", CFStringToUTF8(entry.name.get()).c_str());
        entry.shape = make_Shape(entry.image);
    }
    return entry;
}

RgnHandle MyImages::make_Shape(CGImageRef image)
{
    return image ? CG__create_HiShape(image) : NewRgn();
}

void GUI__read_resource_images()
{
    for (const char* file : kStartupImages)
        std::ignore = g_IMAG_images.add_Image(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file)).get());
    for (const StartupIcon& icon : kStartupIcons)
        GUI__RegisterIconFile(kIconCreator, icon.type, icon.file);
    IMAG__RegisterClasses(g_IMAG_images);
}
