#include "core/text/string_conversions.h"
#include "moviemaking/organiser/organiser_model.h"
#include "objects/flag_transcription_typing.h"
#include "objects/flagging_notice.h"
#include "objects/flags.h"
#include "objects/instance_label.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/graphics.h"
#include "support/environment.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "ui/windows/flash_window.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

CFRef<KQFlag*> flagNamed(CFStringRef name)
{
    CFRef<KQFlag*> flag = CFRef<KQFlag*>::adopt(KQFlag::initWithName(name));
    flag.get()->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    return flag;
}

class Flags : public WrappedTimeline {
protected:
    Flags()
    {
        row(2)->addInstanceWithStartTime_endTime_makeRoom(10, 20, false);
        timeline_->Set_Instance_Unique_ID_if_0(2, 1);
        timeline_->Get_Instance_Unique_ID(2, 1, id_);
        flaggable_ = CFRef<KQFlaggable*>::adopt(KQFlaggableTimelineInstance::initWithTimelineWindow_instanceId(window_, id_));
    }
    ~Flags() override
    {
        if (XBFlashWindow* notice = KQFlaggingNoticeOnScreen())
            notice->close();
    }

    // The instance's labels as "name" (shown) or "(name)" (hidden), in order.
    std::vector<std::string> labels() const
    {
        std::vector<std::string> seen;
        for (const auto& label : timeline_->Get_instance_struct_Handle(2, 1)->labels) {
            const std::string name = utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), 0)));
            seen.push_back(label->visible ? name : "(" + name + ")");
        }
        return seen;
    }

    KQFlaggingAction apply(CFStringRef name)
    {
        return KQApplyFlag(flagNamed(name).get(), flaggable_.get(), NSWindow::fromWindowRef(window_));
    }

    Str255 id_{};
    CFRef<KQFlaggable*> flaggable_;
};

TEST_F(Flags, AnAddedFlagSendsTheInstanceToAMovieOrganiserOnce)
{
    timeline_->set_linked_movie_path(CFRef<CFStringRef>::retain(CFSTR("file:///matches/final.mov")));
    CFRef<KQFlag*> flag = flagNamed(CFSTR("Send"));
    flag.get()->sendToOrganiser = true;
    const auto organisers = [] {
        std::vector<WindowRef> found;
        for (NSWindow* window : NSWindow::windows())
            if (windowType_F(window->windowRef_()) == MOVIE_ORGANISER_WINDOW)
                found.push_back(window->windowRef_());
        return found;
    };
    ASSERT_TRUE(organisers().empty());

    KQApplyFlag(flag.get(), flaggable_.get(), NSWindow::fromWindowRef(window_));
    ASSERT_EQ(organisers().size(), 1u);
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(organisers().front());
    ASSERT_EQ(organiser->Nu_Rows(), 1);
    const INSTANCE_class_Movie_Organiser* clip = organiser->Get_Instance(1, 1);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->c_start_time, 10);
    EXPECT_EQ(clip->c_end_time, 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(clip->c_code_name + 1), clip->c_code_name[0]), "Shot");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(clip->c_unique_ID + 1), clip->c_unique_ID[0]),
              std::string(reinterpret_cast<const char*>(id_ + 1), id_[0]));
    EXPECT_EQ(utf8(clip->c_instance_movie__URL_path_cf.get()), "file:///matches/final.mov") << "the timeline's movie";
    ASSERT_EQ(clip->Xlabels_index_MvOg.size(), 1u);

    KQApplyFlag(flag.get(), flaggable_.get(), NSWindow::fromWindowRef(window_));
    EXPECT_EQ(organiser->Get_Row(1)->Nu_Instances(), 1) << "a removed flag sends nothing";
    for (WindowRef each : organisers())
        DisposeWindow(each);
}

TEST(FlagNames, LabelsCarryThePrefixAndTheClearFlagIgnoresCase)
{
    EXPECT_EQ(utf8(KQFlag::labelNameFromFlagName(CFSTR("Good")).get()), "<flag>Good");
    EXPECT_EQ(utf8(KQFlag::flagNameFromLabelName(CFSTR("<flag>Good")).get()), "Good");
    EXPECT_EQ(KQFlag::flagNameFromLabelName(CFSTR("Good")).get(), nullptr);

    const struct {
        CFStringRef name;
        bool clear;
    } cases[] = {{CFSTR("<clear>"), true}, {CFSTR("<CLEAR>"), true}, {CFSTR("<Clear>"), true},
                 {CFSTR("clear"), false}, {CFSTR("<clear> "), false}, {CFSTR("Good"), false}};
    for (const auto& c : cases)
        EXPECT_EQ(flagNamed(c.name).get()->isClearFlag(), c.clear) << utf8(c.name);
}

