// The comma-separated Fairplay import over the prompt service, the preference store and the
// import's timeline windows.
#include "importers/fairplay/fairplay_comma_import.h"

#include "core/text/translation.h"
#include "importers/fairplay/fairplay_import.h"
#include "importers/shared/import_failures.h"
#include "importers/shared/import_timeline.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/services.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/windows/window.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

using FairplayPrefs = Quillmatch_Preferences;

CFStringRef fairplayPane() { return CFSTR("Imports"); }

constexpr int kWindowStep = 210;
// The second half follows the first half's last clock time by this much on a shared axis.
constexpr double kHalfTimeGap = 60;

// The switches of the preference pane, in the order the accessory shows them.
constexpr std::array<const char*, 9> kSwitchKeys{
    "Fairplay_Rugby__Use_2_timelines",         "Fairplay_Rugby__Link_movies_after_import",
    "Fairplay_Rugby__Rows__Show_Player_Rows",  "Fairplay_Rugby__Rows__Show_Team_Rows",
    "Fairplay_Rugby__Labels__Show_Team",       "Fairplay_Rugby__Labels__Show_Player",
    "Fairplay_Rugby__Labels__Show_Type",       "Fairplay_Rugby__Labels__Show_Description",
    "Fairplay_Rugby__Labels__Show_Zone"};
constexpr std::array<const char*, 9> kSwitchTitles{
    "Use 2 timelines",      "Link movies after import", "Player rows",     "Team rows",  "Team labels",
    "Player labels",        "Type labels",              "Description labels", "Zone labels"};
constexpr std::array<const char*, 2> kTimeKeys{"Fairplay_Rugby__Lead_Time", "Fairplay_Rugby__Lag_Time"};
constexpr std::array<const char*, 2> kColourKeys{"Fairplay_Rugby__Team_1_color", "Fairplay_Rugby__Team_2_color"};

CFRef<CFStringRef> commaText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string commaTranslated(CFStringRef english)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english)).get());
}

bool isLineNumber(const std::string& text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < ':'; });
}

// A stored colour, or none.
std::optional<RGBColor> storedTeamColour(const char* key)
{
    NSColor* colour = FairplayPrefs::color_forPane_withKey(fairplayPane(), commaText(key).get());
    if (!colour)
        return std::nullopt;
    const auto component = [](CGFloat c) { return static_cast<UInt16>(std::clamp(c, 0.0, 1.0) * 65535.0 + 0.5); };
    const RGBColor rgb{component(colour->redComponent()), component(colour->greenComponent()),
                       component(colour->blueComponent())};
    CFRelease(colour);
    return rgb;
}

std::string teamColourText(const char* key)
{
    const std::optional<RGBColor> colour = storedTeamColour(key);
    if (!colour)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour->red >> 8, colour->green >> 8, colour->blue >> 8);
    return text;
}

// "#RRGGBB" (the "#" optional) as a colour; none for any other text.
std::optional<RGBColor> parsedTeamColour(std::string text)
{
    if (!text.empty() && text.front() == '#')
        text.erase(0, 1);
    if (text.size() != 6 || !std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    const auto component = [&](std::size_t at) { return static_cast<UInt16>(std::stoi(text.substr(at, 2), nullptr, 16) * 257); };
    return RGBColor{component(0), component(2), component(4)};
}

}  // namespace

// The preferences of one import, read once.
struct Fairplay_Rugby::Options {
    std::array<bool, kSwitchKeys.size()> switches{};
    SInt32 lead = 0;
    SInt32 lag = 0;
    std::optional<RGBColor> otherTeamColour;
    std::optional<RGBColor> firstTeamColour;

    bool twoTimelines() const { return switches[0]; }
    bool linkMovies() const { return switches[1]; }
    bool playerRows() const { return switches[2]; }
    bool teamRows() const { return switches[3]; }
    // Labels of columns 3 to 7.
    bool labelOfColumn(std::size_t column) const { return switches[column + 1]; }

