// Searching the timeline files under a folder without opening them: which files are read, what
// each match answers, the conversion of older files, and the folder source of the instance search.
#include "analysis/find_window.h"
#include "analysis/search/instance_search.h"
#include "analysis/search/search_results_view.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "ui/controls/file_path_popup.h"
#include "ui/windows/front_windows.h"
#include "analysis/search/on_disk_timelines.h"
#include "objects/instance_label.h"
#include "objects/timeline_fixture.h"
#include "model/timeline/timeline_dictionary.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "support/environment.h"
#include "timeline/documents/saving.h"
#include "ui/preferences/preference_store.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using testsupport::cfText;

namespace ondisk {

namespace fs = std::filesystem;

CFRef<CFMutableDictionaryRef> newDictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFRef<CFMutableArrayRef> newArray()
{
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

void setReal(CFMutableDictionaryRef dictionary, CFStringRef key, double value)
{
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    CFDictionarySetValue(dictionary, key, number.get());
}

// One label entry: its strings (name, then group).
CFRef<CFMutableArrayRef> labelEntry(std::vector<std::string> strings)
{
    auto entry = newArray();
    for (const std::string& text : strings)
        CFArrayAppendValue(entry.get(), cfText(text).get());
    return entry;
}

struct InstanceSpec {
    double start, end;
    std::vector<std::vector<std::string>> labels;
};

struct RowSpec {
    std::string name;
    bool hasInstances;
    std::vector<InstanceSpec> instances;
};

// Writes a timeline dictionary of the rows as an XML property list; the linked movie when given.
void writeTimeline(const fs::path& file, const std::vector<RowSpec>& rows, const fs::path& movie = {})
{
    auto timeline = newDictionary();
    auto rowArray = newArray();
    for (const RowSpec& spec : rows) {
        auto row = newDictionary();
        CFDictionarySetValue(row.get(), CFSTR("row_name"), cfText(spec.name).get());
        auto colour = newDictionary();
        for (auto [key, value] : {std::pair{CFSTR("red"), 65535}, {CFSTR("green"), 0}, {CFSTR("blue"), 4000}}) {
            auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &value));
            CFDictionarySetValue(colour.get(), key, number.get());
        }
        CFDictionarySetValue(row.get(), CFSTR("color"), colour.get());
        if (spec.hasInstances) {
            auto instances = newArray();
            for (const InstanceSpec& made : spec.instances) {
                auto instance = newDictionary();
                setReal(instance.get(), CFSTR("start_time"), made.start);
                setReal(instance.get(), CFSTR("end_time"), made.end);
                auto labels = newArray();
                for (const auto& strings : made.labels)
                    CFArrayAppendValue(labels.get(), labelEntry(strings).get());
                CFDictionarySetValue(instance.get(), CFSTR("labels"), labels.get());
                CFDictionarySetValue(instance.get(), CFSTR("unique_ID"), cfText(spec.name + std::to_string(made.start)).get());
                CFArrayAppendValue(instances.get(), instance.get());
            }
            CFDictionarySetValue(row.get(), CFSTR("instances"), instances.get());
        }
        CFArrayAppendValue(rowArray.get(), row.get());
    }
    CFDictionarySetValue(timeline.get(), CFSTR("rows"), rowArray.get());
    if (!movie.empty()) {
        auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(movie.string()).get(), kCFURLPOSIXPathStyle, false));
        CFDictionarySetValue(timeline.get(), CFSTR("path__linked_movie_path"), CFURLGetString(url.get()));
    }
    auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, timeline.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
}

std::string lastComponent(CFURLRef url)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(url)).get());
}

std::string describe(const XBOnDiskTimelineInstance* found)
{
    return CFStringToUTF8(found->p_code()) + " " + std::to_string(found->p_instanceNumber());
}

CFRef<NSPredicate*> codeIs(const std::string& code)
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_code")));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(cfText(code).get()));
    return CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        left.get(), right.get(), NSDirectPredicateModifier, NSEqualToPredicateOperatorType, 0));
}

