// The capture timeline's movie grown from finished parts: each part adds the length of its pictures,
// so the movie's time stays the recorded time however many parts there are.
#include "capture/capture_timeline.h"
#include "capture/capture_part_appender.h"
#include "core/time.h"

#include "spreadsheet/sheet_fill.h"
#include "spreadsheet/spread_sheet.h"
#include "capture/capture_package.h"
#include "capture/older/grabber_window.h"
#include "capture/timeline_share_writer.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/files/file_paths.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "core/files/file_support.h"
#include "core/flags.h"
#include "platform/media/media_file.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/media/qttrack.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/toolbox/memory_figures.h"
#include "timeline/documents/capture_share_file.h"
#include "timeline/documents/shared_capture_following.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/documents/window_closing.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

class CaptureTimelineTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("capture-timeline-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        testsupport::closeTimelines();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A package holding parts of one second of pictures (and of the sound) each, none in its timeline yet.
    FSRef packageWithParts(const fs::path& package, UInt32 parts, TestSound sound = TestSound::None)
    {
        CapturePackageContents contents;
        CapturePackageError error;
        EXPECT_TRUE(captureCreatePackage(package.string(), true, {160, 120}, {160, 120}, {160, 120}, {160, 120}, 1400000000,
                                         contents, error)) << error.description;
        fs::create_directories(package / "MOVIE DATA folder");
        TestPattern pictures;
        pictures.sound = sound;
        for (UInt32 part = 1; part <= parts; ++part)
            EXPECT_TRUE(WriteTestPatternMovie(partPath(package, part).string(), pictures));
        return capturePackageReference(package.string()).value_or(FSRef{});
    }
    static fs::path partPath(const fs::path& package, UInt32 part)
    {
        return package / "MOVIE DATA folder" / captureMoviePartFilename(part);
    }
    static long addPart(WindowRef window, const FSRef& package, const fs::path& folder, SInt32 part)
    {
        double duration = 0;
        return CAPTURE_HD__Update_Timeline_to_include_movie_part(
            window, &package, part, captureFileURL(partPath(folder, static_cast<UInt32>(part)).string(), false).get(), &duration);
    }

    fs::path folder_;
};

double trackSeconds(QTMovie& movie, CFStringRef type)
{
    const CFArrayRef tracks = movie.tracksOfMediaType(type);
    if (!tracks || CFArrayGetCount(tracks) == 0)
        return 0;
    const QTTimeRange range = static_cast<const QTTrack*>(CFArrayGetValueAtIndex(tracks, 0))->range();
    return static_cast<double>(range.time.timeValue + range.duration.timeValue) / static_cast<double>(range.duration.timeScale);
}

TEST_F(CaptureTimelineTest, EachPartAddsTheLengthOfItsPicturesNotOfItsLongerSound)
{
    const fs::path package = folder_ / "Match.WQpkg";
    CapturePackageContents contents;
    CapturePackageError error;
    ASSERT_TRUE(captureCreatePackage(package.string(), true, {160, 120}, {160, 120}, {160, 120}, {160, 120}, 1400000000, contents, error))
        << error.description;
    TestPattern pattern;
    pattern.sound = TestSound::SineAac;
    pattern.sampleRate = 44100;   // 1 s of sound is not a whole number of 1024-sample frames
    constexpr SInt32 kParts = 3;
    fs::create_directories(package / "MOVIE DATA folder");
    for (UInt32 part = 1; part <= kParts; ++part)
        ASSERT_TRUE(WriteTestPatternMovie((package / "MOVIE DATA folder" / captureMoviePartFilename(part)).string(), pattern));
    QTMovie* first = QTMovie::movieWithURL(captureFileURL((package / "MOVIE DATA folder" / captureMoviePartFilename(1)).string(), false).get());
    ASSERT_NE(first, nullptr);
    ASSERT_DOUBLE_EQ(trackSeconds(*first, QTMediaTypeVideo), 1.0);
    ASSERT_GT(trackSeconds(*first, QTMediaTypeSound), 1.005) << "the part's sound must run past its pictures";

    const std::optional<FSRef> reference = capturePackageReference(package.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    double duration = 0;
    for (SInt32 part = 1; part <= kParts; ++part) {
        const fs::path file = package / "MOVIE DATA folder" / captureMoviePartFilename(static_cast<UInt32>(part));
        EXPECT_EQ(CAPTURE_HD__Update_Timeline_to_include_movie_part(window, &*reference, part, captureFileURL(file.string(), false).get(), &duration), 1);
        EXPECT_NEAR(duration, part * 1.0, 0.001) << "after part " << part;
    }
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);
    EXPECT_NEAR(timeline->movie_duration(), kParts * 1.0, 0.001);
    double start = 1.0, play = 1.5, end = 2.0;   // the analyst zoomed in meanwhile
    timeline->Set_Movie_Times(start, play, end, 0);

    CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    timeline->Get_Movie_Times(start, play, end);
    EXPECT_EQ(start, 0) << "the completed timeline shows its whole movie";
    EXPECT_NEAR(end, kParts * 1.0, 0.001);
    TIMELINE__Close_Window_with_Save_Check(window);
}

