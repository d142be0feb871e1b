#include "ui/controls/image_well.h"

#include "platform/appkit/services/bindings.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/data.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// The object bound to the well: keeps the value pushed to it, counts the pushes.
class ImageWellModel : public NSObject, public NSKeyValueCoding {
public:
    CFTypeID typeID() const override { return 0x494D474D; }   // 'IMGM'
    const NSKeyValueKeys& keyValueKeys() const override
    {
        static const NSKeyValueKeys keys = NSKeyValueKeys().property("picture", &ImageWellModel::picture, &ImageWellModel::setPicture);
        return keys;
    }
    CFTypeRef picture() const { return picture_.get(); }
    void setPicture(CFTypeRef picture)
    {
        picture_ = CFRef<CFTypeRef>::retain(picture);
        ++sets;
    }
    int sets = 0;

private:
    CFRef<CFTypeRef> picture_;
};

class ImageWellTest : public testing::Test {
protected:
    ImageWellTest()
    {
        fs::create_directories(folder_);
        prompts_.reset();
        NSWindow_setContentView(window_, well_.get());
        bind_toObject_withKeyPath_options(well_.get(), NSValueBinding, model_.get(), CFSTR("picture"), nullptr);
        model_->sets = 0;
    }
    ~ImageWellTest() override
    {
        unbind(well_.get(), NSValueBinding);
        window_->close();
        prompts_.reset();
        fs::remove_all(folder_);
    }
    // A 2 × 2 red PNG file.
    std::string pngFile()
    {
        std::string rgba;
        for (int i = 0; i < 4; ++i)
            rgba += std::string{'\xFF', '\0', '\0', '\xFF'};
        const auto data = CFRef<CFDataRef>::adopt(
            CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(rgba.data()), static_cast<CFIndex>(rgba.size())));
        const auto pixels = CFRef<CGImageRef>::adopt(platform::newImageWithPremultipliedRGBA(2, 2, data.get()));
        const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(pixels.get()));
        const std::string path = (folder_ / "red.png").string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(CFDataGetBytePtr(png.get())), CFDataGetLength(png.get()));
        return path;
    }
    void answerPanel(const std::string& path)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = path;
        prompts_.queueOpenPanelAnswer(answer);
    }
    static const NSEvent* click(NSInteger count)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeLeftMouseDown, NSMakePoint(50, 40), 0, 0, 0, nullptr, 0, count, 1);
    }
    // The darkest grey (0 to 255) drawn in the well's middle row, and whether anything at all
    // was drawn outside its middle third.
    std::pair<int, bool> drawnPlaceholder()
    {
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(window_));
        NSColor::whiteColor()->setFill();
        NSRectFill(well_->bounds());
        well_->drawRect(well_->bounds());
        NSGraphicsContext::restoreGraphicsState();
        SetPortWindowPort(window_->windowRef_());
        int darkest = 255;
        bool outside = false;
        for (short y = 0; y < 80; ++y)
            for (short x = 0; x < 200; ++x) {
                RGBColor colour{};
                GetCPixel(x, y, &colour);
                const int grey = colour.green >> 8;
                if (y >= 30 && y < 50)
                    darkest = std::min(darkest, grey);
                else if (grey < 250)
                    outside = true;
            }
        SetPort(nullptr);
        return {darkest, outside};
    }

    const fs::path folder_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "image_well_test";
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    NSWindow* window_ = new NSWindow(200, 80);
    CFRef<ImageWell_XB*> well_ = CFRef<ImageWell_XB*>::adopt(new ImageWell_XB(NSMakeRect(0, 0, 200, 80)));
    CFRef<ImageWellModel*> model_ = CFRef<ImageWellModel*>::adopt(new ImageWellModel());
};

TEST_F(ImageWellTest, OnlyADoubleClickOnAnEnabledWellBrowsesAndAReadableFileIsPushed)
{
    well_->mouseDown(click(1));
    well_->setEnabled(false);
    well_->mouseDown(click(2));
    EXPECT_TRUE(prompts_.shownOpenPanels().empty()) << "a single click, or a double click on a disabled well";

    well_->setEnabled(true);
    answerPanel(pngFile());
    well_->mouseDown(click(2));
    ASSERT_EQ(prompts_.shownOpenPanels().size(), 1u);
    EXPECT_FALSE(prompts_.shownOpenPanels()[0].request.allowedExtensions.empty()) << "image files are offered";
    ASSERT_NE(well_->image(), nullptr);
    EXPECT_EQ(CGImageGetWidth(well_->p_imagePixels()), 2u);
    EXPECT_EQ(model_->picture(), well_->image());
    EXPECT_EQ(model_->sets, 1);

    well_->keyDown(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("a"), CFSTR("a"), false, 0));
    EXPECT_NE(well_->image(), nullptr) << "other keys leave the image";
    well_->keyDown(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, nullptr, nullptr, false, 117));
    EXPECT_EQ(well_->image(), nullptr);
    EXPECT_EQ(model_->picture(), nullptr) << "the empty value is pushed";
    EXPECT_EQ(model_->sets, 2);
}

