// Imports that make nothing: every row of File > Import given a file or a clipboard that holds no
// data of its kind says why, leaves no window behind and writes the failure to the log.
#include "app/menus/command_dispatcher.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/amisco/amisco_paste.h"
#include "importers/nba/nba_web_window.h"
#include "importers/nhl/nhl_report_import.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "support/clipboard_text.h"
#include "support/environment.h"
#include "timeline/documents/edit_list_xml.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/front_windows.h"
#include "core/logging.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr OSType kOK = 0x6F6B2020;       // 'ok  ', the options windows' import button
constexpr OSType kCancel = 0x6E6F7421;   // 'not!', their Cancel button

// The import row of the item, not the export row of the same title.
const MenuCommandRow* importRow(const std::string& item)
{
    for (const MenuCommandRow& row : MENU_MAIN__Command_Table())
        if (row.item && item == row.item && !(row.menuTitle && std::string(row.menuTitle) == "Export"))
            return &row;
    return nullptr;
}

std::string randomBytes(std::size_t count)
{
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

int visibleWindows()
{
    int count = 0;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        count += IsWindowVisible(window) ? 1 : 0;
    return count;
}

int timelineWindows()
{
    int count = 0;
    while (Get_Nth_Window_of_Type(count + 1, TIMELINE_WINDOW))
        ++count;
    return count;
}

// The system pump, closing each modal dialog of the older kind as it comes (its close box answers
// OK): the lead-time and options dialogs of some imports.
class ClosingModalDialogs : public platform::EventPump {
public:
    ClosingModalDialogs() : system_(platform::eventPump()) { platform::setEventPump(this); }
    ~ClosingModalDialogs() override { platform::setEventPump(nullptr); }

    void processPendingEvents() override { system_.processPendingEvents(); }
    void dispatchNextEvent(double seconds) override
    {
        if (NSWindow* dialog = Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW))
            dialog->performClose();
        system_.dispatchNextEvent(std::min(seconds, 0.01));
    }
    bool takeInputEvent(double seconds) override
    {
        dispatchNextEvent(0);
        return system_.takeInputEvent(std::min(seconds, 0.01));
    }
    void runUntilEvent(double seconds) override { system_.runUntilEvent(seconds); }
    UInt32 mouseButtons() override { return 0; }
    void sleep(double seconds) override { system_.sleep(seconds); }

private:
    platform::EventPump& system_;
};

// The log destination moved to a file of its own for the life of the object.
class CapturedLog {
public:
    CapturedLog() : file_(std::tmpfile()), before_(g_logFile) { g_logFile = file_; }
    ~CapturedLog()
    {
        g_logFile = before_;
        std::fclose(file_);
    }
    // What was written since the last call.
    std::string take()
    {
        std::fflush(file_);
        std::fseek(file_, read_, SEEK_SET);
        std::string text;
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text += static_cast<char>(c);
        read_ = std::ftell(file_);
        return text;
    }

private:
    std::FILE* file_;
    std::FILE* before_;
    long read_ = 0;
};

