#include "moviemaking/export/disk_space_view.h"

#include "core/text/string_utilities.h"
#include "core/text/translation.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/toolbox/volumes.h"

#include <algorithm>
#include <thread>

namespace {

constexpr CGFloat kBarY = 3;
constexpr CGFloat kBarHeight = 11;
constexpr CGFloat kBarInset = 5;
constexpr CGTextStyle kTextStyle{11};

struct Colour {
    CGFloat red, green, blue;
};
constexpr Colour kTrough{0.82, 0.82, 0.82};
constexpr Colour kTroughEdge{0.55, 0.55, 0.55};
constexpr Colour kNormal{0.30, 0.75, 0.30};
constexpr Colour kWarning{0.95, 0.80, 0.20};
constexpr Colour kCritical{0.85, 0.25, 0.20};
constexpr Colour kText{0, 0, 0};

void fill(CGContextRef context, const Colour& colour, CGRect rect)
{
    CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, 1);
    CGContextFillRect(context, rect);
}

CGRect cgRect(const NSRect& frame)
{
    return CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
}

// The bar's colour for its value: the warning and critical values as a continuous-capacity
// indicator takes them (reversed when critical lies below warning).
const Colour& levelColour(const SAVE_disk_space_WX::Level& level)
{
    if (level.critical >= level.warning)
        return level.value >= level.critical ? kCritical : level.value >= level.warning ? kWarning : kNormal;
    return level.value <= level.critical ? kCritical : level.value <= level.warning ? kWarning : kNormal;
}

void drawLevel(CGContextRef context, const SAVE_disk_space_WX::Level& level)
{
    if (level.frame.size.width <= 0)
        return;
    fill(context, kTroughEdge, cgRect(level.frame));
    const NSRect inner = NSMakeRect(level.frame.origin.x + 1, level.frame.origin.y + 1,
                                    std::max<CGFloat>(0, level.frame.size.width - 2),
                                    std::max<CGFloat>(0, level.frame.size.height - 2));
    fill(context, kTrough, cgRect(inner));
    const double range = level.maximum - level.minimum;
    const double share = range > 0 ? std::clamp((level.value - level.minimum) / range, 0.0, 1.0) : 0.0;
    if (share > 0)
        fill(context, levelColour(level),
             CGRectMake(inner.origin.x, inner.origin.y, inner.size.width * share, inner.size.height));
}

bool isStartupVolume(const VolumeParameters& volume)
{
    VolumeParameters startup;
    return GetVolumeParametersForPath("/", &startup) == noErr && startup.vRefNum == volume.vRefNum;
}

}  // namespace

UInt64 SAVE_disk_space_WX::spaceKeptFree(UInt64 size, bool startupVolume)
{
    if (!startupVolume)
        return kOtherVolumeReserve;
    return size < kSmallStartupVolume ? size / 10 : kStartupVolumeReserve;
}

SAVE_disk_space_WX::SAVE_disk_space_WX()
{
    setLargest_fs_Size(0);
    addSubViews();
}

void SAVE_disk_space_WX::awakeFromNib()
{
    std::thread(prepare_volumes, largest_, alive_, this).detach();
}

void SAVE_disk_space_WX::prepare_volumes(std::shared_ptr<std::atomic<UInt64>> largest, std::shared_ptr<bool> alive,
                                         SAVE_disk_space_WX* view)
{
    UInt64 found = 0;
    VolumeParameters volume;
    for (long drive = 1; GetIndVolumeParameters(drive, &volume) != nsvErr; ++drive)
        if (!volume.shared && !volume.external)
            found = std::max(found, volume.totalBytes);
    largest->store(found);
    dispatch_async_main([alive = std::move(alive), view] {
        if (*alive)
            view->update_view();
    });
}

void SAVE_disk_space_WX::addSubViews()
{
    if (subviews_)
        return;
    subviews_ = true;
    used_level_ = {NSMakeRect(0, kBarY, 200, kBarHeight), 0, 2, 0, 1, 2};
    free_level_ = {NSMakeRect(0, kBarY, kWidth, kBarHeight), 0, 100, 101, 101, 50};
}

bool SAVE_disk_space_WX::drawInto(CGContext* context, const std::string& folder)
{
    if (!folderShown_ || folder != shownFolder_) {
        folderShown_ = true;
        shownFolder_ = folder;
        panel_didChangeToDirectoryURL(folder);
    }
    if (!needsDisplay_ || !context)
        return false;
    drawRect();
    draw(context);
    needsDisplay_ = false;
    return true;
}