// With its first part the capture's timeline takes the place and size of a timeline linked to a
// movie: below the movie window, ten rows high at least, where it opened as a strip of one row.
TEST_F(CaptureTimelineTest, TheFirstPartGivesTheTimelineWindowItsUsualPlaceAndSize)
{
    const fs::path package = folder_ / "Match.WQpkg";
    const FSRef reference = packageWithParts(package, 1);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(addPart(window, reference, package, 1), 1);
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);
    ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr);
    Rect content{}, movie{};
    EXPECT_EQ(GetWindowBounds(window, kWindowContentRgn, &content), noErr);
    EXPECT_EQ(GetWindowBounds(timeline->Get_Source_Movie_Class()->window_ref, kWindowStructureRgn, &movie), noErr);
    const Timeline_Window_State& bands = timeline->window_state();
    EXPECT_GE(content.bottom - content.top, 10 * bands.row_height + bands.header_height);
    EXPECT_GT(content.top, movie.bottom);
    g_CAPTURING_HD = 0;   // left uncompleted: the timeline closes as once no capture runs
    TIMELINE__Close_Window_with_Save_Check(window);
}

// The share file written while capturing opens on the following side with the recorded parts, rows,
// instances, labels and free texts; nothing is written before the first part.
TEST_F(CaptureTimelineTest, TheShareFileWrittenDuringCaptureOpensAsAFollower)
{
    const fs::path package = folder_ / "Match.WQpkg";
    CapturePackageContents contents;
    CapturePackageError error;
    ASSERT_TRUE(captureCreatePackage(package.string(), true, {160, 120}, {160, 120}, {160, 120}, {160, 120}, 1400000000, contents, error))
        << error.description;
    fs::create_directories(package / "MOVIE DATA folder");
    TestPattern pictures;
    pictures.sound = TestSound::None;
    for (UInt32 part = 1; part <= 2; ++part)
        ASSERT_TRUE(WriteTestPatternMovie((package / "MOVIE DATA folder" / captureMoviePartFilename(part)).string(), pictures));
    const std::optional<FSRef> reference = capturePackageReference(package.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);

    WindowRef pending = window;
    EXPECT_EQ(TIMELINE_SHARE__Update_Shared_Capture_Data__v3_905(pending), 0);
    EXPECT_EQ(pending, nullptr) << "no part yet: nothing to write, nothing left pending";
    EXPECT_FALSE(fs::exists(package / kCaptureShareFileName));

    double duration = 0;
    for (SInt32 part = 1; part <= 2; ++part) {
        const fs::path file = package / "MOVIE DATA folder" / captureMoviePartFilename(static_cast<UInt32>(part));
        ASSERT_EQ(CAPTURE_HD__Update_Timeline_to_include_movie_part(window, &*reference, part, captureFileURL(file.string(), false).get(), &duration), 1);
    }
    EXPECT_EQ(g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef, window);

    const SInt32 row = timeline->Get_or_Add_row_with_Name_cf(CFSTR("Pass"));
    ASSERT_GT(row, 0);
    timeline->Set_Row_Colour_v2(row, RGBColor{65535, 0, 0});
    const SInt32 slot = timeline->Add_Instance(row, 0.5, 1.25, 0, 0);
    ASSERT_GT(slot, 0);
    const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), CFSTR("Good"));
    CFArrayAppendValue(path.get(), CFSTR("Outcome"));
    ASSERT_GT(timeline->XLABEL__Add_CF_Array(row, slot, nullptr, 1, 14, 0, path.get(), false), 0);
    timeline->Get_instance_struct_Handle(row, slot)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("kept </b> as typed")));
    // Texts that look like the file's own tags stay texts.
    const CFStringRef trickyName = CFSTR("Tom & Jerry <b> </name>");
    const SInt32 trickyRow = timeline->Get_or_Add_row_with_Name_cf(trickyName);
    ASSERT_GT(trickyRow, 0);
    const SInt32 trickySlot = timeline->Add_Instance(trickyRow, 1.5, 1.75, 0, 0);
    ASSERT_GT(trickySlot, 0);
    const auto trickyPath = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(trickyPath.get(), CFSTR("1 < 2 > 0 & </name>"));
    CFArrayAppendValue(trickyPath.get(), CFSTR("</text></label>"));
    ASSERT_GT(timeline->XLABEL__Add_CF_Array(trickyRow, trickySlot, nullptr, 1, 14, 0, trickyPath.get(), false), 0);

    EXPECT_EQ(TIMELINE_SHARE__Update_Shared_Capture_Data__v3_905(g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef), 0);
    EXPECT_EQ(g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef, nullptr);
    const fs::path share = package / kCaptureShareFileName;
    std::string bytes;
    ASSERT_EQ(platform::readRegularFile(share.string(), kMaximumCaptureShareBytes, bytes), platform::FileReadFailure::none);
    const std::u16string text = Capture_Share_Text_from_Bytes(bytes);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(text.find(u"<capturing>1</capturing>\r"), std::u16string::npos);
    EXPECT_NE(text.find(u"<ROW>\r<R>65535</R><G>0</G><B>0</B>\r<name>Pass</name>\r<inst>\r<ID>1</ID><st>0.5000000000</st>"
                        u"<end>1.2500000000</end>\r<label>\r<text>Outcome</text>\r<text>Good</text>\r</label>\r"
                        u"<free_text>kept &lt;/b&gt; as typed</free_text>\r</inst>\r</ROW>\r"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"<name>Tom &amp; Jerry &lt;b&gt; &lt;/name&gt;</name>\r"), std::u16string::npos);
    EXPECT_EQ(fs::status(share).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                  fs::perms::others_read | fs::perms::others_write);

    CaptureShare read;
    ASSERT_EQ(Read_Capture_Share_Text(text, read), CaptureShareText::complete);
    EXPECT_EQ(read.version, 5);
    EXPECT_EQ(read.cuts, (std::vector<std::u16string>{u"0", u"0"}));
    ASSERT_EQ(read.part_names.size(), 2u);
    EXPECT_EQ(read.part_names[1], u"captured%20movie%20part%20000002.mov");

    FSRef shareRef{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(share.string())).get(), &shareRef), 0);
    ASSERT_EQ(TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&shareRef), 0);
    Time_Line__* follower = nullptr;
    For_Each_Timeline([&](Time_Line__& each) {
        if (each.follows_share_file())
            follower = &each;
    });
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline(), 2);
    EXPECT_NEAR(follower->movie_duration(), 2.0, 0.1);
    const SInt32 followed = follower->Get_Row_with_category_Name_cf(CFSTR("Pass"));
    ASSERT_GT(followed, 0);
    ASSERT_EQ(follower->Get_Number_of_VISIBLE_Instances_In_row(followed), 1);
    const instance_STRUCT* instance = follower->Get_instance_struct_Handle(followed, 1);
    EXPECT_DOUBLE_EQ(instance->start_time, 0.5);
    EXPECT_DOUBLE_EQ(instance->end_time, 1.25);
    ASSERT_EQ(instance->labels.size(), 1u);
    CFArrayRef readPath = instance->labels[0]->c_LABELS_mut_array.get();
    ASSERT_EQ(CFArrayGetCount(readPath), 2);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(readPath, 0))), "Good");
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(readPath, 1))), "Outcome");
    EXPECT_EQ(CFStringToUTF8(instance->free_text.get()), "kept </b> as typed");
    const SInt32 trickyFollowed = follower->Get_Row_with_category_Name_cf(trickyName);
    ASSERT_GT(trickyFollowed, 0);
    ASSERT_EQ(follower->Get_Number_of_VISIBLE_Instances_In_row(trickyFollowed), 1);
    const instance_STRUCT* trickyInstance = follower->Get_instance_struct_Handle(trickyFollowed, 1);
    EXPECT_DOUBLE_EQ(trickyInstance->start_time, 1.5);
    ASSERT_EQ(trickyInstance->labels.size(), 1u);
    EXPECT_TRUE(CFEqual(trickyInstance->labels[0]->c_LABELS_mut_array.get(), trickyPath.get()));
    TIMELINE__Close_Window_with_Save_Check(follower->window_ref());

    // Completion writes once while still capturing and leaves the window pending for the last write.
    CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    EXPECT_EQ(g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef, window);
    EXPECT_EQ(TIMELINE_SHARE__Update_Shared_Capture_Data__v3_905(g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef), 0);
    ASSERT_EQ(platform::readRegularFile(share.string(), kMaximumCaptureShareBytes, bytes), platform::FileReadFailure::none);
    EXPECT_NE(Capture_Share_Text_from_Bytes(bytes).find(u"<capturing>0</capturing>\r"), std::u16string::npos);
    TIMELINE__Close_Window_with_Save_Check(window);
}

