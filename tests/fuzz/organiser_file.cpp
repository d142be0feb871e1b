// Movie organiser documents from outside: any bytes either read as an organiser, which is then
// written again, or are refused; nothing waits on a message.
#include "moviemaking/organiser/organiser_file.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    prompts.reset();
    Movie_Organiser_Class__ organiser;
    Rect frame{};
    std::string error;
    if (Read_Movie_Organiser_Data(organiser, data, size, &frame, &error) != 0)
        return 0;
    std::string bytes;
    Save_Movie_Organiser_Data_In_File(organiser, frame, bytes);
    return 0;
}
