#include "settings/communication_window.h"

#include "codewindow/legacy/log_window.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "diagnostics/analytics_reporter.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/date.h"
#include "platform/toolbox/windows/window.h"
#include "remote/communication_control.h"
#include "remote/legacy_server.h"
#include "remote/outbound_connections.h"
#include "remote/saved_connections.h"
#include "remote/service_discovery.h"
#include "settings/camera_window.h"
#include "settings/connection_editor.h"
#include "settings/preferences_window.h"
#include "ui/dialogs/alerts.h"
#include "ui/controls/custom_views.h"
#include "ui/dialogs/dialog_helpers.h"
#include "ui/icon_registry.h"
#include "ui/image_set.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr long kCommunicationWindowType = 138;
constexpr double kCommMaxIdle = 3600;
constexpr int kOpenCheckSeconds = 4;
constexpr int kClosedCheckSeconds = 60;
constexpr CGFloat kCommWidth = 760;
constexpr CGFloat kCommHeight = 340;
constexpr CGFloat kCommStrip = 40;
constexpr CGFloat kCommListWidth = 160;
constexpr CGFloat kCommListsLeft = kCommListWidth + 20;

struct CommColumn {
    const char* id;
    const char* title;
    CGFloat width;
};
constexpr OSType kIconCreatorQmCh = 0x516D4368;   // 'QmCh'
constexpr OSType kIconBonjour = 0x426F6E6A;       // 'Bonj'
constexpr OSType kIconRecord = 0x5265636F;        // 'Reco'

constexpr CommColumn kSendingColumns[] = {
    {"NAME", "Name", 110}, {"IP  ", "IP", 140}, {"PORT", "Port", 60}, {"INFO", "Info", 200}, {"RECO", "Capture", 60}};
constexpr CommColumn kReceivingColumns[] = {
    {"IP  ", "IP", 140}, {"INFO", "Info", 190}, {"IDLE", "Idle", 110}, {"BONJ", "Auto", 60}, {"RECO", "Capture", 60}};

CFRef<CFStringRef> commText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string commTr(const char* english)
{
    return CFStringToUTF8(KQTranslate(commText(english).get(), CFSTR("communication window")));
}

bool commPreference(const char* key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), commText(key).get());
}

double commCalendarNow()
{
    return CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970;
}

std::string commIdleText(int seconds)
{
    if (seconds < 60)
        return std::to_string(seconds) + " " + commTr("seconds");
    if (seconds < 120)
        return commTr("1 minute");
    return std::to_string(seconds / 60) + " " + commTr("minutes");
}

// A discovered connection is named by the machine name its service name carries; one entered by
// hand has no name.
std::string connectionName(const COMM__connections& list, int row)
{
    const COMM__connection* connection = list.with_id(list.get_id(row));
    if (!connection || connection->serviceName.empty())
        return {};
    return BONJ__createMachineName(connection->serviceName).value_or("");
}

std::string commCountText(int count)
{
    return count == 1 ? commTr("1 computer") : std::to_string(count) + " " + commTr("computers");
}

void postCommChanged()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("communication_changed_notification"), nullptr);
}

// A text window made on first use and kept; made again when the user closed it.
class CommMessageWindow {
public:
    explicit CommMessageWindow(CFStringRef title) : title_(title) {}
    // Appends the line (none: only shows); shows the window when asked.
    void append(const std::string& line, bool show)
    {
        if (!window_ || !IsValidWindowPtr(window_))
            window_ = Create_LOG_Window_with_Name_and_txObject(title_, !show, text_);
        if (!window_) {
            std::fprintf(stderr, "Problem with %s window\n", CFStringToUTF8(title_).c_str());
            return;
        }
        if (!line.empty())
            text_->setString(commText(CFStringToUTF8(text_->string()) + line + (line.ends_with('\n') ? "" : "\n")).get());
        if (show)
            NSWindow::fromWindowRef(window_)->makeKeyAndOrderFront();
    }

private:
    CFStringRef title_;
    WindowRef window_ = nullptr;
    NSTextView* text_ = nullptr;
};

CommMessageWindow& logWindow()
{
    static CommMessageWindow window(CFSTR("Communication Log"));
    return window;
}

CommMessageWindow& errorWindow()
{
    static CommMessageWindow window(CFSTR("Communication Error"));
    return window;
}

bool g_COMM_new_error = false;

class CommunicationWindow final : public NSResponder, public NSTableViewDataSource, public NSTableViewDelegate, public NSWindowDelegate {
public:
    CommunicationWindow();
    CFTypeID typeID() const override { return 0x434F4D57; }   // 'COMW'