// The older capture window's share file: its parts by name only, no cut times, proportions or free
// texts; nothing without the timeline window or the package.
TEST_F(CaptureTimelineTest, TheOlderCaptureWindowWritesTheOlderLayout)
{
    const fs::path package = folder_ / "Match.WQpkg";
    CapturePackageContents contents;
    CapturePackageError error;
    ASSERT_TRUE(captureCreatePackage(package.string(), true, {160, 120}, {160, 120}, {160, 120}, {160, 120}, 1400000000, contents, error))
        << error.description;
    const std::optional<FSRef> reference = capturePackageReference(package.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    Time_Line__* timeline = Class_TiLi(window);
    const SInt32 row = timeline->Get_or_Add_row_with_Name_cf(CFSTR("Pass"));
    const SInt32 slot = timeline->Add_Instance(row, 1, 2, 0, 0);
    ASSERT_GT(slot, 0);
    timeline->Get_instance_struct_Handle(row, slot)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("note")));

    Capture_VX2_class__ grabber;
    EXPECT_EQ(grabber.TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709(), -1);
    grabber.recording_timeline_window = window;
    EXPECT_EQ(grabber.TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709(), -2);
    const fs::path other = folder_ / "Older.WQpkg";
    fs::create_directories(other / "MOVIE DATA folder");
    grabber.package_file_ref = {other.string(), (other / "MOVIE DATA folder").string(), "Older"};
    grabber.movie_parts.Add_Movie_Parts_capturing_Struct();
    grabber.movie_parts.Store_FFSpec_for_Movie_Part("captured movie part 0001.mov");
    ASSERT_EQ(grabber.TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709(), 0);

    std::string bytes;
    ASSERT_EQ(platform::readRegularFile((other / kCaptureShareFileName).string(), kMaximumCaptureShareBytes, bytes),
              platform::FileReadFailure::none);
    const std::u16string text = Capture_Share_Text_from_Bytes(bytes);
    CaptureShare read;
    ASSERT_EQ(Read_Capture_Share_Text(text, read), CaptureShareText::complete);
    EXPECT_EQ(read.version, 2);
    EXPECT_EQ(read.part_names, std::vector<std::u16string>{u"captured%20movie%20part%200001.mov"});
    EXPECT_TRUE(read.cuts.empty());
    for (const char16_t* absent : {u"<PR_H>", u"<free_text>", u"<SESSION_INFO>"})
        EXPECT_EQ(text.find(absent), std::u16string::npos) << "found an element of the newer layout";
    EXPECT_NE(text.find(u"<name>Pass</name>\r<inst>\r<ID>1</ID><st>1.0000000000</st><end>2.0000000000</end>\r</inst>"),
              std::u16string::npos);

    CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    TIMELINE__Close_Window_with_Save_Check(window);
}

