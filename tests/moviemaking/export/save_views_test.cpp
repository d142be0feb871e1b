// The accessory views of the save panels: the confirmed file name, the choice of export format
// remembered by name, the narrowed lists, the matrix publication options through a panel, and the
// web address of a page, and the format choice as a view of its own.
#include "moviemaking/export/matrix_save_views.h"
#include "moviemaking/export/movie_export_settings_view.h"
#include "moviemaking/export/movie_export_view.h"
#include "moviemaking/export/save_views.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "support/environment.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr OSType code(const char (&c)[5])
{
    return OSType(UInt8(c[0])) << 24 | OSType(UInt8(c[1])) << 16 | OSType(UInt8(c[2])) << 8 | OSType(UInt8(c[3]));
}

NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }

std::vector<std::string> descriptions(CFArrayRef list)
{
    std::vector<std::string> out;
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, i));
        out.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("description")))));
    }
    return out;
}

std::vector<OSType> subtypes(CFArrayRef list)
{
    std::vector<OSType> out;
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, i));
        SInt64 subtype = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(entry, CFSTR("subtype"))), kCFNumberSInt64Type, &subtype);
        out.push_back(OSType(subtype));
    }
    return out;
}

std::string chosenName(Save_View_Export_WX& view)
{
    auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(view.availableComponents(), view.movie_export_selection()));
    return CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("name"))));
}

class SaveViews : public testing::Test {
protected:
    SaveViews()
    {
        char name[] = "/tmp/save-views-XXXXXX";
        folder_ = mkdtemp(name);
        for (const char* key : {"SAVE__WX_movie_export_name", "SAVE__WX_movie_export_default", "SAVE__WX_available_components",
                                "SAVE__WX_create_individual_instances", "SAVE__WX_number_of_instances",
                                "SAVE__WX_create_movie_totals", "SAVE__WX_create_movie_instance_totals",
                                "SAVE__WX_capture_flatline", "SAVE__WX_capture_extra_compression"})
            defaults()->removeObjectForKey(__CFStringMakeConstantString(key));
        testsupport::scriptedPrompts().reset();
    }
    ~SaveViews() override
    {
        testsupport::scriptedPrompts().reset();
        fs::remove_all(folder_);
    }

    fs::path folder_;
};

}  // namespace

TEST_F(SaveViews, ConfirmedNamesLoseForbiddenCharactersAndCanBeNumbered)
{
    std::ofstream(folder_ / "game.mov") << "x";
    std::ofstream(folder_ / "set (2).mov") << "x";
    std::ofstream(folder_ / "set (3).mov") << "x";
    struct Case {
        const char* typed;
        bool confirmed;
        bool index;
        const char* expected;
    };
    const Case cases[] = {
        {"a:b/c", false, false, "a:b/c"},
        {"a:b/c", true, false, "abc"},
        {"it's \"here\"; & now!~", true, false, "its here  now"},
        {"game", true, false, "game"},
        {"game", true, true, "game (2)"},
        {"set (2)", true, true, "set (4)"},
        {"fresh", true, true, "fresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Save_View_WX view;
        view.index_filename_if_file_exists = c.index;
        const std::string panel = (folder_ / (std::string(c.typed) + ".mov")).string();
        EXPECT_EQ(view.panel_userEnteredFilename_confirmed(c.typed, c.confirmed, panel), c.expected);
        EXPECT_FALSE(c.confirmed && view.index_filename_if_file_exists);
    }
}

TEST_F(SaveViews, ExportListIsSortedAndItsChoiceRememberedByName)
{
    Save_View_Export_WX view;
    const std::vector<std::string> shown = descriptions(view.availableComponents());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
    for (const std::string& description : shown)
        EXPECT_EQ(description.front(), ' ') << description;   // the base view has no prefix

    // Nothing remembered and no default: the first entry.
    EXPECT_EQ(view.movie_export_selection(), 0);
    // The default subtype picks its entry by name, which is then remembered.
    const SInt32 subtype = SInt32(code("M4VP"));
    auto mpeg4 = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &subtype));
    defaults()->setObject_forKey(mpeg4.get(), kSaveViewMovieExportDefault);
    EXPECT_EQ(chosenName(view), "MPEG-4");
    EXPECT_EQ(view.movie_type(), code("M4VP"));
    EXPECT_EQ(CFStringToUTF8(view.movie_extension()), "mp4");
    // A remembered name that is not offered falls back to the first entry.
    Save_View_Export_Timeline_WX timeline;
    defaults()->setObject_forKey(CFSTR("Web export (slow)"), kSaveViewMovieExportName);
    EXPECT_EQ(timeline.movie_export_selection(), 0);
    view.setMovie_export_selection(99);
    EXPECT_TRUE(CFEqual(defaults()->objectForKey(kSaveViewMovieExportName), CFSTR("Web export (slow)")));
}