CFRef<NSPredicate*> everything()
{
    return CFRef<NSPredicate*>::adopt(NSPredicate::predicateWithValue(true));
}

// Records what the searcher hands over and answers its questions.
class Recorder : public XBOnDiskTimelineSeacherDelegate {
public:
    bool shouldSearcherConvertOldTimelinesToPlistFormat(XBOnDiskTimelineSeacher*) override
    {
        ++convertQuestions;
        return convert;
    }
    bool searcher_shouldSearchTimelineAtURL(XBOnDiskTimelineSeacher*, CFURLRef url) override
    {
        return !refused.contains(lastComponent(url));
    }
    void searcher_foundResults_inTimelineAtURL(XBOnDiskTimelineSeacher*, const OnDiskResults& results, CFURLRef url) override
    {
        auto& batch = batches[lastComponent(url)];
        for (const auto& found : results)
            batch.push_back(found);
    }

    bool convert = false;
    int convertQuestions = 0;
    std::set<std::string> refused;
    std::map<std::string, std::vector<CFRef<XBOnDiskTimelineInstance*>>> batches;
};

class OnDiskTimelines : public testing::Test {
protected:
    OnDiskTimelines()
    {
        testsupport::scriptedPrompts().reset();
        root_ = fs::temp_directory_path() / ("on_disk_timelines_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~OnDiskTimelines() override
    {
        fs::remove_all(root_);
        testsupport::scriptedPrompts().reset();
    }

    // Runs a searcher over the folder until it has finished (at most 20 s).
    void search(Recorder& recorder, NSPredicate* predicate, const fs::path& folder)
    {
        auto searcher = XBOnDiskTimelineSeacher::initWithSearchDirectory_searchPredicate_delegate(folder.string(), predicate, &recorder);
        ASSERT_TRUE(searcher);
        searcher->start();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!searcher->isFinished() && std::chrono::steady_clock::now() < limit)
            platform::eventPump().dispatchNextEvent(0.02);
        EXPECT_TRUE(searcher->isFinished());
    }

    // A folder of timeline files: two read, three passed over.
    void makeFolder()
    {
        const std::vector<RowSpec> rows = {
            {"Goal", true, {{1, 2, {{"Long", "Pass"}}}, {3, 4, {{"Solo"}, {}}}}},
            {"Empty", false, {}},
            {"Shot", true, {{5, 6, {}}}},
        };
        std::ofstream(root_ / "game.mov") << "movie";
        writeTimeline(root_ / "game.TLcodes", rows, root_ / "game.mov");
        writeTimeline(root_ / "Match.GZpkg" / "Match.TLcodes", {{"Shot", true, {{7, 8, {}}}}});
        std::ofstream(root_ / "Match.GZpkg" / "Match.mov") << "movie";
        for (const char* passedOver : {"other.tlcodes", "BACKUP folder/old.TLcodes", ".hidden.TLcodes"})
            writeTimeline(root_ / passedOver, rows);
    }

    fs::path root_;
};

TEST_F(OnDiskTimelines, EachFileWithMatchesComesAsOneBatchOfReadOnlyInstances)
{
    makeFolder();
    Recorder all;
    search(all, everything().get(), root_);
    ASSERT_EQ(all.batches.size(), 2u) << "other letter case, backup folders and hidden files are passed over";
    std::vector<std::string> game;
    for (const auto& found : all.batches["game.TLcodes"])
        game.push_back(describe(found.get()));
    EXPECT_EQ(game, (std::vector<std::string>{"Goal 1", "Goal 2", "Shot 1"})) << "a row without instances shifts nothing";
    ASSERT_EQ(all.batches["Match.TLcodes"].size(), 1u) << "found inside a package";

    const XBOnDiskTimelineInstance* first = all.batches["game.TLcodes"][0].get();
    const XBOnDiskTimelineInstance* second = all.batches["game.TLcodes"][1].get();
    EXPECT_EQ(CFStringToUTF8(first->f_labelAtIndex(0)->name()), "Long");
    EXPECT_EQ(CFStringToUTF8(first->f_labelAtIndex(0)->group()), "Pass");
    ASSERT_EQ(second->p_numLabels(), 2u);
    EXPECT_EQ(CFStringToUTF8(second->f_labelAtIndex(0)->name()), "Solo");
    EXPECT_EQ(second->f_labelAtIndex(0)->group(), nullptr) << "one string: a label without group";
    EXPECT_EQ(second->f_labelAtIndex(1), nullptr) << "an empty entry: no label";
    EXPECT_EQ(first->rowColor().blue, 4000);
    EXPECT_FALSE(first->p_selected());

    KQInstanceData* data = first->instanceData();
    ASSERT_TRUE(data);
    EXPECT_EQ(lastComponent(data->movieURL()), "game.mov") << "the linked movie";
    EXPECT_EQ(CFStringToUTF8(data->code()), "Goal");
    EXPECT_DOUBLE_EQ(data->endTime(), 2);
    EXPECT_EQ(data->instanceNumber(), 1u);
    KQInstanceData* packaged = all.batches["Match.TLcodes"][0]->instanceData();
    ASSERT_TRUE(packaged);
    EXPECT_EQ(lastComponent(packaged->movieURL()), "Match.mov") << "the package's movie";

    Recorder shots;
    shots.refused = {"Match.TLcodes"};
    search(shots, codeIs("Shot").get(), root_);
    ASSERT_EQ(shots.batches.size(), 1u) << "a file the delegate refuses is not read";
    ASSERT_EQ(shots.batches["game.TLcodes"].size(), 1u);
    EXPECT_EQ(describe(shots.batches["game.TLcodes"][0].get()), "Shot 1");

    Recorder none;
    search(none, everything().get(), root_ / "missing");
    EXPECT_TRUE(none.batches.empty());
}

TEST_F(OnDiskTimelines, OlderFilesAreAskedAboutOnceAndRewrittenOnlyWhenTheAnswerIsYes)
{
    const fs::path fixture = fs::path(QUILL_FIXTURES_DIR) / "legacy_timelines" / "version_10_full.txt";
    for (const bool convert : {false, true}) {
        SCOPED_TRACE(convert ? "converted" : "kept");
        const std::vector<fs::path> files = {root_ / "a.TLcodes", root_ / "b" / "b.TLcodes"};
        for (const fs::path& file : files) {
            fs::create_directories(file.parent_path());
            fs::copy_file(fixture, file, fs::copy_options::overwrite_existing);
        }
        Recorder recorder;
        recorder.convert = convert;
        search(recorder, codeIs("Defence").get(), root_);
        EXPECT_EQ(recorder.convertQuestions, 1);
        ASSERT_EQ(recorder.batches.size(), 2u);
        EXPECT_EQ(describe(recorder.batches["a.TLcodes"][0].get()), "Defence 1");
        EXPECT_EQ(recorder.batches["a.TLcodes"][0]->instanceData(), nullptr) << "no movie: no instance data";
        for (const fs::path& file : files) {
            const auto rewritten = CFRef<CFDictionaryRef>::adopt(timeline::Read_Timeline_Dictionary_File(file.string()));
            EXPECT_EQ(rewritten != nullptr, convert) << file;
        }
    }
}

TEST_F(OnDiskTimelines, AGroupOpensItsFileAndGivesTheLiveInstancesStillThere)
{
    makeFolder();
    Recorder all;
    search(all, everything().get(), root_);
    const auto& found = all.batches["game.TLcodes"];
    ASSERT_EQ(found.size(), 3u);
    const auto group = CFRef<SearchResultGroup_XB*>::adopt(p_searchResultGroup(found[0].get()));
    ASSERT_TRUE(group);
    const auto heading = CFRef<NSString*>::adopt(group->copyDescription());
    EXPECT_EQ(CFStringToUTF8(heading.get()), "\"game.TLcodes\" (Unopened Timeline - right click to open)");
    const auto same = CFRef<SearchResultGroup_XB*>::adopt(p_searchResultGroup(found[2].get()));
    EXPECT_TRUE(group->isEqual(same.get()));
    EXPECT_TRUE(p_searchResultIsStillAvailable(found[0].get()));

    // The file's "Shot" row is renamed meanwhile: its result is left out.
    writeTimeline(root_ / "game.TLcodes", {{"Goal", true, {{1, 2, {}}, {3, 4, {}}}}, {"Empty", false, {}}, {"Header", true, {{5, 6, {}}}}});
    auto* openable = dynamic_cast<XBOpenableSearchResultGroup*>(group.get());
    ASSERT_TRUE(openable);
    const auto opened = openable->openSubresults({found[0].get(), found[1].get(), found[2].get()});
    ASSERT_EQ(opened.size(), 2u);
    auto* live = dynamic_cast<TimelineInstance_XB*>(opened[1].get());
    ASSERT_TRUE(live);
    EXPECT_EQ(CFStringToUTF8(live->p_code()), "Goal");
    EXPECT_DOUBLE_EQ(live->p_startTime(), 3);
    live->p_timeline()->f_destroy();
}

// The open timeline's rows "Goal", "Shot", "Goal": one instance on the first two.
class FolderSearch : public WrappedTimeline {
protected:
    FolderSearch() : older_(Timeline_XB::f_timelineWithUnderlyingTimeline(timeline_))
    {
        root_ = fs::temp_directory_path() / ("folder_search_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        older_->f_rowAtIndex(0)->f_addInstanceWithStartTime_andEndTime_makeRoom(1, 2, false);
        older_->f_rowAtIndex(1)->f_addInstanceWithStartTime_andEndTime_makeRoom(3, 4, false);
        older_->p_window()->setP_visible(true);
        // The open timeline's file says otherwise: read from disk, its code would be "Disk".
        writeTimeline(root_ / "open.TLcodes", {{"Disk", true, {{1, 2, {}}}}});
        TIMELINE__Set_File_Path(*timeline_, (root_ / "open.TLcodes").string());
        writeTimeline(root_ / "closed" / "closed.TLcodes", {{"Closed", true, {{5, 6, {}}, {7, 8, {}}}}});
    }
    ~FolderSearch() override { fs::remove_all(root_); }

    std::multiset<std::string> walk(InstanceSearch_XB* search)
    {
        std::multiset<std::string> found;
        search->f_rewind();
        bool matched = false;
        while (NSObject* object = search->f_nextObject(&matched))
            if (matched)
                found.insert(CFStringToUTF8(dynamic_cast<Instance_XB*>(object)->p_code()));
        search->f_rewind();
        return found;
    }

    NSAutoreleasePool pool_;
    Timeline_XB* older_;
    fs::path root_;
};

TEST_F(FolderSearch, OpenTimelinesAreWalkedInMemoryOnceAndClosedFilesFromDisk)
{
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceFolder);
    search->setP_filter(everything().get());
    search->setP_searchPath(root_.string());
    EXPECT_EQ(walk(search.get()), (std::multiset<std::string>{"Goal", "Shot", "Closed", "Closed"}));