    NSWindow* window() const { return window_; }
    void refresh();
    void choose(int choice);
    SInt32 errorLightImage() const { return errorLight_->first_image; }
    int rows() const { return static_cast<int>(choice_ == 0 ? COMM__client_connections().num_connections() : receivingIds_.size()); }
    std::string cell(int row, const std::string& column) const;

    bool tryToPerform_with(CFStringRef action, NSObject*) override;
    NSInteger numberOfRowsInTableView(NSTableView* table) override;
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView* table, NSTableColumn* column, NSInteger row) override;
    void tableViewSelectionDidChange(const NSNotification&) override { updateButtons(); }
    void windowWillClose(NSWindow*) override;

private:
    NSTableView* makeList(NSView* content, const CommColumn* columns, std::size_t count);
    void makeCommandList(NSView* content);
    void makeErrorLight(NSView* content);
    std::vector<IMAG__ListRow> commandRows() const;
    NSButton* makeButton(NSView* content, const char* title, const char* action, CGFloat x, CGFloat y, CGFloat width = 96);
    std::string sendingCell(int row, const std::string& column) const;
    std::string receivingCell(int row, const std::string& column) const;
    void updateButtons();
    int selectedConnectionId() const;
    int selectedContactId() const;
    void suspendSelected(bool suspended);
    void removeSelected();

    NSWindow* window_ = nullptr;
    NSTableView* sending_ = nullptr;
    NSTableView* receiving_ = nullptr;
    NSTextField* summary_ = nullptr;
    IMAG__List* commands_ = nullptr;
    MyButton* errorLight_ = nullptr;
    NSButton* suspend_ = nullptr;
    NSButton* remove_ = nullptr;
    NSButton* capture_ = nullptr;
    NSButton* pause_ = nullptr;
    NSButton* errors_ = nullptr;
    NSButton* add_ = nullptr;
    NSButton* edit_ = nullptr;
    NSButton* camera_ = nullptr;
    int choice_ = 0;
    std::vector<int> receivingIds_;
    CFRef<CFStringRef> shown_;
};

CommunicationWindow* sOpen = nullptr;