TEST_F(ImageWellTest, AnUnreadableFileIsReportedAndChangesNothing)
{
    answerPanel(pngFile());
    well_->f_browseForNewImage(nullptr);
    NSImage* before = well_->image();
    const std::string broken = (folder_ / "broken.png").string();
    std::ofstream(broken) << "not an image";
    answerPanel(broken);
    prompts_.queueAnswer(1);
    well_->f_browseForNewImage(nullptr);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].alert.messageText, "Failed to open image.");
    EXPECT_EQ(prompts_.shown()[0].alert.informativeText, "The image may be corrupt, or have an unsupported file format.");
    EXPECT_EQ(well_->image(), before);
    EXPECT_EQ(model_->sets, 1);

    prompts_.queueOpenPanelAnswer({});
    well_->f_browseForNewImage(nullptr);
    EXPECT_EQ(well_->image(), before) << "cancelled";
}

TEST_F(ImageWellTest, ATextValueIsAPlaceholderInTheMiddleGreyWhenDisabled)
{
    well_->cell()->setObjectValue(CFSTR("Drop here"));
    EXPECT_EQ(well_->image(), nullptr);
    const auto [enabledInk, enabledOutside] = drawnPlaceholder();
    EXPECT_LT(enabledInk, 60) << "dark text when enabled";
    EXPECT_FALSE(enabledOutside) << "the text sits in the middle";
    well_->setEnabled(false);
    const auto [disabledInk, disabledOutside] = drawnPlaceholder();
    EXPECT_GT(disabledInk, 90);
    EXPECT_LT(disabledInk, 200) << "grey text when disabled";
    EXPECT_FALSE(disabledOutside);

    answerPanel(pngFile());
    well_->f_browseForNewImage(nullptr);
    EXPECT_EQ(well_->cell()->p_placeholderString(), nullptr) << "an image removes the text";
}

TEST_F(ImageWellTest, SelectionMarkersShowTheirTexts)
{
    const std::pair<NSObject*, const char*> cases[] = {{NSMultipleValuesMarker(), "Multiple images selected"},
                                                       {NSNoSelectionMarker(), "No Selection"},
                                                       {NSNotApplicableMarker(), "Not Applicable"}};
    for (const auto& [marker, expected] : cases) {
        setValue_forKey(model_.get(), marker, CFSTR("picture"));
        ASSERT_NE(well_->cell()->p_placeholderString(), nullptr) << expected;
        EXPECT_EQ(CFStringToUTF8(well_->cell()->p_placeholderString()), expected);
        EXPECT_EQ(well_->image(), nullptr);
    }
    EXPECT_EQ(ImageWell_XB::defaultPlaceholderForMarker_withBinding(NSMultipleValuesMarker(), CFSTR("enabled")), nullptr);
}

TEST_F(ImageWellTest, ADisabledWellRefusesDrops)
{
    NSPasteboard* board = NSPasteboard::pasteboardWithName(NSDragPboard);
    const std::string file = pngFile();
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, file.c_str(), kCFStringEncodingUTF8));
    const void* paths[] = {path.get()};
    const auto list = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, paths, 1, &kCFTypeArrayCallBacks));
    const void* types[] = {NSFilenamesPboardType};
    board->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(), nullptr);
    ASSERT_TRUE(board->setPropertyList_forType(list.get(), NSFilenamesPboardType));

    well_->setEnabled(false);
    EXPECT_FALSE(platform::offerDrop(well_.get(), board, NSMakePoint(50, 40), NSDragOperationCopy, nullptr));
    EXPECT_EQ(well_->image(), nullptr);
    well_->setEnabled(true);
    EXPECT_TRUE(platform::offerDrop(well_.get(), board, NSMakePoint(50, 40), NSDragOperationCopy, nullptr));
    EXPECT_NE(well_->image(), nullptr);
    EXPECT_EQ(model_->sets, 1);
}
