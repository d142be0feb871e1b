#include "settings/connection_editor.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "remote/connection_form.h"
#include "remote/inbound_server.h"
#include "remote/message_auth.h"
#include "remote/outbound_connections.h"
#include "remote/udp_transport.h"
#include "settings/communication_window.h"
#include "settings/remotes/secure_text_field.h"
#include "ui/dialogs/dialog_helpers.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/dialog_helpers.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace {

constexpr long kEditWindowType = 140;
constexpr CGFloat kEditWidth = 380;
constexpr CGFloat kEditHeight = 250;
constexpr int kEditorDefaultPort = 9093;
constexpr double kEditorDefaultTimeout = 1.0;

CFRef<CFStringRef> editorText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string editorTr(const char* english)
{
    return CFStringToUTF8(KQTranslate(editorText(english).get(), CFSTR("communication window")));
}

bool editorFlag(CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), key);
}

// A sheet over the edit window: the window stays open with the values typed.
void tellEditError(NSWindow* window, const std::string& title, const std::string& text)
{
    GUI__Alert_Sheet(window->windowRef_(), editorText(editorTr(title.c_str())).get(), editorText(editorTr(text.c_str())).get(),
                     nullptr);
}

std::optional<double> editorDefault(CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    double number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number))
        return std::nullopt;
    return number;
}

void setEditorDefault(CFStringRef key, double number)
{
    const auto value = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &number));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(value.get(), key);
}

std::string editorFormatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

class ConnectionEditor final : public NSResponder, public NSWindowDelegate {
public:
    ConnectionEditor(int id, const COMM__connection* connection);
    CFTypeID typeID() const override { return 0x45444954; }   // 'EDIT'
    NSWindow* window() const { return window_; }
    bool tryToPerform_with(CFStringRef action, NSObject*) override;
    bool windowShouldClose(NSWindow*) override { return !testing_; }
    void windowWillClose(NSWindow*) override;

private:
    NSTextField* addField(NSView* content, const char* label, const std::string& value, CGFloat y, bool secret = false);
    NSButton* addButton(NSView* content, const char* title, const char* action, CGFloat x, CGFloat y, bool box = false);
    // The fields checked; none after telling the first failure.
    std::optional<COMM__connection_entry> checkedFields();
    void test();
    void ok();

    int id_;
    bool discovered_ = false;
    bool testing_ = false;
    std::string storedPassword_;
    NSWindow* window_ = nullptr;
    NSTextField* address_ = nullptr;
    NSTextField* port_ = nullptr;
    NSTextField* timeout_ = nullptr;
    NSTextField* password_ = nullptr;
    NSButton* record_ = nullptr;
    NSButton* remember_ = nullptr;
};

ConnectionEditor* sEditor = nullptr;
NSWindow* sProgress = nullptr;

