#include "analysis/matrix/matrix_view.h"

#include "core/main_thread.h"
#include "core/translation.h"
#include "platform/appkit/file_data.h"
#include "platform/appkit/prompt.h"
#include "platform/cf/data.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"

#include <string>
#include <vector>

namespace {

std::string textUtf8(CFStringRef s) { return s ? CFStringToUTF8(s) : std::string(); }

void append(std::string& text, CFStringRef s) { text += textUtf8(s); }

std::string translatedUtf8(const char* english)
{
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return textUtf8(KQTranslate(text.get(), nullptr));
}

bool saveTabText(const MATRIX__View& matrix, const char* title, const char* extension, std::string proposed)
{
    platform::SavePanelRequest request;
    request.title = translatedUtf8(title);
    request.proposedName = std::move(proposed);
    request.requiredExtension = extension;
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed)
        return false;
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(matrix.create_save_tab_data());
    if (data && platform::writeDataToFileAtomically(data.get(), answer.path))
        return true;
    platform::Alert alert;
    alert.messageText = translatedUtf8("Problem saving");
    platform::prompts().runAlert(alert);
    return false;
}

} // namespace

CFDataRef MATRIX__View::create_save_tab_data() const
{
    const SInt32 columns = num_columns(), rows = num_rows();
    std::string text;
    for (SInt32 c = 0; c < columns; ++c) {
        if (rows > 0 || c > 0)
            text += '\t';
        append(text, get_Column_name(c));
    }
    if (columns > 0)
        text += '\n';
    for (SInt32 r = 0; r < rows; ++r) {
        if (r > 0)
            text += '\n';
        append(text, get_Row_name(r));
        for (SInt32 c = 0; c < columns; ++c)
            text += '\t' + std::to_string(get_Value(c, r));
    }
    CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.c_str()));
    const CFRange all = CFRangeMake(0, CFStringGetLength(string.get()));
    CFIndex length = 0;
    CFStringGetBytes(string.get(), all, kCFStringEncodingUTF16LE, '?', false, nullptr, 0, &length);
    std::vector<UInt8> bytes(std::size_t(length) + 2);
    bytes[0] = 0xFF;
    bytes[1] = 0xFE;
    CFStringGetBytes(string.get(), all, kCFStringEncodingUTF16LE, '?', false, bytes.data() + 2, length, nullptr);
    return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
}

bool MATRIX__View::save_as_text()
{
    if (!core::isMainThread())
        return false;
    return saveTabText(*this, "Save Matrix As Text...", "txt", textUtf8(get_Title()));
}

bool MATRIX__View::save_as_excel()
{
    if (!core::isMainThread())
        return false;
    std::string proposed = textUtf8(get_Title()) + ".xls";
    if (file_url) {
        CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(file_url.get()));
        proposed = textUtf8(name.get());
    }
    return saveTabText(*this, "Save Matrix As Excel...", "xls", std::move(proposed));
}
