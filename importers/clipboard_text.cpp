#include "importers/clipboard_text.h"

#include "ui/pasteboard_types.h"

#include <memory>

CFRef<CFStringRef> IMPORT__Copy_Clipboard_Text()
{
    const CFStringRef kPlainText = CFSTR("com.apple.traditional-mac-plain-text");
    if (!PASTE_BOARD___Does_TYPE_exist(kPlainText))
        return {};
    const std::unique_ptr<char*, void (*)(Handle)> bytes(NewHandle(0), DisposeHandle);
    std::ignore = PASTE_BOARD___Copy_PasteBoard_contents_into_Handle(bytes.get(), kPlainText);
    const Size size = GetHandleSize(bytes.get());
    if (size == 0)
        return {};
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(*bytes), size, kCFStringEncodingUTF8, false));
}
