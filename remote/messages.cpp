#include "remote/messages.h"

#include "core/xml_elements.h"
#include "platform/cf/digest.h"
#include "platform/net/udp.h"
#include "platform/xml/xml_stream.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr std::array<std::string_view, 11> kCommandWords = {
    "remote_button", "sync", "instance", "quit", "command", "port", "record", "record_stop", "record_resume", "record_pause",
    "record_update"};

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string formatSeconds(const char* format, double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, format, seconds);
    return text;
}

std::string escaped(std::string_view text)
{
    const auto plain = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(STR__encodeAsHTML(plain.get())).get());
}

bool isRecordFamily(int id)
{
    return id >= kCOMM_record && id <= kCOMM_record_update;
}

}  // namespace

int get_command(std::string_view word)
{
    for (std::size_t i = 0; i < kCommandWords.size(); ++i)
        if (word.size() == kCommandWords[i].size() && strncasecmp(word.data(), kCommandWords[i].data(), word.size()) == 0)
            return static_cast<int>(i) + 1;
    return kCOMM_other;
}

std::string COMM__MD5(std::string_view text)
{
    return MD5HexDigest(text);
}

std::string COMM__compose_request(const COMM__request_fields& fields)
{
    const int id = get_command(fields.command);
    const bool lfOnly = id == kCOMM_remote_button || isRecordFamily(id);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ostrell>\r\n";
    text += "\t<command>" + fields.command + "</command>" + (lfOnly ? "\n" : "\r\n");
    if (id == kCOMM_sync && fields.discovered)
        text += "\t<connection>AUTO</connection>\r\n";
    if (id == kCOMM_sync && fields.record)
        text += "\t<record>ON</record>\r\n";
    if (fields.password && id != kCOMM_quit && id != kCOMM_port)
        text += "\t<password>" + *fields.password + "</password>\r\n";
    if (fields.info && id == kCOMM_remote_button)
        text += "\t<info>" + *fields.info + "</info>\r\n";
    if (fields.time && (lfOnly || id == kCOMM_sync))
        text += "\t<time>" + formatSeconds("%lf", *fields.time) + "</time>\r\n";
    return text + "</ostrell>\r\n";
}

const std::string* COMM__received_request::element(const std::string& lowerCaseName) const
{
    const auto found = elements.find(lowerCaseName);
    return found == elements.end() ? nullptr : &found->second;
}

COMM__parse_result COMM__parse_request(std::string_view text, COMM__received_request& request, std::string* error)
{
    request.elements.clear();
    if (text.size() > platform::net::kMaxDatagram) {
        if (error)
            *error = "request too long";
        return COMM__parse_result::notXML;
    }
    platform::xml::StreamReader reader(text);
    if (!reader.nextChild()) {
        if (error)
            *error = reader.error();
        return COMM__parse_result::notXML;
    }
    if (!reader.nameIs("ostrell"))
        return COMM__parse_result::wrongRoot;
    while (reader.nextChild()) {
        std::string name = lowerCase(reader.name());
        std::string value;
        if (!reader.readUTF8(value, true))
            break;
        request.elements.emplace(std::move(name), std::move(value));
    }
    if (reader.failed()) {
        if (error)
            *error = reader.error();
        request.elements.clear();
        return COMM__parse_result::notXML;
    }
    return COMM__parse_result::ok;
}

std::string COMM__reply_text(std::string_view command, double time, const std::optional<std::string>& data)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ostrell><time>" + formatSeconds("%f", time) + "</time><command>"
                       + escaped(command) + "</command>";
    if (data)
        text += "<data>" + escaped(*data) + "</data>";
    return text + "</ostrell>";
}

std::string createXML(const std::optional<std::string>& command, double time, const std::optional<std::string>& data)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ostrell>\r\n";
    if (time > 0)
        text += "\t<time>" + formatSeconds("%lf", time) + "</time>\r\n";
    if (command)
        text += "\t<command>" + *command + "</command>\r\n";
    if (data)
        text += "\t<data>" + *data + "</data>\r\n";
    return text + "</ostrell>\r\n";
}

COMM__reply COMM__judge_reply(std::string_view text)
{
    COMM__reply reply;
    COMM__received_request parsed;
    switch (COMM__parse_request(text, parsed)) {
    case COMM__parse_result::notXML: reply.message = "ACK not XML format"; return reply;
    case COMM__parse_result::wrongRoot: reply.message = "unknown Reply - root"; return reply;
    case COMM__parse_result::ok: break;
    }
    const std::string* command = parsed.element("command");
    if (!command) {
        reply.message = "unknown Reply - command";
        return reply;
    }
    reply.command = *command;
    if (const std::string* time = parsed.element("time")) {
        char* end = nullptr;
        const double value = std::strtod(time->c_str(), &end);
        if (end != time->c_str() && *end == '\0' && std::isfinite(value))
            reply.time = value;
    }
    if (strcasecmp(command->c_str(), "ack") == 0) {
        reply.result = 0;
    } else if (strcasecmp(command->c_str(), "error") == 0) {
        const std::string* data = parsed.element("data");
        reply.message = data && !data->empty() ? *data : "no data with returned error from server";
        reply.remoteError = true;
    }
    return reply;
}