TEST_F(SaveViews, NarrowedListsKeepTheirFormats)
{
    Save_View_Export_WX all;
    Save_View_Export_Timeline_WX timeline;
    Save_View_Matrix_Continuous_WX phone;
    Save_View_Matrix_XML_WX xml;
    auto has = [](const std::vector<OSType>& list, OSType type) { return std::find(list.begin(), list.end(), type) != list.end(); };
    const std::vector<OSType> every = subtypes(all.availableComponents());
    for (OSType type : {code("MooV"), code("M4VP"), code("3gpp"), code("WBWX"), OSType(0)})
        EXPECT_TRUE(has(every, type));
    EXPECT_FALSE(has(every, code("AVF ")));   // only when allowed
    const std::vector<OSType> movies = subtypes(timeline.availableComponents());
    EXPECT_TRUE(has(movies, code("MooV")));
    for (OSType type : {code("3gpp"), code("WBWX"), OSType(0)})
        EXPECT_FALSE(has(movies, type));
    const std::vector<OSType> phones = subtypes(phone.availableComponents());
    for (OSType type : phones)
        EXPECT_TRUE(type == 0 || type == code("M4V ") || type == code("M4VP") || type == code("MooV") || type == code("WBWX") ||
                    type == code("iphE"));
    EXPECT_FALSE(has(phones, code("3gpp")));
    EXPECT_EQ(subtypes(xml.availableComponents()).size(), every.size());
    // An exporter whose extension is "m4v" is offered with "mov".
    EXPECT_EQ(Save_View_Export_WX::movieExportExtension({"x", 0, 0, 0, "m4v "}), "mov");
}

// The capture view writes its defaults once, offers the movie exporters and keeps its flatten and
// extra-compression choices only while extra compression is allowed.
TEST_F(SaveViews, TheCaptureViewKeepsItsChoicesOnlyWhileExtraCompressionIsAllowed)
{
    defaults()->setBool_forKey(true, kCaptureFlatten);
    Save_View_Capture_WX capture;
    Save_View_Export_Timeline_WX timeline;
    EXPECT_EQ(subtypes(capture.availableComponents()), subtypes(timeline.availableComponents()));
    EXPECT_TRUE(defaults()->boolForKey(kCaptureFlatten)) << "a default present is kept";
    EXPECT_FALSE(defaults()->boolForKey(kCaptureExtraCompression));
    EXPECT_EQ(capture.movie_type(), code("M4VP")) << "the capture default chooses MPEG-4";

    // Not allowed: both answer false whatever the defaults hold, and nothing is stored.
    defaults()->setBool_forKey(true, kCaptureExtraCompression);
    EXPECT_FALSE(capture.flatten_export());
    EXPECT_FALSE(capture.extra_compression());
    capture.setExtra_compression(false);
    EXPECT_TRUE(defaults()->boolForKey(kCaptureExtraCompression));
    capture.setExtra_compression_warning("only with the device's own compression");
    platform::AccessoryView shown = capture.accessory();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_FALSE(shown[1].enabledIn(shown));
    EXPECT_FALSE(shown[2].enabledIn(shown));
    EXPECT_EQ(shown[3].text, "only with the device's own compression");
    shown[1].choice = 0;
    shown[2].choice = 0;
    capture.take_answer(shown);
    EXPECT_TRUE(defaults()->boolForKey(kCaptureExtraCompression));
    EXPECT_TRUE(defaults()->boolForKey(kCaptureFlatten));

    // Allowed: the answer is stored; flatten follows only while extra compression is ticked.
    capture.setAllow_extra_compression(true);
    capture.setExtra_compression_warning("");
    EXPECT_TRUE(capture.flatten_export());
    EXPECT_TRUE(capture.extra_compression());
    const struct {
        int extra;
        int flatten;
        bool storedExtra;
        bool storedFlatten;
    } cases[] = {{1, 0, true, false}, {0, 1, false, false}, {1, 1, true, true}};
    for (const auto& c : cases) {
        shown = capture.accessory();
        ASSERT_EQ(shown.size(), 3u) << "no warning text without one";
        shown[1].choice = c.extra;
        shown[2].choice = c.flatten;
        EXPECT_EQ(shown[2].enabledIn(shown), c.extra == 1);
        capture.take_answer(shown);
        EXPECT_EQ(capture.extra_compression(), c.storedExtra) << c.extra << c.flatten;
        EXPECT_EQ(capture.flatten_export(), c.storedFlatten) << c.extra << c.flatten;
    }
}

