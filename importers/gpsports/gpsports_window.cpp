#include "importers/gpsports/gpsports_window.h"

#include "importers/gpsports/gpsports_import.h"
#include "importers/shared/import_window_parts.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/provider_files.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/carbon_toolbar.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/modal_panel.h"

#include <functional>
#include <sstream>
#include <utility>

namespace {

constexpr OSType kGpsOKCommand = Import_Four_Char_Code("ok  ");
constexpr OSType kGpsCancelCommand = Import_Four_Char_Code("not!");
constexpr int kGpsFirstColumnControl = 10;
constexpr int kGpsFactFields = 4;

constexpr CGFloat kGpsWindowWidth = 760;
constexpr CGFloat kGpsWindowHeight = 470;
constexpr CGFloat kGpsInset = 20;
constexpr CGFloat kGpsCellWidth = 92;
constexpr CGFloat kGpsCellHeight = 24;
constexpr CGFloat kGpsRowStep = 28;
constexpr CGFloat kGpsButtonWidth = 90;

constexpr const char* kGpsFactTitles[kGpsFactFields] = {"Start time", "Date", "Athlete", "Speed units"};
constexpr const char* kGpsColumnTitles[kGpsColumns] = {"HR low %", "HR high %", "HR low bpm", "HR high bpm",
                                                    "Band name", "Speed low", "Speed high"};

// The band fields' first values: five heart-rate bands of ten percent each from 50, five speed bands.
GpsColumns gpsDefaultColumns()
{
    GpsColumns columns;
    for (int k = kGpsFirstBand; k < kGpsBandRows; ++k) {
        const int band = k - kGpsFirstBand;
        columns[kGpsHeartLowPercent][k] = std::to_string(band == 0 ? 50 : 51 + 10 * band);
        columns[kGpsHeartHighPercent][k] = std::to_string(60 + 10 * band);
        columns[kGpsBandName][k] = "Zone " + std::to_string(band + 1);
        columns[kGpsSpeedLow][k] = std::to_string(band == 0 ? 0 : 6 * band + 1);
        columns[kGpsSpeedHigh][k] = std::to_string(6 * band + 6);
    }
    return columns;
}

std::string gpsDecimalText(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// A text field that reports each change of its text.
class GpsField : public NSTextField {
public:
    GpsField(NSRect frame, std::function<void()> changed) : NSTextField(frame), changed_(std::move(changed)) {}
    void textDidChange() override { changed_(); }

private:
    std::function<void()> changed_;
};

class GpsSettingsWindow : public NSResponder, public NSWindowDelegate {
public:
    explicit GpsSettingsWindow(std::unique_ptr<Gpsport> importer) : importer_(std::move(importer))
    {
        window_ = new NSWindow(NSMakeRect(0, 0, kGpsWindowWidth, kGpsWindowHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window_->setReleasedWhenClosed(false);
        window_->setDelegate(this);
        window_->setTitle(KQTranslate(CFSTR("GPSports import"), nullptr));
        auto* content = new NSView(NSMakeRect(0, 0, kGpsWindowWidth, kGpsWindowHeight));
        NSWindow_setContentView(window_, content);
        content->release();
        for (int n = 0; n < kGpsFactFields; ++n) {
            const CGFloat x = kGpsInset + n * (kGpsWindowWidth - 2 * kGpsInset) / kGpsFactFields;
            Import_Window_Label(content, KQTranslate(IMPORT__Text_of_Bytes(kGpsFactTitles[n]).get(), nullptr),
                                NSMakeRect(x, kGpsWindowHeight - 40, 80, 20));
            facts_[n] = addField(content, NSMakeRect(x + 80, kGpsWindowHeight - 42, 90, kGpsCellHeight));
        }
        for (int column = 0; column < kGpsColumns; ++column) {
            const CGFloat x = kGpsInset + 40 + column * (kGpsCellWidth + 6);
            Import_Window_Label(content, KQTranslate(IMPORT__Text_of_Bytes(kGpsColumnTitles[column]).get(), nullptr),
                                NSMakeRect(x, kGpsWindowHeight - 80, kGpsCellWidth, 20));
            for (int row = 0; row < kGpsBandRows; ++row)
                cells_[column][row] = addField(content, NSMakeRect(x, kGpsWindowHeight - 112 - row * kGpsRowStep, kGpsCellWidth, kGpsCellHeight));
        }
        MODAL_PANEL__Add_Button(content, CFSTR("Cancel"), CFSTR("not!"), this,
                                NSMakeRect(kGpsWindowWidth - kGpsInset - 2 * kGpsButtonWidth - 8, 14, kGpsButtonWidth, 30));
        NSButton* ok = MODAL_PANEL__Add_Button(content, CFSTR("OK"), CFSTR("ok  "), this,
                                               NSMakeRect(kGpsWindowWidth - kGpsInset - kGpsButtonWidth, 14, kGpsButtonWidth, 30));
        ok->setKeyEquivalent(CFSTR("\r"));
        fill();
    }

    ~GpsSettingsWindow() override
    {
        if (NSWindow::isLive(window_)) {
            window_->setDelegate(nullptr);
            window_->close();
        }
        window_->release();
    }
    GpsSettingsWindow(const GpsSettingsWindow&) = delete;
    GpsSettingsWindow& operator=(const GpsSettingsWindow&) = delete;
    CFTypeID typeID() const override { return 0x47505357; }   // 'GPSW'

    NSWindow* window() const { return window_; }

    NSTextField* field(int number) const
    {
        if (number >= 0 && number < kGpsFactFields)
            return facts_[number];
        const int cell = number - kGpsFirstColumnControl;
        if (cell < 0 || cell >= kGpsColumns * kGpsBandRows)
            return nullptr;
        return cells_[cell / kGpsBandRows][cell % kGpsBandRows];
    }

    // The problems found; the fields show the computed values, problems in red.
    SInt32 recheck()
    {
        if (checking_)
            return 0;
        checking_ = true;
        GpsColumns columns = read();
        const GpsCheck check = Gpsport::gps_import_recalculate_all_values(columns, importer_->highest_heart_rate);
        for (int column = 0; column < kGpsColumns; ++column)
            for (int row = 0; row < kGpsBandRows; ++row) {
                NSTextField* cell = cells_[column][row];
                const auto text = IMPORT__Text_of_Bytes(columns[column][row]);
                if (CFStringCompare(cell->stringValue(), text.get(), 0) != 0)
                    cell->setStringValue(text.get());
                cell->setTextColor(check.red[column][row] ? NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1)
                                                          : NSColor::blackColor());
            }
        checking_ = false;
        return check.problems;
    }

    // True when the import ran (the window is then to be disposed).
    bool ok()
    {
        if (recheck() > 0) {
            Msg(CFSTR("Please fix all problems detailed in red"));
            return false;
        }
        const GpsColumns columns = read();
        if (importer_->athlete_name.empty())
            return true;
        const std::unique_ptr<generic_IMPORT_class> items = importer_->gpsport_create_import_class(columns);
        importer_->IMPORT___GPSport_Paste_Stats__copy_Instances_into_Timeline(items.get(), columns);
        return true;
    }

    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        if (CFEqual(action, CFSTR("ok  ")))
            return gpsWindowEventHandler(kGpsOKCommand) == noErr;
        if (CFEqual(action, CFSTR("not!")))
            return gpsWindowEventHandler(kGpsCancelCommand) == noErr;
        return false;
    }

    // The close box does nothing: the window closes through its commands.
    bool windowShouldClose(NSWindow*) override { return false; }

private:
    NSTextField* addField(NSView* content, NSRect frame)
    {
        auto* field = new GpsField(frame, [this] { recheck(); });
        content->addSubview(field);
        field->release();
        return field;
    }

    void fill()
    {
        const std::string facts[kGpsFactFields] = {importer_->start_time_text, importer_->date_text, importer_->athlete_name,
                                                importer_->speed_units};
        for (int n = 0; n < kGpsFactFields; ++n)
            facts_[n]->setStringValue(IMPORT__Text_of_Bytes(facts[n]).get());
        GpsColumns columns = gpsDefaultColumns();
        columns[kGpsHeartHighBeats][kGpsBandRows - 1] = gpsDecimalText(importer_->highest_heart_rate);
        columns[kGpsSpeedHigh][kGpsBandRows - 1] = gpsDecimalText(importer_->highest_speed);
        checking_ = true;
        for (int column = 0; column < kGpsColumns; ++column)
            for (int row = 0; row < kGpsBandRows; ++row)
                cells_[column][row]->setStringValue(IMPORT__Text_of_Bytes(columns[column][row]).get());
        checking_ = false;
        recheck();
    }

    GpsColumns read() const
    {
        GpsColumns columns;
        for (int column = 0; column < kGpsColumns; ++column)
            for (int row = 0; row < kGpsBandRows; ++row)
                columns[column][row] = CFStringToUTF8(cells_[column][row]->stringValue());
        return columns;
    }

public:
    void show()
    {
        NSWindow_center(window_);
        window_->makeKeyAndOrderFront();
    }

private:
    std::unique_ptr<Gpsport> importer_;
    NSWindow* window_ = nullptr;
    std::array<NSTextField*, kGpsFactFields> facts_{};
    std::array<std::array<NSTextField*, kGpsBandRows>, kGpsColumns> cells_{};
    bool checking_ = false;
};

GpsSettingsWindow* sg_gps_settings = nullptr;

// Later, on the main queue: the command that closes the window runs inside its button's action.
void disposeGpsSettings()
{
    if (!sg_gps_settings)
        return;
    sg_gps_settings->window()->orderOut();
    GpsSettingsWindow* closing = std::exchange(sg_gps_settings, nullptr);
    dispatch_async_main([closing] { delete closing; });
}

}  // namespace

void GPSports_Show_Settings(std::unique_ptr<Gpsport> importer)
{
    disposeGpsSettings();
    sg_gps_settings = new GpsSettingsWindow(std::move(importer));
    sg_gps_settings->show();
}

NSWindow* GPSports_Settings_Window() { return sg_gps_settings ? sg_gps_settings->window() : nullptr; }

NSTextField* GPSports_Settings_Field(int number) { return sg_gps_settings ? sg_gps_settings->field(number) : nullptr; }

OSStatus gpsWindowEventHandler(OSType command)
{
    if (!sg_gps_settings)
        return eventNotHandledErr;
    if (command == kGpsCancelCommand) {
        disposeGpsSettings();
        return noErr;
    }
    if (command != kGpsOKCommand)
        return eventNotHandledErr;
    if (sg_gps_settings->ok())
        disposeGpsSettings();
    return noErr;
}
