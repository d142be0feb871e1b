#include "remote/companion_link.h"

#include "core/main_thread.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/child_process.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/clock.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/json.h"
#include "platform/cf/number.h"
#include "platform/net/url_loading.h"
#include "platform/security/private_file.h"
#include "platform/toolbox/user_folders.h"

#include <cstdio>

namespace {

constexpr const char* kTokenVariable = "QUILL_GZ32_TOKEN";

CFRef<CFMutableDictionaryRef> newDictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

void setNumber(CFMutableDictionaryRef dictionary, CFStringRef key, double value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &value));
    CFDictionarySetValue(dictionary, key, number.get());
}

// With "GZ64Debug" the companion is started by hand: it finds the token in a private file.
void writeDebugToken(const std::string& token)
{
    const std::string folder = platform::preferencesFolder();
    const std::string path = folder + "/companion_token";
    if (!folder.empty() && platform::writePrivateFile(path, token + "\n"))
        std::fprintf(stderr, "The companion's token is in %s\n", path.c_str());
}

}  // namespace

void GZ64HTTPClient::openNewCodeWindow()
{
    makePostRequest_withDictionary("/gz64/new-code-window", newDictionary().get());
}

void GZ64HTTPClient::openDocument(const std::string& documentPath)
{
    const CFRef<CFMutableDictionaryRef> body = newDictionary();
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(documentPath));
    CFDictionarySetValue(body.get(), CFSTR("documentPath"), path.get());
    makePostRequest_withDictionary("/gz64/open-document", body.get());
}

void GZ64HTTPClient::setTimelineData(CFStringRef json)
{
    makePostRequest_withData("/gz64/set-timeline-data", json ? CFStringToUTF8(json) : std::string());
}

void GZ64HTTPClient::setTimelineMovieTime_rate(double movieTime, float rate)
{
    const CFRef<CFMutableDictionaryRef> body = newDictionary();
    setNumber(body.get(), CFSTR("systemUpTime"), platform::clock().uptimeSeconds());
    setNumber(body.get(), CFSTR("movieTime"), movieTime);
    setNumber(body.get(), CFSTR("rate"), rate);
    makePostRequest_withDictionary("/gz64/movie-time", body.get());
}

void GZ64HTTPClient::makePostRequest_withDictionary(const std::string& path, CFDictionaryRef dictionary)
{
    const std::optional<std::string> json = dataWithJSONObject(dictionary, false);
    if (!json) {
        std::fprintf(stderr, "Unable to makePostRequest. Path=%s Dictionary=(not JSON)\n", path.c_str());
        return;
    }
    makePostRequest_withData(path, *json);
}

void GZ64HTTPClient::makePostRequest_withData(const std::string& path, const std::string& body)
{
    platform::URLRequest request;
    request.url = gz64URLForPath(path);
    request.method = "POST";
    request.body = body;
    request.setValue_forHTTPHeaderField("application/json", "Content-Type");
    request.setValue_forHTTPHeaderField("Bearer " + token_, "Authorization");
    request.cachePolicy = platform::URLCachePolicy::reloadIgnoringLocalCacheData;
    platform::sendAsynchronousRequest(request, [path](const platform::URLResult& result) {
        if (result.statusCode != 200)
            std::fprintf(stderr, "Error post to %s. Status=%d\n", path.c_str(), result.statusCode);
    });
}

std::string GZ64HTTPClient::gz64URLForPath(const std::string& path) const
{
    return "http://localhost:" + std::to_string(gz64Port_) + path;
}

GZ64Proxy* GZ64Proxy::sharedInstance()
{
    static GZ64Proxy* shared = new GZ64Proxy;
    return shared;
}

GZ64Proxy::GZ64Proxy() : gz32HTTPServer_(std::make_unique<GZ32HTTPServer>()) {}

GZ64Proxy::~GZ64Proxy()
{
    stopConnectTimer();
}

void GZ64Proxy::runBlockWithClient(GZ64Block block)
{
    if (!block) {
        std::fprintf(stderr, "Error launching Quillmatch64.  nowConnectedBlock is nil.\n");
        return;
    }
    if (!core::isMainThread()) {
        dispatch_async_main([this, block = std::move(block)]() mutable { runBlockWithClient(std::move(block)); });
        return;
    }
    if (connected_) {
        dispatch_async_main([this, block = std::move(block)] {
            if (connected_)
                block(gz64Client());
        });
        return;
    }
    if (waitingBlocks_.size() >= kGZ64MaxWaitingBlocks) {
        std::fprintf(stderr, "Error launching Quillmatch64.  More than 25 blocks waiting for Quillmatch64 to connect.\n");
        return;
    }
    waitingBlocks_.push_back(std::move(block));
    if (!connecting_)
        launchAndConnectToGZ64();
}