ConnectionEditor::ConnectionEditor(int id, const COMM__connection* connection) : id_(id)
{
    discovered_ = connection && !connection->serviceName.empty();
    storedPassword_ = connection ? connection->password : std::string();
    window_ = new NSWindow(NSMakeRect(200, 200, kEditWidth, kEditHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window_->setTitle(editorText(editorTr(discovered_ ? "Automatic connection" : "Connection")).get());
    window_->setReleasedWhenClosed(true);
    window_->setShowsMainMenu(false);   // its commands are its buttons
    window_->setDelegate(this);
    auto* content = new NSView(NSMakeRect(0, 0, kEditWidth, kEditHeight));
    NSWindow_setContentView(window_, content);
    content->release();

    const bool sharedPassword = discovered_ && editorFlag(CFSTR("same_password"));
    CGFloat y = kEditHeight - 36;
    if (discovered_) {
        addField(content, "Name:", connection->serviceName.substr(0, connection->serviceName.find("\"&<>")), y)->setEditable(false);
    } else {
        const std::optional<double> port = connection ? std::optional<double>(connection->port) : editorDefault(CFSTR("Client_Port"));
        const std::optional<double> timeout = connection ? std::optional<double>(connection->timeout) : editorDefault(CFSTR("Client_Timeout"));
        CFStringRef lastAddress = static_cast<CFStringRef>(NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("Client_IP")));
        const std::string address = connection && connection->url ? *connection->url
                                    : lastAddress && CFGetTypeID(lastAddress) == CFStringGetTypeID() ? CFStringToUTF8(lastAddress)
                                                                                                     : std::string();
        address_ = addField(content, "IP address:", address, y);
        port_ = addField(content, "Port:", std::to_string(static_cast<int>(port.value_or(kEditorDefaultPort))), y -= 30);
        timeout_ = addField(content, "Timeout (seconds):", editorFormatted("%.2lf", timeout.value_or(kEditorDefaultTimeout)), y -= 30);
        port_->setKeyFilter(asTextFieldKeyFilter<GUI__MyNumberKeyFilter>);
        timeout_->setKeyFilter(asTextFieldKeyFilter<GUI__MyDoubleKeyFilter>);
    }
    password_ = addField(content, "Password:", storedPassword_.empty() ? "" : kCOMM_password_mask, y -= 30, true);
    record_ = addButton(content, "Allow capture", nullptr, 150, y -= 30, true);
    record_->setState(connection && connection->record ? NSControlStateValueOn : NSControlStateValueOff);
    remember_ = addButton(content, "Remember password", nullptr, 150, y -= 26, true);
    remember_->setState(connection && connection->remember ? NSControlStateValueOn : NSControlStateValueOff);
    if (sharedPassword) {
        password_->setEnabled(false);
        remember_->setEnabled(false);
        NSTextField* note = NSTextField::labelWithString(editorText(editorTr("Uses this computer's server password")).get());
        note->setFrameOrigin(NSMakePoint(150, y - 24));
        content->addSubview(note);
    }
    addButton(content, "Test", "TEST:", 10, 12);
    addButton(content, "Cancel", "cancel:", kEditWidth - 200, 12);
    addButton(content, "OK", "ok:", kEditWidth - 100, 12);
}

NSTextField* ConnectionEditor::addField(NSView* content, const char* label, const std::string& value, CGFloat y, bool secret)
{
    NSTextField* caption = NSTextField::labelWithString(editorText(editorTr(label)).get());
    caption->setFrame(NSMakeRect(10, y + 2, 134, 20));
    caption->setAlignment(NSTextAlignmentRight);
    content->addSubview(caption);
    NSTextField* field = secret ? new NSSecureTextField_WX(NSMakeRect(150, y, 210, 22))
                                : new NSTextField(NSMakeRect(150, y, 210, 22));
    field->setStringValue(editorText(value).get());
    content->addSubview(field);
    field->release();
    return field;
}

NSButton* ConnectionEditor::addButton(NSView* content, const char* title, const char* action, CGFloat x, CGFloat y, bool box)
{
    auto* button = new NSButton(NSMakeRect(x, y, box ? 210 : 90, 24));
    button->setButtonType(box ? NSButtonTypeSwitch : NSButtonTypeMomentaryPushIn);
    button->setTitle(editorText(editorTr(title)).get());
    if (action) {
        button->setAction(editorText(action).get());
        button->setTarget(this);
    }
    content->addSubview(button);
    button->release();
    return button;
}

std::optional<COMM__connection_entry> ConnectionEditor::checkedFields()
{
    COMM__connection_form form;
    form.hasPortField = form.hasAddressField = form.hasTimeoutField = !discovered_;
    if (!discovered_) {
        form.port = CFStringToUTF8(port_->stringValue());
        form.address = CFStringToUTF8(address_->stringValue());
        form.timeout = CFStringToUTF8(timeout_->stringValue());
    }
    form.password = CFStringToUTF8(password_->stringValue());
    form.editing = id_ >= 0;
    form.storedPassword = storedPassword_;
    form.useAmx = editorFlag(CFSTR("use_amx"));
    form.ownServerPort = Quillmatch_Preferences::int_forPane_withKey(CFSTR("Communication"), CFSTR("server_port"));
    const auto checked = COMM__check_connection_form(form);
    if (const auto* error = std::get_if<COMM__form_error>(&checked)) {
        tellEditError(window_, error->title, error->text);
        return std::nullopt;
    }
    const auto& entry = std::get<COMM__connection_entry>(checked);
    if (!discovered_) {
        setEditorDefault(CFSTR("Client_Port"), entry.port);
        NSUserDefaults::standardUserDefaults()->setObject_forKey(editorText(entry.address).get(), CFSTR("Client_IP"));
        setEditorDefault(CFSTR("Client_Timeout"), entry.timeout);
    }
    return entry;
}

void ConnectionEditor::test()
{
    if (editorFlag(CFSTR("kill_all")))
        return tellEditError(window_, "Communication disabled", "You will need to enable communications in communication preferences");
    if (editorFlag(CFSTR("disable_outbound")))
        return tellEditError(window_, "Outbound communication disabled", "You will need to enable outbound communications in communication preferences");
    const std::optional<COMM__connection_entry> entry = checkedFields();
    if (!entry || discovered_)
        return;
    double difference = 0;
    double transit = 0;
    sProgress = COMM__Alert_Wait_Indeterminate(window_);
    // The window waits for the exchange while the sheet goes on drawing; its commands and its
    // close box wait too.
    testing_ = true;
    std::atomic<bool> done = false;
    std::optional<std::string> error;
    // Settings are read here: the preferences belong to the main thread.
    const auto compatible = COMM__compatible_messages();
    std::thread exchange([&] {
        error = COMM__synchronise(entry->address, entry->port, entry->password, static_cast<long>(entry->timeout * 1000000), &difference,
                                  &transit, false, false, compatible);
        done = true;
    });
    while (!done)
        platform::eventPump().dispatchNextEvent(0.05);
    exchange.join();
    testing_ = false;
    if (sProgress) {
        window_->endSheet(sProgress);
        sProgress->close();
        sProgress = nullptr;
    }
    Msg_cf(editorText(error ? *error : editorFormatted(editorTr("Test OK - time taken for response %.2lf seconds").c_str(), transit)).get());
}

void ConnectionEditor::ok()
{
    const std::optional<COMM__connection_entry> entry = checkedFields();
    if (!entry)
        return;
    NSUserDefaults::standardUserDefaults()->synchronize();
    COMM__connections& list = COMM__client_connections();
    const bool record = record_->state() == NSControlStateValueOn;
    const bool remember = remember_->state() == NSControlStateValueOn;
    const int result = id_ >= 0 ? list.update_connection_id(id_, {entry->address, entry->port, entry->password, entry->timeout, record, remember, false})
                                : list.add_connection(entry->address, entry->port, entry->password, entry->timeout, record, remember);
    if (result == 1)
        return tellEditError(window_, "URL and port already exists",
                    "Please enter the IP address of the machine you wish to connect to. You cannot have mutiple connections to the same machine and port");
    window_->close();
    if (COMM__communication_window_if_open()) {
        list.check_connections();
        COMM__refresh_window();
        COMM__communication_window_if_open()->makeKeyAndOrderFront();
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("communication_changed_notification"), nullptr);
}

bool ConnectionEditor::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (testing_)
        return true;
    const std::string name = CFStringToUTF8(action);
    if (name == "TEST:")
        test();
    else if (name == "ok:")
        ok();
    else if (name == "cancel:")
        window_->close();
    else
        return false;
    return true;
}

