#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_session.h"
#include "moviemaking/export/movie_overlay_text.h"
#include "moviemaking/export/movie_export_view.h"
#include "moviemaking/export/movie_file_export.h"
#include "moviemaking/export/overlay_flattening.h"
#include "moviemaking/making/movies_from_rows.h"
#include "movie/movie_box.h"
#include "movie/overlay_text.h"
#include "movie/text_track_layers.h"
#include "movie/text_tracks.h"
#include "moviewindow/overlay_text_window.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/still_frame_qt.h"
#include "platform/media/still_movie.h"
#include "support/scoped_preference.h"

#include "movie/movie_windows_fixture.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(null)");
}

std::vector<OVERLAY_TEXT__item__to_draw_on_window> parse(const char* xml)
{
    std::vector<OVERLAY_TEXT__item__to_draw_on_window> items;
    const CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(xml));
    EXPECT_EQ(OVERLAY_TEXT__Create_Array_of_temp_Items_to_Draw_from_XML_cfStr__908(string.get(), items), 0);
    return items;
}

TEST(OverlayTextParsing, EachItemGivesABlockOfCodeLabelsAndNotes)
{
    struct Case {
        const char* what;
        const char* xml;
        std::vector<std::vector<std::string>> blocks;   // code, labels, notes
    };
    const Case cases[] = {
        {"no closing ITEM tag", "<ITEM><row_Name>Attack</row_Name></ITEM", {}},
        {"text after the last item is dropped",
         "<ITEM><n>1</n> <inst>4</inst> <row_Name>Attack</row_Name> <LABELS><la>Left</la> <la>Wide</la> </LABELS>"
         "<FREE_TEXT>fast break</FREE_TEXT></ITEM><ITEM><row_Name>Shot</row_Name>",
         {{"Attack #4: ", "Left, Wide", "fast break"}}},
        {"no row name: a single blank", "<ITEM><inst>3</inst></ITEM>", {{" ", "(null)", "(null)"}}},
        {"instance 0: no number", "<ITEM><inst>0</inst><row_Name>Shot</row_Name><LABELS></LABELS></ITEM>",
         {{"Shot", "", "(null)"}}},
        {"sub-elements in any order", "<ITEM><FREE_TEXT>n</FREE_TEXT><row_Name>Goal</row_Name><inst>12</inst></ITEM>",
         {{"Goal #12: ", "(null)", "n"}}},
        {"a piece without an item", "stray</ITEM><ITEM><row_Name>Save</row_Name></ITEM>",
         {{"(null)", "(null)", "(null)"}, {"Save", "(null)", "(null)"}}},
    };
    for (const Case& c : cases) {
        const auto items = parse(c.xml);
        ASSERT_EQ(items.size(), c.blocks.size()) << c.what;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(text(items[i].code_text.get()), c.blocks[i][0]) << c.what;
            EXPECT_EQ(text(items[i].labels_text.get()), c.blocks[i][1]) << c.what;
            EXPECT_EQ(text(items[i].notes_text.get()), c.blocks[i][2]) << c.what;
        }
    }
}