platform::PanelEventProc SAVE_disk_space_WX::eventProc()
{
    return [this](platform::PanelCallback& callback) {
        if (callback.message == platform::PanelCallback::customise) {
            callback.areaRight = std::max(callback.areaRight, static_cast<int>(kWidth));
            callback.areaBottom = std::max(callback.areaBottom, static_cast<int>(kHeight));
            return;
        }
        drawInto(callback.context, callback.folder);
    };
}

void SAVE_disk_space_WX::addedToOpenSavePanel(platform::SavePanelRequest& panel)
{
    addSubViews();
    awakeFromNib();
    folderShown_ = true;
    shownFolder_ = panel.directory;
    panel_didChangeToDirectoryURL(panel.directory);
    panel.eventProc = eventProc();
}

void SAVE_disk_space_WX::addedToOpenSavePanel(platform::OpenPanelRequest& panel)
{
    addSubViews();
    awakeFromNib();
    folderShown_ = true;
    shownFolder_ = panel.directory;
    panel_didChangeToDirectoryURL(panel.directory);
    panel.eventProc = eventProc();
}

void SAVE_disk_space_WX::panel_didChangeToDirectoryURL(const std::string& folder)
{
    if (folder.empty()) {
        fs_free_Size_ = 0;
        fs_Size_ = 0;
    } else if (VolumeParameters volume; GetVolumeParametersForPath(folder, &volume) == noErr) {
        if (!volume.name.empty())
            volume_name_ = volume.name;
        fs_Size_ = volume.totalBytes;
        free_space_ = spaceKeptFree(volume.totalBytes, isStartupVolume(volume));
        fs_free_Size_ = volume.freeBytes;
    }
    update_view();
}

SInt64 SAVE_disk_space_WX::recordingSeconds() const
{
    const UInt64 usable = fs_free_Size_ > free_space_ ? fs_free_Size_ - free_space_ : 0;
    return static_cast<SInt64>(static_cast<double>(usable) / kDVBytesPerSecond);
}

void SAVE_disk_space_WX::update_view()
{
    drive_text_.clear();
    if (!volume_name_.empty() && fs_Size_ != 0) {
        const SInt64 seconds = recordingSeconds();
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(volume_name_));
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
            nullptr, nullptr,
            KQTranslate(CFSTR("Disk: %@, Used %@, Free: %@ (%dhrs, %dmins of DV)"), CFSTR("save dialogue capture info")),
            name.get(), q_bytes(fs_Size_ - std::min(fs_free_Size_, fs_Size_)), q_bytes(fs_free_Size_),
            static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60)));
        drive_text_ = text ? CFStringToUTF8(text.get()) : std::string();
    }
    needsDisplay_ = true;
}

void SAVE_disk_space_WX::drawRect()
{
    const UInt64 usableBytes = fs_free_Size_ > free_space_ ? fs_free_Size_ - free_space_ : 0;
    const auto usable = static_cast<float>(usableBytes);
    const auto size = static_cast<float>(fs_Size_);
    const auto largest = static_cast<float>(largest_fs_Size());
    const float ratio = largest > 0 ? size / largest : 0;
    float used = 0;
    float free = 0;
    if (size != 0) {
        used = (1 - usable / size) * ratio;
        free = usable * ratio / size;
    }
    changeLevelUsed_free(std::min(used, 1.0f), free);
}

void SAVE_disk_space_WX::changeLevelUsed_free(double used, double free)
{
    const double width = kWidth - 2 * kBarInset;
    used_level_.frame = NSMakeRect(kBarInset, kBarY, used * width, kBarHeight);
    free_level_.frame = NSMakeRect(kBarInset + used * width, kBarY, width - used * width, kBarHeight);
    if (used < 1)
        free_level_.value = 100 * (used + free > 1 ? 1 - used : free) / (1 - used);
}

void SAVE_disk_space_WX::draw(CGContextRef context) const
{
    drawLevel(context, used_level_);
    drawLevel(context, free_level_);
    if (drive_text_.empty())
        return;
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(drive_text_));
    CGContextSetRGBFillColor(context, kText.red, kText.green, kText.blue, 1);
    CGContextSaveGState(context);
    CGContextClipToRect(context, CGRectMake(10, 17, kWidth - 20, 14));
    const CGTextMetrics metrics = CGTextMeasure(text.get(), kTextStyle);
    CGContextShowTextAtPoint(context, text.get(), kTextStyle, CGPoint{10, 17 - metrics.descender});
    CGContextRestoreGState(context);
}
