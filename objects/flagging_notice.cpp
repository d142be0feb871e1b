#include "objects/flagging_notice.h"

#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/screen_service.h"
#include "ui/windows/flash_window.h"
#include "ui/image_utilities.h"
#include "ui/windows/screen_updates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using core::cocoa::assertionFailed;

namespace {

XBFlashWindow* sg_noticeOnScreen = nullptr;

// The mask's shape filled with the colour: every pixel that is not fully clear takes the colour at
// its own opacity. The caller releases the image.
CGImageRef newTintedMask(const NSImage* mask, const NSColor* color)
{
    if (!mask) {
        assertionFailed("image");
        return nullptr;
    }
    if (mask->size().width <= 0 || mask->size().height <= 0) {
        assertionFailed("[image size].width > 0");
        return nullptr;
    }
    const auto bitmap = CFRef<NSBitmapImageRep*>::adopt(q_IMAGE_bitmap_image_rep_from_image(mask));
    if (!bitmap)
        return nullptr;
    CGImageRef drawn = bitmap->CGImage();
    const std::size_t width = CGImageGetWidth(drawn);
    const std::size_t height = CGImageGetHeight(drawn);
    CFRef<CFDataRef> pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(drawn));
    const CFIndex length = CFDataGetLength(pixels.get());
    CFRef<CFMutableDataRef> tinted =
        CFRef<CFMutableDataRef>::adopt(CFDataCreateMutableCopy(kCFAllocatorDefault, length, pixels.get()));
    UInt8* bytes = CFDataGetMutableBytePtr(tinted.get());
    const double components[] = {color->redComponent(), color->greenComponent(), color->blueComponent()};
    for (CFIndex at = 0; at + 3 < length; at += 4) {
        const unsigned alpha = bytes[at + 3];
        if (alpha == 0)
            continue;
        for (int c = 0; c < 3; ++c)
            bytes[at + c] = UInt8(std::clamp(components[c], 0.0, 1.0) * 255 * alpha / 255);
    }
    return platform::newImageWithPremultipliedRGBA(width, height, tinted.get());
}

}  // namespace

NSImage* KQMakeFlaggingIcon(const NSColor* color, CFStringRef overlayName)
{
    NSImage* overlay = NSImage::imageNamed(overlayName);
    if (!overlay)
        return nullptr;
    if (!color || color->alphaComponent() <= 0) {
        overlay->retain();
        return overlay;
    }
    NSImage* mask = NSImage::imageNamed(CFSTR("notification-flag-color-mask"));
    if (mask && (mask->size().width != overlay->size().width || mask->size().height != overlay->size().height)) {
        assertionFailed("NSEqualSizes([mask size], [overlay size])");
        return nullptr;
    }
    CGImageRef tinted = newTintedMask(mask, color);
    if (!tinted) {
        assertionFailed("mask");
        return nullptr;
    }
    const NSSize size = overlay->size();
    CGContextRef bitmap = CGBitmapContextCreate(CGImageGetWidth(tinted), CGImageGetHeight(tinted));
    CGContextSetBlendMode(bitmap, kCGBlendModeCopy);
    CGContextDrawImage(bitmap, CGRectMake(0, 0, size.width, size.height), tinted);
    CGImageRelease(tinted);
    CGContextSetBlendMode(bitmap, kCGBlendModeNormal);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    overlay->drawInRect(NSMakeRect(0, 0, size.width, size.height));
    NSGraphicsContext::restoreGraphicsState();
    CGImageRef composed = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    NSImage* icon = NSImage::newImageWithCGImage(composed);
    CGImageRelease(composed);
    return icon;
}

XBFlashWindow* KQFlaggingNoticeOnScreen()
{
    return sg_noticeOnScreen;
}

void KQFlashFlaggingNotice(const KQFlag* flag, KQFlaggingAction action, const std::vector<CFRef<CFStringRef>>& lines,
                           NSWindow* window)
{
    if (!flag) {
        assertionFailed("flag");
        return;
    }
    if (!core::isMainThread()) {
        assertionFailed("[NSThread isMainThread]");
        return;
    }
    Disable_Screen_Updates(1);
    if (XBFlashWindow* old = sg_noticeOnScreen) {
        sg_noticeOnScreen = nullptr;
        old->close();
    }
    CFRef<CFMutableStringRef> below;
    for (const auto& line : lines) {
        if (!below)
            below = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(kCFAllocatorDefault, 0));
        else
            CFStringAppend(below.get(), CFSTR("\n"));
        CFStringAppend(below.get(), line.get());
    }
    CFStringRef above = flag->name();
    CFRef<NSImage*> icon;
    switch (action) {
    case KQFlaggingActionCleared:
        above = KQTranslate(CFSTR("All flags cleared"), CFSTR("message displayed when the special <clear> flag is used"));
        icon = CFRef<NSImage*>::adopt(KQMakeFlaggingIcon(nullptr, CFSTR("notification-remove-all-flags")));
        break;
    case KQFlaggingActionRemoved:
        icon = CFRef<NSImage*>::adopt(KQMakeFlaggingIcon(flag->color(), CFSTR("notification-remove-all-flags")));
        break;
    case KQFlaggingActionAdded:
        icon = CFRef<NSImage*>::adopt(KQMakeFlaggingIcon(flag->color(), CFSTR("notification-flag")));
        break;
    default:
        assertionFailed("KQAssertNeverExecuted was executed");
        break;
    }
    NSWindow* host = window && NSWindow::isLive(window) ? window : nullptr;
    XBFlashWindow* notice =
        XBFlashWindow::initWithMessageAbove_icon_messageBelow_onScreen(above, icon.get(), below.get(), nullptr);
    notice->setReleasedWhenClosed(true);
    if (host) {
        const NSRect frame = host->frame();
        const NSSize size = notice->frame().size;
        notice->setFrameOrigin(NSMakePoint(std::floor((frame.origin.x + frame.size.width / 2) - size.width / 2),
                                           std::floor((frame.origin.y + frame.size.height / 2) - size.height / 2)));
        host->addChildWindow_ordered(notice, NSWindowAbove);
    }
    sg_noticeOnScreen = notice;
    notice->flash([] {
        if (XBFlashWindow* shown = sg_noticeOnScreen) {
            sg_noticeOnScreen = nullptr;
            shown->close();
        }
    });
    Enable_Screen_Updates(1);
}
