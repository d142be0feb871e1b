#include "core/system_versions.h"

#include "core/text/bytestrings.h"
#include "platform/appkit/services/machine_facts.h"
#include "platform/media/media_version.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

struct Version {
    SInt32 major = 0;
    SInt32 minor = 0;
    SInt32 update = 0;
    SInt32 number() const { return major * 10000 + minor * 100 + update; }
};

constexpr SInt32 kUnknown = -1;

std::optional<std::string> g_system_text_override;
std::optional<std::string> g_media_text_override;
Version g_system_version;
Version g_media_version;
bool g_versions_read = false;
SInt32 g_is_7_4_plus = kUnknown;
SInt32 g_is_8_1_plus = kUnknown;
SInt32 g_is_10_6_5_to_10_6_7 = kUnknown;
SInt32 g_is_QT_4_plus = kUnknown;
SInt32 g_QT7_seen = 0;
SInt32 g_is_NVIDIA = kUnknown;

// The integer values of the first three parts split at "."; missing or empty parts are 0.
Version parseVersion(const std::string& text)
{
    Version version;
    SInt32* parts[] = {&version.major, &version.minor, &version.update};
    std::istringstream in(text);
    std::string part;
    for (SInt32* value : parts) {
        if (!std::getline(in, part, '.'))
            break;
        *value = static_cast<SInt32>(std::strtol(part.c_str(), nullptr, 10));
    }
    return version;
}

void readVersions()
{
    if (g_versions_read)
        return;
    g_versions_read = true;
    g_system_version = parseVersion(g_system_text_override.value_or(platform::operatingSystemVersion()));
    g_media_version = parseVersion(g_media_text_override.value_or(platform::mediaLayerVersion()));
}

const Version& systemVersion()
{
    readVersions();
    return g_system_version;
}

const Version& mediaVersion()
{
    readVersions();
    return g_media_version;
}

SInt32 onceAnswer(SInt32& cached, bool answer)
{
    if (cached == kUnknown)
        cached = answer ? 1 : 0;
    return cached;
}

SInt32 atLeast(const Version& version, SInt32 major, SInt32 minor, SInt32 update)
{
    return version.number() >= Version{major, minor, update}.number() ? 1 : 0;
}

void printable(const Version& version, StringPtr d)
{
    d[0] = 0;
    Concat_L(d, version.major);
    Concat_Char(d, '.');
    Concat_L(d, version.minor);
    Concat_Char(d, '.');
    Concat_L(d, version.update);
}

SInt32 splitVersion(const Version& version, SInt32& major, SInt32& minor, SInt32& update)
{
    major = version.major;
    minor = version.minor;
    update = version.update;
    return 0;
}

}  // namespace

SInt32 Get_System_Version(SInt32& major, SInt32& minor, SInt32& update)
{
    return splitVersion(systemVersion(), major, minor, update);
}

SInt32 Is_System_at_least(SInt32 major, SInt32 minor, SInt32 update)
{
    return atLeast(systemVersion(), major, minor, update);
}

SInt32 Is_System_at_least_(SInt32 major, SInt32 minor, SInt32 update)
{
    return Is_System_at_least(major, minor, update);
}

SInt32 KQIsSystem7Point4OrLater()
{
    return onceAnswer(g_is_7_4_plus, systemVersion().number() >= 70400);
}

SInt32 KQIsSystem8Point1OrLater()
{
    return onceAnswer(g_is_8_1_plus, systemVersion().number() >= 80100);
}

SInt32 System_10_6_5_or_greater_but_less_than_10_6_8()
{
    const SInt32 number = systemVersion().number();
    return onceAnswer(g_is_10_6_5_to_10_6_7, number >= 100605 && number < 100608);
}

SInt32 Get_QT_Version(SInt32& major, SInt32& minor, SInt32& update)
{
    return splitVersion(mediaVersion(), major, minor, update);
}

SInt32 Is_QT_at_least(SInt32 major, SInt32 minor, SInt32 update)
{
    return atLeast(mediaVersion(), major, minor, update);
}

SInt32 Compare_Current_QT_version_To(SInt32 major, SInt32 minor, SInt32 update)
{
    const SInt32 current = mediaVersion().number();
    const SInt32 given = Version{major, minor, update}.number();
    return current == given ? 0 : (current < given ? -1 : 1);
}

SInt32 Is_QT_at_least_4_0()
{
    return onceAnswer(g_is_QT_4_plus, mediaVersion().number() > 39999);
}

SInt32 QT7_plus()
{
    if (!g_QT7_seen && mediaVersion().major >= 7)
        g_QT7_seen = 1;
    return g_QT7_seen ? 1 : -1;
}

SInt32 Check_QT_is_4_or_later_and_warn()
{
    return 0;
}

SInt32 AppleScript__graphics_display_is_NVIDIA()
{
    if (g_is_NVIDIA != kUnknown)
        return g_is_NVIDIA;
    bool found = false;
    for (std::string name : platform::readMachineFacts().displayDevices) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        found = found || name.find("NVIDIA") != std::string::npos;
    }
    return onceAnswer(g_is_NVIDIA, found);
}

SInt32 Get_Printable_System(StringPtr d)
{
    printable(systemVersion(), d);
    return 0;
}

SInt32 Get_Printable_QT_Version(StringPtr d)
{
    printable(mediaVersion(), d);
    return 0;
}

void SYSTEM_VERSIONS__Set_Texts(std::optional<std::string> system, std::optional<std::string> media)
{
    g_system_text_override = std::move(system);
    g_media_text_override = std::move(media);
    g_versions_read = false;
    g_is_7_4_plus = g_is_8_1_plus = g_is_10_6_5_to_10_6_7 = g_is_QT_4_plus = g_is_NVIDIA = kUnknown;
    g_QT7_seen = 0;
}
