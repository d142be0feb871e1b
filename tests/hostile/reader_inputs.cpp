// The readers' inputs: each large enough that a reader quadratic in its lines, elements or
// attributes, or one that holds tens of bytes per byte read, runs over the bounds.
#include "reader_inputs.h"

#include "support/generated_lines.h"

#include "importers/amisco/amisco_paste.h"
#include "importers/csv/csv_import.h"
#include "importers/dfl/events.h"
#include "importers/edit_list/edit_list_import.h"
#include "importers/espn/espn_import.h"
#include "importers/import_library/readers.h"
#include "importers/shared/imported_items.h"
#include "importers/edit_list/labels_into_instances.h"
#include "importers/nba/nba_web_import.h"
#include "importers/nba/nba_web_rows.h"
#include "importers/nhl/nhl_report_rows.h"
#include "importers/simulators/pasted_texts.h"
#include "importers/sportsdata/nba_xml_feed.h"
#include "importers/sportsdata/nested_xml_parser.h"
#include "importers/sportsdata/sportvu_match_importer.h"
#include "importers/sportsdata/sportvu_model.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "platform/cf/cf.h"
#include "platform/xml/xml_events.h"
#include "platform/xml/xml_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "spreadsheet/transcriber_import.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

using testsupport::clockText;

std::string lines(long count, const std::function<std::string(long)>& line, const char* end = "\n")
{
    return testsupport::generatedLines(count, line, end);
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

CFRef<CFStringRef> fileText(const std::string& path)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(fileBytes(path)));
}

std::string manyAttributes(const std::string& element, long count)
{
    std::string xml = "<" + element;
    for (long i = 0; i < count; ++i)
        xml += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return xml + "/>";
}

// The NBA play-by-play paste through the program's steps, into its items.
bool nbaWebRead(const std::string& path)
{
    const auto pasted = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, fileText(path).get()));
    if (NBA_Play_By_Play__Clean_String(pasted.get()) != 0)
        return false;
    CFMutableArrayRef substitutions = nullptr, points = nullptr, events = nullptr;
    NBA_Play_By_Play__Convert_to_CFArray(pasted.get(), substitutions, points, events);
    const auto s = CFRef<CFMutableArrayRef>::adopt(substitutions);
    const auto p = CFRef<CFMutableArrayRef>::adopt(points);
    const auto e = CFRef<CFMutableArrayRef>::adopt(events);
    generic_IMPORT_class* items = nullptr;
    NBA_Play_By_Play__Convert_CFArray_to_Import_Class(points, substitutions, events, items);
    delete items;
    return true;
}

bool amiscoRead(const std::string& path)
{
    AmiscoRows rows;
    IMPORT__AMISCO_Convert_To_Array(rows, fileText(path)->characters());
    std::unique_ptr<generic_IMPORT_class> list;
    return IMPORT__AMISCO_Validate_Data(rows) == 0 && IMPORT__AMISCO_Populate_Import_Class(list, rows);
}

// The edit list as the menu reads it, bounded first, then into a timeline that the check judges.
bool editListRead(const std::string& path, const std::function<bool(const Time_Line__&)>& check)
{
    const CFRef<CFStringRef> text = EDIT_LIST_File_v2__Read_Text(path);
    if (!text || !EDIT_LIST__Within_Bounds(text.get()))
        return false;
    Time_Line__ timeline;
    EDIT_LIST__Read_into_Timeline(timeline, text.get());
    return check(timeline);
}

}  // namespace