    static Options read()
    {
        Options options;
        for (std::size_t i = 0; i < kSwitchKeys.size(); ++i)
            options.switches[i] = FairplayPrefs::bool_forPane_withKey(fairplayPane(), commaText(kSwitchKeys[i]).get());
        options.lead = FairplayPrefs::int_forPane_withKey(fairplayPane(), commaText(kTimeKeys[0]).get());
        options.lag = FairplayPrefs::int_forPane_withKey(fairplayPane(), commaText(kTimeKeys[1]).get());
        options.otherTeamColour = storedTeamColour(kColourKeys[0]);
        options.firstTeamColour = storedTeamColour(kColourKeys[1]);
        return options;
    }
};

int Fairplay_Rugby::get_file_version_number(const std::string& text)
{
    constexpr std::array<const char*, 7> kHeadings{"Match", "StatType", "PenaltyReason", "Possession",
                                                   "PenaltyReasonId", "Qualifier4", "Y%"};
    return std::ranges::all_of(kHeadings, [&](const char* heading) { return text.find(heading) != std::string::npos; })
               ? 2
               : 1;
}

std::vector<Fairplay_Rugby::Line> Fairplay_Rugby::dataLinesOfText(const std::string& text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // A CRLF line end leaves its CR on the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::size_t from = 0;
        // A line of more than eight fields is no data line: its fields are not all taken apart.
        for (std::size_t piece = 0; from <= line.size() && fields.size() <= 8; ++piece) {
            std::size_t quote = line.find('"', from);
            const bool quoted = quote != std::string::npos;
            if (!quoted)
                quote = line.size();
            const std::string text_ = line.substr(from, quote - from);
            if (piece % 2 == 1) {
                fields.push_back(text_);
            } else {
                std::vector<std::string> parts;
                // Eleven parts leave nine fields at least, whatever is dropped.
                for (std::size_t at = 0; parts.size() <= 10;) {
                    const std::size_t comma = text_.find(',', at);
                    parts.push_back(text_.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
                    if (comma == std::string::npos)
                        break;
                    at = comma + 1;
                }
                // The text between a closing quote and the next comma, and between the last comma
                // and an opening quote, is dropped.
                if (piece > 0)
                    parts.erase(parts.begin());
                if (quoted && !parts.empty())
                    parts.pop_back();
                fields.insert(fields.end(), parts.begin(), parts.end());
            }
            from = quote + 1;
            if (!quoted)
                break;
        }
        if (fields.size() == 8 && isLineNumber(fields[0])) {
            Line data;
            std::ranges::move(fields, data.begin());
            lines.push_back(std::move(data));
        }
    }
    return lines;
}

double Fairplay_Rugby::timeStringToDouble(const std::string& clock)
{
    const auto digit = [&](std::size_t at) {
        const char c = clock[at];
        return c >= '0' && c <= '9' ? c - '0' : 0;
    };
    if (clock.size() == 5 && clock[2] == ':')
        return digit(0) * 600 + digit(1) * 60 + digit(3) * 10 + digit(4);
    if (clock.size() == 4 && clock[1] == ':')
        return digit(0) * 60 + digit(2) * 10 + digit(3);
    return -1;
}

std::string Fairplay_Rugby::removeDesctiptionTimeAndNumberFromString(const std::string& description)
{
    const auto digits = [](const std::string& text, std::size_t from, std::size_t count) {
        return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                           text.begin() + static_cast<std::ptrdiff_t>(from + count),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string text = description;
    if (text.size() > 6 && digits(text, 0, 2) && text[2] == ':' && digits(text, 3, 2) && text[5] == ' ')
        text.erase(0, 6);
    if (text.size() > 5 && digits(text, 0, 1) && text[1] == ':' && digits(text, 2, 2) && text[4] == ' ')
        text.erase(0, 5);
    if (text.size() > 4 && text[0] == '[' && digits(text, 1, 1) && text[2] == ']' && text[3] == ' ')
        text.erase(0, 4);
    if (text.size() >= 6 && text[0] == '[' && digits(text, 1, 2) && text[3] == ']' && text[4] == ' ')
        text.erase(0, 5);
    return text;
}

platform::AccessoryView Fairplay_Rugby::accessoryView()
{
    const Options options = Options::read();
    platform::AccessoryView view;
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
        platform::AccessoryControl box;
        box.kind = platform::AccessoryControl::Kind::checkBox;
        box.label = commaTranslated(commaText(kSwitchTitles[i]).get());
        box.choice = options.switches[i] ? 1 : 0;
        view.push_back(std::move(box));
    }
    const std::array<std::pair<const char*, std::string>, 4> fields{{
        {"Lead time (seconds)", std::to_string(options.lead)},
        {"Lag time (seconds)", std::to_string(options.lag)},
        {"Other team colour (#RRGGBB)", teamColourText(kColourKeys[0])},
        {"First team colour (#RRGGBB)", teamColourText(kColourKeys[1])},
    }};
    for (const auto& [title, value] : fields) {
        platform::AccessoryControl field;
        field.kind = platform::AccessoryControl::Kind::textField;
        field.label = commaTranslated(commaText(title).get());
        field.text = value;
        field.maxBytes = 16;
        view.push_back(std::move(field));
    }
    return view;
}