// With "show_TIMELINE_during_capture" off the capture leaves its timeline alone while recording:
// hidden, its movie inactive and empty; completion brings in every part. The completion flag is off
// before and after.
TEST_F(CaptureTimelineTest, WithoutTimelineUpdatesThePartsArriveAtCompletion)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), false};
    const fs::path package = folder_ / "Quiet.WQpkg";
    const FSRef reference = packageWithParts(package, 3);
    g_CAPTURING_HD__is_finishing_up_now = 1;   // left over from an earlier completion
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_CAPTURING_HD__is_finishing_up_now, 0);
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(KQIfCapturingWithoutATimeline(NSWindow::fromWindowRef(window)), 1);
    EXPECT_FALSE(GetMovieActive(timeline->Get_Source_QuickTime_Movie()));
    for (SInt32 part = 1; part <= 3; ++part)
        EXPECT_EQ(addPart(window, reference, package, part), 1);
    EXPECT_EQ(timeline->movie_duration(), 0);
    EXPECT_EQ(timeline->movie_parts_in_timeline_count(), 0);
    EXPECT_FALSE(IsWindowVisible(window));

    CAPTURE_HD__Capture_Completed__MAIN(&reference, window);
    EXPECT_EQ(g_CAPTURING_HD__is_finishing_up_now, 0);
    EXPECT_EQ(KQIfCapturingWithoutATimeline(NSWindow::fromWindowRef(window)), 0);
    EXPECT_NEAR(timeline->movie_duration(), 3.0, 0.001);
    EXPECT_EQ(timeline->movie_parts_in_timeline_count(), 3);
    EXPECT_TRUE(GetMovieActive(timeline->Get_Source_QuickTime_Movie()));
    EXPECT_TRUE(IsWindowVisible(window));
    TIMELINE__Close_Window_with_Save_Check(window);
}