    search->setP_filter(codeIs("Closed").get());
    EXPECT_EQ(walk(search.get()), (std::multiset<std::string>{"Closed", "Closed"}));

    search->setP_searchPath("");
    EXPECT_TRUE(walk(search.get()).empty()) << "no folder: nothing searched";
}

TEST_F(FolderSearch, OlderTimelinesAreConvertedAfterTheUserAgreesAndTheAnswerIsKeptWhenAsked)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const CFStringRef key = CFSTR("FindWindow.ConvertTimelinesToXMLWhileSearching");
    defaults->removeObjectForKey(key);
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    struct Case {
        const char* name;
        bool preference;
        int button;   // -1: no alert expected
        bool keep;
        bool asksAfter;
    };
    const Case cases[] = {
        {"preference off: never", false, -1, false, true},
        {"the user declines", true, 1, false, true},
        {"the user agrees for good", true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::scriptedPrompts().reset();
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Timeline"), CFSTR("save_timeline_as_xml"), c.preference);
        if (c.button >= 0) {
            platform::AccessoryView box(1);
            box[0].choice = c.keep ? 1 : 0;
            testsupport::scriptedPrompts().queueAnswer(c.button);
            testsupport::scriptedPrompts().queueAccessoryValues(box);
        }
        EXPECT_EQ(search->shouldSearcherConvertOldTimelinesToPlistFormat(nullptr), c.button == 0);
        EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), c.button >= 0 ? 1u : 0u);
        EXPECT_EQ(defaults->objectForKey(key) == nullptr, c.asksAfter);
    }
    testsupport::scriptedPrompts().reset();
    EXPECT_TRUE(search->shouldSearcherConvertOldTimelinesToPlistFormat(nullptr)) << "the kept answer";
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    defaults->removeObjectForKey(key);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Timeline"), CFSTR("save_timeline_as_xml"), true);
}

}  // namespace ondisk