CommunicationWindow::CommunicationWindow()
{
    window_ = new NSWindow(NSMakeRect(140, 140, kCommWidth, kCommHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable);
    window_->setTitle(commText(commTr("Communication")).get());
    window_->setReleasedWhenClosed(true);
    window_->setDelegate(this);
    auto* content = new NSView(NSMakeRect(0, 0, kCommWidth, kCommHeight));
    NSWindow_setContentView(window_, content);
    content->release();
    makeCommandList(content);
    makeErrorLight(content);
    summary_ = NSTextField::labelWithString(CFSTR(""));
    summary_->setFrame(NSMakeRect(10, kCommHeight - 30, kCommWidth - 260, 20));
    content->addSubview(summary_);
    add_ = makeButton(content, "Add", "add:", kCommWidth - 206, kCommHeight - 32);
    edit_ = makeButton(content, "Edit", "edit:", kCommWidth - 106, kCommHeight - 32);
    sending_ = makeList(content, kSendingColumns, std::size(kSendingColumns));
    sending_->setTarget(this);
    sending_->setDoubleAction(CFSTR("edit:"));
    receiving_ = makeList(content, kReceivingColumns, std::size(kReceivingColumns));
    suspend_ = makeButton(content, "Suspend", "suspend:", 10, 8);
    remove_ = makeButton(content, "Remove", "remove:", 110, 8);
    capture_ = makeButton(content, "Capture", "capture:", 210, 8);
    pause_ = makeButton(content, "Pause", "pause:", 310, 8);
    errors_ = makeButton(content, "Errors", "errors:", 410, 8, 70);
    makeButton(content, "Logs", "logs:", 485, 8, 70);
    makeButton(content, "Preferences", "preferences:", 560, 8, 94);
    camera_ = makeButton(content, "AMX Camera", "camera:", 660, 8, 90);
}

NSTableView* CommunicationWindow::makeList(NSView* content, const CommColumn* columns, std::size_t count)
{
    auto* table = new NSTableView(NSMakeRect(kCommListsLeft, kCommStrip + 4, kCommWidth - kCommListsLeft - 10, kCommHeight - kCommStrip - 44));
    for (std::size_t i = 0; i < count; ++i) {
        auto* column = new NSTableColumn(commText(columns[i].id).get());
        column->headerCell()->setTitle(commText(commTr(columns[i].title)).get());
        column->setWidth(columns[i].width);
        table->addTableColumn(column);
        column->release();
    }
    // The discovery and capture columns show their icons as their titles.
    for (const auto& [id, icon] : {std::pair{"BONJ", kIconBonjour}, std::pair{"RECO", kIconRecord}})
        if (std::any_of(columns, columns + count, [id](const CommColumn& column) { return std::string(column.id) == id; }))
            GUI__setListTitleToIcon(table, commText(id).get(), GetIconRef(kIconCreatorQmCh, icon));
    table->setDataSource(this);
    table->setDelegate(this);
    content->addSubview(table);
    table->release();
    return table;
}

NSButton* CommunicationWindow::makeButton(NSView* content, const char* title, const char* action, CGFloat x, CGFloat y, CGFloat width)
{
    auto* button = new NSButton(NSMakeRect(x, y, width, 24));
    button->setButtonType(NSButtonTypeMomentaryPushIn);
    button->setTitle(commText(commTr(title)).get());
    button->setAction(commText(action).get());
    button->setTarget(this);
    content->addSubview(button);
    button->release();
    return button;
}

// The command list beside the lists: the sending side ("Clients") and the receiving side ("Servers").
void CommunicationWindow::makeCommandList(NSView* content)
{
    commands_ = new IMAG__List(NSMakeRect(10, kCommStrip + 4, kCommListWidth, kCommHeight - kCommStrip - 44), g_IMAG_images, {});
    commands_->setRows([this] { return commandRows(); });
    commands_->setCommandTarget([this](const IMAG__Command& command) {
        if (command.code == kIMAG_ChooseCommand)
            choose(command.number);
    });
    content->addSubview(commands_);
    commands_->release();
}

// The error light at the end of the top strip: red while an error is new, grey otherwise; a click
// shows the errors.
void CommunicationWindow::makeErrorLight(NSView* content)
{
    constexpr long kShowErrors = 0x65727273;   // 'errs'
    errorLight_ = new MyButton(NSMakeRect(kCommWidth - 244, kCommHeight - 38, 36, 36), g_IMAG_images,
                               {{"OnIm", std::string("error-gray.png")}, {"OnEv", kShowErrors}});
    errorLight_->setCommandTarget([this](const IMAG__Command& command) {
        if (command.code == kShowErrors)
            tryToPerform_with(CFSTR("errors:"), nullptr);
    });
    content->addSubview(errorLight_);
    errorLight_->release();
}

std::vector<IMAG__ListRow> CommunicationWindow::commandRows() const
{
    const bool killAll = commPreference("kill_all");
    const double now = commCalendarNow();
    const std::string clients = killAll || commPreference("disable_outbound") ? commTr("disabled") : commCountText(COMM__client_connections().num_connections());
    const std::string servers = killAll || commPreference("disable_inbound") ? commTr("disabled")
                                                                              : commCountText(COMM__contact_log().number_contacts_with_max_idle(kCommMaxIdle, now));
    return {{kIMAG_sending, commTr("Clients"), clients}, {kIMAG_receiving, commTr("Servers"), servers}};
}

std::string CommunicationWindow::sendingCell(int row, const std::string& column) const
{
    const COMM__connections& list = COMM__client_connections();
    COMM__connection_values values;
    const int found = list.get_connection_values(row, values);
    if (found == 2)
        return {};
    if (column == "NAME")
        return connectionName(list, row);
    if (column == "IP  ")
        return found == 0 ? values.url : "---";
    if (column == "PORT")
        return std::to_string(values.port);
    if (column == "RECO")
        return values.record ? "\u2713" : "";
    if (column != "INFO")
        return {};
    if (commPreference("disable_outbound"))
        return commTr("outbound communication disabled in preferences");
    if (values.suspended)
        return commTr("Suspended");
    if (const std::optional<std::string> error = list.get_error(row))
        return *error;
    return commTr("Connected");
}

std::string CommunicationWindow::receivingCell(int row, const std::string& column) const
{
    if (row < 0 || row >= static_cast<int>(receivingIds_.size()))
        return {};
    const COMM__contact* contact = COMM__contact_log().with_item_id(receivingIds_[static_cast<std::size_t>(row)]);
    if (!contact)
        return {};
    if (column == "IP  ")
        return contact->address;
    if (column == "IDLE")
        return commIdleText(static_cast<int>(commCalendarNow() - contact->received_time));
    if (column == "BONJ")
        return contact->bonjour > 0 ? "\u2713" : "";
    if (column == "RECO")
        return contact->record > 0 ? "\u2713" : "";
    if (column != "INFO")
        return {};
    if (commPreference("disable_inbound"))
        return commTr("Inbound communication disabled in preferences");
    if (contact->suspend)
        return commTr("Suspended");
    return contact->info.empty() ? commTr("Connected") : commTr(contact->info.c_str());
}

std::string CommunicationWindow::cell(int row, const std::string& column) const
{
    return choice_ == 0 ? sendingCell(row, column) : receivingCell(row, column);
}

NSInteger CommunicationWindow::numberOfRowsInTableView(NSTableView* table)
{
    return table == sending_ ? COMM__client_connections().num_connections() : static_cast<NSInteger>(receivingIds_.size());
}

CFTypeRef CommunicationWindow::tableView_objectValueForTableColumn_row(NSTableView* table, NSTableColumn* column, NSInteger row)
{
    const std::string id = column ? CFStringToUTF8(column->identifier()) : std::string();
    shown_ = commText(table == sending_ ? sendingCell(static_cast<int>(row), id) : receivingCell(static_cast<int>(row), id));
    return shown_.get();
}

void CommunicationWindow::refresh()
{
    COMM_log_WX& log = COMM__contact_log();
    const double now = commCalendarNow();
    log.display_connections_with_max_idle(kCommMaxIdle, now);
    receivingIds_.clear();
    for (const COMM__contact& contact : log.contact_logs())
        if (contact.display)
            receivingIds_.push_back(contact.item_id);
    const bool killAll = commPreference("kill_all");
    const std::string clients = killAll || commPreference("disable_outbound") ? commTr("disabled") : commCountText(COMM__client_connections().num_connections());
    const std::string servers = killAll || commPreference("disable_inbound") ? commTr("disabled") : commCountText(log.number_contacts_with_max_idle(kCommMaxIdle, now));
    summary_->setStringValue(commText(commTr("Clients") + ": " + clients + "    " + commTr("Servers") + ": " + servers).get());
    sending_->setHidden(choice_ != 0);
    receiving_->setHidden(choice_ != 1);
    sending_->reloadData();
    receiving_->reloadData();
    commands_->setNeedsDisplay(true);
    updateButtons();
}

void CommunicationWindow::choose(int choice)
{
    choice_ = choice;
    commands_->selected_row = choice;
    commands_->setNeedsDisplay(true);
    refresh();
}

int CommunicationWindow::selectedConnectionId() const
{
    return choice_ == 0 && sending_->selectedRow() >= 0 ? COMM__client_connections().get_id(static_cast<int>(sending_->selectedRow())) : 0;
}

int CommunicationWindow::selectedContactId() const
{
    const NSInteger row = receiving_->selectedRow();
    return choice_ == 1 && row >= 0 && row < static_cast<NSInteger>(receivingIds_.size()) ? receivingIds_[static_cast<std::size_t>(row)] : 0;
}

void CommunicationWindow::updateButtons()
{
    const int connection = selectedConnectionId();
    const int contact = selectedContactId();
    bool suspended = false;
    if (connection) {
        COMM__connection_values values;
        COMM__client_connections().get_connection_values(static_cast<int>(sending_->selectedRow()), values);
        suspended = values.suspended;
    } else if (contact) {
        suspended = COMM__contact_log().is_suspended_id(contact);
    }
    suspend_->setTitle(commText(commTr(suspended ? "Resume" : "Suspend")).get());
    suspend_->setEnabled(connection || contact);
    remove_->setEnabled(connection != 0);
    add_->setEnabled(choice_ == 0);
    edit_->setEnabled(connection != 0);
    capture_->setTitle(commText(commTr(g_COMM_recording ? "Stop" : "Capture")).get());
    capture_->setEnabled(choice_ == 0);
    pause_->setTitle(commText(commTr(g_COMM_paused ? "Resume" : "Pause")).get());
    pause_->setEnabled(choice_ == 0 && g_COMM_recording);
    errors_->setTitle(commText(commTr(g_COMM_new_error ? "Errors (new)" : "Errors")).get());
    errorLight_->first_image = g_COMM_new_error ? kIMAG_error : kIMAG_error_gray;
    errorLight_->setNeedsDisplay(true);
    const bool controlSystem = commPreference("use_amx");
    camera_->setTitle(commText(controlSystem ? commTr("AMX Camera") : std::string()).get());
    camera_->setEnabled(controlSystem);
}

void CommunicationWindow::suspendSelected(bool suspended)
{
    if (const int connection = selectedConnectionId())
        COMM__client_connections().suspend(connection, suspended);
    else if (const int contact = selectedContactId())
        COMM__contact_log().suspend_id(contact, suspended);
    refresh();
}

void CommunicationWindow::removeSelected()
{
    const int connection = selectedConnectionId();
    if (!connection)
        return;
    const auto setButton = [](Str255 button, const char* title) {
        button[0] = static_cast<unsigned char>(std::strlen(title));
        std::memcpy(button + 1, title, button[0]);
    };
    setButton(g_1st_Msg_button_str, "OK");
    setButton(g_2nd_Msg_button_str, "Cancel");
    const std::string question = commTr("Removing Connection") + "\n\n" + commTr("Are you sure you want to delete this connection?");
    if (Msg_cf(kMsgKindYesNo, commText(question).get()) == 1)
        COMM__client_connections().remove_connection_id(connection);
    postCommChanged();
    refresh();
}

bool CommunicationWindow::tryToPerform_with(CFStringRef action, NSObject*)
{
    const std::string name = CFStringToUTF8(action);
    COMM__connections& list = COMM__client_connections();
    if (name == "suspend:") {
        const bool suspended = CFStringToUTF8(suspend_->title()) == commTr("Resume");
        suspendSelected(!suspended);
        if (!suspended)
            postCommChanged();
    } else if (name == "add:") {
        clientWindow(-1);
    } else if (name == "edit:") {
        if (const int connection = selectedConnectionId())
            clientWindow(connection);
    } else if (name == "remove:") {
        removeSelected();
    } else if (name == "capture:") {
        if (g_COMM_recording) {
            list.send_Packet_Record_stop();
            g_COMM_recording = false;
        } else {
            list.send_Packet_Record(std::nullopt);
            g_COMM_recording = true;
        }
        postCommChanged();
    } else if (name == "pause:") {
        if (g_COMM_paused)
            list.send_Packet_Record_resume();
        else
            list.send_Packet_Record_pause();
        g_COMM_paused = !g_COMM_paused;
        postCommChanged();
    } else if (name == "errors:") {
        COMM__show_errors({});
    } else if (name == "logs:") {
        COMM__show_log({});
    } else if (name == "camera:") {
        COMM__Camera_control_window();
    } else if (name == "preferences:") {
        preferences_WX::sharedManager()->view_controller_with_name(CFSTR("Communications"));
    } else {
        return false;
    }
    updateButtons();
    return true;
}

void CommunicationWindow::windowWillClose(NSWindow*)
{
    COMM__saveConnections();
    g_COMM_update_sending_time = kClosedCheckSeconds;
    sending_->setDataSource(nullptr);
    receiving_->setDataSource(nullptr);
    sending_->setDelegate(nullptr);
    receiving_->setDelegate(nullptr);
    window_->setDelegate(nullptr);
    WINDOW_LIST_PRV__Remove_Window(window_);
    sOpen = nullptr;
    release();
}

}  // namespace

