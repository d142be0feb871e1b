// The web publications of a matrix: the bytes of the HTML page, the phone page and the XML document
// (links, colours, escaping of names and titles), the movies folder beside a page, and the share
// menu's commands through their save panels, once and continuously.
#include "analysis/matrix/services.h"
#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_menus.h"
#include "analysis/matrix/matrix_updates.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_web.h"
#include "tests/analysis/matrix_fixture.h"
#include "moviemaking/export/export_list.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/qtmovie.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "support/environment.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace matrixtest;
namespace fs = std::filesystem;

namespace {

std::string bytes(CFDataRef data)
{
    auto owned = CFRef<CFDataRef>::adopt(data);
    return owned ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(owned.get())), CFDataGetLength(owned.get()))
                 : std::string("<null>");
}

std::string html(const MATRIX__View& m, bool header_footer, bool cell_movies)
{
    return bytes(m.create_save_html_movies_data(CFSTR("my page_Movies"), header_footer, cell_movies, CFSTR("mov")));
}

std::string phone(const MATRIX__View& m, bool cell_movies, SInt32 instances, bool totals)
{
    return bytes(m.create_save_iphone_movies_data(CFSTR("p_Movies"), false, cell_movies, instances, CFSTR("mov"), totals));
}

std::string xml(const MATRIX__View& m, bool cell_movies, SInt32 instances, bool totals)
{
    return bytes(m.create_save_xml_movies_data(CFSTR("x_Movies"), cell_movies, instances, CFSTR("m4v"), totals));
}

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(MatrixWebPages, HtmlTableWithLinksColoursAndEscapedNames)
{
    MATRIX__View m;
    fillCounted(m, {"A<b>"}, {"X&Y"}, {3});
    m.set_Title(text("T<script>").get());
    MATRIX__View::set_row_colour(m.get_raw_Row(0), RGBColor{0, 0, 0});
    const std::string expected =
        "\t<h2 class='matrixTitle'>T&lt;script&gt;</h2>\n"
        "<table class='matrix'>\n"
        "\t<tr>\n\t\t<td class='blank'></td>\n"
        "\t\t<td class='label'><a class=\"linkBlack\" target=\"_blank\" href=\"my%20page_Movies/Mov_C0.mov\">A&lt;b&gt;</a></td>\n"
        "\t\t<td class='blank'></td>\n\t</tr>\n"
        "\t<tr>\n"
        "\t\t<td class='row' bgcolor='#000000'><a class=\"linkWhite\" target=\"_blank\" href=\"my%20page_Movies/Mov_R0.mov\">X&amp;Y</a></td>\n"
        "\t\t<td class='value' bgcolor='#000000'><a class=\"linkWhite\" target=\"_blank\" href=\"my%20page_Movies/Mov0,0.mov\">3</a></td>\n"
        "\t\t<td class='total' bgcolor='#000000'><a class=\"linkWhite\" target=\"_blank\" href=\"my%20page_Movies/Mov_R0.mov\">3</a></td>\n"
        "\t</tr>\n"
        "\t<tr>\n\t\t<td class='blank'></td>\n"
        "\t\t<td class='total'><a class=\"linkBlack\" target=\"_blank\" href=\"my%20page_Movies/Mov_C0.mov\">3</a></td>\n"
        "\t\t<td class='blank'></td>\n\t</tr>\n"
        "</table>\n";
    EXPECT_EQ(html(m, false, true), expected);
}

TEST(MatrixWebPages, TitlesAreEscapedInEveryHeadAndHeading)
{
    MATRIX__View m;
    fillCounted(m, {"A"}, {"X"}, {1});
    m.set_Title(text("</title><script>alert(1)</script>").get());
    const std::string escaped = "&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;";
    for (const std::string& page : {html(m, true, true), phone(m, true, 2, true), xml(m, true, 2, true)}) {
        EXPECT_FALSE(contains(page, "<script>"));
        EXPECT_TRUE(contains(page, escaped) || contains(page, "&lt;/title>&lt;script>alert(1)&lt;/script>")) << page;
    }
    const std::string head = html(m, true, true);
    EXPECT_EQ(head.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"", 0), 0u);
    EXPECT_TRUE(contains(head, "<title>" + escaped + " (with Movies)</title>"));
    EXPECT_TRUE(contains(head, "</body>\n</html>\n"));
}

