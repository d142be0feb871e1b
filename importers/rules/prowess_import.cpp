// The Prowess import: the pasted rows, the options window and the import list.
#include "importers/rules/prowess_import.h"

#include "importers/shared/import_failures.h"

#include "core/text/translation.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/import_window_parts.h"
#include "platform/appkit/color_archiving.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/modal_panel.h"

#include <utility>

namespace {

// Fields of a taken-apart row (29 fields), counted from 0.
enum ProwessField : std::size_t {
    kPeriod = 2, kGameTime = 3, kTeam = 4, kNumber = 5, kPlayer = 6, kEvent = 7, kTeamCode = 14, kPlayerId = 15,
    kEventCode = 16, kPoints = 20, kTeam1Points = 21, kTeam2Points = 22, kTimeOfDay = 23, kKickType = 24,
    kErrors = 25, kBallGet = 26, kMark = 27, kFifty = 28,
};
constexpr std::size_t kFewestPastedFields = 17;
constexpr std::size_t kPastedFields = 25;
constexpr std::size_t kRowFields = 29;
constexpr std::size_t kSplitField = 4;
constexpr double kQuarterSeconds = 1800;

constexpr const char* kSwitchKeys[kProwessSwitches] = {
    "include_game_time", "include_team_name", "include_player_number", "include_player_name",
    "include_event_name", "include_team_code", "include_player_id", "include_event_code",
    "include_points_scored", "include_team_scores", "include_time_of_day", "include_kick_type",
    "include_errors", "include_ball_get_type", "include_mark_type", "include_offensive_defensive_50",
    "include_period", "include_First_Quarter_Labels", "include_Second_Quarter_Labels",
    "include_Third_Quarter_Labels", "include_Fourth_Quarter_Labels",
};
constexpr const char* kSwitchTitles[kProwessSwitches] = {
    "Game time", "Team name", "Player number", "Player name", "Event name", "Team code", "Player ID",
    "Event code", "Points scored", "Team scores", "Time of day", "Kick type", "Errors", "Ball get type",
    "Mark type", "Offensive or defensive 50", "Period", "First quarter", "Second quarter", "Third quarter",
    "Fourth quarter",
};
constexpr ProwessSwitch kQuarters[] = {ProwessSwitch::first_quarter, ProwessSwitch::second_quarter,
                                       ProwessSwitch::third_quarter, ProwessSwitch::fourth_quarter};

constexpr CGFloat kWidth = 460;
constexpr CGFloat kHeight = 470;
constexpr CGFloat kMargin = 20;

CFRef<CFStringRef> text(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

void tell(CFStringRef english)
{
    IMPORT__Tell_Failure(english);
}

// The text before the first separator and the text after it; all of it and nothing without one.
std::pair<std::string, std::string> cutAt(const std::string& whole, const std::string& separator)
{
    const std::size_t at = whole.find(separator);
    if (at == std::string::npos)
        return {whole, {}};
    return {whole.substr(0, at), whole.substr(at + separator.size())};
}

// Team, number, player and event of "team [number] player : event".
std::array<std::string, 4> playerEvent(const std::string& field)
{
    if (field.find(" : ") == std::string::npos)
        return {"", "", "", field};
    const auto [who, after] = cutAt(field, " : ");
    const auto [team, rest] = cutAt(who, " [");
    const auto [number, player] = cutAt(rest, "] ");
    return {team, number, player, cutAt(after, " : ").first};
}

ImportColour colourOf(const NSColor* colour)
{
    return colour ? ImportColour{colour->redComponent(), colour->greenComponent(), colour->blueComponent()}
                  : ImportColour{};
}

NSColor* nsColour(const ImportColour& colour)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(colour.red, colour.green, colour.blue, 1.0);
}

std::unique_ptr<Prowess_Import>& openImporter()
{
    static auto* open = new std::unique_ptr<Prowess_Import>();
    return *open;
}

// Releases the open importer once the current event is done with it.
void releaseOpenImporter()
{
    if (Prowess_Import* closing = openImporter().release())
        dispatch_async_main([closing] { delete closing; });
}

}  // namespace