// The memory guard reads what the program holds: a large virtual size with little resident memory,
// as every 64-bit process with the media libraries has, lets the capture run on.
TEST_F(CaptureTimelineTest, OnlyResidentMemoryAboveTheLimitStopsTheCapture)
{
    struct Restore {
        ~Restore() { MEMORY_APP__setStatusFile(""); }
    } restore;
    struct Row {
        int virtualMB, residentMB;
        bool stops;
    };
    const Row rows[] = {{8000, 500, false}, {8000, 4000, true}};
    const fs::path status = folder_ / "status";
    for (const Row& row : rows) {
        std::ofstream(status) << "Name:\tquillmatch\nVmSize:\t" << row.virtualMB * 1024 << " kB\nVmRSS:\t" << row.residentMB * 1024
                              << " kB\n";
        MEMORY_APP__setStatusFile(status.string());
        const std::string name = std::to_string(row.virtualMB) + "/" + std::to_string(row.residentMB);
        const fs::path package = folder_ / ("Memory" + std::to_string(row.residentMB) + ".WQpkg");
        const FSRef reference = packageWithParts(package, kCaptureMemoryReadingsToStop);
        WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
        ASSERT_NE(window, nullptr) << name;
        for (SInt32 part = 1; part <= kCaptureMemoryReadingsToStop; ++part)
            EXPECT_EQ(addPart(window, reference, package, part), 1) << name;
        testsupport::scriptedPrompts().reset();
        CAPTURE_HD__Capture_Completed__MAIN(&reference, window);
        bool told = false;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            told = told || shown.alert.messageText == "Capture stopped because virtual memory is too low."
                   || shown.alert.informativeText == "Capture stopped because virtual memory is too low.";
        EXPECT_EQ(told, row.stops) << name;
        TIMELINE__Close_Window_with_Save_Check(window);
    }
}

// Exports wait for a part while it is the newest of a running capture (the next part's cut may
// still trim it); once the capture ends every part is an ordinary movie file.
TEST_F(CaptureTimelineTest, TheNewestPartIsMarkedUntilTheCaptureEnds)
{
    constexpr OSType kNewest = 0x646F6E74, kMovie = 0x4D6F6F56;   // 'dont', 'MooV'
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    const fs::path package = folder_ / "Typed.WQpkg";
    const FSRef reference = packageWithParts(package, 4);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
    ASSERT_NE(window, nullptr);
    for (SInt32 part = 1; part <= 4; ++part)
        ASSERT_EQ(addPart(window, reference, package, part), 1);
    for (UInt32 part = 1; part <= 4; ++part)
        EXPECT_EQ(FileTypeCodeAtPath(partPath(package, part).string()), part == 4 ? kNewest : kMovie) << "part " << part;

    CAPTURE_HD__Capture_Completed__MAIN(&reference, window);
    for (UInt32 part = 1; part <= 4; ++part)
        EXPECT_EQ(FileTypeCodeAtPath(partPath(package, part).string()), kMovie) << "part " << part;
    TIMELINE__Close_Window_with_Save_Check(window);
}

// The Capture preferences "allow_audio_delay" and "audio_delay" move the sound of a completed
// recording later against its pictures: the movie loses the delay at its start.
TEST_F(CaptureTimelineTest, CompletionMovesTheSoundByTheAudioDelayWhenAllowed)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    ScopedPreference allowed{CFSTR("Capture"), CFSTR("allow_audio_delay")};
    ScopedPreference delay{CFSTR("Capture"), CFSTR("audio_delay")};
    struct Case {
        bool allow;
        double seconds;
        double movieSeconds;
    };
    int index = 0;
    for (const Case& c : {Case{false, 0.5, 3.0}, Case{true, 0.5, 2.5}, Case{true, 0, 3.0}}) {
        SCOPED_TRACE(testing::Message() << "allowed " << c.allow << ", delay " << c.seconds);
        allowed.setBool(c.allow);
        delay.setDouble(c.seconds);
        const fs::path package = folder_ / ("Delayed" + std::to_string(++index) + ".WQpkg");
        const FSRef reference = packageWithParts(package, 3, TestSound::SineAac);
        WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
        ASSERT_NE(window, nullptr);
        for (SInt32 part = 1; part <= 3; ++part)
            ASSERT_EQ(addPart(window, reference, package, part), 1);
        CAPTURE_HD__Capture_Completed__MAIN(&reference, window);
        Time_Line__* timeline = Class_TiLi(window);
        ASSERT_NE(timeline, nullptr);
        EXPECT_NEAR(timeline->movie_duration(), c.movieSeconds, 0.01);
        EXPECT_NEAR(trackSeconds(*timeline->Get_Source_Movie_Class()->qt_movie, QTMediaTypeSound), c.movieSeconds, 0.03);
        TIMELINE__Close_Window_with_Save_Check(window);
    }
}