TEST(MatrixWebPages, WithoutCellMoviesNoPageLinksAMovie)
{
    MATRIX__View m;
    fillCounted(m, {"A", "B"}, {"X", "Y"}, {1, 2, 30, 0});
    m.set_Title(text("Match").get());
    const std::string page = html(m, true, false);
    EXPECT_FALSE(contains(page, "<a "));
    EXPECT_TRUE(contains(page, "<title>Match</title>"));
    EXPECT_FALSE(contains(phone(m, false, -1, false), "href=\"p_Movies"));
    EXPECT_FALSE(contains(xml(m, false, -1, false), "<movie>"));
}

TEST(MatrixWebPages, DarkColoursTakeTheWhiteForms)
{
    struct Case {
        RGBColor colour;
        const char* cell;
    };
    const Case cases[] = {
        {{65535, 65535, 0}, "<td class='value' bgcolor='#ffff00'><a class=\"linkBlack\""},
        {{32767, 32767, 32767}, "<td class='value' bgcolor='#7f7f7f'><a class=\"linkWhite\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        MATRIX__View m;
        fillCounted(m, {"A"}, {"X"}, {2});
        MATRIX__View::set_row_colour(m.get_raw_Row(0), c.colour);
        EXPECT_TRUE(contains(html(m, false, true), c.cell));
    }
}

TEST(MatrixWebPages, SwappedMatrixColoursItsColumnsInstead)
{
    MATRIX__View m;
    fillCounted(m, {"A"}, {"X"}, {2});
    MATRIX__View::set_row_colour(m.get_raw_Row(0), RGBColor{0, 0, 0});
    m.swap = true;
    const std::string page = html(m, false, true);
    EXPECT_TRUE(contains(page, "<td class='label' bgcolor='#000000'><a class=\"linkWhite\""));
    EXPECT_TRUE(contains(page, "<td class='row'><a class=\"linkBlack\""));
}

TEST(MatrixWebPages, SelectedItemsOnlyPublishesWhatTheSelectionNames)
{
    MATRIX__View m;
    fillCounted(m, {"A", "B"}, {"X", "Y"}, {1, 2, 30, 4});
    m.select.cell(1, 0);
    m.web_selected_items_only = true;
    const std::string page = html(m, false, true);
    EXPECT_TRUE(contains(page, ">B</a>"));
    EXPECT_FALSE(contains(page, ">A</a>"));
    EXPECT_TRUE(contains(page, "Mov1,0.mov\">30</a>"));
    EXPECT_FALSE(contains(page, ">Y</a>"));
}

TEST(MatrixWebPages, PhoneItemsArePaddedForTheirInstanceButtons)
{
    MATRIX__View m;
    fillCounted(m, {"A"}, {"X", "Y"}, {12, 9});
    const std::string page = phone(m, true, 20, false);
    EXPECT_TRUE(contains(page, "\t\t<li style=\"padding-bottom:78px\">X<span class=\"secondary\"><a href=\"p_Movies/Mov0,0.mov\">12</a></span>\n"));
    EXPECT_TRUE(contains(page, "\t\t<li style=\"padding-bottom:39px\">Y"));
    // Value 12: buttons 1 to 12 for instances 12 down to 1.
    EXPECT_TRUE(contains(page, "href=\"p_Movies/Mov0,0-12.mov\">1</a>"));
    EXPECT_TRUE(contains(page, "href=\"p_Movies/Mov0,0-1.mov\">12</a>"));
    EXPECT_EQ(occurrences(page, "Mov0,0-"), 12u);
    // The last 3 instances only.
    const std::string three = phone(m, true, 3, false);
    EXPECT_EQ(occurrences(three, "Mov0,0-"), 3u);
    EXPECT_TRUE(contains(three, "Mov0,0-10.mov\">3</a>"));
    EXPECT_FALSE(contains(three, "Mov_C0-"));
    EXPECT_TRUE(contains(phone(m, true, 3, true), "Mov_C0-21.mov\">1</a>"));
}

TEST(MatrixWebPages, PhoneHeadingsBreakLongNamesAndSectionsCutRowNames)
{
    MATRIX__View m;
    const std::string longName(30, 'n');
    fillCounted(m, {longName.c_str()}, {longName.c_str()}, {1});
    const std::string page = phone(m, false, -1, false);
    EXPECT_TRUE(contains(page, std::string(22, 'n') + "<br>" + std::string(8, 'n') + "<a href=\"#2\" class=\"rightLink\">"));
    EXPECT_TRUE(contains(page, "\t\t<li>" + std::string(22, 'n') + "<span"));
    EXPECT_TRUE(contains(page, "\u25C1</a> Totals</h1>\n\t<ul>\n\t\t<li>" + longName + "<span"));

    struct Case {
        const char* name;
        CFIndex length;
        const char* expected;
    };
    const Case cases[] = {
        {"Goal\u25B6Outcome", 8, "Goal\u25B6<br>Outcome"},
        {"one two three", 8, "one two <br>three"},
        {"a<b", 22, "a&lt;b"},
        {"", 22, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto title = CFRef<CFStringRef>::adopt(MATRIX__create_phone_title(text(c.name).get(), c.length));
        EXPECT_EQ(utf8(title.get()), c.expected);
    }
}

TEST(MatrixWebPages, PhoneLeavesOutZeroCellsAndEmptyColumnsWhenAsked)
{
    MATRIX__View m;
    fillCounted(m, {"A", "B"}, {"X", "Y"}, {0, 5, 0, 0});
    m.web_no_zero_cells = true;
    const std::string page = phone(m, false, -1, false);
    EXPECT_EQ(occurrences(page, "<h1><a href=") + occurrences(page, "<a name=\"1\"></a><h1>"), 2u);   // A and Totals
    EXPECT_FALSE(contains(page, ">B<a href"));
    EXPECT_EQ(occurrences(page, "<li>X<span"), 1u);   // in Totals only: that section keeps every row
    EXPECT_TRUE(contains(page, "<li>Y<span class=\"secondary\">5</span>"));
}

TEST(MatrixWebPages, XmlDocumentListsColumnsRowsCellsAndInstanceMovies)
{
    MATRIX__View m;
    fillCounted(m, {"</name><inst>"}, {"X"}, {3});
    m.set_Title(text("Match & more").get());
    const std::string all = xml(m, true, 0, true);
    EXPECT_EQ(all.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuillMatch version=\"1\">", 0), 0u) << all;
    EXPECT_TRUE(contains(all, "<name>Match &amp; more</name>"));
    EXPECT_TRUE(contains(all, "<name>&lt;/name>&lt;inst></name>") || contains(all, "<name>&lt;/name&gt;&lt;inst&gt;</name>"));
    EXPECT_TRUE(contains(all, "<label>&lt;/name>&lt;inst></label>") || contains(all, "<label>&lt;/name&gt;&lt;inst&gt;</label>"));
    EXPECT_TRUE(contains(all, "<movie>x_Movies/Mov0,0.m4v</movie>"));
    // Instance count 0: every instance of the cell and of the totals, from the last down.
    EXPECT_EQ(occurrences(all, "<movie>x_Movies/Mov0,0-"), 3u);
    EXPECT_EQ(occurrences(all, "<movie>x_Movies/Mov_C0-"), 3u);
    EXPECT_TRUE(contains(all, "<instance_count>3</instance_count>\n                    <index>1</index>"));
    // The last two; totals without instance movies when not asked.
    const std::string two = xml(m, true, 2, false);
    EXPECT_EQ(occurrences(two, "<movie>x_Movies/Mov0,0-"), 2u);
    EXPECT_EQ(occurrences(two, "Mov_C0-"), 0u);
    EXPECT_EQ(occurrences(xml(m, false, -1, false), "<movie"), 0u);
}

TEST(MatrixWebPages, MoviesFolderIsNamedAfterThePage)
{
    struct Case {
        const char* page;
        const char* folder;
    };
    const Case cases[] = {
        {"/s/report.html", "/s/report_Movies"},
        {"/s/report.final.html", "/s/report.final_Movies"},
        {"/s/.html", "/s/.html_Movies"},
        {"/s/plain", "/s/plain_Movies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        auto page = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text(c.page).get(), kCFURLPOSIXPathStyle, false));
        auto folder = CFRef<CFURLRef>::adopt(MATRIX__create_movies_folder_url(page.get()));
        ASSERT_TRUE(folder);
        auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(folder.get(), kCFURLPOSIXPathStyle));
        EXPECT_EQ(utf8(path.get()), c.folder);
    }
}

// ---- The share menu's commands ----

namespace {

const char* const kOptionKeys[] = {
    "SAVE__WX_do_not_html_header_footer", "SAVE__WX_do_not_selected_items_only", "SAVE__WX_show_zero_cells",
    "SAVE__WX_create_movie_totals",       "SAVE__WX_create_individual_instances", "SAVE__WX_create_movie_instance_totals",
    "SAVE__WX_number_of_instances",       "SAVE__WX_movie_export_name",           "SAVE__WX_movie_export_default",
};

class MatrixWebCommands : public MatrixTest {
protected:
    MatrixWebCommands()
    {
        char name[] = "/tmp/matrix-web-XXXXXX";
        folder_ = mkdtemp(name);
        for (const char* key : kOptionKeys)
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(__CFStringMakeConstantString(key));
        testsupport::scriptedPrompts().reset();
        buildFixture();
        link(m_, {"Attack", "Defence"});
        m_.add_column_with_label(path(S).get());
        m_.set_Title(text("Match").get());
        m_.main_thread_calculation(false, 0, false);
    }
    ~MatrixWebCommands() override
    {
        m_.stop_web_page_timer();
        testsupport::scriptedPrompts().reset();
        fs::remove_all(folder_);
    }

    // Answers the next save panel with the file and the accessory's check boxes by position.
    void answer(const std::string& file, platform::AccessoryView values = {})
    {
        platform::SavePanelAnswer reply{true, (folder_ / file).string()};
        reply.accessory = std::move(values);
        testsupport::scriptedPrompts().queueSavePanelAnswer(reply);
    }

    // The timeline's source movie window shows the 4 s test card movie.
    void linkTestMovie()
    {
        auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
            nullptr, text(QUILL_FIXTURES_DIR "/movies/testcard.mp4").get(), kCFURLPOSIXPathStyle, false));
        auto movie = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
        ASSERT_TRUE(movie);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        ASSERT_EQ(Create_new_Source_Movie_Class_Window(movieWindow, host), 0);
        timeline.set_source_movie_window(movieWindow);
        timeline.Get_Source_Movie_Class()->qt_movie = movie;
    }

    // The information file of an earlier publication into the movies folder, naming the files.
    static void earlierRecord(const fs::path& movies, std::initializer_list<const char*> names)
    {
        std::ofstream record(movies / "info.plist");
        record << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>";
        for (const char* name : names)
            record << "<dict><key>filename</key><string>" << name << "</string></dict>";
        record << "</array></plist>";
    }

    const platform::SavePanelRequest& lastPanel() { return testsupport::scriptedPrompts().shownPanels().back().request; }

    fs::path folder_;
    MATRIX__View m_;
    const ScopedPreference interval_{CFSTR("Matrix"), CFSTR("continuous_update_interval")};
};