// A remembered name that the capture view does not offer falls back to its first entry, whose name
// is remembered once the view is shown.
TEST_F(SaveViews, TheCaptureViewRemembersTheFormatItShows)
{
    defaults()->setObject_forKey(CFSTR("Web export (slow)"), kSaveViewMovieExportName);
    Save_View_Capture_WX capture;
    EXPECT_EQ(capture.movie_export_selection(), 0);
    capture.accessory();
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(defaults()->objectForKey(kSaveViewMovieExportName))), chosenName(capture));
}

TEST_F(SaveViews, XmlPanelAnswersTheInstanceMoviesChosen)
{
    struct Case {
        bool individual;
        const char* count;
        bool totals;
        SInt32 instances;
        bool instance_totals;
    };
    const Case cases[] = {
        {false, "4", true, -1, false},   // instance totals need individual instances
        {true, "4", true, 4, true},
        {true, "0", false, 0, false},
        {true, "many", false, 9, false},  // not a number: the count stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        defaults()->removeObjectForKey(CFSTR("SAVE__WX_number_of_instances"));
        platform::SavePanelAnswer reply{true, (folder_ / "m.xml").string()};
        platform::AccessoryControl format, movies, individual, count, totals;
        movies.choice = 1;
        individual.choice = c.individual;
        count.text = c.count;
        totals.choice = c.totals;
        reply.accessory = {format, movies, individual, count, totals};
        testsupport::scriptedPrompts().queueSavePanelAnswer(reply);
        KQMatrixPublishChoice choice;
        KQSaveDialogue dialogue;
        dialogue.type = "xml";
        auto url = CFRef<CFURLRef>::adopt(create_url_using_save_dialogue_xml_cocoa(dialogue, false, choice));
        ASSERT_TRUE(url);
        const auto& shown = testsupport::scriptedPrompts().shownPanels().back().request.accessory;
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown[3].enabledBy, 2);
        EXPECT_TRUE(choice.cell_movies);
        EXPECT_EQ(choice.instance_count, c.instances);
        EXPECT_EQ(choice.instance_totals, c.instance_totals);
    }
}

