// The capture share file: reading it as its writers lay it out, the movie-part list of a capturing
// timeline, and a follower that opens it and keeps up while another writer replaces it.

#include "tests/timeline/blank_movie.h"
#include "core/files/file_paths.h"
#include "core/time.h"
#include "core/window_types.h"
#include "documents/documents_from_disk.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/services/file_data.h"
#include "platform/media/movie.h"
#include "support/environment.h"
#include "timeline/documents/capture_share_file.h"
#include "timeline/documents/share_file_v1.h"
#include "timeline/documents/share_movie_builder.h"
#include "timeline/documents/shared_timeline_scan.h"
#include "timeline/documents/shared_capture_following.h"
#include "model/timeline/time_line.h"
#include "timeline/documents/window_closing.h"
#include "timeline/window/play_head.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kVersion5[] =
    "<HEADER>Timeline exchange file</HEADER>\r<version>5</version>\r"
    "<SESSION_INFO>\r<start_time>2026-03-01 15:00:00.00 +0000</start_time>\r</SESSION_INFO>\r"
    "<capturing>1</capturing>\r"
    "<Rect>\r<top>0</top><left>0</left><bottom>240</bottom><right>320</right></Rect>\r"
    "<PR_H>320.0</PR_H>\r<PR_V>240.0</PR_V>\r"
    "<MOVIES>\r<nu_movie_parts>2</nu_movie_parts>\r"
    "<cut>0</cut>\r<mov_part>captured%20movie%20part%20000001.mov</mov_part>\r"
    "<cut>1.5</cut>\r<mov_part>captured%20movie%20part%20000002.mov</mov_part>\r</MOVIES>\r"
    "<TIMELINE>\r"
    "<ROW>\r<R>65535</R><G>0</G><B>0</B>\r<name>Shots</name>\r"
    "<inst>\r<ID>1</ID><st>1.0000000000</st><end>3.5000000000</end>\r"
    "<label>\r<text>Team</text>\r<text>Goal</text>\r</label>\r"
    "<free_text>far post</free_text>\r</inst>\r</ROW>\r"
    "<ROW>\r<R>0</R><G>0</G><B>65535</B>\r</ROW>\r"
    "</TIMELINE>\r<<end_of_file>>\r";

std::string utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::u16string wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

TEST(CaptureShareFile, ReadsEveryFieldItsFollowersUse)
{
    CaptureShare share;
    ASSERT_EQ(Read_Capture_Share_Text(Capture_Share_Text_from_Bytes(utf16(kVersion5)), share), CaptureShareText::complete);
    EXPECT_EQ(share.version, 5);
    EXPECT_EQ(share.rect.right - share.rect.left, 320);
    EXPECT_EQ(share.rect.bottom - share.rect.top, 240);
    EXPECT_EQ(share.part_names, (std::vector<std::u16string>{u"captured%20movie%20part%20000001.mov",
                                                             u"captured%20movie%20part%20000002.mov"}));
    EXPECT_EQ(share.cuts, (std::vector<std::u16string>{u"0", u"1.5"}));
    ASSERT_EQ(share.rows.size(), 2u);
    EXPECT_EQ(share.rows[0].name, u"Shots");
    EXPECT_EQ(share.rows[0].colour.red, 65535);
    ASSERT_EQ(share.rows[0].instances.size(), 1u);
    const CaptureShareInstance& instance = share.rows[0].instances[0];
    EXPECT_DOUBLE_EQ(instance.start, 1.0);
    EXPECT_DOUBLE_EQ(instance.end, 3.5);
    // Texts are listed last first: the reader turns them back.
    EXPECT_EQ(instance.labels, (std::vector<std::vector<std::u16string>>{{u"Goal", u"Team"}}));
    EXPECT_EQ(instance.free_text, u"far post");
    // A row without instances or name is still a row, with its colour.
    EXPECT_FALSE(share.rows[1].has_name);
    EXPECT_TRUE(share.rows[1].instances.empty());
    EXPECT_EQ(share.rows[1].colour.blue, 65535);
}

