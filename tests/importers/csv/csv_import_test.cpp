#include "importers/csv/csv_import.h"

#include "core/logging.h"
#include "importers/shared/import_timeline.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = std::string(QUILL_FIXTURES_DIR) + "/imports/";

struct Instance {
    std::string row;
    double start;
    double end;
    std::vector<std::string> labelPath;
};

std::vector<Instance> instancesOf(const Time_Line__& timeline)
{
    std::vector<Instance> found;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
            Instance instance;
            auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
            instance.row = CFStringToUTF8(name.get());
            SInt32 selected = 0;
            timeline.Get_Instance_Info(0, row, slot, instance.start, instance.end, selected);
            if (const xLabels_class__* label = timeline.Get_XLabel_class_Ptr_AbsPos(row, slot, 1))
                for (CFIndex i = 0; label->c_LABELS_mut_array && i < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++i)
                    instance.labelPath.push_back(CFStringToUTF8(
                        static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), i))));
            found.push_back(instance);
        }
    return found;
}

std::vector<Time_Line__*> openTimelines()
{
    std::vector<Time_Line__*> timelines;
    For_Each_Timeline([&](Time_Line__& timeline) { timelines.push_back(&timeline); });
    return timelines;
}

// Columns of the options window, in the order it shows them: a check box and a pop-up (0 Label,
// 1 Code) per offered column, then the lead and lag fields.
platform::AccessoryView options(std::vector<std::pair<bool, int>> columns, std::string lead, std::string lag)
{
    platform::AccessoryView view;
    for (const auto& [shouldImport, type] : columns) {
        platform::AccessoryControl check;
        check.choice = shouldImport ? 1 : 0;
        view.push_back(check);
        platform::AccessoryControl popUp;
        popUp.choice = type;
        view.push_back(popUp);
    }
    platform::AccessoryControl field;
    field.text = lead;
    view.push_back(field);
    field.text = lag;
    view.push_back(field);
    return view;
}

class CSVImport : public testing::Test {
protected:
    CSVImport()
    {
        platform::setScreenService(&screens_);
        NSUserDefaults::standardUserDefaults()->removePersistentDomain();
    }
    ~CSVImport() override
    {
        for (Time_Line__* timeline : openTimelines()) {
            timeline->set_changed_since_save(0);
            delete timeline;
        }
        platform::setScreenService(nullptr);
    }

    void chooseFile(const std::string& name)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = kFixtures + name;
        prompts().queueOpenPanelAnswer(answer);
    }
    static platform::ScriptedPrompts& prompts() { return testsupport::scriptedPrompts(); }
    std::vector<std::string> alertTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& shown : prompts().shown())
            titles.push_back(shown.alert.messageText);
        return titles;
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 40, 1440, 838)}}};
};

}  // namespace

TEST_F(CSVImport, LinesBecomeInstancesOfTheirCodeRowsLabelledByTheirColumns)
{
    chooseFile("match_events.csv");
    prompts().queueAnswer(0);   // Import
    prompts().queueAccessoryValues(options({{true, 0}, {true, 1}}, "2", "5"));
    prompts().queueAnswer(0);   // the warning about the line without a code
    IMPORT__Generic_CSV();

    const auto timelines = openTimelines();
    ASSERT_EQ(timelines.size(), 1u);
    const auto instances = instancesOf(*timelines.front());
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0].row, "Tackle");
    EXPECT_NEAR(instances[0].start, 748.4, 1e-6);   // 12 min 30 s 10 frames at 25 per second, less 2 s
    EXPECT_NEAR(instances[0].end, 755.4, 1e-6);
    EXPECT_EQ(instances[0].labelPath, (std::vector<std::string>{"Ana", "Player"}));
    EXPECT_EQ(instances[1].row, "Pass");
    EXPECT_NEAR(instances[1].start, 63.0, 1e-6);    // "5x" reads 5, an empty frame cell 0
    EXPECT_TRUE(IsWindowVisible(timelines.front()->window_ref()));

    const auto titles = alertTitles();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1], "Not all rows were imported.");
    EXPECT_NE(prompts().shown()[1].alert.informativeText.find("on 1 out of 3 rows"), std::string::npos);
    EXPECT_EQ(prompts().unexpectedCount(), 0);

    // The choices and times are remembered for the next file with the same columns.
    CSVImporterOptionsWindowController_XB next;
    next.setP_importOptionRecords({{"Mins", "Mins"}, {"Secs", "Secs"}, {"Frames", "Frames"}, {"Event", "Event"},
                                   {" Event", "Event"}});
    ASSERT_EQ(next.p_importOptionRecords().size(), 2u);
    EXPECT_EQ(next.p_importOptionRecords()[0].m_importType, CSVImporterOptionRecord_XB::Code);
    EXPECT_EQ(next.p_importOptionRecords()[1].m_importType, CSVImporterOptionRecord_XB::Label);
    EXPECT_TRUE(next.p_hasNecessaryTimeColumns());
}