platform::AccessoryControl box(bool on)
{
    platform::AccessoryControl control;
    control.choice = on ? 1 : 0;
    return control;
}

}  // namespace

TEST_F(MatrixWebCommands, WebPageWritesThePageWithTheOptionsChosen)
{
    // Format, header and footer off, no zero cells on, cell movies off.
    answer("page.html", {box(false), box(false), box(true), box(false)});
    MATRIX__handle_command(m_, fourCharCode("MXhm"));
    const platform::SavePanelRequest& request = lastPanel();
    EXPECT_EQ(request.title, "Save Matrix As HTML Web Page...");
    EXPECT_EQ(request.proposedName, "Match.html");
    EXPECT_EQ(request.requiredExtension, "html");
    EXPECT_TRUE(request.directory.ends_with("/Sites"));
    ASSERT_EQ(request.accessory.size(), 4u);   // no selection: no "selected items only"
    const std::string page = read(folder_ / "page.html");
    EXPECT_EQ(page.rfind("\t<h2 class='matrixTitle'>Match</h2>", 0), 0u) << page;
    EXPECT_TRUE(contains(page, ">Attack</span></td>"));
    EXPECT_FALSE(fs::exists(folder_ / "page_Movies"));
    EXPECT_FALSE(m_.web_publishing);
    // The next panel starts from the page and the options just chosen.
    testsupport::scriptedPrompts().queueSavePanelAnswer({false, ""});
    MATRIX__handle_command(m_, fourCharCode("MXhm"));
    EXPECT_EQ(lastPanel().proposedName, "page.html");
    EXPECT_EQ(lastPanel().directory, folder_.string());
    EXPECT_EQ(lastPanel().accessory[1].choice, 0);
    EXPECT_EQ(lastPanel().accessory[2].choice, 1);
}

