#include "importers/shared/clipboard_text.h"

#include "ui/pasteboard_types.h"

#include <memory>
#include <string_view>

std::optional<std::u16string> IMPORT__Clipboard_Characters()
{
    const CFStringRef kPlainText = CFSTR("com.apple.traditional-mac-plain-text");
    if (!PASTE_BOARD___Does_TYPE_exist(kPlainText))
        return std::nullopt;
    const std::unique_ptr<char*, void (*)(Handle)> bytes(NewHandle(0), DisposeHandle);
    std::ignore = PASTE_BOARD___Copy_PasteBoard_contents_into_Handle(bytes.get(), kPlainText);
    const Size size = GetHandleSize(bytes.get());
    if (size == 0)
        return std::nullopt;
    return platform::text::decode(std::string_view(*bytes, static_cast<std::size_t>(size)), kCFStringEncodingUTF8);
}

CFRef<CFStringRef> IMPORT__Copy_Clipboard_Text()
{
    std::optional<std::u16string> characters = IMPORT__Clipboard_Characters();
    return characters ? CFRef<CFStringRef>::adopt(new NSString(std::move(*characters))) : CFRef<CFStringRef>();
}