TEST_F(CSVImport, RefusalsLeaveNoTimelineBehind)
{
    struct Case {
        const char* what;
        std::vector<std::string> files;             // chosen in turn; the panel is then cancelled
        std::vector<std::pair<bool, int>> columns;  // the options answered once, then cancelled
        std::vector<std::string> alerts;
        const char* logged;   // the failure written to the log, if the file fails
    };
    const Case cases[] = {
        {"cancelled panel", {}, {}, {}, nullptr},
        {"unreadable file", {"missing.csv"}, {}, {"The file couldn't be opened."}, "The file couldn't be opened."},
        {"empty file", {"empty.csv"}, {}, {"The CSV file is empty."}, "The CSV file is empty."},
        {"missing time column", {"no_seconds.csv"}, {{true, 1}, {true, 1}},
         {"CSV file import", "Time columns are missing.", "CSV file import"}, "Time columns are missing. This importer"},
        {"no code column", {"match_events.csv"}, {{true, 0}, {true, 0}},
         {"CSV file import", "No code columns selected.", "CSV file import"}, nullptr},
        {"every line fails", {"match_events.csv"}, {{true, 0}, {false, 1}}, {"CSV file import", "Import failed."},
         "Import failed. None of the 3 rows"},
    };
    for (const Case& c : cases) {
        std::FILE* const log = std::tmpfile();
        std::FILE* const logBefore = g_logFile;
        g_logFile = log;
        prompts().reset();
        for (const std::string& file : c.files) {
            chooseFile(file);
            if (c.columns.empty())
                prompts().queueAnswer(0);
        }
        if (!c.columns.empty()) {
            prompts().queueAnswer(0);
            prompts().queueAccessoryValues(options(c.columns, "2", "5"));
            prompts().queueAnswer(0);
            prompts().queueAnswer(1);   // Cancel, when the window comes back
            prompts().queueAccessoryValues(options(c.columns, "2", "5"));
        }
        IMPORT__Generic_CSV();
        g_logFile = logBefore;
        std::string logged(4096, '\0');
        std::rewind(log);
        logged.resize(std::fread(logged.data(), 1, logged.size(), log));
        std::fclose(log);
        EXPECT_EQ(alertTitles(), c.alerts) << c.what;
        EXPECT_TRUE(openTimelines().empty()) << c.what;
        if (c.logged)
            EXPECT_NE(logged.find(std::string("Import failed: ") + c.logged), std::string::npos) << c.what << ": " << logged;
        else
            EXPECT_EQ(logged.find("Import failed: "), std::string::npos) << c.what << ": " << logged;
    }
}

TEST(CSVTimeGetter, AddsItsColumnsAroundTheLeadAndLag)
{
    struct Case {
        const char* line;
        bool read;
        double start;
    };
    const Case cases[] = {
        {"12,30,10", true, 748.4},
        {"1,5x,", true, 63},
        {"0, 7.5 ,0", true, 5.5},
        {"1,abc,0", false, 0},
        {"1,", false, 0},   // no Frames cell
    };
    CSVImporterOptionsWindowController_XB options;
    const CSVMultipleValueInstanceTimeGetter_XB getter = options.f_instanceTimeGetter();
    for (const Case& c : cases) {
        CSVFile_XB* file = CSVFile_XB::init();
        auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string("Mins,Secs,Frames\n") + c.line));
        file->f_loadFromStringRepresentation_hasHeadings(text.get(), true);
        double start = 0;
        double end = 0;
        EXPECT_EQ(getter.f_getStartTime_endTime_forRow_ofCSVFile(&start, &end, 0, *file), c.read) << c.line;
        if (c.read) {
            EXPECT_NEAR(start, c.start, 1e-9) << c.line;
            EXPECT_NEAR(end - start, 7.0, 1e-9) << c.line;
        }
        file->release();
    }
}