TEST_F(MatrixWebCommands, XmlAndPhoneCommandsWriteTheirDocuments)
{
    answer("data.xml");
    MATRIX__handle_command(m_, fourCharCode("MAXx"));
    EXPECT_EQ(lastPanel().title, "Save matrix as XML file...");
    EXPECT_EQ(lastPanel().proposedName, "Match.xml");
    EXPECT_TRUE(contains(read(folder_ / "data.xml"), "<name>Shot</name>"));
    answer("phone.html");
    MATRIX__handle_command(m_, fourCharCode("MXhi"));
    EXPECT_EQ(lastPanel().title, "Save matrix as iPhone formatted HTML web page...");
    EXPECT_TRUE(contains(read(folder_ / "phone.html"), "\t<h1>Match</h1>\n"));
    EXPECT_TRUE(CFEqual(m_.export_iphone_html_and_movies.get(),
                        CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
                            nullptr, text((folder_ / "phone.html").c_str()).get(), kCFURLPOSIXPathStyle, false))
                            .get()));
}

TEST_F(MatrixWebCommands, ACancelledPanelLeavesContinuousPublishingRunning)
{
    interval_.setDouble(0.05);
    answer("live.xml");
    m_.save_as_xml_continuous();
    testsupport::scriptedPrompts().queueSavePanelAnswer({false, ""});
    MATRIX__handle_command(m_, fourCharCode("MXhm"));
    EXPECT_FALSE(m_.web_publishing);
    m_.set_Title(text("After cancel").get());
    m_.changed_since_export = true;
    EXPECT_TRUE(testsupport::runUntil([&] { return contains(read(folder_ / "live.xml"), "<name>After cancel</name>"); }));
}

