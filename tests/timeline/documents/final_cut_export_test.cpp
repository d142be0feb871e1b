// Final Cut XML of a timeline over a 25 frames-a-second movie: both modes written and read back as
// a tree, the refusals before anything is written, and the panel's mode kept.
#include "tests/timeline/movie_timeline_fixture.h"

#include "objects/instance_label.h"
#include "objects/older_timeline.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/xml/xml_stream.h"
#include "support/environment.h"
#include "timeline/documents/final_cut_export.h"
#include "support/cf_text.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>

using testsupport::cfText;

namespace {

// An element read back: its text, or its children in order.
struct Node {
    std::string name;
    std::string text;
    std::vector<Node> children;

    std::vector<const Node*> all(std::string_view child) const
    {
        std::vector<const Node*> found;
        for (const Node& c : children)
            if (c.name == child)
                found.push_back(&c);
        return found;
    }
    const Node* operator[](std::string_view child) const
    {
        const auto found = all(child);
        return found.empty() ? nullptr : found.front();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (const Node& c : children)
            list.push_back(c.name);
        return list;
    }
};

const std::set<std::string_view> kLeaves = {"name",  "timebase", "ntsc",    "in",          "out",
                                            "duration", "label2", "pathurl", "mastercomment1", "clipcommenta",
                                            "clipcommentb", "comment"};

void readChildren(platform::xml::StreamReader& reader, Node& into)
{
    while (reader.nextChild()) {
        Node child{std::string(reader.name())};
        if (kLeaves.contains(child.name)) {
            const auto text = CFRef<CFStringRef>::adopt(reader.createText());
            child.text = text ? CFStringToUTF8(text.get()) : "";
        } else {
            readChildren(reader, child);
        }
        into.children.push_back(std::move(child));
    }
}

// The header lines are checked and left out: the reader refuses any document type declaration.
Node readXmeml(const std::string& document)
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n";
    EXPECT_EQ(document.substr(0, header.size()), header);
    EXPECT_NE(document.find("<xmeml version=\"4\">"), std::string::npos);
    const std::string body = document.substr(std::min(header.size(), document.size()));
    platform::xml::StreamReader reader(body);
    Node root;
    readChildren(reader, root);
    EXPECT_FALSE(reader.failed()) << reader.error();
    return root.children.size() == 1 ? root.children.front() : Node{};
}

std::string fileText(const std::filesystem::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// The movie layer's frame count of the 100-frame movie: the steps from its first frame on.
const std::string kMovieFrames = "99";

}  // namespace

class FinalCutExportTest : public MovieTimelineTest {
protected:
    FinalCutExportTest() : MovieTimelineTest("final_cut")
    {
        prompts_.reset();
        Movie movie = nullptr;
        moviePath_ = std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4";
        EXPECT_EQ(NewMovieFromPath(moviePath_, &movie), noErr);
        realMovie_ = CFRef<QTMovie*>::adopt(new QTMovie(movie, moviePath_));
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(realMovie_.get());
        setURL(timeline.c_file_ref__linked_Movie(), "file://" + moviePath_);
        setURL(timeline.timeline_file(), "file://" + (folder_ / "Match%20day.TLcodes").string());
        wrapper_ = Timeline_XB::f_timelineWithUnderlyingTimeline(&timeline);
        EXPECT_NE(wrapper_, nullptr);
    }
    ~FinalCutExportTest() override
    {
        StopMovie(realMovie_->quickTimeMovie());
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(kFinalCutLastExportModeKey);
    }

    static void setURL(File_Reference__& reference, const std::string& url)
    {
        if (reference.url_path_cf)
            CFRelease(reference.url_path_cf);
        reference.url_path_cf = CFStringCreateMutableCopy(nullptr, 0, cfText(url.c_str()).get());
    }

    TimelineInstance_XB* add(TimelineRow_XB* row, double start, double end, bool selected)
    {
        TimelineInstance_XB* instance = row->f_addInstanceWithStartTime_andEndTime(start, end);
        instance->setP_selected(selected);
        return instance;
    }

