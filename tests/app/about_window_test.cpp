// The about window: its start-up setting, its view tree over the picture, its texts and link, and
// the check box stored when it closes.
#include "app/about_window.h"
#include "app/delegate_actions.h"
#include "ui/preferences/preferences_folder.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "core/files_test_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const CFStringRef kSettingKey = CFSTR("showAboutWindowOnStartup");
const CFStringRef kOlderFile = CFSTR("GZ introduction window 4.0");

std::string utf8(CFStringRef text)
{
    return CFStringToUTF8(text);
}

// The views of the window's picture, found by kind.
template <typename View>
std::vector<View*> viewsOf(NSWindow* window)
{
    std::vector<View*> found;
    std::vector<NSView*> pending{NSWindow_contentView(window)};
    while (!pending.empty()) {
        NSView* view = pending.back();
        pending.pop_back();
        if (auto* match = dynamic_cast<View*>(view))
            found.push_back(match);
        pending.insert(pending.end(), view->subviews().begin(), view->subviews().end());
    }
    return found;
}

class AboutWindow : public testing::Test {
protected:
    void SetUp() override
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(kSettingKey);
        APPLICATION_PREFERENCES___Delete_File(kOlderFile);
    }
    void TearDown() override { APPLICATION_PREFERENCES___Delete_File(kOlderFile); }
};

TEST_F(AboutWindow, StartupSettingDefaultsToShowingUnlessTheOlderFileExists)
{
    EXPECT_TRUE(KQAboutWindowController::showOnStartupPreference());
    std::ofstream(APPLICATION_PREFERENCES___Path_for_Name(kOlderFile)) << "x";
    EXPECT_FALSE(KQAboutWindowController::showOnStartupPreference());
    KQAboutWindowController::setShowOnStartupPreference(true);
    EXPECT_TRUE(KQAboutWindowController::showOnStartupPreference());
}

TEST_F(AboutWindow, ViewTreeOverThePicture)
{
    NSWindow* window = KQAboutWindowController::showAboutWindow()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->frame().size.width, 600);
    EXPECT_EQ(window->frame().size.height, 500);
    EXPECT_EQ(window->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_TRUE(window->isKeyWindow());

    NSButton* dismiss = nullptr;
    NSButton* checkBox = nullptr;
    for (NSButton* button : viewsOf<NSButton>(window))
        (button->buttonType() == NSButtonTypeSwitch ? checkBox : dismiss) = button;
    ASSERT_NE(dismiss, nullptr);
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(utf8(dismiss->title()), "Dismiss");
    EXPECT_EQ(utf8(dismiss->keyEquivalent()), "\r");
    EXPECT_DOUBLE_EQ(dismiss->frame().origin.x + dismiss->frame().size.width, 600 - 15);
    EXPECT_EQ(utf8(checkBox->title()), "Do Not Show on Startup");
    EXPECT_EQ(checkBox->tag(), kAboutShowOnStartupCheckBoxTag);
    EXPECT_EQ(checkBox->frame().origin.x, 15);
    EXPECT_EQ(checkBox->state(), NSControlStateValueOff);

    const std::vector<NSTextView*> texts = viewsOf<NSTextView>(window);
    ASSERT_EQ(texts.size(), 1u);
    const NSRect f = texts[0]->frame();
    EXPECT_EQ(f.origin.x, 15);
    EXPECT_EQ(f.origin.y, 45);
    EXPECT_EQ(f.size.width, 570);
    EXPECT_EQ(f.size.height, 135);
    EXPECT_FALSE(texts[0]->isEditable());
    EXPECT_TRUE(texts[0]->isSelectable());
    const std::string text = utf8(texts[0]->string());
    EXPECT_EQ(text.rfind("Version 1.0 (1)\n\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("FFmpeg"), std::string::npos);
    ASSERT_EQ(texts[0]->links().size(), 1u);
    const CFRange link = texts[0]->links()[0].range;
    const CFRef<CFStringRef> linked = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, texts[0]->string(), link));
    EXPECT_EQ(utf8(linked.get()), "here");
    ASSERT_EQ(texts[0]->colouredRanges().size(), 1u);   // the notice and the credit in grey 0.5
    const NSTextView::ColouredRange& grey = texts[0]->colouredRanges()[0];
    EXPECT_EQ(grey.color->redComponent(), 0.5);
    const CFRef<CFStringRef> greyText = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, texts[0]->string(), grey.range));
    EXPECT_EQ(utf8(greyText.get()).rfind("Copyright", 0), 0u);
    EXPECT_EQ(utf8(greyText.get()).back(), '.');
    EXPECT_TRUE(dismiss->performClick());
    EXPECT_FALSE(NSWindow::isLive(window));
}

// The premultiplied pixels of the view drawn into a 600 × 500 bitmap.
CFRef<CFDataRef> pixelsDrawnBy(NSView* view)
{
    CGContextRef bitmap = CGBitmapContextCreate(600, 500);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    view->drawRect(view->bounds());
    NSGraphicsContext::restoreGraphicsState();
    const CFRef<CGImageRef> drawn = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
    CGContextRelease(bitmap);
    return CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(drawn.get()));
}

// The premultiplied pixels of the image of the PNG file, or null when it is none.
CFRef<CFDataRef> pixelsOfFile(CFStringRef path)
{
    const CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
    CGDataProviderRef provider = CGDataProviderCreateWithURL(url.get());
    const CFRef<CGImageRef> file = CFRef<CGImageRef>::adopt(CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault));
    CGDataProviderRelease(provider);
    return CFRef<CFDataRef>::adopt(file ? platform::newPremultipliedRGBAOfImage(file.get()) : nullptr);
}