TEST_F(MatrixWebCommands, WithoutTimelineNothingIsAsked)
{
    MATRIX__View lone;
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_FALSE(lone.save_as_xml_and_movies());
    EXPECT_TRUE(testsupport::scriptedPrompts().shownPanels().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "You must be linked to a timeline to save movies");
}

TEST_F(MatrixWebCommands, ContinuousXmlRewritesTheFileWhenTheMatrixChanges)
{
    interval_.setDouble(0.05);
    answer("live.xml");
    MATRIX__handle_command(m_, fourCharCode("MXcx"));
    EXPECT_EQ(lastPanel().title, "Save matrix as XML formatted file...");
    EXPECT_TRUE(m_.web_continuous);
    const fs::path file = folder_ / "live.xml";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder_ / "live(--temp--).xml"));
    EXPECT_FALSE(m_.web_publishing);
    EXPECT_FALSE(contains(read(file), "<name>Renamed</name>"));

    m_.set_Title(text("Renamed").get());
    m_.changed_since_export = true;
    EXPECT_TRUE(testsupport::runUntil([&] { return contains(read(file), "<name>Renamed</name>"); }));
    EXPECT_FALSE(m_.changed_since_export);

    // Asked again: Cancel keeps the publication as it is.
    testsupport::scriptedPrompts().queueAnswer(1);
    EXPECT_FALSE(m_.save_as_xml_continuous());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Do you wish to continue?");
    EXPECT_TRUE(m_.web_continuous);

    MATRIX__handle_command(m_, fourCharCode("MXcS"));
    EXPECT_FALSE(m_.web_continuous);
    EXPECT_FALSE(m_.web_timer);
}