TEST(OverlayTextParsing, TheChapterAtATimeIsTheFirstThatEnclosesIt)
{
    OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__ overlay;
    overlay.items.resize(2);
    overlay.items[0].end_secs = 2;
    overlay.items[1].start_secs = 2;
    overlay.items[1].end_secs = 4;
    const struct {
        double seconds;
        double duration;
        long chapter;
    } cases[] = {{0, 5, 0}, {1.999, 5, 0}, {2, 5, 1}, {2.5, 5, 1}, {4.5, 5, -1}, {5, 5, 1}, {7, 5, 1}, {-1, 5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(OVERLAY__TEXT_and_DRAWING__Get_movie_Segment_from_current_Movie_Time__702(c.seconds, c.duration, &overlay),
                  c.chapter)
            << c.seconds;
    EXPECT_EQ(OVERLAY__TEXT_and_DRAWING__Get_movie_Segment_from_current_Movie_Time__702(1, 5, nullptr), -1);
}

// Measures each character as half the size wide, lines wrapping at the rect's width, each line as
// high as the size times the stretch; records what it draws.
class RecordingPen : public OverlayTextPen {
public:
    struct Stroke {
        std::string text;
        NSRect rect;
        CGFloat size;
        bool measureOnly;
    };

    explicit RecordingPen(double stretch = 1) : stretch_(stretch) {}

    void text(CFStringRef string, NSRect& rect, CGFloat size, RGBColor, CGFloat, bool measureOnly) override
    {
        const double width = CFStringGetLength(string) * size / 2;
        const double lines = std::max(1.0, std::ceil(width / std::max(1.0, rect.size.width)));
        const double height = lines * size * stretch_;
        rect = NSMakeRect(rect.origin.x, rect.origin.y + rect.size.height - height, std::min(width, rect.size.width),
                          height);
        strokes.push_back({CFStringToUTF8(string), rect, size, measureOnly});
    }

    void box(const Rect& rect, RGBColor, CGFloat) override { boxes.push_back(rect); }

    std::vector<Stroke> drawn() const
    {
        std::vector<Stroke> kept;
        std::copy_if(strokes.begin(), strokes.end(), std::back_inserter(kept), [](const Stroke& s) { return !s.measureOnly; });
        return kept;
    }
    long measured() const
    {
        return std::count_if(strokes.begin(), strokes.end(), [](const Stroke& s) { return s.measureOnly; });
    }

    std::vector<Stroke> strokes;
    std::vector<Rect> boxes;

private:
    double stretch_;
};

class OverlayTextLayout : public testing::Test {
protected:
    const ScopedPreference fontSize_{CFSTR("Overlay text"), CFSTR("Font_size")};
    const ScopedPreference vertical_{CFSTR("Overlay text"), CFSTR("Text_position_vertical")};
    const ScopedPreference boxes_{CFSTR("Overlay text"), CFSTR("Background_color_enabled"), true};

    void SetUp() override
    {
        fontSize_.setInteger(14);
        vertical_.setInteger(100);
    }

    static constexpr Rect kPort{0, 0, 400, 600};
};

TEST_F(OverlayTextLayout, TheSizeIsATwentiethOfTheHeightPerRowOfAngles)
{
    const struct {
        long rowsDown;
        long fontSize;
        SInt32 size;
    } cases[] = {{0, 14, 20}, {1, 14, 20}, {2, 14, 10}, {0, 28, 40}, {0, 0, 20}, {0, 7, 10}};
    for (const auto& c : cases) {
        fontSize_.setInteger(c.fontSize);
        auto items = parse("<ITEM><row_Name>A</row_Name></ITEM>");
        items[0].rows_down = c.rowsDown;
        RecordingPen pen;
        EXPECT_EQ(OVERLAY_TEXT__Lay_out_and_Draw(items, 1, kPort, kPort, pen), c.size) << c.rowsDown << " " << c.fontSize;
    }
}

TEST_F(OverlayTextLayout, TextTooTallShrinksAPointAtATimeAndBelowSevenIsDrawnWithoutMeasuring)
{
    auto items = parse("<ITEM><row_Name>Attack</row_Name></ITEM>");
    RecordingPen neverFits(100);
    EXPECT_EQ(OVERLAY_TEXT__Lay_out_and_Draw(items, 1, kPort, kPort, neverFits), 5);
    EXPECT_EQ(neverFits.measured(), 20 - 6 + 1);   // 20 down to 6
    for (const auto& stroke : neverFits.drawn())
        EXPECT_EQ(stroke.size, 5);

    RecordingPen fits;
    EXPECT_EQ(OVERLAY_TEXT__Lay_out_and_Draw(items, 1, kPort, kPort, fits), 20);
    EXPECT_EQ(fits.measured(), 1);
}

TEST_F(OverlayTextLayout, TheVerticalPositionPlacesTheTextInTheFreeSpace)
{
    // One 20-point line: free space below it 400 - 20.
    const struct {
        long percent;
        double top;
    } cases[] = {{0, 0}, {50, 190}, {100, 380}};
    for (const auto& c : cases) {
        vertical_.setInteger(c.percent);
        auto items = parse("<ITEM><row_Name>Goal</row_Name></ITEM>");
        RecordingPen pen;
        OVERLAY_TEXT__Lay_out_and_Draw(items, 1, kPort, kPort, pen);
        const auto drawn = pen.drawn();
        ASSERT_EQ(drawn.size(), 3u) << c.percent;   // text, shadow, text again
        const NSRect line = drawn.front().rect;
        EXPECT_DOUBLE_EQ(kPort.bottom - (line.origin.y + line.size.height), c.top) << c.percent;
        EXPECT_DOUBLE_EQ(line.origin.x, 600 / 30) << c.percent;
    }
}

TEST_F(OverlayTextLayout, BlocksStandOneUnderTheOtherWithBoxesBehindTheirLines)
{
    vertical_.setInteger(0);
    auto items = parse("<ITEM><row_Name>Attack</row_Name><LABELS><la>Left</la> </LABELS></ITEM>"
                       "<ITEM><inst>2</inst></ITEM>");
    RecordingPen pen;
    ASSERT_EQ(OVERLAY_TEXT__Lay_out_and_Draw(items, 2, kPort, kPort, pen), 20);
    EXPECT_EQ(items[0].code_rect.top, 0);
    EXPECT_EQ(items[0].labels_rect.top, items[0].code_rect.bottom);
    EXPECT_EQ(items[1].code_rect.top, items[0].labels_rect.bottom);
    // The blank first line of the second block gets no box; the others are a third of the size
    // wider on each side.
    ASSERT_EQ(pen.boxes.size(), 2u);
    EXPECT_EQ(pen.boxes[0].left, items[0].code_rect.left - 6);
    EXPECT_EQ(pen.boxes[0].right, items[0].code_rect.right + 6);
}

TEST_F(OverlayTextLayout, ManyBlocksThatNeverFitStopAtTheLayoutLimit)
{
    std::string xml;
    for (int i = 0; i < 100; ++i)
        xml += "<ITEM><row_Name>R</row_Name></ITEM>";
    auto items = parse(xml.c_str());
    RecordingPen neverFits(100);
    OVERLAY_TEXT__Lay_out_and_Draw(items, 100, kPort, kPort, neverFits);
    EXPECT_LE(neverFits.measured(), 601);
    EXPECT_EQ(neverFits.drawn().size(), 3u);   // the first block only
}

// A movie display showing the 4 s pattern with an overlay track of two chapters.
class OverlayTextWindow : public MovieWindowsTest {
protected:
    static void SetUpTestSuite()
    {
        MovieWindowsTest::SetUpTestSuite();
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("wide.mov"), {320, 240, 10, 40}));
    }
    void SetUp() override { registerOverlayText(); }

    static void addChapter(Movie movie, const char* overlay, double endSeconds)
    {
        const std::string sample = std::string("<SOURCE_INSTANCES><SI>id") + std::to_string(endSeconds) +
                                   "</SI></SOURCE_INSTANCES><OVERLAY_TEXT>" + overlay +
                                   "</OVERLAY_TEXT> <DRAWING_DATA> </DRAWING_DATA>";
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(sample));
        ASSERT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(
                      movie, text.get(), kTextLayerSourceInstances,
                      static_cast<TimeValue>(endSeconds * GetMovieTimeScale(movie)), RGBColor{0, 0, 0},
                      RGBColor{0, 0, 0}, 0, 0, 0),
                  0);
    }

    CFRef<QTMovie*> overlaidMovie()
    {
        CFRef<QTMovie*> movie = openMovie("wide.mov");
        addChapter(movie->quickTimeMovie(), "<ITEM><inst>1</inst><row_Name>Attack</row_Name></ITEM>", 2);
        addChapter(movie->quickTimeMovie(), "<ITEM><inst>0</inst></ITEM>", 4);
        return movie;
    }

    static int reddish(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return count;
    }

    static QImage picture(Movie_Display_Class__& display)
    {
        return NSWindow_contentView(display.c_ns_Window_MD)->widget_()->grab().toImage();
    }
};

