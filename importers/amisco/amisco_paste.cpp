#include "importers/amisco/amisco_paste.h"

#include "importers/shared/import_failures.h"

#include "importers/shared/clipboard_text.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/import_window_parts.h"
#include "importers/nhl/nhl_report_rows.h"

#include "core/event_pump.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/controls/carbon_toolbar.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/carbon_window_translation.h"
#include "ui/dialogs/modal_panel.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_layouts.h"
#include "ui/windows/window_order.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <string_view>
#include <utility>

std::array<SInt32, kAmiscoFields> g_amico_field = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
double g_amisco_lead = 5.0;
double g_amisco_lag = 2.0;

namespace {

constexpr OSType kAmiscoOK = Import_Four_Char_Code("ok  ");
constexpr OSType kAmiscoCancel = Import_Four_Char_Code("not!");
constexpr OSType kAmiscoText = Import_Four_Char_Code("text");
constexpr OSType kAmiscoCheck = Import_Four_Char_Code("Chck");
constexpr CGFloat kAmiscoWidth = 440;
constexpr CGFloat kAmiscoHeight = 400;
constexpr CGFloat kAmiscoMargin = 20;
constexpr SInt32 kAmiscoTidied = 3;
constexpr long kAmiscoStagger = 225;
constexpr SInt32 kAmiscoScreenUpdates = 10;

// The prefix of each optional field's label, cells 2 to 19.
constexpr std::u16string_view kAmiscoPrefixes[kAmiscoFields] = {
    u"", u"", u"", u"", u"", u"Spin ", u"Evenement suivant ", u"", u"Gain ", u"Dist ", u"Duration ", u"Speed ",
    u"Distance to Goal ", u"Distance a l'arbitre ", u"Angle ", u"Direction ", u"Start ", u"Finish ",
};
constexpr const char* kAmiscoFieldTitles[kAmiscoFields] = {
    "Action", "Player", "Team", "Zone", "Result", "Spin", "Next event", "Body part", "Gain",
    "Distance", "Duration", "Speed", "Distance to goal", "Distance to referee", "Angle", "Direction",
    "Start", "Finish",
};

bool isAmiscoDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The label of a cell, unless the row has no such cell or it is "-".
void addAmiscoLabel(generic_import_item_class& item, std::u16string_view prefix, const AmiscoRows& rows, std::size_t row,
                    std::size_t at)
{
    if (at >= rows.cellCount(row))
        return;
    const std::u16string_view cell = rows.cell(row, at);
    if (cell == u"-")
        return;
    item.Add_Label(NHL_String(std::u16string(prefix).append(cell)).get());
}

std::u16string amiscoRowName(std::u16string name)
{
    for (char16_t& c : name)
        if ((c < u'0' || c > u'z') && c != u'(' && c != u')')
            c = u' ';
    return name;
}

// Whether a later row at time later merges into a row at time t: the same time, or both within the
// lead from 0 and the later one at most the lead and lag after.
bool amiscoMerges(double t, double later)
{
    return later == t || (later - g_amisco_lead < 0 && later >= t && later - g_amisco_lead <= t + g_amisco_lag);
}

// The later rows of the same cell 0 whose labels a row takes (amiscoMerges), found through the rows
// in order of name, time and place: those of its own time, and of the later times within the lead.
class AmiscoMerges {
public:
    AmiscoMerges(const AmiscoRows& rows, const std::vector<SInt32>& times) : rows_(rows), times_(times), order_(rows.size())
    {
        for (std::uint32_t i = 0; i < order_.size(); ++i)
            order_[i] = i;
        std::ranges::sort(order_, [this](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        place_.resize(order_.size());
        for (std::uint32_t k = 0; k < order_.size(); ++k)
            place_[order_[k]] = k;
    }

    // The rows row takes labels from, in row order.
    const std::vector<std::uint32_t>& later(std::uint32_t row)
    {
        later_.clear();
        const std::u16string_view name = rows_.cell(row, 0);
        const SInt32 time = times_[row];
        std::size_t k = place_[row];
        // Its own time's rows before it in the order come earlier in the rows.
        for (++k; k < order_.size(); ++k) {
            const std::uint32_t other = order_[k];
            if (rows_.cell(other, 0) != name || (times_[other] != time && !amiscoMerges(time, times_[other])))
                break;
            if (other > row)
                later_.push_back(other);
        }
        std::ranges::sort(later_);
        return later_;
    }

private:
    std::tuple<std::u16string_view, SInt32, std::uint32_t> key(std::uint32_t row) const
    {
        return {rows_.cell(row, 0), times_[row], row};
    }

    const AmiscoRows& rows_;
    const std::vector<SInt32>& times_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> place_;
    std::vector<std::uint32_t> later_;
};

class AmiscoWindow : public NSResponder, public NSWindowDelegate {
public:
    AmiscoWindow()
    {
        window_ = new NSWindow(NSMakeRect(0, 0, kAmiscoWidth, kAmiscoHeight),
                               NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window_->setReleasedWhenClosed(false);
        window_->setDelegate(this);
        window_->setTitle(CFSTR("Amisco import"));
        auto* content = new NSView(NSMakeRect(0, 0, kAmiscoWidth, kAmiscoHeight));
        NSWindow_setContentView(window_, content);
        content->release();
        lead_ = addField(content, CFSTR("Lead time (seconds)"), kAmiscoHeight - 44, g_amisco_lead);
        lag_ = addField(content, CFSTR("Lag time (seconds)"), kAmiscoHeight - 74, g_amisco_lag);
        for (std::size_t i = 0; i < kAmiscoFields; ++i) {
            const CGFloat x = kAmiscoMargin + (i % 2) * (kAmiscoWidth / 2 - kAmiscoMargin);
            const CGFloat y = kAmiscoHeight - 110 - static_cast<CGFloat>(i / 2) * 26;
            auto* box = new NSButton(NSMakeRect(x, y, kAmiscoWidth / 2 - kAmiscoMargin, 22));
            box->setButtonType(NSButtonTypeSwitch);
            const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kAmiscoFieldTitles[i]));
            box->setTitle(KQTranslate(title.get(), nullptr));
            box->setState(NSControlStateValueOn);
            content->addSubview(box);
            box->release();
            checks_[i] = box;
        }
        MODAL_PANEL__Add_Button(content, CFSTR("Cancel"), CFSTR("not!"), this,
                                NSMakeRect(kAmiscoWidth - kAmiscoMargin - 188, 14, 90, 30));
        NSButton* ok = MODAL_PANEL__Add_Button(content, CFSTR("OK"), CFSTR("ok  "), this,
                                               NSMakeRect(kAmiscoWidth - kAmiscoMargin - 90, 14, 90, 30));
        ok->setKeyEquivalent(CFSTR("\r"));
        std::ignore = GUI__translate_and_resize(window_->windowRef_());
    }
    ~AmiscoWindow() override
    {
        if (NSWindow::isLive(window_)) {
            window_->setDelegate(nullptr);
            window_->close();
        }
        window_->release();
    }
    AmiscoWindow(const AmiscoWindow&) = delete;
    AmiscoWindow& operator=(const AmiscoWindow&) = delete;
    CFTypeID typeID() const override { return 0x414D5357; }   // 'AMSW'

    NSWindow* window() const { return window_; }
    void show()
    {
        NSWindow_center(window_);
        window_->makeKeyAndOrderFront();
        window_->makeFirstResponder(lead_);
    }
    NSControl* control(OSType kind, SInt32 id) const
    {
        if (kind == kAmiscoText && id == 0)
            return lead_;
        if (kind == kAmiscoText && id == 1)
            return lag_;
        if (kind == kAmiscoCheck && id >= 0 && id < static_cast<SInt32>(kAmiscoFields))
            return checks_[static_cast<std::size_t>(id)];
        return nullptr;
    }
    // The window's values into the settings.
    void take() const
    {
        g_amisco_lead = CFStringGetDoubleValue(lead_->stringValue());
        g_amisco_lag = CFStringGetDoubleValue(lag_->stringValue());
        for (std::size_t i = 0; i < kAmiscoFields; ++i)
            g_amico_field[i] = checks_[i]->state() == NSControlStateValueOn ? 1 : 0;
    }
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        if (CFEqual(action, CFSTR("ok  ")))
            return amiscoWindowEventHandler(kAmiscoOK) == noErr;
        if (CFEqual(action, CFSTR("not!")))
            return amiscoWindowEventHandler(kAmiscoCancel) == noErr;
        return false;
    }
    bool windowShouldClose(NSWindow*) override;

private:
    NSTextField* addField(NSView* content, CFStringRef label, CGFloat y, double value)
    {
        NSTextField* title = NSTextField::labelWithString(KQTranslate(label, nullptr));
        title->setFrameOrigin(NSMakePoint(kAmiscoMargin, y + 3));
        content->addSubview(title);
        auto* field = new Import_Seconds_Field(NSMakeRect(kAmiscoWidth - kAmiscoMargin - 80, y, 80, 24));
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%.0f"), value));
        field->setStringValue(text.get());
        content->addSubview(field);
        field->release();
        return field;
    }