TEST_F(MatrixWebCommands, ContinuousPublishingWaitsWhileCaptureIsBehindLive)
{
    interval_.setDouble(0.05);
    bool behind = true;
    int asked = 0;
    analysisServices().captureBehindLive = [&] {
        ++asked;
        return behind;
    };
    answer("live.xml");
    m_.save_as_xml_continuous();
    m_.set_Title(text("Later").get());
    m_.changed_since_export = true;
    const fs::path file = folder_ / "live.xml";
    ASSERT_TRUE(testsupport::runUntil([&] { return asked >= 3; }));
    EXPECT_FALSE(contains(read(file), "<name>Later</name>"));
    EXPECT_TRUE(m_.changed_since_export);
    behind = false;
    EXPECT_TRUE(testsupport::runUntil([&] { return contains(read(file), "<name>Later</name>"); }));
    analysisServices().captureBehindLive = [] { return false; };
}

TEST_F(MatrixWebCommands, FinishedExportsRepublishOnlyTheirOwnPage)
{
    answer("live.xml");
    m_.save_as_xml_continuous();
    MATRIX__View other;
    other.web_publishing = true;
    m_.web_publishing = true;   // movies of the page are still being made
    m_.set_Title(text("Meanwhile").get());
    m_.changed_since_export = true;
    const std::string page = (folder_ / "live.xml").string();

    MATRIX__start_export_if_path(text((folder_ / "elsewhere.xml").c_str()).get());
    EXPECT_FALSE(other.web_publishing);
    EXPECT_FALSE(contains(read(page), "<name>Meanwhile</name>"));

    m_.web_publishing = true;
    MATRIX__start_export_if_path(text(page.c_str()).get());
    EXPECT_TRUE(contains(read(page), "<name>Meanwhile</name>"));
}