class FailedImports : public testing::Test {
protected:
    FailedImports()
    {
        platform::setScreenService(&screens_);
        fs::create_directories(folder_);
    }
    ~FailedImports() override
    {
        while (WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW))
            delete Class_TiLi(window);
        fs::remove_all(folder_);
        platform::setScreenService(nullptr);
    }

    struct Outcome {
        std::vector<std::string> told;
        std::string logged;
        std::string runLog;   // what the run's log file gained
        int timelines = 0;
        int windows = 0;
    };

    // Runs the import row with the file chosen in its open panel and the same bytes on the
    // clipboard, presses OK in its options window and waits for what it runs later.
    Outcome import(const char* item, const std::string& name, const std::string& bytes)
    {
        const MenuCommandRow* row = importRow(item);
        EXPECT_TRUE(row && row->handler) << item;
        if (!row || !row->handler)
            return {};
        const fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueOpenPanelAnswer({true, file.string()});
        testsupport::putTextOnClipboard(bytes);
        log_.take();
        const std::size_t runLogBefore = runLogText().size();
        const int windowsBefore = visibleWindows();
        const int timelinesBefore = timelineWindows();
        row->handler();
        if (g_amisco_lead_lag_window())
            std::ignore = amiscoWindowEventHandler(kOK);
        if (NBA_Play_By_Play__Lead_Lag_Window())
            std::ignore = NBA_Play_By_Play_WindowEventHandler(kOK);
        if (NBA_Play_By_Play__Lead_Lag_Window())   // a failed paste leaves its window open with its own message
            std::ignore = NBA_Play_By_Play_WindowEventHandler(kCancel);
        if (g_NHL_Number_Of_Timelines__Window())
            std::ignore = NHL_Timelines_WindowEventHandler(kOK);
        // What the import runs later: the NHL XML import starts half a second after its row.
        testsupport::runUntil([] { return false; }, std::string(item) == "NHL XML" ? 1.0 : 0.05);
        Outcome outcome;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            outcome.told.push_back(shown.alert.messageText);
        outcome.logged = log_.take();
        outcome.runLog = runLogText().substr(runLogBefore);
        outcome.timelines = timelineWindows() - timelinesBefore;
        outcome.windows = visibleWindows() - windowsBefore;
        return outcome;
    }

    static std::string runLogText()
    {
        std::ifstream in(*KQAnalyticsReporter::sharedReporter()->currentLogFileName(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    fs::path folder_ = fs::path(testing::TempDir()) / "failed-imports";
    ClosingModalDialogs dialogs_;
    CapturedLog log_;
};

TEST_F(FailedImports, EveryImportOfNothingSaysWhyLeavesNoWindowAndIsLogged)
{
    const struct {
        const char* name;
        std::string bytes;
    } inputs[] = {{"empty.txt", ""},
                  {"random.txt", randomBytes(3000)},
                  {"heading.txt", "Time\tCode\tLabel\n"},
                  {"other.xml", "<?xml version=\"1.0\"?>\n<root><item/></root>\n"}};
    // Every row of File > Import that reads a file or the clipboard, with the inputs it refuses:
    // the readers of the Prozone file and of transcript texts take any line of text as data, and
    // the CSV import asks for its columns once it has headings.
    const struct {
        const char* item;
        std::vector<int> inputs;
    } rows[] = {
        {"Quillmatch XML...", {0, 1, 2, 3}},
        {"Stats Pack data", {0, 1, 2, 3}},
        {"Test Champion Data Import v2", {0, 1, 2, 3}},
        {"Champion Data AFL basic...", {0, 1, 2, 3}},
        {"Champion Data AFL enhanced...", {0, 1, 2, 3}},
        {"Champion Data AFL custom...", {0, 1, 2, 3}},
        {"Champion Data Netball...", {0, 1, 2, 3}},
        {"Champion Data NRL...", {0, 1, 2, 3}},
        {"Opta Football...", {0, 1, 2, 3}},
        {"Opta Rugby...", {0, 1, 2, 3}},
        {"Opta Rugby League ...", {0, 1, 2, 3}},
        {"NHL XML", {0, 1, 2, 3}},
        {"NBA entertainment...", {0, 1, 2, 3}},
        {"Paste ESPN web stats...", {0, 1, 2, 3}},
        {"Sporting Pulse XML...", {0, 1, 2, 3}},
        {"Paste Amisco data...", {0, 1, 2, 3}},
        {"Paste Playlist data...", {0, 1, 2, 3}},
        {"GPSports XML...", {0, 1, 2, 3}},
        {"Fairplay Rugby data...", {0, 1, 2, 3}},
        {"Polar Heartrate data...", {0, 1, 2, 3}},
        {"Champion Data AFL rules...", {0, 1, 2, 3}},
        {"Champion Data Netball rules...", {0, 1, 2, 3}},
        {"Opta Football rules...", {0, 1, 2, 3}},
        {"Excel Edit List...", {0, 1, 2, 3}},
        {"Generic CSV...", {0, 1}},
        {"Prozone file", {0, 3}},
        {"Paste StatCrew stats...", {0, 1, 2, 3}},
        {"NBA Stats data...", {0, 1, 2, 3}},
        {"Prowess data", {0, 1, 2, 3}},
        {"Prowess data 2...", {0, 1, 2, 3}},
        {"GPSports data...", {0, 1, 2, 3}},
        {"NHL EVS", {0, 1, 2, 3}},
        {"Transcript text file...", {0}},
        {"Transcriber XML file...", {0, 1, 2, 3}},
        {"Paste NBA web stats...", {0, 1, 2, 3}},
        {"Paste NHL play by play web stats...", {0, 1, 2, 3}},
        {"Paste NHL shift web stats...", {0, 1, 2, 3}},
        {"Paste METI data...", {0, 1, 2, 3}},
        {"Paste Laerdal debrief data...", {0, 1, 2, 3}},
        {"DFL XML", {0, 1, 2, 3}},
    };
    for (const auto& row : rows) {
        for (const int n : row.inputs) {
            SCOPED_TRACE(std::string(row.item) + " " + inputs[n].name);
            const Outcome outcome = import(row.item, inputs[n].name, inputs[n].bytes);
            ASSERT_FALSE(outcome.told.empty()) << "nothing said";
            for (const std::string& told : outcome.told)
                EXPECT_NE(told, "The selected file is invalid.") << "a reason, not a verdict";
            EXPECT_NE(outcome.logged.find("Import failed: "), std::string::npos) << outcome.logged;
            EXPECT_NE(outcome.runLog.find("[ERROR][KQ] App=GZTEN,Op=import,Func=failed,"), std::string::npos)
                << "the run's log has the failure: " << outcome.runLog;
            EXPECT_EQ(outcome.timelines, 0);
            EXPECT_EQ(outcome.windows, 0);
        }
    }
}

// The three imports the analysts met: each says what it found, and no window stays.
TEST_F(FailedImports, RandomFairplayBytesATruncatedEditListAndAnEmptyCsvAreToldByName)
{
    NSWindow* host = nullptr;
    Time_Line__* timeline = Class_TiLi(Create_new_TIMELINE_Window(0, host));
    ASSERT_NE(timeline, nullptr);
    if (timeline->Number_Code_Rows() == 0)
        timeline->Add_Row();
    for (SInt32 n = 0; n < 3; ++n)
        timeline->Add_Instance(1, n * 10.0, n * 10.0 + 5, 0, 0);
    const std::string list = XML_Edit_List_File_Bytes(*timeline);
    delete timeline;
    ASSERT_GT(list.size(), 200u);

    const struct {
        const char* item;
        const char* name;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"Fairplay Rugby data...", "match.txt", randomBytes(3000),
         "Nothing was imported: the file 'match.txt' holds no Fairplay data that this import reads."},
        {"Quillmatch XML...", "cut.xml", list.substr(0, list.size() / 2), "The XML edit list \"cut.xml\" cannot be imported: line "},
        {"Generic CSV...", "events.csv", "", "The CSV file is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const Outcome outcome = import(c.item, c.name, c.bytes);
        ASSERT_EQ(outcome.told.size(), 1u);
        EXPECT_EQ(outcome.told[0].rfind(c.told, 0), 0u) << outcome.told[0];
        EXPECT_NE(outcome.logged.find(std::string("Import failed: ") + c.told), std::string::npos) << outcome.logged;
        EXPECT_NE(outcome.runLog.find(std::string("Error=") + c.told), std::string::npos) << outcome.runLog;
        EXPECT_EQ(outcome.timelines, 0);
    }
}

}  // namespace