// Legacy code windows in edit (or capture coding) mode code against the recording while a capture
// runs, and go back to edit mode when it completes; a window in code mode is left to the analyst.
TEST_F(CaptureTimelineTest, LegacyCodeWindowsCodeAgainstTheRecordingWhileItRuns)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    struct Case {
        SInt32 before, during, after;
    };
    int index = 0;
    for (const Case& c : {Case{kCodingModeEdit, kCodingModeCapture, kCodingModeEdit},
                          Case{kCodingModeCode, kCodingModeCode, kCodingModeCode}}) {
        SCOPED_TRACE(testing::Message() << "mode before " << c.before);
        Code_Input_class__* codes = Create_New_Code_Input_Window(true);
        ASSERT_NE(codes, nullptr);
        codes->c_coding_mode = c.before;
        const fs::path package = folder_ / ("Coded" + std::to_string(++index) + ".WQpkg");
        const FSRef reference = packageWithParts(package, 1);
        WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(codes->c_coding_mode, c.during);
        ASSERT_EQ(addPart(window, reference, package, 1), 1);
        CAPTURE_HD__Capture_Completed__MAIN(&reference, window);
        EXPECT_EQ(codes->c_coding_mode, c.after);
        TIMELINE__Close_Window_with_Save_Check(window);
        NSWindow::fromWindowRef(codes->c_window)->close();
    }
}

// The seconds of the video of a self-contained movie file; -1 when it does not open as one.
double flatMovieSeconds(const fs::path& path)
{
    if (platform::media::IsReferenceMovieFile(path.string()))
        return -1;
    const auto file = MediaFile::open(path.string());
    if (!file)
        return -1;
    for (const MediaStream& stream : file->streams())
        if (stream.mediaType == 'vide')
            return static_cast<double>(stream.duration) * stream.timeBase.num / stream.timeBase.den;
    return -1;
}

// With "create_single_movie_file_after_capture" a self-contained movie of the whole recording goes
// beside the package under the package's name once completion is over; without it, none.
TEST_F(CaptureTimelineTest, ASingleMovieFileGoesBesideThePackageWhenAsked)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    ScopedPreference singleFile{CFSTR("Capture"), CFSTR("create_single_movie_file_after_capture"), false};
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        singleFile.setBool(asked);
        const std::string name = asked ? "Single" : "Plain";
        const fs::path package = folder_ / (name + ".WQpkg");
        const FSRef reference = packageWithParts(package, 2);
        WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
        ASSERT_NE(window, nullptr);
        for (SInt32 part = 1; part <= 2; ++part)
            ASSERT_EQ(addPart(window, reference, package, part), 1);
        CAPTURE_HD__Capture_Completed__MAIN(&reference, window);
        const fs::path single = folder_ / (name + ".mov");
        if (asked) {
            EXPECT_TRUE(testsupport::runUntil([&] { return flatMovieSeconds(single) > 1.9; }, 30 * testsupport::kSlowdown));
            EXPECT_NEAR(flatMovieSeconds(single), 2.0, 0.05);
        } else {
            testsupport::runUntil([] { return false; }, 1.0);
            EXPECT_FALSE(fs::exists(single));
        }
        TIMELINE__Close_Window_with_Save_Check(window);
    }
}

double movieFileSeconds(const std::string& path)
{
    Movie movie = nullptr;
    if (platform::media::ReadReferenceMovie(path, &movie) != noErr || !movie)
        return -1;
    const double seconds = static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
    DisposeMovie(movie);
    return seconds;
}