// The cell movies of a publication: cut from the timeline's movie (4 s; later instances are left
// out) into the folder beside the page, recorded in its "info.plist"; the analyst's own files in
// that folder stay, and only movies an earlier record names in the folder are removed.
TEST_F(MatrixWebCommands, CellMoviesGoIntoTheFolderBesideThePage)
{
    ASSERT_NO_FATAL_FAILURE(linkTestMovie());

    const fs::path movies = folder_ / "data_Movies";
    fs::create_directories(movies);
    std::ofstream(movies / "mine.mov") << "the analyst's";
    std::ofstream(movies / "Mov9,9.mov") << "an old cell";
    earlierRecord(movies, {"Mov9,9.mov", "../outside.mov"});
    std::ofstream(folder_ / "outside.mov") << "not ours";
    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("SAVE__WX_create_movie_totals"));
    MATRIX__observe_export_list();
    answer("data.xml");
    MATRIX__handle_command(m_, fourCharCode("MAXx"));

    const std::string page = read(folder_ / "data.xml");
    EXPECT_TRUE(contains(page, "<movie>data_Movies/Mov0,0.mp4</movie>")) << page;
    const std::string record = read(movies / "info.plist");
    // Shot in Attack: instances at 0-10, 10-20 and 50-60 s; only the first lies in the movie.
    EXPECT_TRUE(contains(record, "<string>Mov0,0.mp4</string>")) << record;
    std::string bare = record;
    std::erase_if(bare, [](char c) { return c == '\n' || c == '\t'; });
    EXPECT_TRUE(contains(bare, "<array><real>0</real><real>20</real></array><array><real>50</real><real>60</real></array>"))
        << record;
    EXPECT_TRUE(contains(bare, "<key>source_path</key><string>" QUILL_FIXTURES_DIR "/movies/testcard.mp4</string>"))
        << record;
    EXPECT_TRUE(contains(record, "<string>Mov_C0.mp4</string>"));
    EXPECT_TRUE(contains(record, "<string>Mov_R1.mp4</string>"));
    EXPECT_TRUE(fs::exists(movies / "mine.mov"));
    EXPECT_TRUE(fs::exists(folder_ / "outside.mov"));
    EXPECT_FALSE(fs::exists(movies / "Mov9,9.mov"));
    ASSERT_NE(m_.web_export_id, 0u);
    const ExportListRow* row = NSWindowController_mutliple_progress_WX::sharedManager()->row(m_.web_export_id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->path, (folder_ / "data.xml").string());
    // The publication ends with its exports, however they end: a failed one too.
    NSWindowController_mutliple_progress_WX::sharedManager()->errorExport(m_.web_export_id, "failed");
    EXPECT_TRUE(testsupport::runUntil([&] { return !m_.web_publishing; }, 60));

    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("SAVE__WX_create_movie_totals"));
    NSWindow::fromWindowRef(timeline.source_movie_window())->close();
}

// A cell whose movie an earlier publication made under another name (the cell moved) gets a copy
// of that file instead of a new export.
TEST_F(MatrixWebCommands, AMovedCellCopiesItsEarlierMovie)
{
    ASSERT_NO_FATAL_FAILURE(linkTestMovie());
    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("SAVE__WX_create_movie_totals"));
    MATRIX__observe_export_list();
    const auto publish = [&] {
        answer("data.xml");
        MATRIX__handle_command(m_, fourCharCode("MAXx"));
        ASSERT_NE(m_.web_export_id, 0u);
        NSWindowController_mutliple_progress_WX::sharedManager()->errorExport(m_.web_export_id, "failed");
        ASSERT_TRUE(testsupport::runUntil([&] { return !m_.web_publishing; }, 60));
    };
    publish();

    const fs::path movies = folder_ / "data_Movies";
    std::string record = read(movies / "info.plist");
    const std::string key = "<string>Mov0,0.mp4</string>";
    ASSERT_NE(record.find(key), std::string::npos) << record;
    record.replace(record.find(key), key.size(), "<string>Mov7,7.mp4</string>");
    std::ofstream(movies / "info.plist") << record;
    std::ofstream(movies / "Mov7,7.mp4") << "the earlier cell movie";
    fs::remove(movies / "Mov0,0.mp4");
    publish();

    EXPECT_EQ(read(movies / "Mov0,0.mp4"), "the earlier cell movie");
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("SAVE__WX_create_movie_totals"));
    NSWindow::fromWindowRef(timeline.source_movie_window())->close();
}