    // Kick-off: 0.2-0.4 (not selected), 0.6-0.8, 1.0-2.5 with a note and two labels; Pass: 3.0-3.3.
    void codeTimeline()
    {
        TimelineRow_XB* kickOff = wrapper_->f_appendNewRowWithName(CFSTR("Kick-off"));
        TimelineRow_XB* pass = wrapper_->f_appendNewRowWithName(CFSTR("Pass & move"));
        add(kickOff, 0.2, 0.4, false);
        add(kickOff, 0.6, 0.8, true);
        TimelineInstance_XB* third = add(kickOff, 1.0, 2.5, true);
        third->setP_instanceNote(CFSTR("wide <left>"));
        third->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Outcome"), CFSTR("Result")));
        third->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Pass"), CFSTR("")));
        add(pass, 3.0, 3.3, true);
    }

    Node exported(SInt32 mode)
    {
        FinalCutExporter_XB exporter;
        exporter.p_exportMode = mode;
        const std::filesystem::path out = folder_ / "out.xml";
        const auto url = CFRef<CFURLRef>::adopt(
            CFURLCreateWithFileSystemPath(nullptr, cfText(out.c_str()).get(), kCFURLPOSIXPathStyle, false));
        NSError* error = nullptr;
        EXPECT_TRUE(exporter.f_exportTimeline_toURL_error(&timeline, url.get(), &error));
        return readXmeml(fileText(out));
    }

    std::string expectedPathURL() const { return "file://" + moviePath_; }

    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    std::string moviePath_;
    CFRef<QTMovie*> realMovie_;
    Timeline_XB* wrapper_ = nullptr;
};

TEST_F(FinalCutExportTest, ClipModeWritesOneClipPerSelectedInstanceInRowOrder)
{
    codeTimeline();
    const Node root = exported(kFinalCutExportModeClips);
    ASSERT_EQ(root.name, "xmeml");
    const auto clips = root.all("clip");
    ASSERT_EQ(clips.size(), 3u);

    struct Expected {
        const char* name;
        const char* in;
        const char* out;
        const char* duration;
        const char* labels;        // null: no labels element
        std::vector<std::string> comments;
    };
    const Expected expected[] = {
        {"Kick-off #2", "15", "20", "5", nullptr, {"mastercomment1", "clipcommenta"}},
        {"Kick-off #3", "25", "62", "37", "Result Outcome, Pass", {"mastercomment1", "clipcommenta", "clipcommentb"}},
        {"Pass & move #1", "75", "82", "7", nullptr, {"mastercomment1", "clipcommenta"}},
    };
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const Node& clip = *clips[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(clip["name"]->text, e.name);
        EXPECT_EQ(clip["rate"]->names(), (std::vector<std::string>{"timebase", "ntsc"}));
        EXPECT_EQ(clip["rate"]->operator[]("timebase")->text, "25");
        EXPECT_EQ(clip["rate"]->operator[]("ntsc")->text, "FALSE");
        EXPECT_EQ(clip["in"]->text, e.in);
        EXPECT_EQ(clip["out"]->text, e.out);
        EXPECT_EQ(clip["duration"]->text, e.duration);
        std::vector<std::string> order = {"name", "rate", "in", "out", "duration"};
        if (e.labels) {
            order.push_back("labels");
            EXPECT_EQ(clip["labels"]->operator[]("label2")->text, e.labels);
        }
        order.insert(order.end(), {"comments", "file"});
        EXPECT_EQ(clip.names(), order);
        EXPECT_EQ(clip["comments"]->names(), e.comments);
        EXPECT_EQ(clip["comments"]->operator[]("mastercomment1")->text, "Match day");
        EXPECT_EQ(clip["comments"]->operator[]("clipcommenta")->text, std::string(e.name).substr(0, std::string(e.name).find(" #")));
        const Node& file = *clip["file"];
        EXPECT_EQ(file.names(), (std::vector<std::string>{"name", "pathurl", "rate", "duration"}));
        EXPECT_EQ(file["name"]->text, "Match day");
        EXPECT_EQ(file["pathurl"]->text, expectedPathURL());
        EXPECT_EQ(file["duration"]->text, kMovieFrames);
    }
    EXPECT_EQ(clips[1]->operator[]("comments")->operator[]("clipcommentb")->text, "wide <left>");
}

