// Code messages from other copies of the program: any text is read without harm, and escaping
// any text and unescaping it again gives the text back.
#include "codewindow/code_messages.h"
#include "core/xml_elements.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
    CODE_INPUT__Respond_to_COMM_Code_Message(text.get());
    const CFRef<CFStringRef> escaped = CFRef<CFStringRef>::adopt(STR__encodeAsHTML(text.get()));
    const CFRef<CFStringRef> back = CFRef<CFStringRef>::adopt(STR__decodeAsHTML(escaped.get()));
    if (!CFEqual(back.get(), text.get()))
        std::abort();
    return 0;
}
