// The movie exporter component over the export settings, and its settings dialog.
#include "platform/media/export/movie_exporter.h"

#include "platform/appkit/controls/prompt.h"
#include "platform/media/export/export_settings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

struct MovieExporterRecord {
    platform::media::MovieExportSettings settings;
};

namespace {

using platform::media::MovieExportSettings;

constexpr OSType fourCharCode(const char (&text)[5])
{
    return static_cast<OSType>(static_cast<UInt8>(text[0])) << 24 | static_cast<OSType>(static_cast<UInt8>(text[1])) << 16 |
           static_cast<OSType>(static_cast<UInt8>(text[2])) << 8 | static_cast<OSType>(static_cast<UInt8>(text[3]));
}

template <typename Value>
struct Choice {
    const char* title;
    Value value;
};

constexpr std::array<Choice<OSType>, 5> kVideoCodecs{{{"Same as source", 0},
                                                       {"H.264", fourCharCode("avc1")},
                                                       {"Motion JPEG", fourCharCode("jpeg")},
                                                       {"MPEG-4", fourCharCode("mp4v")},
                                                       {"Uncompressed", fourCharCode("raw ")}}};
constexpr std::array<Choice<int>, 6> kQualities{{{"Codec default", -1},
                                                  {"Low", platform::media::codecLowQuality},
                                                  {"Normal", platform::media::codecNormalQuality},
                                                  {"High", platform::media::codecHighQuality},
                                                  {"Best", platform::media::codecMaxQuality},
                                                  {"Lossless", platform::media::codecLosslessQuality}}};
constexpr std::array<Choice<std::pair<UInt32, UInt32>>, 6> kSizes{{{"Same as source", {0, 0}},
                                                                   {"1920 x 1080", {1920, 1080}},
                                                                   {"1280 x 720", {1280, 720}},
                                                                   {"960 x 540", {960, 540}},
                                                                   {"640 x 480", {640, 480}},
                                                                   {"320 x 240", {320, 240}}}};
constexpr std::array<Choice<OSType>, 3> kSoundCodecs{{{"Same as source", 0},
                                                       {"AAC", fourCharCode("aac ")},
                                                       {"Uncompressed (16-bit PCM)", fourCharCode("lpcm")}}};

enum Control : std::size_t { kVideoControl, kQualityControl, kSizeControl, kSoundControl };

// A pop-up of the choices with the current value chosen; a value none of them holds is offered
// first as "Current: <text>", so that OK keeps it.
template <typename Value, std::size_t N>
platform::AccessoryControl popUp(const char* label, const std::array<Choice<Value>, N>& choices, const Value& current,
                                 const std::string& currentText)
{
    platform::AccessoryControl control;
    control.kind = platform::AccessoryControl::Kind::popUp;
    control.label = label;
    const auto found = std::find_if(choices.begin(), choices.end(), [&](const auto& c) { return c.value == current; });
    if (found == choices.end())
        control.items.push_back("Current: " + currentText);
    for (const auto& choice : choices)
        control.items.push_back(choice.title);
    control.choice = found == choices.end() ? 0 : static_cast<int>(found - choices.begin());
    return control;
}

// The value of the answered pop-up; the current one for its "Current" entry.
template <typename Value, std::size_t N>
Value chosen(const platform::AccessoryControl& answer, const std::array<Choice<Value>, N>& choices, const Value& current)
{
    const int offset = static_cast<int>(answer.items.size()) - static_cast<int>(N);
    const int index = answer.choice - offset;
    return index >= 0 && index < static_cast<int>(N) ? choices[static_cast<std::size_t>(index)].value : current;
}

std::string codeText(OSType type)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>(type >> (24 - 8 * i) & 0xFF);
    return "'" + text + "'";
}

int qualityOf(const MovieExportSettings& settings)
{
    return settings.spatialQuality ? static_cast<int>(*settings.spatialQuality) : -1;
}

platform::AccessoryView dialogControls(const MovieExportSettings& settings)
{
    const std::pair<UInt32, UInt32> size{settings.width, settings.height};
    return {popUp("Video", kVideoCodecs, settings.videoCodec, codeText(settings.videoCodec)),
            popUp("Quality", kQualities, qualityOf(settings), std::to_string(qualityOf(settings))),
            popUp("Size", kSizes, size, std::to_string(settings.width) + " x " + std::to_string(settings.height)),
            popUp("Sound", kSoundCodecs, settings.soundCodec, codeText(settings.soundCodec))};
}

}  // namespace

MovieExportComponent OpenMovieExportComponent(OSType type, OSType subtype)
{
    if (type != kMovieExportComponentType || subtype != kQuickTimeMovieExportSubtype)
        return nullptr;
    return new MovieExporterRecord;
}

void CloseMovieExportComponent(MovieExportComponent exporter)
{
    delete exporter;
}

OSErr MovieExportSetSettingsFromAtomContainer(MovieExportComponent exporter, const std::vector<UInt8>& atoms)
{
    if (!exporter)
        return paramErr;
    const auto settings = platform::media::MovieExportSettingsFromAtoms(atoms.data(), atoms.size());
    if (!settings)
        return platform::media::invalidExportSettingsErr;
    exporter->settings = *settings;
    return noErr;
}

OSErr MovieExportGetSettingsAsAtomContainer(MovieExportComponent exporter, std::vector<UInt8>& atoms)
{
    if (!exporter)
        return paramErr;
    atoms = platform::media::MovieExportSettingsToAtoms(exporter->settings);
    return noErr;
}

OSErr MovieExportDoUserDialog(MovieExportComponent exporter, bool* cancelled)
{
    if (!exporter)
        return paramErr;
    MovieExportSettings& settings = exporter->settings;
    platform::Alert alert;
    alert.messageText = "Movie Settings";
    alert.informativeText = "The compression of exported movies.";
    alert.buttons = {"OK", "Cancel"};
    alert.style = platform::AlertStyle::informational;
    alert.accessory = dialogControls(settings);
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    const bool ok = answer.button == 0 && answer.accessory.size() == alert.accessory.size();
    if (cancelled)
        *cancelled = !ok;
    if (!ok)
        return noErr;
    settings.videoCodec = chosen(answer.accessory[kVideoControl], kVideoCodecs, settings.videoCodec);
    const int quality = chosen(answer.accessory[kQualityControl], kQualities, qualityOf(settings));
    settings.spatialQuality = quality < 0 ? std::nullopt : std::optional<UInt32>(static_cast<UInt32>(quality));
    const auto size = chosen(answer.accessory[kSizeControl], kSizes, std::pair{settings.width, settings.height});
    settings.width = size.first;
    settings.height = size.second;
    settings.soundCodec = chosen(answer.accessory[kSoundControl], kSoundCodecs, settings.soundCodec);
    return noErr;
}