    NSWindow* window_ = nullptr;
    NSTextField* lead_ = nullptr;
    NSTextField* lag_ = nullptr;
    std::array<NSButton*, kAmiscoFields> checks_{};
};

AmiscoWindow* sg_amisco_window = nullptr;

void disposeAmiscoWindow()
{
    if (!sg_amisco_window)
        return;
    sg_amisco_window->window()->orderOut();
    AmiscoWindow* closing = std::exchange(sg_amisco_window, nullptr);
    dispatch_async_main([closing] { delete closing; });
}

bool AmiscoWindow::windowShouldClose(NSWindow*)
{
    disposeAmiscoWindow();
    return false;
}

CFRef<CFStringRef> amiscoPeriodTitle(SInt32 n)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %d"), KQTranslate(CFSTR("Period"), nullptr), n));
}

}  // namespace

SInt32 IMPORT__Paste_AMISCO_data()
{
    g_amico_field.fill(1);
    if (!sg_amisco_window)
        sg_amisco_window = new AmiscoWindow();
    sg_amisco_window->show();
    return 0;
}

NSWindow* g_amisco_lead_lag_window() { return sg_amisco_window ? sg_amisco_window->window() : nullptr; }

NSControl* AMISCO_Window_Control(OSType kind, SInt32 id)
{
    return sg_amisco_window ? sg_amisco_window->control(kind, id) : nullptr;
}