TEST_F(OverlayTextWindow, TheTrackIsReadIntoChaptersThatFollowEachOther)
{
    const CFRef<QTMovie*> movie = overlaidMovie();
    std::unique_ptr<OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__> overlay(
        OVERLAY_TEXT__Read_Overlay_Track(movie->quickTimeMovie(), false));
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->count(), 2);
    EXPECT_DOUBLE_EQ(overlay->items[0].start_secs, 0);
    EXPECT_NEAR(overlay->items[0].end_secs, 2, 0.01);
    EXPECT_NEAR(overlay->items[1].start_secs, 2, 0.01);
    EXPECT_NEAR(overlay->items[1].end_secs, 4, 0.01);
    EXPECT_EQ(text(overlay->items[1].overlay_text.get()), "<ITEM><inst>0</inst></ITEM>");
    EXPECT_EQ(overlay->items[0].drawing_data, nullptr);   // one blank: absent
    EXPECT_EQ(overlay->items[0].source_instance_id, "id2.000000");

    EXPECT_EQ(OVERLAY_TEXT__Read_Overlay_Track(openMovie()->quickTimeMovie(), false), nullptr);
}

TEST_F(OverlayTextWindow, TheChapterUnderThePlayHeadIsDrawnOverThePicture)
{
    const CFRef<QTMovie*> movie = overlaidMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    display->overlay_Text_Off = 0;
    setSeconds(movie.get(), 0.5);
    const int plain = reddish(picture(*display));
    OVERLAY_TEXT__Draw_on_ALL_Movies();
    EXPECT_EQ(display->overlay_Draw_State, 1);
    EXPECT_GT(reddish(picture(*display)), plain + 20) << "the row name in red";

    setSeconds(movie.get(), 3);
    OVERLAY_TEXT__Draw_on_ALL_Movies();
    EXPECT_EQ(display->c_linked_OVERLAY_TEXT_MAIN_object->last_drawn_a, 1);

    display->overlay_Text_Off = 1;
    setSeconds(movie.get(), 0.5);
    OVERLAY_TEXT__Draw_on_ALL_Movies();
    EXPECT_EQ(display->c_linked_OVERLAY_TEXT_MAIN_object->last_drawn_a, 1) << "switched off: not drawn";
}

