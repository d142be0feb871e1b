#include "importers/provider_files.h"

#include "core/translation.h"
#include "movie/player/file_chooser.h"
#include "ui/messages.h"

#include <filesystem>

std::string IMPORT__Choose_File(CFStringRef prompt)
{
    return NAVIGATION_SERVICES__Choose_File_Path(CFStringToUTF8(KQTranslate(prompt, nullptr)), 0);
}

CFRef<CFStringRef> IMPORT__Text_of_Bytes(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const UInt8*>(bytes.data());
    const auto length = static_cast<CFIndex>(bytes.size());
    CFStringRef text = CFStringCreateWithBytes(nullptr, data, length, kCFStringEncodingUTF8, false);
    if (!text)
        text = CFStringCreateWithBytes(nullptr, data, length, kCFStringEncodingMacRoman, false);
    return CFRef<CFStringRef>::adopt(text);
}

void IMPORT__Show_Cannot_Open(const std::string& path, long error)
{
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, IMPORT__Text_of_Bytes(std::filesystem::path(path).filename().string()).get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, IMPORT__Text_of_Bytes(std::to_string(error)).get());
    Msg_cf(KQTranslate(CFSTR("Cannot open file '**1**'.  Error: **2**."), nullptr));
}