TEST(CaptureShareFile, TellsAnOlderOrUnfinishedFileApart)
{
    struct Case {
        std::string text;
        CaptureShareText expected;
    };
    const std::string version2 = "<HEADER>Timeline exchange file</HEADER>\r<version>2</version>\r<MOVIES>\r"
                                 "<nu_movie_parts>1</nu_movie_parts>\r<mov_part>a.mov</mov_part>\r</MOVIES>\r"
                                 "<TIMELINE>\r</TIMELINE>\r<<end_of_file>>\r";
    const std::string full = kVersion5;
    for (const Case& c : {Case{version2, CaptureShareText::complete},
                          Case{full.substr(0, full.size() / 2), CaptureShareText::incomplete},
                          Case{"Timeline share v1\r<<end_of_file>>\r", CaptureShareText::not_share}}) {
        CaptureShare share;
        share.version = -1;
        EXPECT_EQ(Read_Capture_Share_Text(wide(c.text), share), c.expected) << c.text;
        if (c.expected == CaptureShareText::complete) {
            EXPECT_EQ(share.part_names, std::vector<std::u16string>{u"a.mov"});
            EXPECT_TRUE(share.cuts.empty());
        } else {
            EXPECT_EQ(share.version, -1) << "nothing is taken from a file that is not complete";
        }
    }
}

// Values written with entities read back as typed; a value of a file written without escaping,
// with a bare "&", reads as it always did.
TEST(CaptureShareFile, TextValuesAreDecodedOnceAndABareAmpersandStays)
{
    for (const auto& [written, read] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"Tom &amp; Jerry &lt;/name&gt;", u"Tom & Jerry </name>"},
             {u"&quot;a&apos;", u"\"a'"},
             {u"&amp;lt;", u"&lt;"},
             {u"Fish & Chips", u"Fish & Chips"},
             {u"&", u"&"},
             {u"&amp", u"&amp"},
             {u"&#38;&nbsp;", u"&#38;&nbsp;"},
             {u"", u""}})
        EXPECT_EQ(Capture_Share_Unescaped_Text(written), read);
    EXPECT_EQ(Capture_Share_Escaped_Text("a<b>&c</name>"), "a&lt;b&gt;&amp;c&lt;/name&gt;");
}

TEST(CaptureShareFile, CutTimesAsListed)
{
    for (const auto& [seconds, text] : std::vector<std::pair<double, std::string>>{
             {0, "0"}, {1, "1"}, {600.0 / 600, "1"}, {1.5, "1.5"}, {1.0 / 30, "0.0333333333"}, {12.25, "12.25"}})
        EXPECT_EQ(Capture_Share_Cut_Text(seconds), text) << seconds;
}

class CapturePackage : public testing::Test {
protected:
    CapturePackage()
    {
        package_ = fs::temp_directory_path() / ("qm_capture_share_" + std::to_string(getpid())) / "Match.WQpkg";
        fs::remove_all(package_.parent_path());
        fs::create_directories(package_ / "MOVIE DATA folder");
    }
    ~CapturePackage() override
    {
        for (NSWindow* window : NSWindow::windows()) {
            if (auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)))
                delete timeline;
        }
        fs::remove_all(package_.parent_path());
    }

    static std::string partName(int part)
    {
        char name[64];
        std::snprintf(name, sizeof name, "captured movie part %06d.mov", part);
        return name;
    }
    // A part of the given length in 1/600 s.
    void part(int number, long long duration)
    {
        CFRelease(Make_Blank_Movie(package_ / "MOVIE DATA folder" / partName(number), duration));
    }
    static std::string urlName(int part)
    {
        std::string name = partName(part);
        for (std::size_t at; (at = name.find(' ')) != std::string::npos;)
            name.replace(at, 1, "%20");
        return name;
    }
    // A complete version 5 share text of the parts (each cut 0) and instances [start, end) in one row.
    static std::string shareText(int parts, const std::vector<std::pair<double, double>>& instances, bool complete = true)
    {
        std::string text = "<HEADER>Timeline exchange file</HEADER>\r<version>5</version>\r<capturing>1</capturing>\r"
                           "<Rect>\r<top>0</top><left>0</left><bottom>120</bottom><right>160</right></Rect>\r"
                           "<MOVIES>\r<nu_movie_parts>" + std::to_string(parts) + "</nu_movie_parts>\r";
        for (int k = 1; k <= parts; ++k)
            text += "<cut>0</cut>\r<mov_part>" + urlName(k) + "</mov_part>\r";
        text += "</MOVIES>\r<TIMELINE>\r<ROW>\r<R>0</R><G>40000</G><B>0</B>\r<name>Attack</name>\r";
        for (const auto& [start, end] : instances)
            text += "<inst>\r<ID>1</ID><st>" + std::to_string(start) + "</st><end>" + std::to_string(end) + "</end>\r</inst>\r";
        text += "</ROW>\r</TIMELINE>\r";
        return complete ? text + "<<end_of_file>>\r" : text;
    }
    // Replaces the share file as its writer does: a new file renamed over the old one.
    void writeShare(const std::string& text)
    {
        const fs::path temporary = package_ / ".share.tmp";
        std::ofstream(temporary, std::ios::binary) << utf16(text);
        fs::rename(temporary, share());
    }
    fs::path share() const { return package_ / kCaptureShareFileName; }
    FSRef refOf(const fs::path& path)
    {
        FSRef ref{};
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0) << path;
        return ref;
    }

    fs::path package_;
};