// A web movie set publication: each cell gets its three versions and a reference movie under the
// cell's own name; when unused movies are removed, reference movies (named MovR...) stay.
TEST_F(MatrixWebCommands, AWebMovieSetKeepsItsReferenceMoviesWhenUnusedMoviesGo)
{
    ASSERT_NO_FATAL_FAILURE(linkTestMovie());
    const fs::path movies = folder_ / "web_Movies";
    fs::create_directories(movies);
    std::ofstream(movies / "MovR1.mov") << "an earlier reference movie";
    std::ofstream(movies / "Mov9,9.mov") << "an old cell";
    earlierRecord(movies, {"Mov9,9.mov", "MovR1.mov"});
    MATRIX__observe_export_list();
    const auto page = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, text((folder_ / "web.html").c_str()).get(), kCFURLPOSIXPathStyle, false));
    ASSERT_TRUE(m_.save_web_movies(page.get(), fourCharCode("WBWX"), true, -1, nullptr, CFSTR("mov"), false));

    const std::string record = read(movies / "info.plist");
    for (const char* version : {"Mov0,0d.m4v", "Mov0,0i.m4v", "Mov0,0c.3gp"})
        EXPECT_TRUE(contains(record, std::string("<string>") + version + "</string>")) << version;
    EXPECT_TRUE(fs::exists(movies / "Mov0,0.mov")) << "the cell's reference movie";
    EXPECT_TRUE(fs::exists(movies / "MovR1.mov"));
    EXPECT_FALSE(fs::exists(movies / "Mov9,9.mov"));
    NSWindowController_mutliple_progress_WX::sharedManager()->errorExport(m_.web_export_id, "failed");
    EXPECT_TRUE(testsupport::runUntil([&] { return !m_.web_publishing; }, 60));
    NSWindow::fromWindowRef(timeline.source_movie_window())->close();
}

// ---- Ranges of the cell movies ----

class MatrixWebMovieRanges : public MatrixTest {};

TEST_F(MatrixWebMovieRanges, MarkedInstancesMergeIntoSortedRanges)
{
    using Ranges = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> instances;   // on one row, in this order
        double gap;
        Ranges expected;
    };
    const Case cases[] = {
        {"touching", {{10, 20}, {20, 30}}, 0, {{10, 30}}},
        {"apart", {{10, 20}, {20.5, 30}}, 0, {{10, 20}, {20.5, 30}}},
        {"within the gap", {{10, 20}, {20.5, 30}}, 1, {{10, 30}}},
        {"bridging two", {{0, 5}, {10, 15}, {4, 11}}, 0, {{0, 15}}},
        {"covered", {{0, 50}, {10, 15}}, 0, {{0, 50}}},
        {"out of order", {{40, 45}, {0, 5}, {20, 25}}, 0, {{0, 5}, {20, 25}, {40, 45}}},
    };
    SInt32 row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MATRIX__View m;
        m.timeline_number = timeline.window_unique_number();
        // Only the instances of this case stay marked.
        MATRIX__View::remove_all_instance_flags(&timeline);
        m.Deselect_all_matrix_instances();
        ++row;
        for (const auto& [start, end] : c.instances) {
            const SInt32 n = add(row, start, end, {});
            timeline.Get_instance_struct_Handle(row, n)->matrix_selected = 1;
        }
        EXPECT_EQ(m.create_array_grouped_start_end_times(c.gap), c.expected);
    }
}

TEST_F(MatrixWebMovieRanges, UnmarkedAndDeletedInstancesAreLeftOut)
{
    MATRIX__View m;
    m.timeline_number = timeline.window_unique_number();
    const SInt32 kept = add(1, 10, 20, {});
    add(1, 30, 40, {});
    const SInt32 gone = add(1, 50, 60, {});
    timeline.Get_instance_struct_Handle(1, kept)->matrix_selected = 1;
    timeline.Get_instance_struct_Handle(1, gone)->matrix_selected = 1;
    timeline.Remove_Instance(1, gone);
    EXPECT_EQ(m.create_array_grouped_start_end_times(0), (std::vector<std::pair<double, double>>{{10, 20}}));
}
