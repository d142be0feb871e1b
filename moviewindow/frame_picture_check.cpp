#include "frame_picture_check.h"

#include "movie/movie_frame_pictures.h"
#include "movie/movie_control.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/data.h"

#include <chrono>
#include <cstdio>
#include <vector>

using platform::media::StillFrame;

namespace {

constexpr CGFloat kGap = 3;
constexpr CGFloat kCaptionHeight = 16;
constexpr SInt32 kBothFields = 2;

struct ShownPicture {
    CFRef<NSImage*> image;
    NSSize size{};
    CFRef<CFStringRef> caption;
};

CFRef<NSImage*> imageOf(const StillFrame& frame)
{
    std::vector<UInt8> bytes;
    bytes.reserve(std::size_t(frame.width()) * std::size_t(frame.height()) * 4);
    for (SInt32 y = 0; y < frame.height(); ++y)
        for (SInt32 x = 0; x < frame.width(); ++x) {
            const UInt32 pixel = frame.pixel(x, y);
            bytes.insert(bytes.end(), {UInt8(pixel >> 16), UInt8(pixel >> 8), UInt8(pixel), 0xFF});
        }
    const CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size())));
    const CFRef<CGImageRef> pixels = CFRef<CGImageRef>::adopt(
        platform::newImageWithPremultipliedRGBA(std::size_t(frame.width()), std::size_t(frame.height()), data.get()));
    return pixels ? CFRef<NSImage*>::adopt(NSImage::newImageWithCGImage(pixels.get())) : CFRef<NSImage*>();
}

ShownPicture shownPicture(const StillFrame& frame, CFStringRef caption = nullptr)
{
    ShownPicture shown;
    if (frame.valid()) {
        shown.image = imageOf(frame);
        shown.size = NSMakeSize(frame.width(), frame.height());
    }
    shown.caption = CFRef<CFStringRef>::retain(caption);
    return shown;
}

// The movie's own picture of the time, captioned with the seconds it took.
ShownPicture timedMoviePicture(Movie movie, TimeValue time)
{
    Rect natural{};
    GetMovieNaturalBoundsRect(movie, &natural);
    const auto start = std::chrono::steady_clock::now();
    const StillFrame frame =
        platform::media::MoviePictureAtTime(movie, time, natural.right - natural.left, natural.bottom - natural.top);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char caption[32];
    std::snprintf(caption, sizeof caption, "%.3f s", seconds);
    return shownPicture(frame, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(caption)).get());
}

class FramePicturesView : public NSView {
public:
    FramePicturesView(NSRect frame, std::vector<ShownPicture> pictures) : NSView(frame), pictures_(std::move(pictures)) {}

    void drawRect(NSRect) override
    {
        NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
        CGContextRef context = graphics ? graphics->CGContext() : nullptr;
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, bounds());
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGFloat left = kGap;
        for (const ShownPicture& picture : pictures_) {
            const CGFloat bottom = bounds().size.height - kGap - picture.size.height;
            if (picture.image)
                picture.image.get()->drawInRect(NSMakeRect(left, bottom, picture.size.width, picture.size.height));
            if (picture.caption)
                CGContextShowTextAtPoint(context, picture.caption.get(), CGTextStyle{},
                                         CGPointMake(left, bottom - kCaptionHeight));
            left += picture.size.width + kGap;
        }
    }

    void mouseDown(const NSEvent*) override
    {
        if (NSWindow* shown = window())
            shown->close();
    }

private:
    std::vector<ShownPicture> pictures_;
};

}  // namespace

NSWindow* Test_GetMoviePict_()
{
    WindowRef movieWindow = nullptr;
    Movie movie = nullptr;
    if (!Get_Front_Movie_Window_and_Movie(movieWindow, movie) || !movie)
        return nullptr;
    const TimeValue now = GetMovieTime(movie, nullptr);
    std::vector<ShownPicture> pictures;
    for (const SInt32 mode : {kBothFields, kLowerField, kUpperField})
        pictures.push_back(shownPicture(GetMoviePict_(movie, now, mode)));
    pictures.push_back(timedMoviePicture(movie, now));

    const auto& screens = platform::screens().screens();
    const NSRect frame = screens.empty() ? NSMakeRect(0, 0, 640, 480) : screens.front().frame;
    auto* window = new NSWindow(frame, NSWindowStyleMaskBorderless);
    window->setReleasedWhenClosed(true);
    NSWindow_setContentView(window, CFRef<NSView*>::adopt(new FramePicturesView(
                                        NSMakeRect(0, 0, frame.size.width, frame.size.height), std::move(pictures)))
                                        .get());
    window->makeKeyAndOrderFront();
    return window;
}