TEST_F(CapturePackage, MoviePartListPairsEachPartWithItsCutTimeOnce)
{
    for (int k = 1; k <= 3; ++k)
        part(k, 600);
    std::ofstream(package_ / "cut_times.txt") << partName(2) << "\n900/600\n:\n";
    Time_Line__ timeline;
    std::ofstream(package_ / "Match.TLcodes") << "";
    FSRef file = refOf(package_ / "Match.TLcodes");
    ASSERT_EQ(timeline.timeline_file().Fill_in_File_Reference_class_using__fsRef(&file), 0);
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(TIMELINE_SHARE__CAPTURE_HD__FILL__Array_of_URLs_movie_parts_for_timeline_SHARING____from_exising_movie_parts_in_MOVIE_DATA_FOLDER(timeline), 0);
        CFArrayRef list = timeline.c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING().get();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(CFArrayGetCount(list), 6);
        std::vector<std::string> cuts, urls;
        for (CFIndex i = 0; i < 6; i += 2) {
            urls.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, i))));
            cuts.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, i + 1))));
        }
        EXPECT_EQ(cuts, (std::vector<std::string>{"0", "1.5", "0"}));
        for (int k = 1; k <= 3; ++k)
            EXPECT_TRUE(urls[k - 1].ends_with("/MOVIE%20DATA%20folder/" + urlName(k))) << urls[k - 1];
        EXPECT_EQ(timeline.existing_movie_parts_count(), 3);
    }
}

TEST_F(CapturePackage, FollowerAppendsNewPartsAndReplacesInstancesOnlyFromACompleteFile)
{
    for (int k = 1; k <= 3; ++k)
        part(k, 1200);
    writeShare(shareText(5, {{1, 2}, {4, 5}}));
    FSRef file = refOf(share());
    const SInt32 before = TIMELINE_SHARE__Number_of_followers();
    ASSERT_EQ(TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&file), 0);
    ASSERT_EQ(TIMELINE_SHARE__Number_of_followers(), before + 1);
    Time_Line__* follower = nullptr;
    for (NSWindow* window : NSWindow::windows()) {
        if (auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)))
            follower = timeline;
    }
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->follows_share_file(), 1);
    EXPECT_EQ(CFStringToUTF8(follower->ns_window()->title()), "Match") << "titled for its package, as when opened from disk";
    EXPECT_EQ(follower->c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline(), 3);
    EXPECT_DOUBLE_EQ(follower->movie_duration(), 6.0);
    EXPECT_EQ(follower->Get_Number_Of_Instances_In_row_Abs(1), 2);
    EXPECT_EQ(follower->changed_since_save(), 0);
    EXPECT_TRUE(fs::is_directory(package_ / "Timeline_share_movie_refs"));

    // Half a file is never applied, however often it is seen.
    writeShare(shareText(5, {{7, 8}}, false));
    testsupport::runUntil([] { return false; }, 0.6);
    EXPECT_EQ(follower->Get_Number_Of_Instances_In_row_Abs(1), 2);

    // The rest of the recording arrives: only the new parts are added, and the instances deleted
    // on the recording side go.
    part(4, 600);
    part(5, 600);
    writeShare(shareText(5, {{4, 5}, {7, 8}}));
    ASSERT_TRUE(testsupport::runUntil(
        [&] { return follower->c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline() == 5; }, 10 * testsupport::kSlowdown));
    EXPECT_DOUBLE_EQ(follower->movie_duration(), 8.0);
    ASSERT_EQ(follower->Get_Number_Of_Instances_In_row_Abs(1), 2);
    EXPECT_DOUBLE_EQ(follower->Get_instance_struct_Handle(1, 1)->start_time, 4);
    EXPECT_DOUBLE_EQ(follower->Get_instance_struct_Handle(1, 2)->start_time, 7);
    EXPECT_EQ(follower->changed_since_save(), 0);

    // Neither what the recording sent nor watching it (the play head moved along many times) is an
    // edit of the analyst's: closing asks nothing.
    for (SInt32 x = 200; x < 240; ++x)
        PLAY_HEAD__Position_Timeline_Cursor_window(*follower, x);
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    EXPECT_EQ(Dispose_Time_Line_Window_With_Save_Dialog_Check(*follower), 1);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CapturePackage, AnUnfinishedFileOpensOnceComplete)
{
    part(1, 600);
    writeShare(shareText(1, {{0.5, 0.75}}, false));
    FSRef file = refOf(share());
    const SInt32 before = TIMELINE_SHARE__Number_of_followers();
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&file), 0);
    EXPECT_EQ(TIMELINE_SHARE__Number_of_followers(), before);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 1u) << "the user is told why nothing opens yet";
    EXPECT_NE(shown.front().alert.messageText.find("still being written"), std::string::npos) << shown.front().alert.messageText;
    writeShare(shareText(1, {{0.5, 0.75}}));
    EXPECT_TRUE(testsupport::runUntil([&] { return TIMELINE_SHARE__Number_of_followers() == before + 1; },
                                      10 * testsupport::kSlowdown));
}