OSStatus amiscoWindowEventHandler(OSType command)
{
    if (!sg_amisco_window || (command != kAmiscoOK && command != kAmiscoCancel))
        return eventNotHandledErr;
    if (command == kAmiscoOK)
        sg_amisco_window->take();
    disposeAmiscoWindow();
    if (command == kAmiscoOK)
        IMPORT__Paste_AMISCO_data1();
    return noErr;
}

std::size_t AmiscoRows::cellCount(std::size_t row) const
{
    const Row& r = rows_[row];
    return static_cast<std::size_t>(std::count(text_.begin() + r.from, text_.begin() + r.to, u'\t')) + 1;
}

std::u16string_view AmiscoRows::cell(std::size_t row, std::size_t at) const
{
    const Row& r = rows_[row];
    const std::u16string_view line(text_.data() + r.from, r.to - r.from);
    std::size_t from = 0;
    for (std::size_t n = 0; n < at; ++n) {
        const std::size_t tab = line.find(u'\t', from);
        if (tab == std::u16string_view::npos)
            return {};
        from = tab + 1;
    }
    return line.substr(from, line.find(u'\t', from) - from);
}

void IMPORT__AMISCO_Convert_To_Array(AmiscoRows& rows, std::u16string given)
{
    rows.text_ = NHL_Report_Text(std::move(given));
    rows.rows_.clear();
    const std::u16string& text = rows.text_;
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return;   // longer than any paste
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find(u'\r', from), text.size());
        rows.rows_.push_back({static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(end)});
        from = end + 1;
    }
}

SInt32 IMPORT__AMISCO_Validate_Data(AmiscoRows& rows)
{
    std::size_t kept = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::size_t cells = rows.cellCount(row);
        if (cells != 5 && cells != 6 && cells != 20 && cells != 21)
            continue;
        const std::u16string_view time = rows.cell(row, 1);
        if (time.size() < 9 || time[0] < u'0' || time[0] > u'4' || !isAmiscoDigit(time[4]) || !isAmiscoDigit(time[5]) ||
            time[6] != u':' || !isAmiscoDigit(time[7]) || !isAmiscoDigit(time[8]))
            continue;
        rows.rows_[kept++] = rows.rows_[row];
    }
    rows.rows_.resize(kept);
    return rows.empty() ? 1 : 0;
}

SInt32 IMPORT___AMISCO___get_instance_time(std::u16string_view cell, double& seconds)
{
    const auto d = [&](std::size_t at) { return at < cell.size() && isAmiscoDigit(cell[at]) ? cell[at] - u'0' : 0; };
    seconds = std::max(0, (d(4) * 10 + d(5)) * 60 + d(7) * 10 + d(8));
    return 1;
}