// Others opening the capture's movie file (a movie organiser, a spreadsheet) get the recording up to
// the time they need: the file is written again only when that time lies beyond what it holds, and
// never for a timeline that no longer captures.
TEST_F(CaptureTimelineTest, TheMovieFileIsWrittenAgainWhenANeededTimeLiesBeyondIt)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    const fs::path package = folder_ / "Shared.WQpkg";
    const FSRef reference = packageWithParts(package, 4);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
    ASSERT_NE(window, nullptr);
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);
    const auto movieURL = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, timeline->c_file_ref__linked_Movie().url_path_cf, nullptr));
    const std::string movieFile = core::files::utf8Path(movieURL.get()).value_or(std::string());
    ASSERT_FALSE(movieFile.empty());
    for (SInt32 part = 1; part <= 2; ++part)
        ASSERT_EQ(addPart(window, reference, package, part), 1);
    fs::remove(movieFile);

    struct Step {
        double needed;
        bool addPartBefore;
        double fileSeconds;   // -1: no file
    };
    for (const Step& step : {Step{0.0, false, -1}, Step{1.5, false, 2.0}, Step{1.9, true, -1}, Step{2.5, false, 3.0}}) {
        if (step.addPartBefore) {
            ASSERT_EQ(addPart(window, reference, package, 3), 1);
            fs::remove(movieFile);   // the addition saved it; only the writes asked for here count
        }
        EXPECT_EQ(timeline->CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(step.needed), noErr);
        EXPECT_NEAR(movieFileSeconds(movieFile), step.fileSeconds, 0.001) << "needed " << step.needed;
    }

    const SInt32 row = timeline->Add_Row();   // a sorter copy asks for the latest selected end
    ASSERT_GT(timeline->Add_Instance(row, 3.0, 3.5, 0, 0), 0);
    ASSERT_EQ(addPart(window, reference, package, 4), 1);
    fs::remove(movieFile);
    timeline->Get_instance_struct_Handle(row, 1)->selected = 1;
    ASSERT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(window, 0, false), 0);
    delete SPREAD_SHEET_class__::of(SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter));
    EXPECT_NEAR(movieFileSeconds(movieFile), 4.0, 0.001);

    CAPTURE_HD__Capture_Completed__MAIN(&reference, window);
    fs::remove(movieFile);
    EXPECT_EQ(timeline->CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(10), noErr);
    EXPECT_FALSE(fs::exists(movieFile)) << "no capture: nothing written";
    TIMELINE__Close_Window_with_Save_Check(window);
}

}  // namespace

namespace {

// Tidying after a capture ends each open-ended instance at the movie's end, and its row tells that
// the record changed, so that what was worked out from the row (a search's records) is made again.
TEST(CaptureTidy, OpenEndedInstancesEndAtTheMovieAndTheirRowTellsTheChange)
{
    Time_Line__ timeline;
    const SInt32 row = timeline.Add_Row();
    ASSERT_GT(timeline.Add_Instance(row, 1.0, 2.0, 0, 0), 0);
    const SInt32 open = timeline.Add_Instance(row, 3.0, kCaptureOpenEndedTime, 0, 0);
    ASSERT_GT(open, 0);
    const row_struct* record = timeline.Get_Handle_to_row_struct(row);
    const std::uint64_t before = record->revision();
    EXPECT_EQ(CAPTURE_HD__TidyUpInstancesAfterCaptureHasCompleted(timeline), 1);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(row, open)->end_time, timeline.movie_duration());
    const auto changes = record->recordChangesSince(before);
    ASSERT_TRUE(changes);
    ASSERT_EQ(changes->size(), 1u);
    EXPECT_EQ((*changes)[0].slot, open);
}

// The appender of captured parts: made on the report of termination, its queue's next part, its
// stages, and its timer ending only 5 s after termination with no part waiting.
TEST_F(CaptureTimelineTest, TheTerminationMakesTheAppenderWhoseTimerEndsOnceNoPartWaits)
{
    testsupport::ScopedFakeClock clock;
    const fs::path package = folder_ / "Match.WQpkg";
    const FSRef reference = packageWithParts(package, 1);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(KQCaptureHD5::get_KQCaptureHD5_for_timeline(nullptr), nullptr);
    KQCaptureHD5::capture_has_terminated(window);
    KQCaptureHD5* appender = KQCaptureHD5::get_KQCaptureHD5_for_timeline(window);
    ASSERT_NE(appender, nullptr);
    EXPECT_TRUE(appender->timerRuns());
    EXPECT_DOUBLE_EQ(appender->capture_has_terminated_at(), Secs());

    EXPECT_EQ(appender->get_index_of_next_movie_part_in_array_to_be_added(), -1);
    const CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp/part 1.mov"), kCFURLPOSIXPathStyle, false));
    for (int n = 0; n < 2; ++n)
        EXPECT_EQ(appender->add_capture_movie_part_item_to_array(url.get(), QTTime{600, 600, 0}), 0);
    appender->part(0)->set_part_has_been_added_to_timeline(1);
    EXPECT_EQ(appender->get_index_of_next_movie_part_in_array_to_be_added(), 1);

    clock.advance(6);
    appender->stop_timer_if_capture_and_timeline_is_fully_updated();
    EXPECT_TRUE(appender->timerRuns());   // a part still waits
    appender->part(1)->set_part_has_been_added_to_timeline(1);
    EXPECT_FALSE(appender->are_there_any_movie_parts_still_to_be_added());
    appender->set_capture_has_terminated();
    clock.advance(4);
    appender->stop_timer_if_capture_and_timeline_is_fully_updated();
    EXPECT_TRUE(appender->timerRuns());   // within 5 s of termination
    clock.advance(2);
    appender->stop_timer_if_capture_and_timeline_is_fully_updated();
    EXPECT_FALSE(appender->timerRuns());

    appender->first_part_added();
    EXPECT_EQ(appender->do_Staged_procedures_other_than_add_movie_parts(), 1);   // resize
    EXPECT_EQ(appender->do_Staged_procedures_other_than_add_movie_parts(), 1);   // show the timeline
    EXPECT_EQ(appender->do_Staged_procedures_other_than_add_movie_parts(), 0);
    g_CAPTURING_HD = 0;   // left uncompleted: the timeline closes as once no capture runs
    TIMELINE__Close_Window_with_Save_Check(window);
}