TEST_F(Flags, ApplyingAFlagTwiceAddsThenRemovesIt)
{
    timeline_->set_changed_since_save(0);
    EXPECT_EQ(apply(CFSTR("Good")), KQFlaggingActionAdded);
    EXPECT_EQ(labels(), std::vector<std::string>{"<flag>Good"});
    EXPECT_TRUE(flaggable_.get()->hasFlag(flagNamed(CFSTR("Good")).get()));
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    EXPECT_EQ(timeline_->c_file_dirty_ON_CLOSE(), 1);

    EXPECT_EQ(apply(CFSTR("Good")), KQFlaggingActionRemoved);
    EXPECT_TRUE(labels().empty());
}

TEST_F(Flags, ClearHidesEveryFlagAndTheNextClearDeletesThem)
{
    for (CFStringRef name : {CFSTR("A"), CFSTR("B"), CFSTR("C")})
        apply(name);
    row(2)->instanceAtIndex(0)->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Pass")));

    EXPECT_EQ(apply(CFSTR("<clear>")), KQFlaggingActionCleared);
    EXPECT_EQ(labels(), (std::vector<std::string>{"(<flag>A)", "(<flag>B)", "(<flag>C)", "Pass"}));

    EXPECT_EQ(apply(CFSTR("<clear>")), KQFlaggingActionCleared);
    EXPECT_EQ(labels(), std::vector<std::string>{"Pass"});
}

TEST_F(Flags, AGoneInstanceIsLeftAloneAndTheNoticeHasNoLines)
{
    Str255 unknown = "\x06nobody";
    flaggable_ = CFRef<KQFlaggable*>::adopt(KQFlaggableTimelineInstance::initWithTimelineWindow_instanceId(window_, unknown));
    EXPECT_EQ(apply(CFSTR("Good")), KQFlaggingActionAdded);
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(flaggable_.get()->instanceData(), nullptr);
    ASSERT_NE(KQFlaggingNoticeOnScreen(), nullptr);
    EXPECT_EQ(KQFlaggingNoticeOnScreen()->layout().below.size.height, 0);

    closeWindow();
    flaggable_ = CFRef<KQFlaggable*>::adopt(KQFlaggableTimelineInstance::initWithTimelineWindow_instanceId(window_, id_));
    EXPECT_FALSE(flaggable_.get()->hasFlag(flagNamed(CFSTR("Good")).get()));
}

TEST_F(Flags, TheNoticeListsAtMostFiveOtherFlagsInLabelOrder)
{
    for (CFStringRef name : {CFSTR("1"), CFSTR("2"), CFSTR("Good"), CFSTR("3"), CFSTR("4"), CFSTR("5"), CFSTR("6"),
                             CFSTR("7"), CFSTR("8")})
        apply(name);
    row(2)->instanceAtIndex(0)->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Pass")));
    std::vector<std::string> lines;
    for (const auto& line : KQFlagNoticeLines(flaggable_.get()->instanceData(), flagNamed(CFSTR("Good")).get()))
        lines.push_back(utf8(line.get()));
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2", "3", "4", "5", "..."}));
}

TEST_F(Flags, ANewNoticeReplacesTheOneOnScreenOverTheWindow)
{
    apply(CFSTR("Good"));
    XBFlashWindow* first = KQFlaggingNoticeOnScreen();
    ASSERT_NE(first, nullptr);
    first->retain();
    EXPECT_TRUE(first->isFlashing());
    EXPECT_EQ(first->parentWindow(), NSWindow::fromWindowRef(window_));

    apply(CFSTR("Better"));
    EXPECT_FALSE(NSWindow::isLive(first));
    first->release();
    XBFlashWindow* second = KQFlaggingNoticeOnScreen();
    ASSERT_NE(second, nullptr);
    const NSRect host = NSWindow::fromWindowRef(window_)->frame();
    const NSRect notice = second->frame();
    EXPECT_NEAR(notice.origin.x + notice.size.width / 2, host.origin.x + host.size.width / 2, 1);
    EXPECT_NEAR(notice.origin.y + notice.size.height / 2, host.origin.y + host.size.height / 2, 1);
}

TEST_F(Flags, TranscriptionWindowWritesItsTextToTheInstanceWhenItCloses)
{
    CFRef<KQFlag*> flag = flagNamed(CFSTR("Note"));
    flag.get()->triggersLiveTranscription = true;
    const unsigned before = KQFlagTranscriptionWindowCount();
    KQApplyFlag(flag.get(), flaggable_.get(), NSWindow::fromWindowRef(window_));
    ASSERT_EQ(KQFlagTranscriptionWindowCount(), before + 1);

    ASSERT_TRUE(typeIntoFlagTranscriptionWindow("Note", CFSTR("Pressed high")));

    EXPECT_EQ(KQFlagTranscriptionWindowCount(), before);
    EXPECT_EQ(utf8(timeline_->Get_instance_struct_Handle(2, 1)->free_text.get()), "Pressed high");

    flaggable_.get()->setFlaggingTranscription(CFSTR(""));
    EXPECT_EQ(timeline_->Get_instance_struct_Handle(2, 1)->free_text.get(), nullptr);
}