TEST_F(OverlayTextWindow, APresentationShowsTheOverlayTextAsItsHomeWindowDoes)
{
    for (const SInt32 off : {0, 1}) {
        const CFRef<QTMovie*> movie = overlaidMovie();
        showInDisplayWindow(movie.get())->overlay_Text_Off = off;
        ASSERT_EQ(Present_Front_Movie(0, 0), 0);
        Movie_Display_Class__* shown = Movie_Display_Object(FULL_SCREEN__Presentation_Window());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->overlay_Text_Off, off);
        setSeconds(movie.get(), 0.5);
        OVERLAY_TEXT__Draw_on_ALL_Movies();
        EXPECT_EQ(shown->overlay_Draw_State, off ? 0 : 1) << off;
        closePresentations();
    }
}

TEST_F(OverlayTextWindow, AMovieWithoutOverlayIsMarkedOnce)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    display->overlay_Text_Off = 0;
    OVERLAY_TEXT__Draw_on_ALL_Movies();
    EXPECT_EQ(display->overlay_Draw_State, -1);
    EXPECT_EQ(display->c_linked_OVERLAY_TEXT_MAIN_object, nullptr);
}

// Burning the overlay text into a movie: every video sample of the source gives a frame, no frame
// lasts longer than a tenth of a second (a 5 s still gives 50), and each frame carries the text of
// its chapter.
TEST_F(OverlayTextWindow, FlatteningBurnsTheChapterTextIntoFramesOfATenthOfASecondAtMost)
{
    platform::media::StillFrame still(320, 240);
    ASSERT_TRUE(platform::media::WriteStillMovie(path("still.mov"), {{&still, 1, 3000}}, 600));
    struct Case {
        const char* name;
        int frames;
    };
    for (const Case& c : {Case{"wide.mov", 40}, Case{"still.mov", 50}}) {
        SCOPED_TRACE(c.name);
        CFRef<QTMovie*> movie = openMovie(c.name);
        addChapter(movie->quickTimeMovie(), "<ITEM><inst>1</inst><row_Name>Attack</row_Name></ITEM>", 2);
        addChapter(movie->quickTimeMovie(), "<ITEM><inst>0</inst></ITEM>", GetMovieDuration(movie->quickTimeMovie()) /
                                                                             static_cast<double>(GetMovieTimeScale(movie->quickTimeMovie())));
        std::string file;
        const CFRef<QTMovie*> flattened = CFRef<QTMovie*>::adopt(flattenOverlaysUsingCodec(movie.get(), 0, &file));
        ASSERT_NE(flattened, nullptr);
        Movie made = flattened->quickTimeMovie();
        int frames = 1;
        for (TimeValue t = nextFrameAfter(made, 0); t >= 0; t = nextFrameAfter(made, t))
            ++frames;
        EXPECT_EQ(frames, c.frames);
        const TimeScale scale = GetMovieTimeScale(made);
        const auto redAt = [&](Movie m, double seconds) {
            return reddish(platform::media::MoviePictureAtTime(m, static_cast<TimeValue>(seconds * GetMovieTimeScale(m)), 320, 240)
                               .pixels()
                               .image);
        };
        EXPECT_GT(redAt(made, 0.5), redAt(movie->quickTimeMovie(), 0.5) + 5) << "the row name burnt in";
        EXPECT_LE(redAt(made, 3.5), redAt(movie->quickTimeMovie(), 3.5) + 5) << "no row name in the second chapter";
        EXPECT_NEAR(static_cast<double>(GetMovieDuration(made)) / scale,
                    static_cast<double>(GetMovieDuration(movie->quickTimeMovie())) / GetMovieTimeScale(movie->quickTimeMovie()), 0.01);
        KQRemoveTemporaryExportPath(file);
    }
}