bool IMPORT__AMISCO_Populate_Import_Class(std::unique_ptr<generic_IMPORT_class>& list, const AmiscoRows& rows)
{
    std::vector<SInt32> times(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        double t = 0;
        IMPORT___AMISCO___get_instance_time(rows.cell(i, 1), t);
        times[i] = static_cast<SInt32>(t);
    }
    // The merges are found twice, never held: once to count their labels, once to add them.
    AmiscoMerges merges(rows, times);
    std::size_t labels = 0;
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        labels += 3 * merges.later(i).size();
        if (labels > kMaximumImportedLabels) {
            list.reset();
            return false;
        }
    }
    list = std::make_unique<generic_IMPORT_class>(static_cast<SInt32>(rows.size()));
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        generic_import_item_class& item = *list->Item(static_cast<SInt32>(i));
        const double t = times[i];
        for (std::size_t field = 0; field < kAmiscoFields; ++field)
            if (g_amico_field[field])
                addAmiscoLabel(item, kAmiscoPrefixes[field], rows, i, field + 2);
        for (const std::uint32_t j : merges.later(i))
            for (std::size_t cell = 2; cell <= 4; ++cell)
                addAmiscoLabel(item, u"", rows, j, cell);
        item.Set_Row_Name(NHL_String(amiscoRowName(std::u16string(rows.cell(i, 0)))).get());
        item.start_time = std::max(0.0, t - g_amisco_lead);
        item.end_time = std::max(g_amisco_lead + g_amisco_lag, t + g_amisco_lag);
        item.timeline_number = rows.cell(i, 1)[0] - u'0';
    }
    return true;
}

void IMPORT_AMISCO__Create_Timelines(CFStringRef)
{
    WindowRef first = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    if (!first) {
        first = newTimelineWindow();
        if (!first)
            return;
        std::ignore = SetWindowTitleWithCFString_(first, amiscoPeriodTitle(1).get());
        Disable_Screen_Updates(kAmiscoScreenUpdates);
        ShowWindow_(first);
        if (Time_Line__* timeline = timelineOfWindow(first))
            timeline->Ask_Window(kTimelineChangeRedraw | kTimelineChangeAtOnce);
        Enable_Screen_Updates(kAmiscoScreenUpdates);
    }
    if (Get_Nth_Window_of_Type(2, TIMELINE_WINDOW))
        return;
    WindowRef second = newTimelineWindow();
    if (!second)
        return;
    std::ignore = SetWindowTitleWithCFString_(second, amiscoPeriodTitle(2).get());
    ShowWindow_(second);
    SendBehind_(second, first);
}

SInt32 IMPORT___AMISCO_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* list, CFStringRef title)
{
    if (!list)
        return -1;
    IMPORT_AMISCO__Create_Timelines(title);
    list->Add_Instances_to_Timelines();
    for (SInt32 n = 1; n <= kAmiscoTidied; ++n)
        if (WindowRef window = Get_Nth_Window_of_Type(n, TIMELINE_WINDOW))
            generic_IMPORT_class::Tidy_up_Timeline_after_import(window);
    core::handlePendingEvents();
    Stagger_Windows_of_Type(TIMELINE_WINDOW, kAmiscoStagger);
    KQAnalyticsReporter::logInfoWithOp_func("import", "Paste_Amisco_Data");
    return 0;
}

SInt32 IMPORT__Paste_AMISCO_data1()
{
    std::optional<std::u16string> text = IMPORT__Clipboard_Characters();
    if (!text) {
        IMPORT__Tell_Failure_As_Is(CFSTR("Could not find any suitable AMISCO data in the clipboard to import."));
        return -1;
    }
    AmiscoRows rows;
    IMPORT__AMISCO_Convert_To_Array(rows, std::move(*text));
    if (IMPORT__AMISCO_Validate_Data(rows) != 0) {
        IMPORT__Tell_Failure_As_Is(CFSTR("No Valid AMISCO data has been copied."));
        return 1;
    }
    std::unique_ptr<generic_IMPORT_class> list;
    if (!IMPORT__AMISCO_Populate_Import_Class(list, rows)) {
        Msg_cf(CFSTR("The AMISCO data give more than 4,000,000 labels. Copy fewer rows at a time."));
        return 1;
    }
    IMPORT___AMISCO_Paste_Stats__copy_Instances_into_Timeline(list.get(), nullptr);
    return 0;
}
