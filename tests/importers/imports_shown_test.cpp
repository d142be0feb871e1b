// An import announces the rows it wrote, and the timeline window shows them: once the main queue
// has turned, its rows area is what a whole redraw draws, with the imported rows in it.
#include "importers/import_timelines_fixture.h"

#include "importers/dfl/import.h"
#include "importers/edit_list/edit_list_import.h"
#include "importers/nhl/nhl_evs_import.h"
#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "tests/timeline/window_pixels.h"
#include "timeline/window/window_change_observer.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string fixtureText(const std::string& name)
{
    std::ifstream file(std::string(QUILL_FIXTURES_DIR) + "/imports/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Time_Line__* frontTimeline()
{
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    return window ? Class_TiLi(window) : nullptr;
}

class ImportsShown : public ImportTimelinesTest {
protected:
    ImportsShown() { TIMELINE_WINDOW__observe_timeline_changes(); }
    ~ImportsShown() override
    {
        while (Time_Line__* timeline = frontTimeline()) {
            timeline->set_changed_since_save(0);
            delete timeline;
        }
    }
};

}  // namespace

TEST_F(ImportsShown, TheWindowShowsTheRowsAnImportWrote)
{
    struct Case {
        const char* name;
        std::function<void()> import;
        std::function<void()> before = [] {};
    };
    const auto editList = [] {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
            "start time\tend time\tcategory\tNth instance\t# descriptors\tdescriptors...\t\r"
            "00:00:01:00\t00:00:04:50\tGoal\t1\t0\t\r"
            "00:00:10:00\t00:00:12:00\tShot\t1\t0\t\r"));
        IMPORT___Edit_List_into_Timline_from_CFString_y703(frontTimeline()->window_ref(), text.get());
    };
    const std::vector<Case> cases = {
        {"edit list", editList},
        // The view stays as it was: only the announcement shows the new rows.
        {"edit list into the timeline it fills", editList, editList},
        {"NHL EVS",
         [] {
             NHL_EVS_Class importer(19 * 3600);
             ASSERT_EQ(importer.readDocument(fixtureText("nhl_evs.xml")), 0);
             ASSERT_EQ(importer.complete_import_after_information_gather(), 0);
         }},
        {"DFL match",
         [] {
             platform::OpenPanelAnswer answer;
             answer.confirmed = true;
             answer.path = std::string(QUILL_FIXTURES_DIR) + "/imports/dfl/events_raw_M1.xml";
             testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
             closeAllTimelines();
             KQDFLImportManager::presentOpenPanel();
         }},
    };
    for (const Case& c : cases) {
        Time_Line__* before = makeTimeline();
        c.before();
        Update_window(*before);
        windowpixels::settle();
        windowpixels::paint(before->window_ref(), windowpixels::rowsArea(*before), windowpixels::kMagenta);
        c.import();
        Time_Line__* timeline = frontTimeline();
        ASSERT_NE(timeline, nullptr) << c.name;
        ASSERT_GT(timeline->Number_Code_Rows(), 0) << c.name;
        windowpixels::settle();
        const Rect area = windowpixels::rowsArea(*timeline);
        EXPECT_EQ(windowpixels::count(windowpixels::pixels(timeline->window_ref(), area), windowpixels::kMagenta), 0)
            << c.name;
        EXPECT_TRUE(windowpixels::showsAsWhole(*timeline, area)) << c.name;
        // An empty rows area is of one colour; the rows drawn bring their own and their instances'.
        const std::vector<RGBColor> shown = windowpixels::pixels(timeline->window_ref(), area);
        EXPECT_LT(windowpixels::count(shown, shown.front()), static_cast<int>(shown.size()))
            << c.name << ": the rows area shows no rows";
        closeAllTimelines();
    }
}