// A share file that cannot be followed opens nothing and says why, naming the file.
TEST_F(CapturePackage, AShareFileThatCannotBeFollowedSaysWhy)
{
    part(1, 600);
    CFRelease(Make_Blank_Movie(package_ / "outside.mov", 600));
    std::string outside = shareText(1, {});
    outside.replace(outside.find(urlName(1)), urlName(1).size(), "..%2Foutside.mov");
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;
    };
    const Case cases[] = {
        {"a part name leading out of the movie folder", [&] { writeShare(outside); }, "lists no movie part"},
        {"no part listed", [&] { writeShare(shareText(0, {})); }, "lists no movie part"},
        {"damaged", [&] { std::ofstream(share(), std::ios::binary) << "\x01\x02 not a share file\r"; }, "damaged"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(share().c_str(), 0600), 0); }, "could not be opened"},
    };
    for (const Case& c : cases) {
        fs::remove(share());
        c.make();
        testsupport::scriptedPrompts().reset();
        FSRef file = refOf(share());
        const SInt32 before = TIMELINE_SHARE__Number_of_followers();
        TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&file);
        EXPECT_EQ(TIMELINE_SHARE__Number_of_followers(), before) << c.name;
        const auto& shown = testsupport::scriptedPrompts().shown();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        const std::string message = shown.front().alert.messageText + " " + shown.front().alert.informativeText;
        EXPECT_NE(message.find(kCaptureShareFileName), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << c.name << ": " << message;
    }
}

// A package being recorded opens as a follower of its share file; a package without a timeline
// falls back on its share files too; a package with neither says so.
TEST_F(CapturePackage, APackageStillBeingRecordedOpensAsAFollower)
{
    part(1, 600);
    struct Case {
        const char* name;
        int completed;
        bool shareFile;
        int followers;   // added by the opening
        bool told;       // that no timeline was found
    };
    const Case cases[] = {
        {"completed, no timeline: its share file", 1, true, 1, false},
        {"being recorded: its share file", 0, true, 1, false},
        {"being recorded before its share file", 0, false, 0, true},
    };
    for (const Case& c : cases) {
        testsupport::scriptedPrompts().reset();
        fs::remove(share());
        if (c.shareFile)
            writeShare(shareText(1, {{0.5, 0.75}}));
        std::ofstream(package_ / "timeline_share_information.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>capture_completed</key>"
            << "<integer>" << c.completed << "</integer></dict></plist>\n";
        FSRef package = refOf(package_);
        const SInt32 before = TIMELINE_SHARE__Number_of_followers();
        SInt32 alreadyOpen = 0;
        Open_File_From_Disk(&package, alreadyOpen);
        EXPECT_EQ(TIMELINE_SHARE__Number_of_followers(), before + c.followers) << c.name;
        const auto& shown = testsupport::scriptedPrompts().shown();
        EXPECT_EQ(shown.size(), c.told ? 1u : 0u) << c.name;
        if (c.told && !shown.empty())
            EXPECT_EQ(shown.front().alert.messageText, "No timeline was found in the package.") << c.name;
    }
}

// Parts of 1, 2 and 3 s; cut texts per part as the capturing side lists them.
class ShareMovie : public CapturePackage {
protected:
    ShareMovie()
    {
        for (int k = 1; k <= 3; ++k)
            part(k, 600LL * k);
    }
    CFRef<CFMutableArrayRef> urls(int count)
    {
        auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (int k = 1; k <= count; ++k) {
            const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((package_ / "MOVIE DATA folder" / partName(k)).string()));
            const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
            CFArrayAppendValue(list.get(), CFURLGetString(url.get()));
        }
        return list;
    }
    static CFRef<CFMutableArrayRef> texts(const std::vector<const char*>& values)
    {
        auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const char* value : values) {
            const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value));
            CFArrayAppendValue(list.get(), text.get());
        }
        return list;
    }
    // The movie's edit boundaries in seconds, after time 0 and before its end.
    static std::vector<double> boundaries(QTMovie& movie)
    {
        std::vector<double> found;
        const QTTime length = movie.duration();
        for (TimeValue time = 0;;) {
            TimeValue next = -1;
            GetMovieNextInterestingTime(movie.quickTimeMovie(), nextTimeTrackEdit | nextTimeIgnoreActiveSegment, 0, nullptr,
                                        time, 0x10000, &next, nullptr);
            if (next <= time || next >= length.timeValue)
                return found;
            found.push_back(static_cast<double>(next) / length.timeScale);
            time = next;
        }
    }
};