void Fairplay_Rugby::storeAccessory(const platform::AccessoryView& answered)
{
    if (answered.size() != kSwitchKeys.size() + kTimeKeys.size() + kColourKeys.size())
        return;
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i)
        FairplayPrefs::setBool_forPane_withKey_withBool(fairplayPane(), commaText(kSwitchKeys[i]).get(), answered[i].choice == 1);
    for (std::size_t i = 0; i < kTimeKeys.size(); ++i) {
        const std::string& text = answered[kSwitchKeys.size() + i].text;
        FairplayPrefs::setInt_forPane_withKey_withInt(fairplayPane(), commaText(kTimeKeys[i]).get(),
                                              static_cast<SInt32>(std::strtol(text.c_str(), nullptr, 10)));
    }
    for (std::size_t i = 0; i < kColourKeys.size(); ++i)
        if (const auto colour = parsedTeamColour(answered[kSwitchKeys.size() + kTimeKeys.size() + i].text))
            FairplayPrefs::setRGBColor_forPane_withKey_withColor(fairplayPane(), commaText(kColourKeys[i]).get(), *colour);
}

int Fairplay_Rugby::Get_File_Location()
{
    platform::OpenPanelRequest request;
    request.title = commaTranslated(CFSTR("Import"));
    request.accessory = accessoryView();
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return 1;
    storeAccessory(answer.accessory);
    c_import_file_location_URL = answer.path;
    return 0;
}

int Fairplay_Rugby::fetch_Import_Data()
{
    std::ifstream file(c_import_file_location_URL, std::ios::binary);
    if (!file)
        return 1;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    fp_import_type = get_file_version_number(text);
    if (fp_import_type == 2) {
        formTwoText = text;
        return 0;
    }
    c_data_Matrix = dataLinesOfText(text);
    return c_data_Matrix.empty() ? 1 : 0;
}

double Fairplay_Rugby::secondHalfShift() const
{
    // The second half follows the first on one axis only when its clock starts again.
    double firstHalfEnd = -1;
    double secondHalfStart = -1;
    for (const Line& line : c_data_Matrix) {
        const double clock = timeStringToDouble(line[2]);
        if (line[1] == "1")
            firstHalfEnd = std::max(firstHalfEnd, clock);
        else if (line[1] == "2" && clock >= 0 && (secondHalfStart < 0 || clock < secondHalfStart))
            secondHalfStart = clock;
    }
    return firstHalfEnd >= 0 && secondHalfStart >= 0 && secondHalfStart < firstHalfEnd ? firstHalfEnd + kHalfTimeGap : 0;
}

void Fairplay_Rugby::addInstanceForCode_forTimeline(const std::string& code, ImportTimeline& timeline, const Line& line,
                                                    double shift, const Options& options)
{
    const double clock = timeStringToDouble(line[2]) + shift;
    if (code.empty())
        return;
    const SInt32 row = timeline.rowNamed(commaText(code).get(), true);
    if (!row)
        return;
    if (!hasTeam1) {
        c_team_1_name = line[3];
        hasTeam1 = true;
    }
    const std::optional<RGBColor>& colour = line[3] == c_team_1_name ? options.firstTeamColour : options.otherTeamColour;
    if (colour)
        timeline.setRowColour(row, colour->red / 65535.0, colour->green / 65535.0, colour->blue / 65535.0);
    const SInt32 instance = timeline.addInstance(row, clock - options.lead, clock + options.lag);
    if (!instance)
        return;
    for (std::size_t column = 3; column <= 7; ++column) {
        const std::string text = column == 6 ? removeDesctiptionTimeAndNumberFromString(line[column]) : line[column];
        if (options.labelOfColumn(column) && !text.empty())
            timeline.addLabel(row, instance, commaText(text).get(), nullptr);
    }
}

