// Every reader of outside text and XML over inputs of 10,000 to 1,280,000 lines (or elements, or
// attributes of one element), doubling, and each reader of lines again over the same bytes made one
// line (every line break a space): each run is a child process, timed by its processor time, with
// the peak of its resident memory above what it had before reading. The counters say, per size: the
// time and the peak per doubling (2 for a linear reader; goal at most 2.2), the peak beyond the
// reader's result as a multiple of the input (goal at most 4; the result is the heap and the block
// pools' chunks still in use when the reader returns), and the time of a bare loop over the same
// bytes, cutting them into lines and fields, in the same run. A size that takes over kBudgetSeconds
// of processor time ends its reader's series (QUILL_READER_BUDGET_SECONDS sets another budget, for
// runs under an instruction counter such as callgrind, whose counts of runInChild in each child are
// the reader's own work).
#include "core/text/text_file_primitives.h"
#include "importers/amisco/amisco_paste.h"
#include "importers/champion/champion_data_import.h"
#include "importers/champion/champion_data_v2.h"
#include "importers/champion/champion_options_dialog.h"
#include "importers/shared/csv_file.h"
#include "importers/csv/csv_import_options.h"
#include "importers/shared/csv_time_getter.h"
#include "importers/dfl/rows.h"
#include "importers/edit_list/edit_list_import.h"
#include "importers/espn/espn_import.h"
#include "importers/fairplay/fairplay_comma_import.h"
#include "importers/fairplay/fairplay_import.h"
#include "importers/gpsports/gpsports_import.h"
#include "importers/import_library/nhl_importer.h"
#include "importers/import_library/readers.h"
#include "importers/shared/imported_items.h"
#include "importers/edit_list/instance_xml_2006.h"
#include "importers/edit_list/labels_into_instances.h"
#include "importers/nba/nba_stats_import.h"
#include "importers/nba/nba_web_import.h"
#include "importers/nba/nba_web_rows.h"
#include "importers/nhl/nhl_evs_import.h"
#include "importers/nhl/nhl_fixed_columns.h"
#include "importers/nhl/nhl_report_rows.h"
#include "importers/shared/pasted_report_text.h"
#include "importers/simulators/pasted_texts.h"
#include "importers/polar/polar_import.h"
#include "importers/prowess/prowess_import.h"
#include "importers/prozone/prozone_import.h"
#include "importers/rules/prowess_import.h"
#include "importers/sportsdata/nba_xml_feed.h"
#include "importers/sportsdata/nested_xml_parser.h"
#include "importers/sportsdata/sportvu_match_importer.h"
#include "importers/sportsdata/sportvu_model.h"
#include "importers/statcrew/statcrew_import.h"
#include "importers/xos/xos_paste.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/cf.h"
#include "platform/cf/text_detection.h"
#include "platform/toolbox/block_pool.h"
#include "platform/xml/xml_events.h"
#include "platform/xml/xml_tree.h"
#include "spreadsheet/sheet_text_files.h"
#include "spreadsheet/spread_sheet.h"
#include "spreadsheet/transcriber_import.h"
#include "timeline/documents/edit_list_xml.h"

#include "process_cpu.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kBudgetSeconds = 30;
constexpr long kFirstSize = 10'000;
constexpr long kLastSize = 1'280'000;

// Lines of the text, each made of its index.
std::string lines(long count, const std::string& head, const std::function<std::string(long)>& line,
                  const char* end = "\n", const std::string& tail = "")
{
    std::string text = head;
    for (long i = 0; i < count; ++i)
        text += line(i) + end;
    return text + tail;
}

// One element of the name with that many attributes, inside the text around it.
std::string attributes(long count, const std::string& head, const std::string& element, const std::string& tail)
{
    return lines(count, head + "<" + element, [](long i) { return " a" + std::to_string(i) + "=\"v\""; }, "", "/>" + tail);
}