TEST_F(ShareMovie, BuildsThePartsInOrderEachLessTheCutOfTheNext)
{
    struct Case {
        int listed;
        std::vector<const char*> cuts;
        SInt32 firstPart;
        double seconds;
        SInt32 lastAdded;
        double firstCut;
        std::vector<double> edges;
    };
    for (const Case& c : {
             Case{1, {"0"}, 0, 1.0, 1, 0, {}},
             Case{2, {"0", "0.5"}, 0, 2.5, 2, 0, {0.5}},
             Case{3, {"0", "0.5", "1.0"}, 0, 4.5, 3, 0, {0.5, 1.5}},
             Case{3, {"0", "0.5", "1.0"}, 3, 3.0, 3, 1.0, {}},
             Case{3, {"0", "0.5", "1.0"}, 2, 4.0, 3, 0.5, {1.0}},
             // A cut longer than its part leaves nothing of it; the part still counts.
             Case{2, {"0", "5"}, 0, 2.0, 2, 0, {}},
             // Cuts that are no number above 0 cut nothing.
             Case{2, {"0", "-1"}, 0, 3.0, 2, 0, {1.0}},
             Case{2, {"0", "x"}, 0, 3.0, 2, 0, {1.0}},
         }) {
        CFRef<QTMovie*> movie;
        SInt32 last = -1;
        double firstCut = -1;
        const Movie made = TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(&movie, urls(c.listed).get(), texts(c.cuts).get(),
                                                                             c.firstPart, &last, &firstCut);
        ASSERT_NE(made, nullptr) << c.listed << " parts from " << c.firstPart;
        EXPECT_EQ(made, movie->quickTimeMovie());
        EXPECT_NEAR(static_cast<double>(movie->duration().timeValue) / movie->duration().timeScale, c.seconds, 1e-9)
            << c.listed << " parts from " << c.firstPart;
        EXPECT_EQ(last, c.lastAdded);
        EXPECT_DOUBLE_EQ(firstCut, c.firstCut);
        EXPECT_EQ(boundaries(*movie), c.edges) << c.listed << " parts from " << c.firstPart;
    }
}

TEST_F(ShareMovie, StopsAtThePartNotWrittenYet)
{
    const auto cuts = texts({"0", "0.5", "1.0"});
    struct Case {
        const char* damage;
        std::function<void()> apply;
        double seconds;
        SInt32 lastAdded;
    };
    for (const Case& c : {
             Case{"part 2 missing", [this] { fs::remove(package_ / "MOVIE DATA folder" / partName(2)); }, 0.5, 1},
             Case{"part 3 no movie", [this] { std::ofstream(package_ / "MOVIE DATA folder" / partName(3)) << "half"; }, 1.5, 2},
             Case{"part 1 empty", [this] { part(1, 0); }, 0, 0},
         }) {
        for (int k = 1; k <= 3; ++k)
            part(k, 600LL * k);
        c.apply();
        CFRef<QTMovie*> movie;
        SInt32 last = -1;
        double firstCut = -1;
        ASSERT_NE(TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(&movie, urls(3).get(), cuts.get(), 0, &last, &firstCut), nullptr)
            << c.damage;
        EXPECT_NEAR(static_cast<double>(movie->duration().timeValue) / movie->duration().timeScale, c.seconds, 1e-9) << c.damage;
        EXPECT_EQ(last, c.lastAdded) << c.damage;
    }
    // Missing or empty lists build nothing.
    CFRef<QTMovie*> movie;
    SInt32 last = -1;
    double firstCut = -1;
    const auto none = texts({});
    EXPECT_EQ(TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(&movie, nullptr, cuts.get(), 0, &last, &firstCut), nullptr);
    EXPECT_EQ(TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(&movie, urls(3).get(), nullptr, 0, &last, &firstCut), nullptr);
    EXPECT_EQ(TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(&movie, none.get(), cuts.get(), 0, &last, &firstCut), nullptr);
    EXPECT_FALSE(movie);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(firstCut, 0);
}