const std::vector<ReaderInput>& readerInputs()
{
    static const std::vector<ReaderInput> inputs = {
        {"provider-xml-100k-attributes", [] { return manyAttributes("MATCH", 100'000); },
         [](const std::string& path) {
             std::string error;
             return platform::xml::Tree::parse(fileBytes(path), error) != nullptr;
         }},
        {"league-events-100k-attributes",
         [] { return "<?xml version=\"1.0\"?><PutDataRequest>" + manyAttributes("Event", 100'000) + "</PutDataRequest>"; },
         [](const std::string& path) {
             KQDFLEventImporter importer;
             return importer.readEvents(fileBytes(path), {}, {});
         }},
        {"amisco-paste-62500-lines",
         [] { return lines(62'500, [](long i) { return "A" + std::to_string(i % 50) + "\t1 - " + clockText(i / 50) + "\tPass\tB\tC"; }); },
         amiscoRead},
        {"amisco-paste-20000-lines-of-one-time",
         [] { return lines(20'000, [](long) { return std::string("A\t1 - 00:10\tPass\tB\tC"); }); }, amiscoRead},
        {"csv-20MB-of-short-values",
         [] {
             return "Mins,Secs,Frames,Player,Event\n" + lines(1'200'000, [](long i) {
                        return std::to_string(i / 1500) + "," + std::to_string(i / 25 % 60) + "," + std::to_string(i % 25) + ",A,T";
                    });
         },
         [](const std::string& path) {
             CSVImportController_XB importer;
             return importer.f_userChoseFile_error(path, nullptr);
         }},
        {"meti-paste-20000-lines",
         [] { return lines(20'000, [](long i) { return "0:" + clockText(i) + " Patient HR set to " + std::to_string(60 + i % 90); }); },
         [](const std::string& path) {
             std::unique_ptr<generic_IMPORT_class> list;
             std::u16string title;
             return IMPORT__METI_Fill_Import_Class(fileText(path)->characters(), list, title) == 1;
         }},
        {"tracking-moments-40000-of-one-player",
         [] {
             return "<match><season season=\"2014\"/>" + lines(40'000, [](long i) {
                        return "<moment event-id=\"4\" global-player-id=\"3\" time=\"" + std::to_string(1000 + i) +
                               "\" event-desc=\"Shot\"/>";
                    }) + "</match>";
         },
         [](const std::string& path) {
             static const auto server = KQSportVUXMLServer::initWithServerRootURL("http://127.0.0.1:1/");
             const auto reader = KQNestedXMLParser::readerOf(fileBytes(path));
             return KQNestedXMLParser::make(reader.get(), KQSportVUMatchImporter::initWithServer(server, "match.xml"))->parse();
         }},
        {"tracking-moment-of-800k-attributes",
         [] { return "<match><season season=\"2014\"/>" + manyAttributes("moment", 800'000) + "</match>"; },
         [](const std::string& path) {
             static const auto server = KQSportVUXMLServer::initWithServerRootURL("http://127.0.0.1:1/");
             const auto reader = KQNestedXMLParser::readerOf(fileBytes(path));
             return KQNestedXMLParser::make(reader.get(), KQSportVUMatchImporter::initWithServer(server, "match.xml"))->parse();
         }},
        {"play-by-play-feed-of-800k-attributes", [] { return "<pbp>" + manyAttributes("Event_pbp", 800'000) + "</pbp>"; },
         [](const std::string& path) {
             KQError error;
             KQNBAXMLPlayByPlay plays;
             return plays.parsePlayByPlayFileData(fileBytes(path), error);
         }},
        {"league-game-of-800k-attributes",
         [] { return "<?xml version=\"1.0\"?><Msg Type=\"EVS\"><Game ID=\"1\">" + manyAttributes("Event", 800'000) + "</Game></Msg>"; },
         [](const std::string& path) { return ZBXMLReader::dictionaryForXMLData_error(fileBytes(path), nullptr) != nullptr; }},
        {"league-events-800k-attributes",
         [] { return "<?xml version=\"1.0\"?><PutDataRequest>" + manyAttributes("Event", 800'000) + "</PutDataRequest>"; },
         [](const std::string& path) {
             KQDFLEventImporter importer;
             return importer.readEvents(fileBytes(path), {}, {});
         }},
        {"nhl-report-paste-50000-lines",
         [] {
             return lines(50'000, [](long i) {
                 return std::to_string(i + 1) + "\t1\tEV  \r" + clockText(i % 1200) + "\t20:00\tFAC\tTOR  won   Neu.  Zone  ";
             }, "\r");
         },
         [](const std::string& path) {
             std::u16string cleaned = NHL_Report_Text(fileText(path)->characters());
             if (NHL_Play_By_Play__Clean_String(cleaned) != 0)
                 return false;
             std::unique_ptr<generic_IMPORT_class> list;
             return NHL_Play_By_Play__Import_Events(cleaned, list) == 50'000;
         }},
        {"nhl-report-paste-6MB-of-page-lines",
         [] { return lines(40'000, [](long i) { return "Page " + std::to_string(i % 90) + " of 90"; }, "\r"); },
         [](const std::string& path) {
             std::u16string cleaned = NHL_Report_Text(fileText(path)->characters());
             if (NHL_Play_By_Play__Clean_String(cleaned) != 0)
                 return false;
             std::unique_ptr<generic_IMPORT_class> list;
             return NHL_Play_By_Play__Import_Events(cleaned, list) == 0;
         }},
        {"meti-paste-4MB-of-words",
         [] { return lines(40'000, [](long i) { return "a b c d " + std::to_string(i % 10); }); },
         [](const std::string& path) {
             std::unique_ptr<generic_IMPORT_class> list;
             std::u16string title;
             return IMPORT__METI_Fill_Import_Class(fileText(path)->characters(), list, title) == 0 && !list;
         }},
        {"nba-web-paste-20000-points-rows",
         [] {
             return lines(20'000, [](long i) {
                 return clockText(i % 720) + "\t[LAL " + std::to_string(i) + "-0]\tOrtley  Jump Shot: Made (2 PTS)\tAssist: Carrow";
             });
         },
         nbaWebRead},
        {"nba-web-paste-one-line-of-20000-records",
         [] {
             std::string line = "12:00\t";
             for (int i = 0; i < 20'000; ++i)
                 line += "Ortley Jump Shot: Made (2 PTS) ";
             return line + "\n";
         },
         nbaWebRead},
        {"espn-paste-40000-lines",
         [] {
             return "TIME\tDuke Blue Devils\tSCORE\tNorth Carolina Tar Heels\n1st Half Summary\n" + lines(40'000, [](long i) {
                        return clockText(i) + "\tJohn Smith made Two Point Layup. Assisted by Bob Jones.\t2-0\t ";
                    });
         },
         [](const std::string& path) {
             std::vector<EspnTableRow_XB> rows = EspnParseText_XB(fileBytes(path));
             EspnAdjustRowTimes_XB(rows);
             return rows.size() == 40'001;
         }},
        {"transcriber-turn-of-50000-events",
         [] {
             return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Trans><Episode><Section type=\"report\" startTime=\"0\" "
                    "endTime=\"9\"><Turn speaker=\"spk1\" startTime=\"0\" endTime=\"9\">" +
                    lines(50'000, [](long i) { return "<Event desc=\"noise " + std::to_string(i) + "\" type=\"noise\"/>"; }) +
                    "</Turn></Section></Episode></Trans>";
         },
         [](const std::string& path) {
             SPREAD_SHEET_class__ sheet;
             transcriberImport run;
             run.time_column = sheet.Add_Column_of_Type(kColumnTimeReference);
             run.speaker_column = sheet.Add_Column_of_Type(kColumnSpeaker);
             run.text_column = sheet.Add_Column_of_Type(kColumnTranscription);
             run.non_verbal_column = sheet.Add_Column_of_Type(kColumnLabel);
             run.importDocument(sheet, fileBytes(path));
             return sheet.c_nu_Rows == 1;
         }},
        {"edit-list-40000-equal-instances-of-one-row",
         [] {
             return "start time\tend time\tcategory\tNth instance\t# descriptors\tdescriptors...\t\r" +
                    lines(40'000, [](long i) { return "00:00:01:00\t00:00:03:00\tRow\t1\t1\tL" + std::to_string(i % 7) + "\t"; }, "\r");
         },
         [](const std::string& path) {
             return editListRead(path, [](const Time_Line__& timeline) { return timeline.Get_Number_of_VISIBLE_Instances_In_row(1) == 1; });
         }},
        {"label-lines-30MB-of-one-letter-labels", [] { return lines(1'500'000, [](long) { return std::string("a\tb\tc\td\te\tf\tg\th\ti\tj"); }); },
         [](const std::string& path) {
             const std::string bytes = fileBytes(path);
             if (IMPORT__Read_Label_Lines(bytes, [](const LabelLine&) { return true; }) == 0)
                 return false;
             Time_Line__ timeline;
             const SInt32 row = timeline.Add_Row();
             for (double start : {1.0, 4.0})
                 if (const SInt32 slot = timeline.Add_Instance(row, start, start + 2, 0, 0))
                     timeline.Get_instance_struct_Handle(row, slot)->selected = 1;
             return IMPORT__Add_Label_Lines_to_selected_instances(timeline, bytes) > 0;
         }},
        {"edit-list-20000-instances-in-10000-rows",
         [] {
             return "start time\tend time\tcategory\tNth instance\t# descriptors\tdescriptors...\t\r" +
                    lines(20'000, [](long i) {
                        return "00:" + clockText(i) + ":00\t00:" + clockText(i + 2) + ":00\tRow " + std::to_string(i % 10'000) + "\t1\t1\tL\t";
                    }, "\r");
         },
         [](const std::string& path) {
             return editListRead(path, [](const Time_Line__& timeline) { return timeline.Number_Code_Rows() == 10'000; });
         }},
        {"edit-list-20MB-of-rows",
         [] {
             return "start time\tend time\tcategory\tNth instance\t# descriptors\tdescriptors...\t\r" +
                    lines(600'000, [](long i) { return "00:00:01:00\t00:00:02:00\tRow " + std::to_string(i) + "\t1\t0\t"; }, "\r");
         },
         [](const std::string& path) { return editListRead(path, [](const Time_Line__&) { return true; }); }},
    };
    return inputs;
}
