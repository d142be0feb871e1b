#include "capture/older/grabber_outputs.h"

#include "capture/capture_package.h"
#include "capture/older/grabber_parts.h"
#include "core/text/text_file_primitives.h"
#include "platform/toolbox/volumes.h"
#include "ui/preferences/preferences_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const CFStringRef kCodecFile = CFSTR("Capture codecs");
constexpr UInt32 kMpeg4 = 0x6D703476;     // 'mp4v'
constexpr UInt32 kDVPro = 0x64766370;     // 'dvcp'
constexpr UInt32 kDV = 0x64766320;        // 'dvc '
constexpr std::uintmax_t kHeaderOnlyBytes = 12288;
constexpr int kDeletePasses = 10;

// The text between <tag> and </tag> after from; empty when missing.
std::string element(const std::string& text, const std::string& tag, size_t from = 0, size_t* end = nullptr)
{
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    const size_t start = text.find(open, from);
    if (start == std::string::npos)
        return {};
    const size_t stop = text.find(close, start + open.size());
    if (stop == std::string::npos)
        return {};
    if (end)
        *end = stop + close.size();
    return text.substr(start + open.size(), stop - start - open.size());
}

long number(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

std::string fourCharacters(UInt32 code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

std::string codecFileText()
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(kCodecFile);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str().substr(0, kPreferencesFileMaxBytes);
}

}  // namespace

std::vector<GrabberCodecRate> GRABBER__Read_Codec_Rates(const std::string& text)
{
    std::vector<GrabberCodecRate> items;
    size_t at = 0;
    for (;;) {
        size_t end = 0;
        const std::string item = element(text, "item", at, &end);
        if (!end)
            break;
        at = end;
        items.push_back({static_cast<UInt32>(number(element(item, "codec"))), static_cast<SInt32>(number(element(item, "rate"))),
                         static_cast<SInt32>(number(element(item, "hor"))), static_cast<SInt32>(number(element(item, "vert")))});
    }
    return items;
}

std::string GRABBER__Codec_Item(const GrabberCodecRate& item)
{
    return "<item><codec>" + std::to_string(item.codec) + "</codec><name>" + fourCharacters(item.codec) + "</name><rate>" +
           std::to_string(item.rate) + "</rate><hor>" + std::to_string(item.width) + "</hor><vert>" +
           std::to_string(item.height) + "</vert></item>\r";
}

SInt32 GRABBER__Remembered_Data_Rate(UInt32 codec, SInt32 width, SInt32 height)
{
    for (const GrabberCodecRate& item : GRABBER__Read_Codec_Rates(codecFileText())) {
        if (item.codec == codec && item.width == width && item.height == height)
            return item.rate;
    }
    return 0;
}

bool GRABBER__Remember_Data_Rate(UInt32 codec, double averageKBps, SInt32 width, SInt32 height)
{
    const auto rate = static_cast<SInt32>(averageKBps);
    if (averageKBps <= 0 || codec == 0 || rate < 20 || rate > 1'000'000)
        return false;
    std::vector<GrabberCodecRate> kept;
    for (const GrabberCodecRate& item : GRABBER__Read_Codec_Rates(codecFileText())) {
        const bool sameSetting = item.codec == codec && item.width == width && item.height == height;
        if (!sameSetting && std::find(kept.begin(), kept.end(), item) == kept.end())
            kept.push_back(item);
    }
    kept.push_back({codec, rate, width, height});
    std::string text;
    for (const GrabberCodecRate& item : kept)
        text += GRABBER__Codec_Item(item);
    return APPLICATION_PREFERENCES___Write_File_Whole(kCodecFile, [&](FSIORefNum file) {
        long count = static_cast<long>(text.size());
        std::ignore = FSWrite_(file, count, text.data());
    });
}

SInt32 GRABBER__Output_Rate(UInt32 codec, SInt32 rememberedRate)
{
    SInt32 rate = rememberedRate > 0 ? static_cast<SInt32>(static_cast<SInt64>(rememberedRate) * 1000 / 3600)
                                     : (codec == kMpeg4 ? 250 : 500);
    if (rate < 20)
        rate = 20;
    if (rate > 10000)
        rate = 500;
    if (rate > 4000)
        rate = 4000;
    return rate;
}

SInt32 GRABBER__Delete_Unused_Data_Files(const std::string& folder)
{
    SInt32 deleted = 0;
    for (int pass = 0; pass < kDeletePasses; ++pass) {
        SInt32 thisPass = 0;
        std::error_code failure;
        std::vector<fs::path> unused;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
            if (entry.path().filename().string().find("data_part_") == std::string::npos || !entry.is_regular_file(failure))
                continue;
            const std::uintmax_t size = entry.file_size(failure);
            if (!failure && size >= 1 && size < kHeaderOnlyBytes)
                unused.push_back(entry.path());
        }
        for (const fs::path& file : unused)
            thisPass += fs::remove(file, failure) ? 1 : 0;
        deleted += thisPass;
        if (!thisPass)
            break;
    }
    return deleted;
}

double GRABBER__MB_Free_for_Outputs(const std::string& folder)
{
    return static_cast<double>(captureFreeSpace(folder)) / (1024.0 * 1024.0);
}

bool GRABBER__Volume_Limits_Part_Size(const VolumeParameters& volume)
{
    return volume.largestFileBytes != 0;
}

bool GrabberDataRateCheck::testsCodec() const
{
    return codec_ == kDV || codec_ == kDVPro;
}

SInt32 GrabberDataRateCheck::Get_Capture_Data_Rate_VX2(double freeMB, double seconds, double minimumInterval, double* percent)
{
    if (lastTime_ >= 0 && seconds - lastTime_ < minimumInterval)
        return 0;
    if (!testsCodec())
        return 0;
    const bool first = lastTime_ < 0;
    const double measured = first || seconds <= lastTime_ ? 0 : (lastFree_ - freeMB) / (seconds - lastTime_);
    lastFree_ = freeMB;
    lastTime_ = seconds;
    if (percent)
        *percent = expected_ > 0 ? measured / (expected_ / 1024) * 100 : 0;
    const double product = first ? 10'000'000 : expected_ * measured;
    if (0.2 * expected_ > product) {
        if (product > -1000) {
            ++errors_;
            grabberConsole("Dropped data rate: " + std::to_string(measured));
        } else {
            grabberConsole("NOT counted as DROP: " + std::to_string(measured));
        }
        return errors_ > 1 ? 1 : 0;
    }
    errors_ = 0;
    return 0;
}
