#include "platform/net/loopback_http_server.h"

#include "platform/appkit/services/modules.h"

namespace platform::net {
namespace {

using MakeListenerFunction = LoopbackHTTPListener* (*)(const HTTPRequestHandler* handler);

}  // namespace

std::size_t HTTPResponse::bodySize() const
{
    std::size_t size = body.size();
    for (const HTTPSharedBytes& bytes : sharedBody)
        size += bytes ? bytes->size() : 0;
    return size;
}

std::string HTTPResponse::bodyText() const
{
    std::string text;
    text.reserve(bodySize());
    text += body;
    for (const HTTPSharedBytes& bytes : sharedBody)
        if (bytes)
            text += *bytes;
    return text;
}

LoopbackHTTPServer::LoopbackHTTPServer(HTTPRequestHandler handler) : handler_(std::move(handler)) {}

LoopbackHTTPServer::~LoopbackHTTPServer() = default;

bool LoopbackHTTPServer::start(std::uint16_t port, std::string* error)
{
    if (!listener_) {
        static const auto make = reinterpret_cast<MakeListenerFunction>(moduleEntry("libqmnet.so", "quill_make_loopback_http_listener"));
        if (!make) {
            if (error)
                *error = "the network module is missing";
            return false;
        }
        listener_.reset(make(&handler_));
    }
    return listener_->isListening() || listener_->listen(port, error);
}

void LoopbackHTTPServer::stop()
{
    if (listener_)
        listener_->close();
}

bool LoopbackHTTPServer::isRunning() const
{
    return listener_ && listener_->isListening();
}

std::uint16_t LoopbackHTTPServer::listeningPort() const
{
    return isRunning() ? listener_->port() : 0;
}

}  // namespace platform::net