bool samePixels(CFDataRef a, CFDataRef b)
{
    return a && b && CFDataGetLength(a) == CFDataGetLength(b) &&
           std::memcmp(CFDataGetBytePtr(a), CFDataGetBytePtr(b), static_cast<std::size_t>(CFDataGetLength(a))) == 0;
}

// The picture, decoded while the window is laid out, is drawn whole at its first drawing, pixel for
// pixel as its file holds it; its pixels are let go a moment after a drawing, and a drawing after
// that is the same. A window closed meanwhile leaves nothing to fire.
TEST_F(AboutWindow, ThePictureIsDrawnWholeAtItsFirstDrawing)
{
    NSWindow* window = KQAboutWindowController::showAboutWindow()->window();
    ASSERT_NE(window, nullptr);
    NSView* picture = NSWindow_contentView(window)->subviews().at(0);
    const CFRef<CFDataRef> file = pixelsOfFile(NSBundle::mainBundle()->pathForImageResource(CFSTR("aboutQuillMatchRavelstone.png")));
    ASSERT_TRUE(file);
    EXPECT_TRUE(samePixels(pixelsDrawnBy(picture).get(), file.get()));
    constexpr double kPastTheRelease = 0.5;
    testsupport::runUntil([] { return false; }, kPastTheRelease);
    EXPECT_TRUE(samePixels(pixelsDrawnBy(picture).get(), file.get())) << "drawn after the pixels were let go";
    window->close();
    testsupport::runUntil([] { return false; }, kPastTheRelease);
}

// A decoding keeps the file's bytes: its pixels, let go, come back the same after the file is gone;
// a file whose body does not decode gives no image, before and after.
TEST(PNGDecoding, PixelsLetGoAreDecodedAgainFromTheKeptBytes)
{
    files_test::TemporaryFolder temp;
    const std::string original = CFStringToUTF8(NSBundle::mainBundle()->pathForImageResource(CFSTR("aboutQuillMatchRavelstone.png")));
    std::ifstream in(original, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::filesystem::path copy = temp.file("picture.png", bytes);
    const CFRef<CFStringRef> copyPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(copy.string()));
    const CFRef<CFDataRef> file = pixelsOfFile(copyPath.get());
    ASSERT_TRUE(file);

    platform::PNGDecoding decoding(copy.string());
    ASSERT_EQ(decoding.width(), 600u);
    const CFRef<CFDataRef> first = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(decoding.image()));
    EXPECT_TRUE(samePixels(first.get(), file.get()));
    decoding.releasePixels();
    std::filesystem::remove(copy);
    const CFRef<CFDataRef> again = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(decoding.image()));
    EXPECT_TRUE(samePixels(again.get(), file.get()));

    platform::PNGDecoding damaged(temp.file("damaged.png", bytes.substr(0, 40) + std::string(200, '\x55')).string());
    EXPECT_EQ(damaged.width(), 600u);
    EXPECT_EQ(damaged.image(), nullptr);
    damaged.releasePixels();
    EXPECT_EQ(damaged.image(), nullptr);
}

TEST(PNGSize, ReadFromTheHeaderOrRefused)
{
    files_test::TemporaryFolder temp;
    std::size_t width = 0;
    std::size_t height = 0;
    EXPECT_TRUE(platform::readPNGSize(CFStringToUTF8(NSBundle::mainBundle()->pathForImageResource(CFSTR("aboutQuillMatchRavelstone.png"))),
                                      &width, &height));
    EXPECT_EQ(width, 600u);
    EXPECT_EQ(height, 500u);
    const std::string signature = "\x89PNG\r\n\x1a\n";
    const std::string ihdr = std::string("\0\0\0\x0dIHDR", 8);
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"empty", ""},
        {"cut short", signature + ihdr + std::string("\0\0\x02", 3)},
        {"another chunk first", signature + std::string("\0\0\0\x0dtEXt", 8) + std::string(8, '\x01')},
        {"zero wide", signature + ihdr + std::string("\0\0\0\0\0\0\x01\0", 8)},
        {"too high", signature + ihdr + std::string("\0\0\x01\0\x7f\0\0\0", 8)},
        {"no PNG", "GIF89a" + std::string(30, '\0')},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(platform::readPNGSize(temp.file(c.what, c.bytes).string(), &width, &height)) << c.what;
}

TEST_F(AboutWindow, ClosingStoresTheCheckBox)
{
    for (bool ticked : {true, false}) {
        NSWindow* window = KQAboutWindowController::showAboutWindow()->window();
        NSButton* checkBox = dynamic_cast<NSButton*>(NSWindow_contentView(window)->viewWithTag(kAboutShowOnStartupCheckBoxTag));
        ASSERT_NE(checkBox, nullptr);
        checkBox->setState(ticked ? NSControlStateValueOn : NSControlStateValueOff);
        window->close();
        EXPECT_EQ(KQAboutWindowController::showOnStartupPreference(), !ticked);
    }
}

TEST_F(AboutWindow, TheApplicationMenuActionOpensANewWindowEachTime)
{
    const std::size_t before = NSWindow::windows().size();
    KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("showAboutWindow:"), nullptr);
    KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("showAboutWindow:"), nullptr);
    const std::vector<NSWindow*> windows = NSWindow::windows();
    ASSERT_EQ(windows.size(), before + 2);
    for (NSWindow* window : windows)
        if (dynamic_cast<KQAboutWindow*>(window))
            window->close();
}

}  // namespace