namespace ondisk {

TEST_F(FolderSearch, TheFindWindowListsAClosedFileUnderItsNameAndOpensItOnRequest)
{
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("Closed", 2, 0, InstanceSearchSourceFolder));
    prompts.queueOpenPanelAnswer({true, root_.string()});
    Find_Window_Folder_Picker()->f_choosePath(nullptr);
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    SearchResultsViewController_XB* results = Find_Window_Results();
    ASSERT_EQ(results->p_numResults(), 2u);
    NSObject* first = results->p_allResults()[0];
    ASSERT_TRUE(dynamic_cast<XBOnDiskTimelineInstance*>(first));
    EXPECT_EQ(CFStringToUTF8(p_searchResultDisplayString(first)), "Closed # 1");

    const auto group = CFRef<SearchResultGroup_XB*>::adopt(p_searchResultGroup(first));
    NSMenu* menu = results->contextMenuForItem(group.get());
    ASSERT_TRUE(menu);
    ASSERT_EQ(CFStringToUTF8(menu->itemAtIndex(0)->title()), "Open file");
    ASSERT_TRUE(menu->itemAtIndex(0)->performAction());
    ASSERT_EQ(results->p_numResults(), 2u);
    auto* live = dynamic_cast<TimelineInstance_XB*>(results->p_allResults()[1]);
    ASSERT_TRUE(live) << "the results are the opened timeline's instances";
    EXPECT_DOUBLE_EQ(live->p_startTime(), 7);
    EXPECT_TRUE(live->p_selected()) << "and selected in its window";
    live->p_timeline()->f_destroy();
    for (NSWindow* window : NSWindow::windows())
        if (CFStringToUTF8(window->title()) == "Find")
            window->close();
}

}  // namespace ondisk