TEST_F(FinalCutExportTest, MarkerModeWritesOneClipWithAMarkerPerSelectedInstance)
{
    codeTimeline();
    const Node root = exported(kFinalCutExportModeMarkers);
    ASSERT_EQ(root.all("clip").size(), 1u);
    const Node& clip = *root["clip"];
    const std::vector<std::string> order = {"name", "rate", "file", "duration", "marker", "marker", "marker"};
    EXPECT_EQ(clip.names(), order);
    EXPECT_EQ(clip["name"]->text, "Match day");
    EXPECT_EQ(clip["duration"]->text, kMovieFrames);
    EXPECT_EQ(clip["file"]->operator[]("pathurl")->text, expectedPathURL());
    const auto markers = clip.all("marker");
    const std::vector<std::array<std::string, 4>> expected = {
        {"Kick-off #2", "15", "20", ""},
        {"Kick-off #3", "25", "62", "Result Outcome, Pass"},
        {"Pass & move #1", "75", "82", ""},
    };
    for (std::size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(markers[i]->names(), (std::vector<std::string>{"name", "in", "out", "comment"}));
        EXPECT_EQ((std::array<std::string, 4>{(*markers[i])["name"]->text, (*markers[i])["in"]->text,
                                              (*markers[i])["out"]->text, (*markers[i])["comment"]->text}),
                  expected[i]);
    }
}

TEST_F(FinalCutExportTest, CommandRefusesBeforeAskingForAFile)
{
    // Without a selected instance the alert names the timeline's window.
    add(wrapper_->f_appendNewRowWithName(CFSTR("Kick-off")), 1, 2, false);
    std::ignore = SetWindowTitleWithCFString(timeline.window_ref(), CFSTR("Match day"));
    prompts_.queueAnswer(1);
    FinalCutProExport2_XB();
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].alert.messageText, "There are no instances selected in timeline \"Match day\"");
    EXPECT_EQ(prompts_.shown()[0].alert.informativeText, "Select some instances and try the export again.");
    EXPECT_TRUE(prompts_.shownPanels().empty());
    EXPECT_EQ(prompts_.unexpectedCount(), 0);
}

TEST_F(FinalCutExportTest, CancelledPanelShowsNothingAndKeepsTheChosenMode)
{
    codeTimeline();
    platform::SavePanelAnswer cancelled;
    platform::AccessoryControl modes;
    modes.kind = platform::AccessoryControl::Kind::popUp;
    modes.choice = 0;   // markers
    cancelled.accessory = {modes};
    prompts_.queueSavePanelAnswer(cancelled);
    FinalCutProExport2_XB();
    ASSERT_EQ(prompts_.shownPanels().size(), 1u);
    const platform::SavePanelRequest& panel = prompts_.shownPanels()[0].request;
    EXPECT_EQ(panel.requiredExtension, "xml");
    ASSERT_EQ(panel.accessory.size(), 1u);
    EXPECT_EQ(panel.accessory[0].items, (std::vector<std::string>{"markers", "clips"}));
    EXPECT_EQ(panel.accessory[0].choice, 1) << "clips at first";
    EXPECT_TRUE(prompts_.shown().empty());
    SInt32 stored = -1;
    auto* value = static_cast<CFNumberRef>(NSUserDefaults::standardUserDefaults()->objectForKey(kFinalCutLastExportModeKey));
    ASSERT_NE(value, nullptr);
    CFNumberGetValue(value, kCFNumberSInt32Type, &stored);
    EXPECT_EQ(stored, kFinalCutExportModeMarkers);
}

TEST_F(FinalCutExportTest, ConfirmedPanelWritesTheFileAndSaysSo)
{
    codeTimeline();
    platform::SavePanelAnswer chosen;
    chosen.confirmed = true;
    chosen.path = (folder_ / "cuts.xml").string();
    prompts_.queueSavePanelAnswer(chosen);
    prompts_.queueAnswer(1);
    FinalCutProExport2_XB();
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].alert.messageText, "FinalCut XML export succeeded");
    EXPECT_EQ(readXmeml(fileText(folder_ / "cuts.xml")).all("clip").size(), 3u) << "clips by default";
}