// The scan over a follower opened from a package of one part, without letting the file watches run:
// what changes here is the scan's doing.
class ShareScan : public CapturePackage {
protected:
    Time_Line__* openFollower(int parts)
    {
        for (int k = 1; k <= parts; ++k)
            part(k, 600);
        writeShare(shareText(parts, {{0.25, 0.5}}));
        FSRef file = refOf(share());
        EXPECT_EQ(TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&file), 0);
        Time_Line__* follower = nullptr;
        for (NSWindow* window : NSWindow::windows()) {
            if (auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)); timeline && timeline->follows_share_file())
                follower = timeline;
        }
        return follower;
    }
    void announce(int part)
    {
        std::ofstream(package_ / "timeline_share_information.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>capture_completed</key><integer>0</integer>"
            << "<key>last_movie_part_added_to_timeline</key><integer>" << part << "</integer></dict></plist>\n";
    }
    // A scan once the follower's 8 s have passed.
    static void scanNow(Time_Line__& follower)
    {
        follower.set_share_last_check_time(SecondsN() - 9);
        TIMELINE_SHARE__Scan_for_new_timeline_share_data();
    }
    void keepDates(const std::function<void()>& change)
    {
        const auto fileTime = fs::last_write_time(share());
        const auto folderTime = fs::last_write_time(package_);
        change();
        fs::last_write_time(share(), fileTime);
        fs::last_write_time(package_, folderTime);
    }
};

TEST_F(ShareScan, FollowsTheRecordingPartByPartInOrder)
{
    Time_Line__* follower = openFollower(1);
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(TIMELINE_SHARE__Is_scanning());
    EXPECT_DOUBLE_EQ(follower->movie_duration(), 1.0);
    for (int parts = 2; parts <= 3; ++parts) {
        part(parts, 600);
        writeShare(shareText(parts, {{0.25, 0.5}, {parts - 0.5, parts - 0.25}}));
        announce(parts);
        scanNow(*follower);
        EXPECT_EQ(follower->c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline(), parts);
        EXPECT_DOUBLE_EQ(follower->movie_duration(), parts);
        ASSERT_EQ(follower->Get_Number_Of_Instances_In_row_Abs(1), 2);
        EXPECT_DOUBLE_EQ(follower->Get_instance_struct_Handle(1, 2)->start_time, parts - 0.5);
        EXPECT_EQ(follower->share_last_announced_part(), parts);
    }
}

TEST_F(ShareScan, UpdatesOnlyWhenTheFileThePackageOrTheAnnouncedPartChanged)
{
    Time_Line__* follower = openFollower(1);
    ASSERT_NE(follower, nullptr);
    announce(1);
    scanNow(*follower);
    // A local deletion shows whether the share was read again: an update brings the instance back.
    const auto readAgain = [&] {
        follower->Instance__Delete_All_Instances_from_memory_in_Row(1);
        scanNow(*follower);
        return follower->Get_Number_Of_Instances_In_row_Abs(1) == 1;
    };
    EXPECT_FALSE(readAgain()) << "nothing changed";
    follower->Instance__Delete_All_Instances_from_memory_in_Row(1);
    TIMELINE_SHARE__Scan_for_new_timeline_share_data();
    EXPECT_EQ(follower->Get_Number_Of_Instances_In_row_Abs(1), 0) << "looked at again within 8 s";

    const auto later = [](const fs::path& path) { fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(3)); };
    later(share());
    EXPECT_TRUE(readAgain()) << "the share file's date changed";
    later(package_);
    EXPECT_TRUE(readAgain()) << "the package folder's date changed";
    keepDates([&] { announce(2); });
    EXPECT_TRUE(readAgain()) << "another part was announced";
    EXPECT_FALSE(readAgain());
}