SInt32 COMM__Communication_window()
{
    if (sOpen) {
        sOpen->window()->makeKeyAndOrderFront();
        return 0;
    }
    auto* controller = new CommunicationWindow;
    if (!controller->window()) {
        std::fprintf(stderr, "problems creating window!\n");
        controller->release();
        return 1;
    }
    sOpen = controller;
    KQAnalyticsReporter::logWindowOpened("communicationWindow");
    g_COMM_update_sending_time = kOpenCheckSeconds;
    controller->choose(0);
    COMM__client_connections().check_connections();
    WINDOW_LIST_PRV__Add_Window(controller->window(), kCommunicationWindowType, controller, kCommunicationWindowType);
    controller->window()->makeKeyAndOrderFront();
    if (commPreference("kill_all"))
        Msg_cf(commText(commTr("Communication has been disabled! Go to communication preferences to enable communication")).get());
    return 0;
}

NSWindow* COMM__communication_window_if_open()
{
    return sOpen ? sOpen->window() : nullptr;
}

void COMM__refresh_window()
{
    if (!core::isMainThread()) {
        std::fputs("Function is not thread safe!\n", stderr);
        return;
    }
    if (sOpen)
        sOpen->refresh();
}

void COMM__choose_list(int choice)
{
    if (sOpen)
        sOpen->choose(choice);
}

SInt32 COMM__error_light_image()
{
    return sOpen ? sOpen->errorLightImage() : -1;
}

int COMM__communication_rows()
{
    return sOpen ? sOpen->rows() : 0;
}

std::string COMM__communication_cell(int row, const char* column)
{
    return sOpen ? sOpen->cell(row, column) : std::string();
}

void COMM__show_log(const std::string& text)
{
    logWindow().append(text, text.empty());
}

void COMM__show_errors(const std::string& text)
{
    const bool quiet = commPreference("do_not_show_errors");
    if (text.empty())
        g_COMM_new_error = false;
    else if (quiet)
        g_COMM_new_error = true;
    errorWindow().append(text, text.empty() || !quiet);
    COMM__refresh_window();
}