// Every part addition is told to the other copies, from its start to its end; a part that arrives
// once the capture has completed goes to the timeline's appender, whose timer puts it at the end of
// the movie, told the same way.
TEST_F(CaptureTimelineTest, PartsAddedDuringAndAfterTheCaptureAreToldToOtherCopies)
{
    std::vector<std::string> told;
    auto* centre = NSDistributedNotificationCenter::defaultCenter();
    const auto token = centre->addObserver(CFSTR("NOTIFICATION_DISTRIBUTED__Generic_message_YL"), [&](const NSNotification& notice) {
        told.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("message_key")))));
    });
    const std::vector<std::string> onePart{"<CAPTURE_HD>update_movie_part__START", "<CAPTURE_HD>update_movie_part__END"};
    const fs::path package = folder_ / "Match.WQpkg";
    const FSRef reference = packageWithParts(package, 2);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&reference);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(addPart(window, reference, package, 1), 1);
    ASSERT_EQ(addPart(window, reference, package, 2), 1);
    EXPECT_TRUE(testsupport::runUntil([&] { return told.size() >= 4; }, 5));
    std::vector<std::string> twoParts = onePart;
    twoParts.insert(twoParts.end(), onePart.begin(), onePart.end());
    EXPECT_EQ(told, twoParts);
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);
    EXPECT_NEAR(timeline->movie_duration(), 2.0, 0.001);

    CAPTURE_HD__Capture_Completed__MAIN(&reference, window);
    KQCaptureHD5* appender = KQCaptureHD5::get_KQCaptureHD5_for_timeline(window);
    ASSERT_NE(appender, nullptr);
    EXPECT_NEAR(timeline->movie_duration(), 2.0, 0.001);
    ASSERT_TRUE(WriteTestPatternMovie(partPath(package, 3).string(), TestPattern{}));   // the late part
    told.clear();
    ASSERT_EQ(addPart(window, reference, package, 3), 1);
    EXPECT_EQ(appender->get_index_of_next_movie_part_in_array_to_be_added(), 0) << "queued for the timer";
    EXPECT_TRUE(testsupport::runUntil([&] { return !appender->are_there_any_movie_parts_still_to_be_added(); }, 5));
    EXPECT_NEAR(timeline->movie_duration(), 3.0, 0.001);
    const QTMovie* movie = timeline->Get_Source_Movie_Class()->qt_movie.get();
    ASSERT_NE(movie, nullptr);
    EXPECT_NEAR(double(movie->duration().timeValue) / movie->duration().timeScale, 3.0, 0.001);
    EXPECT_TRUE(testsupport::runUntil([&] { return told.size() >= 2; }, 5));
    EXPECT_EQ(told, onePart);

    // A record whose file has gone stays not added, and nothing is told.
    told.clear();
    const CFRef<CFURLRef> gone = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, CFSTR("/nonexistent/part 9.mov"), kCFURLPOSIXPathStyle, false));
    ASSERT_EQ(KQCaptureHD5::add_movie_part_for_timeline(window, gone.get(), QTTime{0, 600, 0}), 0);
    EXPECT_EQ(appender->APPEND_this_movie_file_TO_TIMELINE(*appender->part(1)), -1);
    EXPECT_TRUE(appender->are_there_any_movie_parts_still_to_be_added());
    testsupport::runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(told.empty());
    centre->removeObserver(token);
    TIMELINE__Close_Window_with_Save_Check(window);
}

}  // namespace