// Without overlay text there is nothing to burn in: the export asked for with it queues nothing,
// without it the movie is exported unchanged; a cancelled flattening leaves no temporary movie.
TEST_F(OverlayTextWindow, FlatteningWithoutTextOrCancelledQueuesNothingAndLeavesNoFile)
{
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    const CFRef<QTMovie*> plain = openMovie("wide.mov");
    std::string file;
    EXPECT_EQ(flattenOverlaysUsingCodec(plain.get(), 0, &file), nullptr);
    EXPECT_FALSE(q_writeToFile_withExportType_withExportSettings_exportID_overlayText_includeDrawings_window_finishBlock(
        plain.get(), path("no text.mov"), KQWriteExportAsReferenceMovie, {}, 0, true, false));
    EXPECT_TRUE(q_writeToFile_withExportType_withExportSettings_exportID_overlayText_includeDrawings_window_finishBlock(
        plain.get(), path("plain.mov"), KQWriteExportAsReferenceMovie, {}, 0, false, false));
    EXPECT_TRUE(std::filesystem::exists(path("plain.mov")));
    EXPECT_FALSE(std::filesystem::exists(path("no text.mov")));

    const CFRef<QTMovie*> overlaid = overlaidMovie();
    const UInt32 id = list->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        path("cancelled.mov"), "", "", false, false);
    list->cancel_progress(id);
    EXPECT_EQ(flattenOverlaysUsingCodec(overlaid.get(), id, &file), nullptr);
    EXPECT_TRUE(file.empty());
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (entry.path().filename().string().starts_with("quillmatch-movie-"))
            EXPECT_FALSE(std::filesystem::exists(entry.path() / "flattened.mov")) << entry.path();
}

// The overlay text prepared for an export follows the window's geometry: the box's scales relative
// to the source size, and the output height relative to the source height.
TEST_F(OverlayTextWindow, ExportedOverlayTextScalesFromTheMovieBoxToTheOutputFrame)
{
    const struct {
        Rect box;
        NSSize output;
        double text;
        double image;
        Rect display;
    } cases[] = {
        {{0, 0, 240, 320}, {320, 240}, 1, 1, {0, 0, 240, 320}},
        {{0, 0, 120, 160}, {320, 240}, 1, 1, {0, 0, 240, 160}},
        {{0, 0, 120, 160}, {160, 120}, 1, 0.5, {0, 0, 240, 160}},
        {{0, 0, 240, 640}, {640, 240}, 2, 1, {0, 0, 240, 640}},
    };
    const CFRef<QTMovie*> movie = overlaidMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    display->overlay_Text_Off = 0;
    for (const auto& c : cases) {
        SetMovieBox_(movie->quickTimeMovie(), &c.box);
        const KQMovieOverlayText overlay(movie.get(), display->c_ns_Window_MD, c.output);
        ASSERT_TRUE(overlay.valid()) << c.box.right;
        EXPECT_DOUBLE_EQ(overlay.scaleFactorForText(), c.text) << c.box.right;
        EXPECT_DOUBLE_EQ(overlay.scaleFactorForImageSize(), c.image) << c.box.right;
        EXPECT_EQ(overlay.displayRect().bottom, c.display.bottom) << c.box.right;
        EXPECT_EQ(overlay.displayRect().right, c.display.right) << c.box.right;
    }
    display->overlay_Text_Off = 1;
    EXPECT_FALSE(KQMovieOverlayText(movie.get(), display->c_ns_Window_MD, {320, 240}).valid()) << "switched off";
    EXPECT_FALSE(KQMovieOverlayText(movie.get(), nullptr, {320, 240}).valid());
    EXPECT_FALSE(KQMovieOverlayText(nullptr, display->c_ns_Window_MD, {320, 240}).valid());
}