TEST_F(ShareScan, AFailedUpdateIsTriedAgainAndLosesNothing)
{
    Time_Line__* follower = openFollower(1);
    ASSERT_NE(follower, nullptr);
    scanNow(*follower);
    const UInt32 fileDate = follower->share_last_file_date();
    // A share file caught half written fails the update: what the follower holds stays.
    writeShare(shareText(1, {{0.75, 0.9}}, false));
    fs::last_write_time(share(), fs::last_write_time(share()) + std::chrono::seconds(3));
    scanNow(*follower);
    EXPECT_EQ(follower->share_last_file_date(), fileDate);
    ASSERT_EQ(follower->Get_Number_Of_Instances_In_row_Abs(1), 1);
    EXPECT_DOUBLE_EQ(follower->Get_instance_struct_Handle(1, 1)->start_time, 0.25);
    EXPECT_DOUBLE_EQ(follower->movie_duration(), 1.0);
    keepDates([&] { writeShare(shareText(1, {{0.75, 0.9}})); });
    scanNow(*follower);
    EXPECT_NE(follower->share_last_file_date(), fileDate);
    ASSERT_EQ(follower->Get_Number_Of_Instances_In_row_Abs(1), 1);
    EXPECT_DOUBLE_EQ(follower->Get_instance_struct_Handle(1, 1)->start_time, 0.75);
}

TEST_F(ShareScan, StopsOnceNoFollowerIsOpen)
{
    Time_Line__* follower = openFollower(1);
    ASSERT_NE(follower, nullptr);
    TIMELINE_SHARE__Scan_for_new_timeline_share_data();
    EXPECT_TRUE(TIMELINE_SHARE__Is_scanning());
    for (NSWindow* window : NSWindow::windows()) {
        if (auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)))
            delete timeline;
    }
    TIMELINE_SHARE__Scan_for_new_timeline_share_data();
    EXPECT_FALSE(TIMELINE_SHARE__Is_scanning());
}

// Share files of the first layout: parts named by folder id and name, rows as fields.
class ShareFileV1 : public CapturePackage {
protected:
    ShareFileV1()
    {
        part(1, 600);
        part(2, 1200);
        FSRef folder = refOf(package_ / "MOVIE DATA folder");
        FSCatalogInfo info{};
        EXPECT_EQ(FSGetCatalogInfo(&folder, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr);
        folderID_ = std::to_string(info.nodeID);
    }
    std::string partLine(int number, const std::string& name) const
    {
        return std::to_string(number) + "\t-1\t" + folderID_ + "\t" + name + "\r";
    }
    std::string text(const std::vector<std::string>& parts, const std::string& rows) const
    {
        std::string file = "Timeline exchange file.\rVersion: \t1\rVideo rect: \t0\t0\t120\t160\rMovie parts: \t" +
                           std::to_string(parts.size()) + "\r";
        for (const std::string& part : parts)
            file += part;
        return file + "\tNumber of rows: \t" + rows;
    }
    // Two rows as written: "Defence" blue with no instance, "Attack" red with two labelled instances.
    static std::string rows()
    {
        return "2\r"
               "Row 1: \tDefence\t   col: \t0\t0\t65535\t   # instances: \t0\t---\r"
               "Row 2: \tAttack\t   col: \t65535\t0\t0\t   # instances: \t2\t    Inst#: \r"
               "1\t0.5000\t1.0000\t _ \t      Lab#: \t2\tGoal\tHeader\t __ \t    Inst#: \r"
               "2\t2.0000\t2.5000\t _ \t      Lab#: \t0\t __ \t---\r";
    }
    // Opens the file and gives the new follower, or null.
    Time_Line__* open(const std::string& contents)
    {
        const fs::path path = package_ / "Old.TLshare";
        std::ofstream(path, std::ios::binary) << contents;
        FSRef ref = refOf(path);
        FSSpec spec{};
        EXPECT_EQ(FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &spec, nullptr), noErr);
        const SInt32 before = TIMELINE_SHARE__Number_of_followers();
        std::set<Time_Line__*> old;
        for (NSWindow* window : NSWindow::windows())
            old.insert(static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)));
        result_ = TIMELINE_SHARE__Open_Timeline_capture_Share_File_v1(&spec);
        EXPECT_EQ(TIMELINE_SHARE__Number_of_followers(), before) << "a file of the first layout is not watched";
        for (NSWindow* window : NSWindow::windows()) {
            auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
            if (timeline && !old.count(timeline))
                return timeline;
        }
        return nullptr;
    }
    static std::string rowName(Time_Line__& timeline, SInt32 row)
    {
        const auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
        return name ? CFStringToUTF8(name.get()) : std::string();
    }

    std::string folderID_;
    SInt32 result_ = -2;
};

