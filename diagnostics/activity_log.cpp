// The activity log file.
#include "diagnostics/activity_log.h"

#include "platform/saving/replacement_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

bool sAllowLogging = false;

// Positions of the swaps, four decimal digits each.
constexpr char kLineKey[] = "0003001100070000001400020009000500150001001200060004001300100008";
constexpr std::size_t kBlankRun = 16;
constexpr char kEnd[] = "<E>";
constexpr std::uintmax_t kLargestLog = 64u << 20;

std::filesystem::path logFile()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base =
        data && *data ? std::filesystem::path(data) : std::filesystem::path(home ? home : "") / ".local/share";
    return base / "Quillmatch" / "Logs" / "activity.ActivityLogger2";
}

}  // namespace

bool KQLogActivity::allow_logging()
{
    return sAllowLogging;
}

void KQLogActivity::setAllowLogging(bool allow)
{
    sAllowLogging = allow;
}

void KQLogActivity::KQLogToFile(CFStringRef text)
{
    if (!sAllowLogging || !text)
        return;
    const std::filesystem::path file = logFile();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::string line = CFStringToUTF8(text) + std::string(kBlankRun, ' ');
    Encode_decode_v2(line, true, kLineKey);
    std::ofstream(file, std::ios::app | std::ios::binary) << line << kEnd << '\n';
}

std::vector<int> KQLogActivity::get_Array_of_swaps(const std::string& key)
{
    std::vector<int> fields;
    for (std::size_t at = 0; at + 4 <= key.size(); at += 4) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 10 + (key[i] >= '0' && key[i] <= '9' ? key[i] - '0' : 0);
        fields.push_back(value);
    }
    return fields;
}

void KQLogActivity::Swap_val_at(std::string& text, int a, int b)
{
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= text.size() || static_cast<std::size_t>(b) >= text.size())
        return;
    std::swap(text[static_cast<std::size_t>(a)], text[static_cast<std::size_t>(b)]);
}

void KQLogActivity::Encode_decode_v2(std::string& text, bool encode, const std::string& key)
{
    const std::vector<int> fields = get_Array_of_swaps(key);
    const std::size_t k = fields.size();
    if (k < 2)
        return;
    std::vector<std::pair<int, int>> swaps;
    for (std::size_t block = 0; block < text.size(); block += k)
        for (std::size_t j = 0; j + 1 < k; j += 2)
            swaps.emplace_back(static_cast<int>(block) + fields[j], static_cast<int>(block) + fields[j + 1]);
    if (encode) {
        for (const auto& [a, b] : swaps)
            Swap_val_at(text, a, b);
    } else {
        for (auto swap = swaps.rbegin(); swap != swaps.rend(); ++swap)
            Swap_val_at(text, swap->first, swap->second);
    }
}

std::string KQLogActivity::decodedText(const std::string& bytes)
{
    std::string readable;
    const std::string end = std::string(kEnd) + '\n';
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t stop = bytes.find(end, start);
        const bool whole = stop != std::string::npos;
        std::string line = bytes.substr(start, whole ? stop - start : std::string::npos);
        if (whole) {
            Encode_decode_v2(line, false, kLineKey);
            const std::size_t last = line.find_last_not_of(' ');
            line.erase(last == std::string::npos ? 0 : last + 1);
        }
        readable += line;
        readable += '\n';
        start = whole ? stop + end.size() : bytes.size();
    }
    return readable;
}

bool KQLogActivity::decode_and_resave_file(CFURLRef url)
{
    const CFRef<CFStringRef> path =
        CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    if (!path)
        return false;
    const std::string source = CFStringToUTF8(path.get());
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error) || std::filesystem::file_size(source, error) > kLargestLog ||
        error)
        return false;
    std::ifstream in(source, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof())
        return false;
    platform::saving::ReplacementFile out(source + ".txt");
    return out.valid() && out.write(decodedText(bytes)) && out.commit();
}