// The options window: a check box per switch, lead and lag, the two teams' colours, Import and Cancel.
class ProwessOptionsWindow : public NSResponder, public NSWindowDelegate {
public:
    explicit ProwessOptionsWindow(Prowess_Import& importer) : importer_(importer)
    {
        window_ = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window_->setReleasedWhenClosed(false);
        window_->setDelegate(this);
        window_->setTitle(KQTranslate(CFSTR("Prowess Import"), nullptr));
        auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
        NSWindow_setContentView(window_, content);
        content->release();
        lead_ = addField(content, CFSTR("Lead time (seconds)"), kHeight - 44, importer.c_lead_time);
        lag_ = addField(content, CFSTR("Lag time (seconds)"), kHeight - 74, importer.c_lag_time);
        wells_[0] = addWell(content, CFSTR("First team's colour"), kMargin, importer.teamColour(1));
        wells_[1] = addWell(content, CFSTR("Second team's colour"), kWidth / 2, importer.teamColour(2));
        for (std::size_t i = 0; i < kProwessSwitches; ++i) {
            const CGFloat x = kMargin + static_cast<CGFloat>(i % 2) * (kWidth / 2 - kMargin);
            const CGFloat y = kHeight - 146 - static_cast<CGFloat>(i / 2) * 26;
            auto* box = new NSButton(NSMakeRect(x, y, kWidth / 2 - kMargin, 22));
            box->setButtonType(NSButtonTypeSwitch);
            box->setTitle(KQTranslate(text(kSwitchTitles[i]).get(), nullptr));
            box->setState(importer.include(static_cast<ProwessSwitch>(i)) ? NSControlStateValueOn : NSControlStateValueOff);
            content->addSubview(box);
            box->release();
            checks_[i] = box;
        }
        MODAL_PANEL__Add_Button(content, CFSTR("Cancel"), CFSTR("Cncl"), this, NSMakeRect(kWidth - kMargin - 188, 14, 90, 30));
        NSButton* import = MODAL_PANEL__Add_Button(content, CFSTR("Import"), CFSTR("Impt"), this,
                                                   NSMakeRect(kWidth - kMargin - 90, 14, 90, 30));
        import->setKeyEquivalent(CFSTR("\r"));
    }
    ~ProwessOptionsWindow() override
    {
        if (NSWindow::isLive(window_)) {
            window_->setDelegate(nullptr);
            window_->close();
        }
        window_->release();
    }
    ProwessOptionsWindow(const ProwessOptionsWindow&) = delete;
    ProwessOptionsWindow& operator=(const ProwessOptionsWindow&) = delete;
    CFTypeID typeID() const override { return 0x50524F57; }   // 'PROW'

    NSWindow* window() const { return window_; }
    void show()
    {
        NSWindow_center(window_);
        window_->makeKeyAndOrderFront();
        window_->makeFirstResponder(lead_);
    }
    void hide() { window_->orderOut(); }
    // The controls' values into the importer.
    void take() const
    {
        importer_.c_lead_time = CFStringGetDoubleValue(lead_->stringValue());
        importer_.c_lag_time = CFStringGetDoubleValue(lag_->stringValue());
        importer_.setTeamColours(colourOf(wells_[0]->color()), colourOf(wells_[1]->color()));
        for (std::size_t i = 0; i < kProwessSwitches; ++i)
            importer_.include(static_cast<ProwessSwitch>(i)) = checks_[i]->state() == NSControlStateValueOn;
    }
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        if (CFEqual(action, CFSTR("Impt")))
            importer_.Import();
        else if (CFEqual(action, CFSTR("Cncl")))
            importer_.Cancel();
        else
            return false;
        return true;
    }
    bool windowShouldClose(NSWindow*) override
    {
        importer_.Cancel();
        return false;
    }

private:
    NSTextField* addField(NSView* content, CFStringRef label, CGFloat y, double value)
    {
        Import_Window_Label(content, KQTranslate(label, nullptr), NSMakeRect(kMargin, y + 3, 250, 20));
        auto* field = new NSTextField(NSMakeRect(kWidth - kMargin - 80, y, 80, 24));
        field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%g"), value)).get());
        content->addSubview(field);
        field->release();
        return field;
    }
    NSColorWell* addWell(NSView* content, CFStringRef label, CGFloat x, const ImportColour& colour)
    {
        auto* well = new NSColorWell(NSMakeRect(x, kHeight - 108, 44, 24));
        well->setColor(nsColour(colour));
        content->addSubview(well);
        well->release();
        Import_Window_Label(content, KQTranslate(label, nullptr), NSMakeRect(x + 52, kHeight - 105, kWidth / 2 - 80, 20));
        return well;
    }

    Prowess_Import& importer_;
    NSWindow* window_ = nullptr;
    NSTextField* lead_ = nullptr;
    NSTextField* lag_ = nullptr;
    std::array<NSColorWell*, 2> wells_{};
    std::array<NSButton*, kProwessSwitches> checks_{};
};

