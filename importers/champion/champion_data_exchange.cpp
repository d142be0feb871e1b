// The provider-file exchange over the temporary folder, the encoding detector and the scratch
// file helpers of the platform layer.
#include "importers/champion/champion_data_exchange.h"

#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/file_system.h"
#include "platform/cf/string.h"
#include "platform/cf/text_detection.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace KQChampionData_XML {

std::optional<std::string> get_path_to_write_encrypted_file_to()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return std::nullopt;
    std::string path = platform::createUniquelyNamedFile(folder.string(), ".CH<2> ", ".xml");
    return path.empty() ? std::nullopt : std::optional(std::move(path));
}

std::optional<std::string> exchange_for_decrypted_file(const std::string& path)
{
    return std::nullopt;
}

std::optional<std::string> exchange_for_normal_file_50308(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto text = platform::text::decodeDetectingEncoding(bytes);
    if (!text)
        return std::nullopt;
    std::optional<std::string> copy = get_path_to_write_encrypted_file_to();
    if (!copy)
        return std::nullopt;
    const std::string utf8 = CFStringToUTF8(CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text->text.data()), static_cast<CFIndex>(text->text.size()))).get());
    if (!platform::writeBytesToFileAtomically(utf8, *copy)) {
        std::error_code ignored;
        std::filesystem::remove(*copy, ignored);
        return std::nullopt;
    }
    return copy;
}

}  // namespace KQChampionData_XML