TEST_F(SaveViews, WebAddressOfAPageUnderASitesFolder)
{
    const ScopedPreference local(CFSTR("Web"), CFSTR("local_sites_folder"));
    const ScopedPreference system(CFSTR("Web"), CFSTR("system_sites_folder"));
    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Web"), CFSTR("local_sites_folder"), CFSTR("/home/ann/Sites/"));
    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Web"), CFSTR("system_sites_folder"), CFSTR("/var/www/html/"));
    Save_View_Web_WX view;
    view.http_local_computer_name = "box.local";
    view.user_short_name = "ann";
    struct Case {
        const char* folder;
        const char* file;
        SInt32 port;
        const char* address;
    };
    const Case cases[] = {
        {"", "/home/ann/Sites/match/page one.html", 80, "http://box.local/~ann/match/page%20one.html"},
        {"/home/ann/sites", "/elsewhere/p.html", 80, "http://box.local/~ann/p.html"},
        {"", "/var/www/html/p&q.html", 8080, "http://box.local:8080/p%26q.html"},
        {"", "/tmp/p.html", 80, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        view.local_port = c.port;
        const KQWebAddress address = view.calc_website_address(c.folder, c.file);
        EXPECT_EQ(address.address, c.address);
        if (!*c.address)
            EXPECT_EQ(address.shown, "Your current file location is not expected to be available on your local network");
    }
    view.http_local_computer_name.clear();
    EXPECT_EQ(view.calc_website_address("", "/home/ann/Sites/p.html").shown,
              "Enable web sharing in system preferences to view local web address.");
}

TEST_F(SaveViews, MovieExportViewOffersOnlyTheChoicesThatApply)
{
    struct Case {
        const char* name;
        bool timeline, overlay, drawings;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"none offered", false, false, false, 0},
        {"overlay only", false, true, false, 1},
        {"all", true, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"convertMovie.includeDrawings", "convertMovie.overlayText", "convertMovie.placeInPackage"})
            defaults()->setBool_forKey(true, __CFStringMakeConstantString(key));
        KQExportMovieViewController view;
        view.timelineMovie = c.timeline;
        view.allowOverlayText = c.overlay;
        view.allowIncludeDrawings = c.drawings;
        view.loadSettingsFromUserDefaults();
        EXPECT_EQ(view.moviePackage, c.timeline);
        EXPECT_EQ(view.overlayText, c.overlay);
        EXPECT_EQ(view.includeDrawings, c.drawings);
        EXPECT_EQ(view.accessory().size(), 1 + c.boxes);
        // Unticked in the panel: only the offered choices are stored.
        std::vector<platform::AccessoryControl> answer(1 + c.boxes);
        view.take_answer(answer);
        view.saveSettingsToUserDefaults();
        EXPECT_EQ(defaults()->boolForKey(CFSTR("convertMovie.placeInPackage")), !c.timeline);
        EXPECT_EQ(defaults()->boolForKey(CFSTR("convertMovie.overlayText")), !c.overlay);
        EXPECT_EQ(defaults()->boolForKey(CFSTR("convertMovie.includeDrawings")), !c.drawings);
    }
    for (const char* key : {"convertMovie.includeDrawings", "convertMovie.overlayText", "convertMovie.placeInPackage"})
        defaults()->removeObjectForKey(__CFStringMakeConstantString(key));
}

TEST_F(SaveViews, MovieExportViewStartsOnMpeg4AndThenOnTheFormatChosenLast)
{
    defaults()->removeObjectForKey(kSaveViewMovieExportName);
    defaults()->removeObjectForKey(kSaveViewMovieExportDefault);
    {
        KQExportMovieViewController first;
        EXPECT_EQ(chosenName(first), "MPEG-4");
        EXPECT_EQ(first.updateExtension("game.mov"), "game.mp4");
        const std::vector<std::string> offered = descriptions(first.availableComponents());
        const auto iPhone = std::find(offered.begin(), offered.end(), "Movie to iPhone");
        ASSERT_NE(iPhone, offered.end());
        first.setMovie_export_selection(iPhone - offered.begin());
    }
    KQExportMovieViewController next;
    EXPECT_EQ(chosenName(next), "iPhone");
}