Prowess_Import::Prowess_Import()
{
    switches_.fill(true);
}

Prowess_Import::~Prowess_Import() = default;

NSResponder* Prowess_Import::import_Preferences_Window() const
{
    return window_.get();
}

Prowess_Import* Prowess_Import::current()
{
    return openImporter().get();
}

void Prowess_Import::import_prowess()
{
    if (Prowess_Import* open = current())
        open->Cancel();
    auto importer = std::make_unique<Prowess_Import>();
    if (!importer->init())
        return;
    importer->window_ = std::make_unique<ProwessOptionsWindow>(*importer);
    importer->window_->show();
    openImporter() = std::move(importer);
}

CFStringRef Prowess_Import::optionsKey()
{
    return CFSTR("prowess_Options_Dictionary");
}

bool Prowess_Import::init()
{
    init_paste_type();
    return prepare();
}

bool Prowess_Import::initWithText(const std::string& pasted)
{
    readPastedText(pasted);
    return prepare();
}

void Prowess_Import::readProwessRows(const std::string& pasted)
{
    readPastedText(pasted);
    takeApartRows();
    findTeams();
}

bool Prowess_Import::prepare()
{
    takeApartRows();
    findTeams();
    custom_color_1 = {0, 0, 1};
    custom_color_2 = {1, 0, 0};
    readOptions();
    if (team_1_name.empty() || team_2_name.empty()) {
        tell(CFSTR("Could not find prowess data on the clipboard."));
        return false;
    }
    return true;
}

void Prowess_Import::takeApartRows()
{
    std::erase_if(array_Of_Arrays, [](const auto& row) { return row.size() < kFewestPastedFields; });
    for (std::vector<std::string>& row : array_Of_Arrays) {
        if (row.size() < kPastedFields)
            row.resize(kPastedFields);
        const std::array<std::string, 4> parts = playerEvent(row[kSplitField]);
        row[kSplitField] = parts[3];
        row.insert(row.begin() + kSplitField, parts.begin(), parts.end());
    }
}

void Prowess_Import::findTeams()
{
    for (const std::vector<std::string>& row : array_Of_Arrays) {
        if (row.size() != kRowFields)
            return;
        const std::string& code = row[kTeamCode];
        if (code.empty())
            continue;
        if (team_1_name.empty()) {
            team_1_name = code;
        } else if (code != team_1_name) {
            team_2_name = code;
            return;
        }
    }
}

void Prowess_Import::setTeamColours(const ImportColour& first, const ImportColour& second)
{
    custom_color_1 = first;
    custom_color_2 = second;
}

void Prowess_Import::readOptions()
{
    CFTypeRef saved = NSUserDefaults::standardUserDefaults()->objectForKey(optionsKey());
    if (!saved || CFGetTypeID(saved) != CFDictionaryGetTypeID())
        return;
    const auto* options = static_cast<CFDictionaryRef>(saved);
    const auto value = [&](const char* key) { return CFDictionaryGetValue(options, text(key).get()); };
    for (std::size_t i = 0; i < kProwessSwitches; ++i)
        if (CFTypeRef flag = value(kSwitchKeys[i]); flag && CFGetTypeID(flag) == CFBooleanGetTypeID())
            switches_[i] = CFBooleanGetValue(static_cast<CFBooleanRef>(flag));
    for (auto [key, seconds] : {std::pair{"c_lead_time", &c_lead_time}, std::pair{"c_lag_time", &c_lag_time}})
        if (CFTypeRef number = value(key); number && CFGetTypeID(number) == CFNumberGetTypeID())
            CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberDoubleType, seconds);
    for (auto [key, colour] : {std::pair{"custom_color_1", &custom_color_1}, std::pair{"custom_color_2", &custom_color_2}})
        if (CFTypeRef data = value(key); data && CFGetTypeID(data) == CFDataGetTypeID())
            if (NSColor* archived = NSUnarchiver::unarchiveObjectWithData(static_cast<CFDataRef>(data)))
                *colour = colourOf(archived);
}