TEST(OrganiserFlags, ClipsTakeFlagsAndClearsHideThenDelete)
{
    const WindowRef window = Create_new_Movie_Organiser({60, 20, 460, 780}, 0);
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window);
    ASSERT_NE(organiser, nullptr);
    const SInt32 row = organiser->Add_Row_Item();
    const SInt32 clip = organiser->Get_Row(row)->Add_Instance();
    INSTANCE_class_Movie_Organiser* record = organiser->Get_Instance(row, clip);
    record->Set_Instance_Times(5, 8);
    const CFRef<KQFlaggable*> flaggable = CFRef<KQFlaggable*>::adopt(
        KQFlaggableMovieOrganiserInstance::initWithMovieOrganiserWindow_instanceId(window, record->c_unique_ID));
    const auto shown = [&] {
        std::vector<std::string> seen;
        for (const auto& label : record->Xlabels_index_MvOg) {
            const std::string name = utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), 0)));
            seen.push_back(label->visible ? name : "(" + name + ")");
        }
        return seen;
    };

    organiser->c_needs_saving = 0;
    EXPECT_EQ(KQApplyFlag(flagNamed(CFSTR("A")).get(), flaggable.get(), nullptr), KQFlaggingActionAdded);
    EXPECT_EQ(KQApplyFlag(flagNamed(CFSTR("B")).get(), flaggable.get(), nullptr), KQFlaggingActionAdded);
    EXPECT_EQ(KQApplyFlag(flagNamed(CFSTR("A")).get(), flaggable.get(), nullptr), KQFlaggingActionRemoved);
    EXPECT_EQ(shown(), std::vector<std::string>{"<flag>B"});
    EXPECT_EQ(organiser->c_needs_saving, 1);

    KQApplyFlag(flagNamed(CFSTR("<clear>")).get(), flaggable.get(), nullptr);
    EXPECT_EQ(shown(), std::vector<std::string>{"(<flag>B)"});
    EXPECT_EQ(record->Xlabels_index_MvOg.front()->undo_state, 1);
    KQApplyFlag(flagNamed(CFSTR("<clear>")).get(), flaggable.get(), nullptr);
    EXPECT_TRUE(shown().empty());

    flaggable.get()->setFlaggingTranscription(CFSTR("Late"));
    EXPECT_EQ(utf8(CFRef<CFStringRef>::adopt(flaggable.get()->flaggingTranscription()).get()), "Late");
    EXPECT_EQ(utf8(flaggable.get()->instanceData()->uniqueId()), utf8(pStr_to_cfString(record->c_unique_ID).get()));

    if (XBFlashWindow* notice = KQFlaggingNoticeOnScreen())
        notice->close();
    DisposeWindow(window);
    EXPECT_FALSE(flaggable.get()->hasFlag(flagNamed(CFSTR("B")).get()));
}

TEST(FlaggingIcon, TheMaskTakesTheFlagColourAndAClearColourLeavesThePicture)
{
    NSImage* plain = NSImage::imageNamed(CFSTR("notification-flag"));
    ASSERT_NE(plain, nullptr);
    CFRef<NSImage*> tinted = CFRef<NSImage*>::adopt(
        KQMakeFlaggingIcon(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 1, 1), CFSTR("notification-flag")));
    ASSERT_NE(tinted.get(), nullptr);
    EXPECT_EQ(tinted.get()->size().width, plain->size().width);

    // The middle of the flag's cloth: blue where tinted, clear in the plain picture.
    const auto pixelAt = [](NSImage* image, int x, int y) {
        CGContextRef bitmap = CGBitmapContextCreate(64, 64);
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
        image->drawInRect(NSMakeRect(0, 0, 64, 64));
        NSGraphicsContext::restoreGraphicsState();
        CGImageRef drawn = CGBitmapContextCreateImage(bitmap);
        CGContextRelease(bitmap);
        CFRef<CFDataRef> pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(drawn));
        CGImageRelease(drawn);
        const UInt8* bytes = CFDataGetBytePtr(pixels.get()) + (y * 64 + x) * 4;
        return std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]};
    };
    EXPECT_EQ(pixelAt(tinted.get(), 35, 23), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(plain, 35, 23)[3], 0);

    CFRef<NSImage*> untinted = CFRef<NSImage*>::adopt(
        KQMakeFlaggingIcon(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 1, 0), CFSTR("notification-flag")));
    EXPECT_EQ(untinted.get(), plain);
}

}  // namespace