namespace ondisk {

TEST_F(FolderSearch, AMovieIsMadeFromTheResultsOfAFileThatIsNotOpen)
{
    fs::copy_file(fs::path(QUILL_FIXTURES_DIR) / "movies" / "testcard.mp4", root_ / "card.mp4");
    writeTimeline(root_ / "clips" / "clips.TLcodes", {{"Clip", true, {{1, 2, {{"Wide"}}}, {2.5, 3.5, {}}}}}, root_ / "card.mp4");
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("Clip", 2, 0, InstanceSearchSourceFolder));
    prompts.queueOpenPanelAnswer({true, root_.string()});
    Find_Window_Folder_Picker()->f_choosePath(nullptr);
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    ASSERT_EQ(Find_Window_Results()->p_numResults(), 2u);
    ASSERT_EQ(Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW), nullptr);
    ASSERT_TRUE(Find_Window_Perform("f_makeMovie:"));
    ASSERT_TRUE(testsupport::runUntil([] { return Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW) != nullptr; }, 30));
    EXPECT_TRUE(prompts.shown().empty()) << "no alert: both results carry their movie";
    WINDOW__Close_Dispose_Window(Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW));
    for (NSWindow* window : NSWindow::windows())
        if (CFStringToUTF8(window->title()) == "Find")
            window->close();
}

}  // namespace ondisk