std::string two(long n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// Minutes and seconds of the index, cycling within an hour.
std::string clock(long i) { return two(i / 60 % 60) + ":" + two(i % 60); }
std::string number(long i) { return std::to_string(i); }

// The characters of the text as the program takes them from the clipboard: decoded from its bytes,
// which stay the clipboard's.
std::u16string clipboardText(const std::string& bytes)
{
    return *platform::text::decode(bytes, kCFStringEncodingUTF8);
}

std::shared_ptr<void> importTranscription(const std::string& bytes)
{
    std::vector<SpreadsheetImportedRow> rows;
    SpreadsheetImportRefusal refusal;
    if (!SPREADSHEET__Read_Transcription_Text(bytes, rows, refusal))
        return {};
    auto sheet = std::make_shared<SPREAD_SHEET_class__>();
    sheet->c_Variation = KQSpreadsheetType_Transcription;
    sheet->Add_Columns_for_window_Variation_Type();
    SPREADSHEET__Fill_Imported_Rows(*sheet, rows);
    return sheet;
}

template <typename Root>
void parseNested(const std::string& bytes, std::shared_ptr<Root> root)
{
    const auto reader = KQNestedXMLParser::readerOf(bytes);
    KQNestedXMLParser::make(reader.get(), std::move(root))->parse();
}

// The NHL importer over bytes in memory, as if read from a file.
class BytesNHLImporter : public ZBNHLImporter {
public:
    explicit BytesNHLImporter(const std::string& bytes) : bytes_(bytes) {}
    bool dataWithPath_error(const std::string&, std::string& data, ZBErrorOut) override
    {
        data = bytes_;
        return true;
    }

private:
    const std::string& bytes_;
};

using Kept = std::shared_ptr<void>;

template <typename T>
Kept kept(T value)
{
    return std::make_shared<T>(std::move(value));
}

// The readers of provider and league XML, as the importers take a file's bytes.
Kept readMatchMoments(const std::string& bytes)
{
    static const auto server = KQSportVUXMLServer::initWithServerRootURL("http://127.0.0.1:1/");
    auto importer = KQSportVUMatchImporter::initWithServer(server, "match.xml");
    parseNested(bytes, importer);
    return Kept(importer);
}

Kept readPlayByPlay(const std::string& bytes)
{
    KQError error;
    auto plays = std::make_shared<KQNBAXMLPlayByPlay>();
    plays->parsePlayByPlayFileData(bytes, error);
    return Kept(plays);
}

Kept readLeagueGame(const std::string& bytes)
{
    BytesNHLImporter importer(bytes);
    if (!importer.initWithPath_error("game.xml", nullptr))
        return Kept();
    return kept(importer.larkfieldXMLStringForTimelineType_error(0, nullptr));
}

Kept readLeagueEvents(const std::string& bytes)
{
    KQDFLClubParser clubs;
    clubs.clubs = {{"T1", "One"}, {"T2", "Two"}};
    clubs.clubColors = {{"T1", "#12"}};
    KQDFLEventImporter importer;
    if (!importer.readEvents(bytes, clubs, {}))
        return Kept();
    return kept(importer.generateTimelineRows());
}

struct Reader {
    std::string name;
    std::function<std::string(long)> make;
    std::function<Kept(const std::string&)> read;
};

// The readers of XML documents, whose line breaks are white space.
const std::vector<Reader>& markupReaders()
{
    static const std::vector<Reader> all = {
        {"xml_tree_elements",
         [](long n) { return lines(n, "<a>", [](long i) { return "<e n=\"" + number(i) + "\">t</e>"; }, "\n", "</a>"); },
         [](const std::string& bytes) {
             std::string error;
             return Kept(platform::xml::Tree::parse(bytes, error));
         }},
        {"xml_tree_attributes",
         [](long n) { return lines(n, "<a", [](long i) { return " a" + number(i) + "=\"v\""; }, "", "/>"); },
         [](const std::string& bytes) {
             std::string error;
             platform::xml::TreeLimits limits;
             limits.maxAttributes = std::size_t(-1);
             return Kept(platform::xml::Tree::parse(bytes, error, limits));
         }},
        {"xml_events_elements",
         [](long n) { return lines(n, "<a>", [](long i) { return "<e n=\"" + number(i) + "\">t</e>"; }, "\n", "</a>"); },
         [](const std::string& bytes) {
             platform::xml::EventParser(bytes).parse();
             return Kept();
         }},
        {"xml_events_attributes",
         [](long n) { return lines(n, "<a", [](long i) { return " a" + number(i) + "=\"v\""; }, "", "/>"); },
         [](const std::string& bytes) {
             platform::xml::EventParser(bytes).parse();
             return Kept();
         }},
        {"xml_edit_list",
         [](long n) {
             return lines(n, "<file><ALL_INSTANCES>", [](long i) {
                 return "<instance><ID>" + number(i + 1) + "</ID><start>" + number(i) + "</start><end>" + number(i + 2) +
                        "</end><code>Row " + number(i % 50) + "</code><label><group>G</group><text>L" + number(i % 7) +
                        "</text></label></instance>";
             }, "\r", "</ALL_INSTANCES></file>");
         },
         [](const std::string& bytes) {
             auto list = std::make_shared<EditList>();
             EditListFailure failure;
             Read_XML_Edit_List(bytes, *list, failure);
             return Kept(list);
         }},
        {"instance_xml_2006",
         [](long n) {
             return lines(n, "", [](long i) {
                 return "<instance><ID>" + number(i) + "</ID><start>" + number(i) + "</start><end>" + number(i + 2) +
                        "</end><code>Row " + number(i % 50) + "</code><label>L" + number(i % 7) + "</label></instance>";
             });
         },
         [](const std::string& bytes) {
             auto timeline = std::make_shared<Time_Line__>();
             XML_IMPORT__Read_2006_Instances(*timeline, bytes, 0);
             return Kept(timeline);
         }},
        {"nhl_evs",
         [](long n) {
             return lines(n,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Msg Type=\"EVS\" LocalTimeZone=\"EST\"><Game ID=\"1\">"
                          "<Team ID=\"10\" Name=\"Toronto\" TriCode=\"TOR\" HomeAway=\"H\"><Players>"
                          "<Player ID=\"101\" FName=\"Ann\" LName=\"Lake\" PlayerStatus=\"D\"/></Players></Team>",
                          [](long i) {
                              return "<Event LocalTime=\"19:" + clock(i) + ".000\" Period=\"1\"><FAC Zone=\"O\" WinTeamID=\"10\">"
                                     "<Team ID=\"10\" Strength=\"EV\"><Player ID=\"101\"/></Team></FAC></Event>";
                          },
                          "\n", "</Game></Msg>");
         },
         [](const std::string& bytes) {
             auto importer = std::make_shared<NHL_EVS_Class>(19 * 3600);
             if (importer->readDocument(bytes) == 0)
                 importer->importPass();
             return Kept(importer);
         }},
        {"import_library_xml",
         [](long n) {
             return lines(n,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Msg Type=\"EVS\" LocalTimeZone=\"EST\"><Game ID=\"1\">"
                          "<Team ID=\"10\" Name=\"Toronto\" HomeAway=\"H\"><Players>"
                          "<Player ID=\"101\" FName=\"Ann\" LName=\"Lake\" Jersey=\"34\"/></Players></Team>",
                          [](long i) {
                              return "<Event ID=\"SHOT\" Number=\"" + number(i) + "\" Period=\"1\" GameTime=\"" + clock(i) +
                                     "\" LocalDate=\"20130119\" LocalTime=\"19:" + clock(i) + ".000\"/>";
                          },
                          "\n", "</Game></Msg>");
         },
         readLeagueGame},
        {"nba_xml_feed",
         [](long n) {
             return lines(n, "<pbp>", [](long i) {
                 return "<Event_pbp Wall_clock_as_int=\"" + number(120000 + i) +
                        "\" Msg_type=\"1\" Action_type=\"1\" Person_id=\"10\" LocationX=\"150\" LocationY=\"-200\" Description=\"\"/>";
             }, "\n", "</pbp>");
         },
         readPlayByPlay},
        {"nested_xml_moments",
         [](long n) {
             return lines(n, "<match><season season=\"2014\"/>", [](long i) {
                 return "<moment event-id=\"4\" global-player-id=\"3\" time=\"" + number(i) + "\" event-desc=\"Shot\"/>";
             }, "\n", "</match>");
         },
         readMatchMoments},
        {"dfl_events",
         [](long n) {
             return lines(n, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PutDataRequest>", [](long i) {
                 return "<Event EventTime=\"2026-05-03T15:" + clock(i) + ".000+02:00\"><Offside Team=\"T" + number(1 + i % 2) +
                        "\" Player=\"P2\"/></Event>";
             }, "\n", "</PutDataRequest>");
         },
         readLeagueEvents},
        {"nested_xml_attributes",
         [](long n) { return attributes(n, "<match><season season=\"2014\"/>", "moment", "</match>"); },
         readMatchMoments},
        {"nba_xml_feed_attributes",
         [](long n) { return attributes(n, "<pbp>", "Event_pbp", "</pbp>"); },
         readPlayByPlay},
        {"import_library_xml_attributes",
         [](long n) {
             return attributes(n, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Msg Type=\"EVS\"><Game ID=\"1\">", "Event",
                               "</Game></Msg>");
         },
         readLeagueGame},
        {"dfl_events_attributes",
         [](long n) {
             return attributes(n, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PutDataRequest>", "Event", "</PutDataRequest>");
         },
         readLeagueEvents},
        {"transcriber_xml",
         [](long n) {
             return lines(n,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Trans><Speakers><Speaker id=\"spk1\" name=\"Ana\"/>"
                          "</Speakers><Episode><Section type=\"report\" startTime=\"0\" endTime=\"1e9\">",
                          [](long i) {
                              return "<Turn speaker=\"spk1\" startTime=\"" + number(i) + "\" endTime=\"" + number(i + 1) +
                                     "\"><Sync time=\"" + number(i) + "\"/>Hello there</Turn>";
                          },
                          "\n", "</Section></Episode></Trans>");
         },
         [](const std::string& bytes) {
             auto sheet = std::make_shared<SPREAD_SHEET_class__>();
             transcriberImport run;
             run.time_column = sheet->Add_Column_of_Type(kColumnTimeReference);
             run.speaker_column = sheet->Add_Column_of_Type(kColumnSpeaker);
             run.text_column = sheet->Add_Column_of_Type(kColumnTranscription);
             run.non_verbal_column = sheet->Add_Column_of_Type(kColumnLabel);
             run.importDocument(*sheet, bytes);
             return Kept(sheet);
         }},
        {"champion_v2",
         [](long n) {
             return lines(n,
                          "<?xml version=\"1.0\"?><MATCH><TEAMS><TEAM><TEAM_ID>10</TEAM_ID><NAME>Hawks</NAME><PLAYER>"
                          "<NUMBER>5</NUMBER><PLAYER_ID>1001</PLAYER_ID><SURNAME>Smith</SURNAME><DISPLAY_NAME>SMITH J"
                          "</DISPLAY_NAME></PLAYER></TEAM></TEAMS><STAT_TYPES><STAT><CODE>KICL</CODE><DESCRIPTION>Kick"
                          "</DESCRIPTION></STAT></STAT_TYPES><TRANSACTIONS>",
                          [](long i) {
                              return "<TRX><TIME_STAMP>Q1 " + clock(i) + "</TIME_STAMP><STAT_CODE>KICL</STAT_CODE><TEAM_ID>10"
                                     "</TEAM_ID><PERIOD>1</PERIOD><PERIODSECONDS>" + number(i % 1800) +
                                     "</PERIODSECONDS><TRX_PLAYER>5</TRX_PLAYER></TRX>";
                          },
                          "\n", "</TRANSACTIONS></MATCH>");
         },
         [](const std::string& bytes) {
             FSIORefNum file = 0;
             if (FS_Open_Memory_File(bytes, file) != noErr)
                 return Kept();
             const Champion_V2_Match match = CHAMPION_V2__Read_Match(file, kChampionOptionsALL);
             auto timeline = std::make_shared<Time_Line__>();
             CHAMPION_V2__Fill_Timeline(*timeline, match);
             std::ignore = FS_Close_File(file);
             return Kept(timeline);
         }},
    };
    return all;
}

// The readers of lines of text.
const std::vector<Reader>& lineReaders()
{
    static const std::vector<Reader> all = {
        {"champion_v1",
         [](long n) {
             return lines(n, "M\tRound 5\t2026\rP\tHAW\t5\tSMITH J\r", [](long i) {
                 return "S\tK\t1\t" + number(i % 1800) + ".5\tx\t5";
             }, "\r", "E\tend\r");
         },
         [](const std::string& bytes) {
             FSIORefNum file = 0;
             if (FS_Open_Memory_File(bytes, file) != noErr)
                 return Kept();
             std::ignore = FS_Read_to_next_LINE_END(file);
             Champion_V1_Records records = CHAMPION_V1__Read_Players(file);
             auto timeline = std::make_shared<Time_Line__>();
             CHAMPION_V1__Fill_Timeline(*timeline, records, file);
             std::ignore = FS_Close_File(file);
             return Kept(timeline);
         }},
        {"csv_import",
         [](long n) {
             return lines(n, "Mins,Secs,Frames,Player,Event\n", [](long i) {
                 return number(i / 1500) + "," + number(i / 25 % 60) + "," + number(i % 25) + ",Ana,Tackle";
             });
         },
         [](const std::string& bytes) {
             // As the import reads a file: the decoded characters become the text.
             auto text = platform::text::decodeDetectingEncoding(bytes);
             const auto string = CFRef<CFStringRef>::retain(NSString::stringWithCharacters(std::move(text->text)));
             text.reset();
             CSVFile_XB* file = CSVFile_XB::init();
             file->f_loadFromStringRepresentation_hasHeadings(string.get(), true);
             return Kept(file, [](CSVFile_XB* held) { held->release(); });
         }},
        {"edit_list_text",
         [](long n) {
             return lines(n, "start time\tend time\tcategory\tNth instance\t# descriptors\tdescriptors...\t\r", [](long i) {
                 return "00:" + clock(i) + ":00\t00:" + clock(i + 2) + ":00\tRow " + number(i % 50) + "\t1\t1\tL" + number(i % 7) + "\t";
             }, "\r");
         },
         [](const std::string& bytes) {
             char path[] = "/tmp/bench_edit_list_XXXXXX";
             const int descriptor = mkstemp(path);
             if (descriptor < 0 || write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                 std::abort();
             close(descriptor);
             const CFRef<CFStringRef> text = EDIT_LIST_File_v2__Read_Text(path);
             unlink(path);
             if (!text)
                 return Kept();
             auto timeline = std::make_shared<Time_Line__>();
             EDIT_LIST__Read_into_Timeline(*timeline, text.get());
             return Kept(timeline);
         }},
        {"edit_list_10000_rows",
         [](long n) {
             return lines(n, "start time\tend time\tcategory\tNth instance\t# descriptors\tdescriptors...\t\r", [](long i) {
                 return "00:" + clock(i) + ":00\t00:" + clock(i + 2) + ":00\tRow " + number(i % 10'000) + "\t1\t1\tL" + number(i % 7) + "\t";
             }, "\r");
         },
         [](const std::string& bytes) {
             // As the menu reads it: bounded first, then read into a timeline.
             const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(bytes));
             if (!EDIT_LIST__Within_Bounds(text.get()))
                 return Kept();
             auto timeline = std::make_shared<Time_Line__>();
             EDIT_LIST__Read_into_Timeline(*timeline, text.get());
             return Kept(timeline);
         }},
        {"espn_paste",
         [](long n) {
             return lines(n, "TIME\tDuke Blue Devils\tSCORE\tNorth Carolina Tar Heels\n1st Half Summary\n", [](long i) {
                 return clock(i) + "\tJohn Smith made Two Point Layup. Assisted by Bob Jones.\t2-0\t ";
             });
         },
         [](const std::string& bytes) {
             std::vector<EspnTableRow_XB> rows = EspnParseText_XB(bytes);
             EspnAdjustRowTimes_XB(rows);
             return kept(std::move(rows));
         }},
        {"fairplay_comma",
         [](long n) {
             return lines(n, "No,Half,Clock,Team,Player,Type,Description,Zone\r\n", [](long i) {
                 return number(i) + ",1," + clock(i) + ",Lions,Bea,Tackle,00:30 [7] Tackle made,22m";
             }, "\r\n");
         },
         [](const std::string& bytes) {
             auto lines = Fairplay_Rugby::dataLinesOfText(bytes);
             for (const Fairplay_Rugby::Line& line : lines) {
                 Fairplay_Rugby::timeStringToDouble(line[2]);
                 Fairplay_Rugby::removeDesctiptionTimeAndNumberFromString(line[6]);
             }
             return kept(std::move(lines));
         }},
        {"fairplay_text",
         [](long n) {
             return lines(n, "Period\tMillisecs\tClub\tEvent\tPlayer\tOutcome\n", [](long i) {
                 return "1\t" + number(i * 1000) + "\tLions\tRuck\tBea\tWon";
             });
         },
         [](const std::string& bytes) {
             return kept(KQImport::make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402(bytes, "/bench/export.txt"));
         }},
        {"gpsports",
         [](long n) {
             return lines(n, "<speed-units>\r\nkm/h\r\n<session-summary>\r\n\"Jane Runner\",\"Team\"\r\n<session-data>\r\n",
                          [](long i) { return "\"10:" + clock(i) + "\",\"" + number(i % 30) + "\",\"150\""; }, "\r\n",
                          "</session-data>\r\n");
         },
         [](const std::string& bytes) {
             auto importer = std::make_shared<Gpsport>();
             importer->gpsport_read_text(bytes);
             importer->gpsport_read_facts();
             return Kept(importer);
         }},
        {"import_library_csv",
         [](long n) { return lines(n, "a,b,c\n", [](long i) { return number(i) + ",Ann,\"x, y\""; }); },
         [](const std::string& bytes) { return kept(ZBCSVReader::rowsForCSVData_error(bytes, nullptr)); }},
        {"label_lines",
         [](long n) { return lines(n, "", [](long i) { return "Home\tLeft " + number(i % 9); }, "\r\n"); },
         [](const std::string& bytes) {
             // The lines counted, then given to the selected instances of a small timeline.
             benchmark::DoNotOptimize(IMPORT__Read_Label_Lines(bytes, [](const LabelLine&) { return true; }));
             auto timeline = std::make_shared<Time_Line__>();
             const SInt32 row = timeline->Add_Row();
             for (double start : {1.0, 4.0})
                 if (const SInt32 slot = timeline->Add_Instance(row, start, start + 2, 0, 0))
                     timeline->Get_instance_struct_Handle(row, slot)->selected = 1;
             IMPORT__Add_Label_Lines_to_selected_instances(*timeline, bytes);
             return Kept(timeline);
         }},
        {"nba_stats_lines",
         [](long n) {
             return lines(n, "Game log\r1st Period\r", [](long i) {
                 return "(" + clock(i % 720) + ") [AAA] Surname Jump Shot: Made (2 PTS) Assist: Other (1 AST)";
             }, "\r");
         },
         [](const std::string& bytes) {
             FSIORefNum file = 0;
             if (FS_Open_Memory_File(bytes, file) != noErr)
                 return Kept();
             auto timeline = std::make_shared<Time_Line__>();
             NBA_Stats_Game game;
             NBA_STATS__Clear_Teams();
             std::string line(10000, '\0');
             for (bool more = true; more;) {
                 more = FS_Read_Str(line.data(), static_cast<SInt32>(line.size()), file) == noErr;
                 NBA_STATS__Import_Line(*timeline, line.c_str(), game);
             }
             std::ignore = FS_Close_File(file);
             return Kept(timeline);
         }},
        {"nba_web_paste",
         [](long n) {
             return lines(n, "", [](long i) {
                 return clock(i % 720) + "\t[LAL 2-0]\tOrtley Jump Shot: Made (2 PTS) Assist: Carrow (1 AST)\t";
             }, "\n", "End of 1st Quarter\n");
         },
         [](const std::string& bytes) {
             static platform::ScriptedPrompts prompts;
             platform::setPrompts(&prompts);
             // As the import reads the clipboard: its characters become the text that is cleaned.
             const auto pasted = CFRef<CFMutableStringRef>::adopt(new NSMutableString(clipboardText(bytes)));
             if (NBA_Play_By_Play__Clean_String(pasted.get()) != 0)
                 return Kept();
             generic_IMPORT_class* items = nullptr;
             NBA_Play_By_Play__Convert_to_Import_Class(pasted.get(), items);
             return Kept(std::shared_ptr<generic_IMPORT_class>(items));
         }},
        {"nhl_report_tabs",
         [](long n) {
             return lines(n, "", [](long i) {
                 return number(i + 1) + "\t1\tEV\r" + clock(i % 1200) + "\t20:00\tFAC\tTOR won Neu. Zone";
             }, "\r");
         },
         [](const std::string& bytes) {
             std::u16string cleaned = NHL_Report_Text(clipboardText(bytes));
             if (NHL_Play_By_Play__Clean_String(cleaned) != 0)
                 return Kept();
             std::unique_ptr<generic_IMPORT_class> list;
             NHL_Play_By_Play__Import_Events(cleaned, list);
             return Kept(std::shared_ptr<generic_IMPORT_class>(std::move(list)));
         }},
        {"nhl_shift_tabs",
         [](long n) {
             return lines(n, "12 SMITH, JOHN\r", [](long i) {
                 return number(i + 1) + "\t1\t" + clock(i % 1200) + " / 19:30\t" + clock(i % 1200 + 1) + " / 18:45\t00:45\tG";
             }, "\r");
         },
         [](const std::string& bytes) {
             std::u16string cleaned = NHL_Report_Text(clipboardText(bytes));
             if (NHL_Play_By_Play__Clean_String(cleaned) != 0)
                 return Kept();
             std::unique_ptr<generic_IMPORT_class> list;
             NHL_Shift__Import_Rows(cleaned, list);
             return Kept(std::shared_ptr<generic_IMPORT_class>(std::move(list)));
         }},
        {"nhl_report_columns",
         [](long n) {
             return lines(n, "", [](long i) {
                 return number(i % 99 + 1) + " 2 " + clock(i % 1200) + "  GOAL              TOR   EVWrist, 25 ft.";
             }, "\r");
         },
         [](const std::string& bytes) {
             const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(bytes));
             const std::vector<std::u16string_view> rows = NHL_Fixed_Column_Lines(text->characters());
             std::unique_ptr<generic_IMPORT_class> list;
             IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__Custom(rows, list);
             return Kept(std::shared_ptr<generic_IMPORT_class>(std::move(list)));
         }},
        {"meti",
         [](long n) {
             return lines(n, "0:00:05 Scenario: Trauma case one\n", [](long i) {
                 return "0:" + clock(i) + " Patient HR set to " + number(60 + i % 90);
             });
         },
         [](const std::string& bytes) {
             std::unique_ptr<generic_IMPORT_class> list;
             std::u16string title;
             IMPORT__METI_Fill_Import_Class(clipboardText(bytes), list, title);
             return Kept(std::shared_ptr<generic_IMPORT_class>(std::move(list)));
         }},
        {"meti07",
         [](long n) {
             return lines(n, "Patient: X\n", [](long i) { return "00:" + clock(i) + " Drugs: M bolus administered:"; });
         },
         [](const std::string& bytes) {
             std::unique_ptr<generic_IMPORT_class> list;
             std::u16string title;
             IMPORT__METI_Fill_Import_Class_07(clipboardText(bytes), list, title);
             return Kept(std::shared_ptr<generic_IMPORT_class>(std::move(list)));
         }},
        {"laerdal",
         [](long n) { return lines(n, "", [](long i) { return "00:" + clock(i) + " Dr Vocal"; }); },
         [](const std::string& bytes) {
             std::unique_ptr<generic_IMPORT_class> list;
             IMPORT__Laerdal_Fill_Import_Class(clipboardText(bytes), list);
             return Kept(std::shared_ptr<generic_IMPORT_class>(std::move(list)));
         }},
        {"amisco",
         [](long n) {
             return lines(n, "", [](long i) { return "A" + number(i % 50) + "\t1 - " + clock(i / 50) + "\tPass\tB\tC"; });
         },
         [](const std::string& bytes) {
             AmiscoRows rows;
             IMPORT__AMISCO_Convert_To_Array(rows, clipboardText(bytes));
             std::unique_ptr<generic_IMPORT_class> list;
             if (IMPORT__AMISCO_Validate_Data(rows) == 0)
                 IMPORT__AMISCO_Populate_Import_Class(list, rows);
             return Kept(std::shared_ptr<generic_IMPORT_class>(std::move(list)));
         }},
        {"polar",
         [](long n) {
             return lines(n, "10:35\tPolar export\nRunner\nHeart rate\n", [](long i) {
                 return "10:" + clock(i) + "\t" + number(100 + i % 80);
             });
         },
         [](const std::string& bytes) {
             auto importer = std::make_shared<polar_Import>();
             importer->separate_File_Contents_String_Into_Array_Of_Arrays(bytes);
             return Kept(importer);
         }},
        {"prowess_lines",
         [](long n) {
             return lines(n, "", [](long i) {
                 return number(i) + ",a,b,c,1,x,x,,\"John\",\"Smith\",x,x,x,Kick,\"Cats\",0:" + clock(i) + ":00";
             }, "\r\n");
         },
         [](const std::string& bytes) {
             FSIORefNum file = 0;
             if (FS_Open_Memory_File(bytes, file) != noErr)
                 return Kept();
             auto timeline = std::make_shared<Time_Line__>();
             Prowess_State state;
             std::string line(10000, '\0');
             for (bool more = true; more;) {
                 more = FS_Read_Str(line.data(), static_cast<SInt32>(line.size()), file) == noErr;
                 PROWESS__Import_Line(*timeline, line.c_str(), state, 1);
             }
             std::ignore = FS_Close_File(file);
             return Kept(timeline);
         }},
        {"prowess_paste",
         [](long n) {
             return lines(n, "", [](long i) {
                 return number(1000 + i) + ",M1,1," + clock(i % 1200) + ",Lions [7] A Brown : Mark,,,,,,BL,P7,M1,,,,0";
             });
         },
         [](const std::string& bytes) {
             auto importer = std::make_shared<Prowess_Import>();
             importer->readProwessRows(bytes);
             return Kept(importer);
         }},
        {"prozone",
         [](long n) { return lines(n, "", [](long i) { return number(i) + ".5,3,Smith,Jones,12"; }, "\r"); },
         [](const std::string& bytes) {
             auto timeline = std::make_shared<Time_Line__>();
             PROZONE__Import_Events(*timeline, bytes, {"", "", "", "Pass", "Shot"});
             return Kept(timeline);
         }},
        {"statcrew_paste",
         [](long n) {
             return lines(n, "HOME TEAM: Wildcats    TIME   SCORE  MAR  VISITORS: Bulldogs\n1st PERIOD Play-by-Play\n",
                          [](long i) { return "GOOD! LAYUP by SMITH, JOHN(fastbreak)   " + clock(i % 1200) + "   2-0  H 2"; });
         },
         [](const std::string& bytes) {
             std::vector<StatCrewLine_XB> read;
             for (const std::string& line : ReportLines(bytes)) {
                 read.push_back(StatCrewReadLine_XB(line));
                 StatCrewImporter_XB::f_parseActionString(read.back().homeText);
             }
             return kept(std::move(read));
         }},
        {"transcription_text",
         [](long n) { return lines(n, "", [](long i) { return "00:" + clock(i) + ":00\tAnna\tHello there\tPass"; }, "\r"); },
         importTranscription},
        {"xos_playlist",
         [](long n) {
             return lines(n, "Clip\tName\tLength\tCategory\tPlay\tResult\t06 COACHES COMMENT\tArea\n", [](long i) {
                 return number(i) + "\tA\t00:00:05:00*\tOFFENCE SET\tPick\tMade\tGood spacing\tLeft";
             });
         },
         [](const std::string& bytes) {
             const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(bytes));
             const std::vector<std::u16string_view> clips = XOS_Tab_Del__Clip_Lines(text->characters());
             generic_IMPORT_class* items = nullptr;
             XOS_Tab_Del__Convert_to_Import_Class(clips, items);
             return Kept(std::shared_ptr<generic_IMPORT_class>(items));
         }},
        {"sheet_paste",
         [](long n) { return lines(n, "", [](long i) { return "a" + number(i) + "\tb\tc"; }, "\r"); },
         [](const std::string& bytes) {
             NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
             const void* types[] = {NSPasteboardTypeString};
             const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
             pasteboard->declareTypes_owner(declared.get(), nullptr);
             // The clipboard keeps its own copy of the bytes, as when another program put them.
             pasteboard->setData_forType(CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                                                              static_cast<CFIndex>(bytes.size())))
                                             .get(),
                                         NSPasteboardTypeString);
             auto sheet = std::make_shared<SPREAD_SHEET_class__>();
             for (int i = 0; i < 4; ++i) {
                 sheet->Add_Column(1);
                 sheet->Add_Row_to_ALL_columns(0);
             }
             sheet->Select_Cell(2, 2, false);
             sheet->Do_Paste();
             return Kept(sheet);
         }},
    };
    return all;
}