// An export session from a movie window that shows its overlay text burns the text of each
// frame's chapter into the written pictures, read back from the file; from a copy taken when the
// export starts. A window with the text switched off gives none and the export runs without it.
TEST_F(OverlayTextWindow, AnExportSessionBurnsTheWindowsOverlayTextIntoItsFrames)
{
    if (!platform::media::TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    struct Case {
        const char* file;
        SInt32 overlayOff;
        bool burnt;
    };
    for (const Case& c : {Case{"session burnt.mov", 0, true}, Case{"session plain.mov", 1, false}}) {
        SCOPED_TRACE(c.file);
        const CFRef<QTMovie*> movie = overlaidMovie();
        Movie_Display_Class__* display = showInDisplayWindow(movie.get());
        display->overlay_Text_Off = c.overlayOff;
        auto session = KQExportSession::initWithMovie(movie.get());
        session->outputURL = path(c.file);
        session->videoCompression = KQVideoCompression{320, 240, "main", "", 12, 2000000};
        session->frameDuration = QTMakeTime(1001, 30000);
        session->addOverlayTextUsingSourceWindow(display->c_ns_Window_MD);
        session->overlayText = session->makeOverlayText();
        EXPECT_EQ(session->allowOverlayText(), c.burnt);
        // Changed in the window after the copy was taken: the export keeps the text it copied.
        if (display->c_linked_OVERLAY_TEXT_MAIN_object)
            display->c_linked_OVERLAY_TEXT_MAIN_object->items.clear();
        std::optional<bool> written;
        session->exportAsynchronouslyWithCompletionHandler([&](bool success) { written = success; });
        ASSERT_TRUE(testsupport::runUntil([&] { return written.has_value(); }, 60 * testsupport::kSlowdown));
        ASSERT_TRUE(*written);
        Movie out = nullptr;
        ASSERT_EQ(NewMovieFromPath(path(c.file), &out), noErr);
        const auto redAt = [](Movie m, double seconds) {
            return reddish(
                platform::media::MoviePictureAtTime(m, static_cast<TimeValue>(seconds * GetMovieTimeScale(m)), 320, 240)
                    .pixels()
                    .image);
        };
        const int source = redAt(movie->quickTimeMovie(), 0.5);
        if (c.burnt)
            EXPECT_GT(redAt(out, 0.5), source + 20) << "the row name of the first chapter";
        else
            EXPECT_LE(redAt(out, 0.5), source + 5);
        EXPECT_LE(redAt(out, 3.5), redAt(movie->quickTimeMovie(), 3.5) + 5) << "the second chapter has no row name";
        DisposeMovie(out);
    }
}

// The movie export offers "Overlay text" only while the window shows its movie's overlay text, and
// remembers the choice; checked, the export burns the text in from memory.
TEST_F(OverlayTextWindow, TheMovieExportOffersOverlayTextWhileTheWindowShowsIt)
{
    const CFRef<QTMovie*> movie = overlaidMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    auto& prompts = testsupport::scriptedPrompts();
    auto* defaults = NSUserDefaults::standardUserDefaults();
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    struct Case {
        SInt32 overlayOff;
        bool offered;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.overlayOff);
        display->overlay_Text_Off = c.overlayOff;
        prompts.reset();
        // The panel's format pop-up keeps its choice; the box after it is ticked.
        KQExportMovieViewController formats;
        formats.hideAVFExport();
        platform::AccessoryControl format, overlay;
        format.choice = int(formats.movie_export_selection());
        overlay.choice = 1;
        prompts.queueSavePanelAnswer({true, path("burnt.mov"), false, {format, overlay}, folder_.string()});
        prompts.queueAnswer(1);   // the message telling how the export ended
        ASSERT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 0);
        ASSERT_EQ(prompts.shownPanels().size(), 1u);
        const platform::AccessoryView& shown = prompts.shownPanels()[0].request.accessory;
        ASSERT_EQ(shown.size(), c.offered ? 2u : 1u);
        EXPECT_EQ(shown.back().label, c.offered ? "Overlay text" : "Format:");
        EXPECT_EQ(defaults->boolForKey(CFSTR("convertMovie.overlayText")), c.offered);
        const ExportListRow row = list->rows().back();
        EXPECT_EQ(row.sourcePath.empty(), c.offered) << "burnt in from memory, else the movie's file";
        list->cancel_progress(row.exportId);
        testsupport::runUntil([&] { return list->row(row.exportId)->complete; }, 30);
        testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5);
    }
    prompts.reset();
    defaults->removeObjectForKey(CFSTR("convertMovie.overlayText"));
    display->overlay_Text_Off = 1;
}

}  // namespace