void ConnectionEditor::windowWillClose(NSWindow*)
{
    window_->setDelegate(nullptr);
    WINDOW_LIST_PRV__Remove_Window(window_);
    sEditor = nullptr;
    release();
}

}  // namespace

NSWindow* clientWindow(int connectionId)
{
    if (sEditor) {
        sEditor->window()->makeKeyAndOrderFront();
        return sEditor->window();
    }
    const COMM__connection* connection = connectionId >= 0 ? COMM__client_connections().with_id(connectionId) : nullptr;
    if (connectionId >= 0 && !connection) {
        std::fputs("Values not found\n", stderr);
        return nullptr;
    }
    sEditor = new ConnectionEditor(connectionId, connection);
    WINDOW_LIST_PRV__Add_Window(sEditor->window(), kEditWindowType, sEditor, kEditWindowType);
    sEditor->window()->makeKeyAndOrderFront();
    return sEditor->window();
}

NSWindow* COMM__edit_window_if_open()
{
    return sEditor ? sEditor->window() : nullptr;
}

NSWindow* COMM__Alert_Wait_Indeterminate(NSWindow* parent)
{
    if (!parent) {
        std::fputs("Alert does not have window!\n", stderr);
        return nullptr;
    }
    auto* sheet = new NSWindow(NSMakeRect(0, 0, 300, 60), NSWindowStyleMaskTitled);
    sheet->setReleasedWhenClosed(true);
    auto* content = new NSView(NSMakeRect(0, 0, 300, 60));
    NSWindow_setContentView(sheet, content);
    content->release();
    auto* bar = new NSProgressIndicator(NSMakeRect(20, 20, 260, 20));
    bar->setIndeterminate(true);
    content->addSubview(bar);
    bar->startAnimation(nullptr);
    bar->release();
    parent->beginSheet(sheet);
    return sheet;
}

NSWindow* COMM__test_progress_sheet()
{
    return sProgress;
}