void Prowess_Import::storeOptions() const
{
    auto options = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (std::size_t i = 0; i < kProwessSwitches; ++i)
        CFDictionarySetValue(options.get(), text(kSwitchKeys[i]).get(), switches_[i] ? kCFBooleanTrue : kCFBooleanFalse);
    for (auto [key, seconds] : {std::pair{"c_lead_time", c_lead_time}, std::pair{"c_lag_time", c_lag_time}}) {
        const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &seconds));
        CFDictionarySetValue(options.get(), text(key).get(), number.get());
    }
    for (auto [key, colour] : {std::pair{"custom_color_1", custom_color_1}, std::pair{"custom_color_2", custom_color_2}})
        if (NSData* archive = NSArchiver::archivedDataWithRootObject(nsColour(colour)))
            CFDictionarySetValue(options.get(), text(key).get(), archive);
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject_forKey(options.get(), optionsKey());
    defaults->synchronize();
}

bool Prowess_Import::refusedTimes() const
{
    if (c_lead_time == 0 && c_lag_time == 0) {
        tell(CFSTR("The lead and lag times cannot both be set to 0"));
        return true;
    }
    if (c_lead_time < 0 || c_lag_time < 0) {
        tell(CFSTR("The lead and lag times must be set to 0 or more"));
        return true;
    }
    return false;
}

bool Prowess_Import::Import()
{
    if (window_)
        window_->take();
    if (refusedTimes())
        return false;
    if (std::none_of(std::begin(kQuarters), std::end(kQuarters), [&](ProwessSwitch q) { return include(q); })) {
        tell(CFSTR("No quarters have been selected"));
        return false;
    }
    storeOptions();
    fillImportList();
    Paste_Stats__copy_Instances_into_Timeline();
    if (window_)
        window_->hide();
    if (current() == this)
        releaseOpenImporter();
    return true;
}

void Prowess_Import::Cancel()
{
    if (window_)
        window_->hide();
    if (current() == this)
        releaseOpenImporter();
}

void Prowess_Import::fillImportList()
{
    for (std::size_t i = 0; i < array_Of_Arrays.size() && import_class; ++i) {
        const std::vector<std::string>& row = array_Of_Arrays[i];
        if (row.size() != kRowFields)
            return;
        const std::string period = "Period " + row[kPeriod];
        std::size_t quarter = 0;
        while (quarter < 4 && period != "Period " + std::to_string(quarter + 1))
            ++quarter;
        if (row[kPlayer].empty() || quarter == 4 || !include(kQuarters[quarter]))
            continue;
        generic_import_item_class* entry = import_class->Item(static_cast<SInt32>(i));
        if (!entry)
            return;
        const double t = get_instance_time(row[kGameTime]) + kQuarterSeconds * static_cast<double>(quarter);
        entry->timeline_number = 0;
        entry->Set_Row_Name(text(row[kPlayer]).get());
        entry->start_time = t - c_lead_time;
        entry->end_time = t + c_lag_time;
        const auto label = [&](ProwessSwitch which, std::size_t field, const char* format = nullptr) {
            const std::string& value = row[field];
            if (!include(which) || value.empty())
                return;
            std::string made = value;
            if (format) {
                made = format;
                made.replace(made.find("%@"), 2, value);
            }
            entry->Add_Label(text(made).get());
        };
        label(ProwessSwitch::game_time, kGameTime);
        label(ProwessSwitch::time_of_day, kTimeOfDay);
        if (include(ProwessSwitch::period))
            entry->Add_Label(text(period).get());
        label(ProwessSwitch::team_name, kTeam);
        label(ProwessSwitch::team_code, kTeamCode);
        label(ProwessSwitch::team_scores, kTeam1Points, "Team 1: %@ points");
        label(ProwessSwitch::team_scores, kTeam2Points, "Team 2: %@ points");
        label(ProwessSwitch::points_scored, kPoints, "%@ points scored");
        label(ProwessSwitch::player_name, kPlayer);
        label(ProwessSwitch::player_number, kNumber, "Player # %@");
        label(ProwessSwitch::player_id, kPlayerId, "Player ID: %@");
        label(ProwessSwitch::event_name, kEvent);
        label(ProwessSwitch::event_code, kEventCode, "Event code: %@");
        label(ProwessSwitch::errors, kErrors);
        label(ProwessSwitch::kick_type, kKickType, "%@ kick type");
        label(ProwessSwitch::ball_get_type, kBallGet);
        label(ProwessSwitch::mark_type, kMark);
        label(ProwessSwitch::offensive_defensive_50, kFifty);
        add_player_team_combination(row[kPlayer], row[kTeamCode]);
    }
}