void GZ64Proxy::launchAndConnectToGZ64()
{
    if (connected_ || connecting_)
        return;
    connecting_ = true;
    const bool debug = NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("GZ64Debug"));
    if (debug)
        gz32HTTPServer_->setPort(kGZ64DebugPort);
    if (!gz32HTTPServer_->isRunning())
        gz32HTTPServer_->start();
    gz32Port_ = gz32HTTPServer_->listeningPort();
    if (gz32Port_ == 0) {
        giveUpConnecting("the loopback server did not start");
        return;
    }
    if (debug) {
        std::fprintf(stderr, "Quillmatch32 is waiting for you launch Quillmatch64 from Xcode.\n");
        writeDebugToken(gz32HTTPServer_->token());
        return;
    }
    if (!launchGZ64App())
        return;
    connectTimer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kGZ64ConnectSeconds, false, [this](NSTimer*) {
        if (connecting_ && !connected_)
            giveUpConnecting("it did not connect in time");
    }));
}

bool GZ64Proxy::launchGZ64App()
{
    std::string error;
    const std::vector<std::string> arguments = {"-GZ32HTTPPort", std::to_string(gz32Port_)};
    const std::vector<std::string> environment = {std::string(kTokenVariable) + "=" + gz32HTTPServer_->token()};
    process_ = platform::ChildProcess::start(
        gz64AppPath(), arguments, 0, [this](const platform::ChildExit&) { applicationDidTerminate(); }, &error, environment);
    if (!process_) {
        giveUpConnecting(("it could not be started: " + error).c_str());
        return false;
    }
    processIdentifier_ = process_->pid();
    return true;
}

std::string GZ64Proxy::gz64AppPath() const
{
    return CFStringToUTF8(NSBundle::mainBundle()->resourcePath()) + "/Quillmatch64.app/Quillmatch64";
}

void GZ64Proxy::setConnected_onPort(bool connected, std::uint16_t port)
{
    if (connected_) {
        std::fprintf(stderr, "Warning: Invoked setConnected when already connected.\n");
        return;
    }
    connecting_ = false;
    stopConnectTimer();
    dispatch_async_main([this, connected, port] {
        if (connected_)
            return;
        connected_ = connected;
        gz64Port_ = port;
        if (!connected)
            return;
        gz64Client_ = std::make_unique<GZ64HTTPClient>(port, gz32HTTPServer_->token());
        std::fprintf(stderr, "Quillmatch32 is connected to Quillmatch64. GZ32Port=%d GZ64Port=%d\n", static_cast<int>(gz32Port_),
                     static_cast<int>(port));
        std::deque<GZ64Block> waiting;
        waiting.swap(waitingBlocks_);
        for (const GZ64Block& block : waiting)
            block(gz64Client_.get());
    });
}

GZ64Client* GZ64Proxy::gz64Client()
{
    if (!connected_ || !gz64Client_)
        std::fprintf(stderr, "Error Attempted to get gz64Client when not connected to GZ64.\n");
    return gz64Client_.get();
}

void GZ64Proxy::shutdown()
{
    gz32HTTPServer_->shutdown();
    gz32Port_ = 0;
    gz64Port_ = 0;
    waitingBlocks_.clear();
    connected_ = false;
}

void GZ64Proxy::applicationDidTerminate()
{
    connected_ = false;
    connecting_ = false;
    gz64Port_ = 0;
    processIdentifier_ = 0;
    gz64Client_.reset();
    stopConnectTimer();
}

void GZ64Proxy::stopConnectTimer()
{
    if (connectTimer_)
        connectTimer_->invalidate();
    connectTimer_ = CFRef<NSTimer*>();
}

void GZ64Proxy::giveUpConnecting(const char* reason)
{
    std::fprintf(stderr, "Error launching Quillmatch64: %s; %zu waiting items dropped.\n", reason, waitingBlocks_.size());
    waitingBlocks_.clear();
    connecting_ = false;
    stopConnectTimer();
    processIdentifier_ = 0;
    process_.reset();
}

std::unique_ptr<HTTPResponseObject> Open64ConnectionHandler::handleRequest(CFDictionaryRef body)
{
    GZ32BodyReader reader{body};
    const std::optional<long long> port = reader.integer(CFSTR("gz64Port"));
    if (auto refusal = reader.refusal({{"gz64Port", !port || *port <= 0 || *port > 65535}}))
        return refusal;
    GZ64Proxy::sharedInstance()->setConnected_onPort(true, static_cast<std::uint16_t>(*port));
    return std::make_unique<HTTPStatusCodeResponse>(200);
}

std::unique_ptr<RequestHandler> GZ64MakeLinkRoute()
{
    return std::make_unique<Open64ConnectionHandler>();
}