void Fairplay_Rugby::addInstance_toTimeline_forPeriod(ImportTimeline& timeline, int half, int timelines,
                                                       const Options& options)
{
    const double shift = timelines == 1 ? secondHalfShift() : 0;
    for (const Line& line : c_data_Matrix) {
        if (timelines != 1 && line[1] != std::to_string(half))
            continue;
        const double lineShift = line[1] == "2" ? shift : 0;
        if (options.playerRows() && !line[4].empty())
            addInstanceForCode_forTimeline(line[4], timeline, line, lineShift, options);
        if (options.teamRows() && !line[3].empty())
            addInstanceForCode_forTimeline(line[3], timeline, line, lineShift, options);
    }
}

void Fairplay_Rugby::create_timelines()
{
    hasTeam1 = false;
    c_team_1_name.clear();
    c_windowVPosition = 100;
    const Options options = Options::read();
    const int count = options.twoTimelines() ? 2 : 1;
    const auto screens = platform::screens().screens();
    const double screenLeft = screens.empty() ? 0 : screens.front().visibleFrame.origin.x;
    std::vector<std::unique_ptr<ImportTimeline>> halves;
    for (int n = 1; n <= count; ++n) {
        std::unique_ptr<ImportTimeline> timeline(ImportTimeline::make());
        if (!timeline)
            break;
        std::string title = commaTranslated(CFSTR("Rugby Fairplay")) + " ";
        if (count == 2)
            title += commaTranslated(CFSTR("Half")) + " " + std::to_string(n);
        timeline->setTitle(commaText(title).get());
        addInstance_toTimeline_forPeriod(*timeline, n, count, options);
        halves.push_back(std::move(timeline));
    }
    if (std::ranges::none_of(halves, [](const auto& timeline) { return timeline->instanceCount() > 0; })) {
        for (const auto& timeline : halves)
            timeline->destroy();
        IMPORT__Tell_No_Data_In_File(c_import_file_location_URL, CFSTR("Fairplay"));
        return;
    }
    for (const auto& timeline : halves) {
        Tidy_up_Timeline_after_import_TL(timeline->window(), true);
        Rect structure{}, content{};
        if (GetWindowBounds(timeline->window(), kWindowStructureRgn, &structure) == noErr &&
            GetWindowBounds(timeline->window(), kWindowContentRgn, &content) == noErr)
            MoveWindow(timeline->window(), static_cast<SInt16>(screenLeft + content.left - structure.left),
                       static_cast<SInt16>(c_windowVPosition), false);
        c_windowVPosition += kWindowStep;
        timeline->show();
        if (Time_Line__* model = timeline->timeline()) {
            model->Sort_TiLi_Rows_by_Name();
            model->Sort_TiLi_Rows_by_Color();
        }
        if (options.linkMovies())
            importerServices().askToLinkMovie(timeline->window());
    }
}

void Fairplay_Rugby::import__Fairplay_Rugby()
{
    Fairplay_Rugby importer;
    if (importer.Get_File_Location() != 0)
        return;
    FairplayPrefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    if (importer.fetch_Import_Data() != 0) {
        IMPORT__Tell_No_Data_In_File(importer.c_import_file_location_URL, CFSTR("Fairplay"));
        return;
    }
    // A tab-delimited export goes to its own importer, whose formatter says what its columns mean.
    if (importer.fp_import_type == 2) {
        const auto data = KQImport::make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402(
            importer.formTwoText, importer.c_import_file_location_URL);
        if (!data) {
            IMPORT__Tell_No_Data_In_File(importer.c_import_file_location_URL, CFSTR("Fairplay"));
            return;
        }
        if (const CFRef<CFDictionaryRef> formatter = KQImport::get_data_importer_formatter_plist_1402())
            KQImport().importData(*data, formatter.get());
        return;
    }
    importer.create_timelines();
}