// The bare work: the bytes cut into lines and fields.
long bareLinesAndFields(const std::string& bytes)
{
    long pieces = 0;
    for (const char c : bytes)
        pieces += c == '\n' || c == '\r' || c == '\t' || c == ',' || c == '<';
    return pieces;
}

long statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

struct Run {
    bool finished = false;
    double seconds = 0;
    double peakMegabytes = 0;
    double resultMegabytes = 0;
};

// The heap's bytes in use: the sanitizer allocator's count where it runs, else the C library's small
// blocks and mapped ones; and the block pools' chunks in use (sheet cells and their texts).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

double heapBytesInUse()
{
    const auto pools = static_cast<double>(Block_Pool::residentBytes());
    if (__sanitizer_get_current_allocated_bytes)
        return pools + static_cast<double>(__sanitizer_get_current_allocated_bytes());
    const struct mallinfo2 info = mallinfo2();
    return pools + static_cast<double>(info.uordblks + info.hblkhd);
}

// The processor time a running child has taken, from the kernel's account of it.
double childCpuSeconds(pid_t child)
{
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::atof(field.c_str());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double budgetSeconds()
{
    static const double budget = [] {
        const char* given = std::getenv("QUILL_READER_BUDGET_SECONDS");
        return given && std::atof(given) > 0 ? std::atof(given) : kBudgetSeconds;
    }();
    return budget;
}

// The reader over the bytes in a child process.
[[gnu::noinline]] Run runInChild(const Reader& reader, const std::string& bytes)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The parent's free heap, resident already, would hide the reader's own growth.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long baseline = statusKilobytes("VmRSS:");
        const double heapBefore = heapBytesInUse();
        const double start = ownCpuSeconds();
        double result[3] = {};
        {
            NSAutoreleasePool pool;
            const Kept made = reader.read(bytes);
            result[0] = ownCpuSeconds() - start;
            result[2] = (heapBytesInUse() - heapBefore) / (1 << 20);
        }
        result[1] = (statusKilobytes("VmHWM:") - baseline) / 1024.0;
        if (write(channel[1], result, sizeof result) != sizeof result)
            _exit(2);
        _exit(0);
    }
    close(channel[1]);
    Run run;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            break;
        if (childCpuSeconds(child) > budgetSeconds()) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(channel[0]);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    double result[3] = {};
    run.finished = read(channel[0], result, sizeof result) == sizeof result;
    close(channel[0]);
    run.seconds = result[0];
    run.peakMegabytes = result[1];
    run.resultMegabytes = result[2];
    return run;
}