TEST_F(ShareFileV1, OpensTheMovieAndTheRowsAsAFollower)
{
    Time_Line__* follower = open(text({partLine(1, partName(1)), partLine(2, "no such part.mov"), partLine(3, partName(2))}, rows()));
    ASSERT_EQ(result_, 0);
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->follows_share_file(), 1);
    EXPECT_EQ(follower->c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline(), 3);
    EXPECT_DOUBLE_EQ(follower->movie_duration(), 3.0) << "the missing part is passed over";
    EXPECT_EQ(follower->changed_since_save(), 0);
    EXPECT_TRUE(follower->shared_file().url_path_cf);
    EXPECT_TRUE(TIMELINE_SHARE__Is_scanning());
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(package_ / "shared ref"))
        saved.push_back(entry.path());
    EXPECT_EQ(saved.size(), 1u);
    // Rows end up by colour (blue before red), rows of one colour by name.
    SInt32 attack = 0;
    for (SInt32 row = 1; row <= follower->Get_Number_of_rows(); ++row) {
        if (rowName(*follower, row) == "Attack")
            attack = row;
    }
    ASSERT_NE(attack, 0);
    EXPECT_GT(attack, [&] {
        for (SInt32 row = 1; row <= follower->Get_Number_of_rows(); ++row)
            if (rowName(*follower, row) == "Defence")
                return row;
        return 0;
    }());
    ASSERT_EQ(follower->Get_Number_Of_Instances_In_row_Abs(attack), 2);
    EXPECT_DOUBLE_EQ(follower->Get_instance_struct_Handle(attack, 1)->start_time, 0.5);
    EXPECT_DOUBLE_EQ(follower->Get_instance_struct_Handle(attack, 2)->end_time, 2.5);
    EXPECT_EQ(follower->Get_Number_of_Visible_XLabels_of_Type(attack, 1, 1), 2);
}

TEST_F(ShareFileV1, RefusesOrStopsSafelyOnDamagedFiles)
{
    struct Case {
        const char* what;
        std::string contents;
        SInt32 result;
        SInt32 instances;  // of "Attack", -1 when no follower opens
    };
    const std::string whole = text({partLine(1, partName(1))}, rows());
    for (const Case& c : {
             Case{"header without its point", "Timeline exchange file\r" + whole.substr(whole.find('\r') + 1), -1, -1},
             Case{"not a share file", "hello", -1, -1},
             Case{"empty", "", -1, -1},
             Case{"part count out of bounds", text({}, rows()).replace(text({}, rows()).find("parts: \t0"), 9, "parts: \t999999999"), -1, -1},
             Case{"cut in a label list", whole.substr(0, whole.find("Header")), 0, 1},
             Case{"cut before the rows", whole.substr(0, whole.find("\tNumber of rows")), 0, 0},
             Case{"part name reaching out", text({partLine(1, "../outside.mov")}, rows()), 0, 2},
         }) {
        CFRelease(Make_Blank_Movie(package_ / "outside.mov", 6000));
        Time_Line__* follower = open(c.contents);
        EXPECT_EQ(result_, c.result) << c.what;
        if (c.instances < 0) {
            EXPECT_EQ(follower, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(follower, nullptr) << c.what;
        EXPECT_LT(follower->movie_duration(), 10) << c.what;
        SInt32 found = 0;
        for (SInt32 row = 1; row <= follower->Get_Number_of_rows(); ++row) {
            if (rowName(*follower, row) == "Attack")
                found = follower->Get_Number_Of_Instances_In_row_Abs(row);
        }
        EXPECT_EQ(found, c.instances) << c.what;
    }
}

TEST_F(ShareFileV1, TheShareOpenerTakesAFileWithoutTags)
{
    std::ofstream(share(), std::ios::binary) << text({partLine(1, partName(1))}, rows());
    FSRef file = refOf(share());
    std::size_t before = NSWindow::windows().size();
    EXPECT_EQ(TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&file), 0);
    EXPECT_GT(NSWindow::windows().size(), before);
}

}  // namespace
