#include "platform/appkit/application_hiding.h"

#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace platform {
namespace {

constexpr std::uint32_t kIconicState = 3;   // ICCCM

std::vector<CFRef<NSWindow*>>& hiddenWindows()
{
    static std::vector<CFRef<NSWindow*>> windows;
    return windows;
}

std::vector<xcb_window_t>& iconifiedClients()
{
    static std::vector<xcb_window_t> clients;
    return clients;
}

bool hidden = false;

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                                             &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The top-level windows that the window manager lists.
std::vector<xcb_window_t> clientList(xcb_connection_t* connection, xcb_window_t root)
{
    const auto cookie = xcb_get_property(connection, 0, root, atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return {ids, ids + xcb_get_property_value_length(reply.get()) / 4};
}

bool isOwnWindow(xcb_window_t id)
{
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    return std::ranges::any_of(windows, [id](QWindow* w) { return w->handle() && w->winId() == id; });
}

}  // namespace

void hideApplication()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (window->isMiniaturized())
            continue;
        QWidget* host = hostWidgetOf(window);
        if (!host)
            continue;
        hiddenWindows().push_back(CFRef<NSWindow*>::retain(window));
        host->setWindowState(host->windowState() | Qt::WindowMinimized);
    }
    hidden = true;
}

bool isApplicationHidden()
{
    return hidden;
}

std::size_t hideOtherApplications()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t changeState = atom(connection, "WM_CHANGE_STATE");
    std::size_t asked = 0;
    for (xcb_window_t client : clientList(connection, screen->root)) {
        if (isOwnWindow(client))
            continue;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = client;
        message.type = changeState;
        message.data.data32[0] = kIconicState;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        iconifiedClients().push_back(client);
        ++asked;
    }
    xcb_flush(connection);
    return asked;
}

void unhideAllApplications()
{
    std::vector<CFRef<NSWindow*>> windows;
    windows.swap(hiddenWindows());
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (NSWindow::isLive(it->get()))
            (*it)->deminiaturize();
    hidden = false;
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    for (xcb_window_t client : iconifiedClients())
        xcb_map_window(connection, client);   // ICCCM: mapping an iconic window makes it normal again
    iconifiedClients().clear();
    xcb_flush(connection);
}

}  // namespace platform