void BM_Reader(benchmark::State& state, const Reader* reader)
{
    static std::map<std::string, double> previous;       // the last time of each reader's series
    static std::map<std::string, double> previousPeak;   // and its last peak
    const long size = state.range(0);
    if (size > kFirstSize && !previous.contains(reader->name)) {
        state.SkipWithError("an earlier size ran over its budget");
        return;
    }
    const std::string bytes = reader->make(size);
    for (auto _ : state) {
        const double bareStart = ownCpuSeconds();
        benchmark::DoNotOptimize(bareLinesAndFields(bytes));
        const double bare = ownCpuSeconds() - bareStart;
        const Run run = runInChild(*reader, bytes);
        if (!run.finished) {
            previous.erase(reader->name);
            state.SkipWithError("over its budget of processor time, or failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        const double megabytes = static_cast<double>(bytes.size()) / (1 << 20);
        state.counters["input_MB"] = megabytes;
        state.counters["peak_MB"] = run.peakMegabytes;
        state.counters["peak_x_input"] = run.peakMegabytes / megabytes;
        state.counters["result_MB"] = run.resultMegabytes;
        state.counters["beyond_x_input"] = (run.peakMegabytes - run.resultMegabytes) / megabytes;
        state.counters["bare_ms"] = bare * 1e3;
        state.counters["x_bare"] = bare > 0 ? run.seconds / bare : 0;
        if (previous.contains(reader->name) && size > kFirstSize) {
            state.counters["per_doubling"] = run.seconds / std::max(previous[reader->name], 1e-6);
            state.counters["peak_per_doubling"] = run.peakMegabytes / std::max(previousPeak[reader->name], 1e-3);
        }
        previous[reader->name] = run.seconds;
        previousPeak[reader->name] = run.peakMegabytes;
    }
}

// Each reader of lines again over the same bytes with every line break made a space: one line as
// long as the whole input.
const std::vector<Reader>& oneLineReaders()
{
    static const std::vector<Reader> all = [] {
        std::vector<Reader> made;
        for (const Reader& reader : lineReaders())
            made.push_back({reader.name + "_one_line",
                            [make = reader.make](long n) {
                                std::string text = make(n);
                                std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
                                return text;
                            },
                            reader.read});
        return made;
    }();
    return all;
}

const bool registered = [] {
    for (const auto* group : {&markupReaders(), &lineReaders(), &oneLineReaders()})
        for (const Reader& reader : *group) {
            auto* benchmark = benchmark::RegisterBenchmark(("BM_Read/" + reader.name).c_str(), BM_Reader, &reader);
            benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
            for (long size = kFirstSize; size <= kLastSize; size *= 2)
                benchmark->Arg(size);
        }
    return true;
}();

}  // namespace