TEST_F(SaveViews, MovieExportViewKeepsItsFormatNameAndExtension)
{
    defaults()->setObject_forKey(CFSTR("HD 720 Fast"), kSaveViewMovieExportName);
    KQExportMovieViewController view;
    EXPECT_EQ(chosenName(view), "HD 720 Fast");
    view.hideAVFExport();
    for (const std::string& description : descriptions(view.availableComponents())) {
        EXPECT_TRUE(description.rfind("Movie to ", 0) == 0 || description.rfind("Sound to ", 0) == 0) << description;
        EXPECT_EQ(description.find("HD 720"), std::string::npos);
    }
    EXPECT_TRUE(CFEqual(defaults()->objectForKey(kSaveViewMovieExportName), CFSTR("HD 720 Fast")));
    EXPECT_EQ(view.movie_export_selection(), 0);

    view.setMovie_export_selection(view.availableComponentsStartIndex);
    defaults()->setObject_forKey(CFSTR("MPEG-4"), kSaveViewMovieExportName);
    view.timelineMovie = true;
    EXPECT_EQ(view.updateExtension("game.mov"), "game.mp4");
    view.moviePackage = true;
    EXPECT_EQ(view.updateExtension("game.mov"), "game.WQpkg");
    view.moviePackage = false;
    EXPECT_EQ(view.updateExtension("game.WQpkg"), "game.mp4");
    EXPECT_EQ(view.updateExtension(""), "");
}

TEST_F(SaveViews, TheSettingsViewHandsOverTheFormatChosenLastWhetherEnabledOrNot)
{
    // Settings kept from an earlier session for the movie exporter.
    auto kept = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const SInt64 movieType = code("MooV"), maker = code("appl");
    CFDictionarySetValue(kept.get(), CFSTR("subtype"), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &movieType)).get());
    CFDictionarySetValue(kept.get(), CFSTR("manufacturer"), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &maker)).get());
    const UInt8 bytes[] = {7, 0, 9};
    CFDictionarySetValue(kept.get(), CFSTR("settings"), CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, 3)).get());
    const void* entries[] = {kept.get()};
    defaults()->setObject_forKey(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, entries, 1, &kCFTypeArrayCallBacks)).get(),
                                 CFSTR("SAVE__WX_available_components"));

    KQMovieExportSettingsViewController view;
    view.setAllowAVF(false);
    EXPECT_EQ(view.movieExportSettings().exporterType, code("M4VP")) << "until a format is chosen";
    EXPECT_STREQ(KQMovieExportSettingsViewController::nibName(), "MovieExportSettingsView");
    const std::vector<OSType> offered = subtypes(view.availableComponents());
    auto indexOf = [&](OSType type) { return CFIndex(std::find(offered.begin(), offered.end(), type) - offered.begin()); };
    ASSERT_LT(indexOf(code("M4VP")), CFIndex(offered.size()));
    ASSERT_LT(indexOf(code("MooV")), CFIndex(offered.size()));

    view.setMovie_export_selection(indexOf(code("M4VP")));
    const KQMovieExportSettings first = view.movieExportSettings();
    view.setMovie_export_selection(indexOf(code("MooV")));
    const KQMovieExportSettings second = view.movieExportSettings();
    EXPECT_EQ(first.exporterType, code("M4VP"));
    EXPECT_EQ(first.fileExtension, "mp4");
    EXPECT_TRUE(first.settings.empty());
    EXPECT_EQ(second.exporterType, code("MooV"));
    EXPECT_EQ(second.fileExtension, "mov");
    EXPECT_EQ(second.settings, std::vector<UInt8>(bytes, bytes + 3));

    view.setEnabled(false);
    EXPECT_EQ(view.movieExportSettings().exporterType, code("MooV"));
    const platform::AccessoryView disabled = view.accessory();
    ASSERT_EQ(disabled.size(), 1u);
    EXPECT_FALSE(disabled[0].enabledIn(disabled));
    EXPECT_EQ(disabled[0].choice, indexOf(code("MooV")));
    view.setEnabled(true);
    const platform::AccessoryView enabled = view.accessory();
    EXPECT_TRUE(enabled[0].enabledIn(enabled));
}
