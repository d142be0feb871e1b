#include "timeline/documents/capture_share_file.h"

#include "core/files/capture_package.h"
#include "core/text/words_lines.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "timeline/documents/edit_list_xml.h"
#include "model/timeline/time_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

std::u16string tag(std::u16string_view name, bool closing)
{
    std::u16string text = closing ? u"</" : u"<";
    text.append(name);
    text += u'>';
    return text;
}

// The value of the first element of the name; nothing when it is missing.
std::optional<std::u16string_view> element(std::u16string_view text, std::u16string_view name)
{
    const std::u16string open = tag(name, false), close = tag(name, true);
    const std::size_t start = text.find(open);
    if (start == std::u16string_view::npos)
        return std::nullopt;
    const std::size_t from = start + open.size();
    const std::size_t end = text.find(close, from);
    if (end == std::u16string_view::npos)
        return std::nullopt;
    return text.substr(from, end - from);
}

// The values of every element of the name, pairing the i-th opening and closing tags.
std::vector<std::u16string_view> elements(std::u16string_view text, std::u16string_view name)
{
    const std::u16string open = tag(name, false), close = tag(name, true);
    std::vector<std::u16string_view> values;
    std::size_t openAt = 0, closeAt = 0;
    while (true) {
        openAt = text.find(open, openAt);
        if (openAt == std::u16string_view::npos)
            break;
        openAt += open.size();
        closeAt = text.find(close, closeAt);
        if (closeAt == std::u16string_view::npos)
            break;
        if (closeAt >= openAt)
            values.push_back(text.substr(openAt, closeAt - openAt));
        else
            values.emplace_back();
        closeAt += close.size();
    }
    return values;
}

// The decoded value of the first element of the name; nothing when it is missing.
std::optional<std::u16string> textElement(std::u16string_view text, std::u16string_view name)
{
    const auto value = element(text, name);
    return value ? std::optional(Capture_Share_Unescaped_Text(*value)) : std::nullopt;
}

std::string narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

double number(std::u16string_view text)
{
    return std::strtod(narrow(text).c_str(), nullptr);
}

double number(std::u16string_view text, std::u16string_view name)
{
    const auto value = element(text, name);
    return value ? number(*value) : 0;
}

// A truncated element number that fits its field; 0 when missing.
template <typename T>
T whole(std::u16string_view text, std::u16string_view name, T lowest, T highest)
{
    const double value = number(text, name);
    return value < lowest ? lowest : value > highest ? highest : static_cast<T>(value);
}

CaptureShareInstance readInstance(std::u16string_view text)
{
    CaptureShareInstance instance;
    instance.start = number(text, u"st");
    instance.end = number(text, u"end");
    for (std::u16string_view label : elements(text, u"label")) {
        std::vector<std::u16string> texts;
        for (std::u16string_view value : elements(label, u"text"))
            texts.insert(texts.begin(), Capture_Share_Unescaped_Text(value));
        if (!texts.empty())
            instance.labels.push_back(std::move(texts));
    }
    if (auto free = textElement(text, u"free_text"))
        instance.free_text = std::move(*free);
    return instance;
}

CaptureShareRow readRow(std::u16string_view text)
{
    CaptureShareRow row;
    row.colour.red = whole<UInt16>(text, u"R", 0, 65535);
    row.colour.green = whole<UInt16>(text, u"G", 0, 65535);
    row.colour.blue = whole<UInt16>(text, u"B", 0, 65535);
    if (auto name = textElement(text, u"name")) {
        row.has_name = true;
        row.name = std::move(*name);
    }
    for (std::u16string_view instance : elements(text, u"inst"))
        row.instances.push_back(readInstance(instance));
    return row;
}

}  // namespace

std::u16string Capture_Share_Text_from_Bytes(std::string_view bytes)
{
    bool big = false;
    if (bytes.size() >= 2) {
        const auto first = static_cast<unsigned char>(bytes[0]), second = static_cast<unsigned char>(bytes[1]);
        if ((first == 0xFE && second == 0xFF) || (first == 0xFF && second == 0xFE)) {
            big = first == 0xFE;
            bytes.remove_prefix(2);
        }
    }
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(big ? (a << 8) | b : (b << 8) | a);
    }
    return text;
}

CaptureShareText Read_Capture_Share_Text(std::u16string_view text, CaptureShare& share)
{
    if (text.find(u"<HEADER>") == std::u16string_view::npos)
        return CaptureShareText::not_share;
    if (text.find(u"<<end_of_file>>") == std::u16string_view::npos)
        return CaptureShareText::incomplete;
    share = CaptureShare{};
    share.version = whole<SInt32>(text, u"version", 0, 1000);
    if (const auto rect = element(text, u"Rect")) {
        share.rect.top = whole<SInt16>(*rect, u"top", -32768, 32767);
        share.rect.left = whole<SInt16>(*rect, u"left", -32768, 32767);
        share.rect.bottom = whole<SInt16>(*rect, u"bottom", -32768, 32767);
        share.rect.right = whole<SInt16>(*rect, u"right", -32768, 32767);
    }
    share.proportion_x = number(text, u"PR_H");
    share.proportion_y = number(text, u"PR_V");
    if (const auto session = element(text, u"SESSION_INFO")) {
        if (const auto start = textElement(*session, u"start_time")) {
            const auto date = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
                nullptr, reinterpret_cast<const UniChar*>(start->data()), static_cast<CFIndex>(start->size())));
            share.session_start = Capture_Date_Seconds_since_1970(date.get());
        }
    }
    if (const auto movies = element(text, u"MOVIES")) {
        for (std::u16string_view name : elements(*movies, u"mov_part"))
            share.part_names.push_back(Capture_Share_Unescaped_Text(name));
        for (std::u16string_view cut : elements(*movies, u"cut"))
            share.cuts.push_back(Capture_Share_Unescaped_Text(cut));
    }
    if (const auto timeline = element(text, u"TIMELINE")) {
        for (std::u16string_view row : elements(*timeline, u"ROW"))
            share.rows.push_back(readRow(row));
    }
    return CaptureShareText::complete;
}

std::string Capture_Share_Escaped_Text(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::u16string Capture_Share_Unescaped_Text(std::u16string_view value)
{
    static constexpr std::pair<std::u16string_view, char16_t> kEntities[] = {
        {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}};
    std::u16string text;
    text.reserve(value.size());
    while (!value.empty()) {
        const auto entity = value.front() != u'&' ? std::end(kEntities)
                                                  : std::find_if(std::begin(kEntities), std::end(kEntities),
                                                                 [value](const auto& each) { return value.starts_with(each.first); });
        const bool decoded = entity != std::end(kEntities);
        text += decoded ? entity->second : value.front();
        value.remove_prefix(decoded ? entity->first.size() : 1);
    }
    return text;
}

std::string Capture_Share_Cut_Text(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10f", seconds);
    std::string cut = text;
    if (cut.find('.') != std::string::npos) {
        cut.erase(cut.find_last_not_of('0') + 1);
        if (cut.back() == '.')
            cut.pop_back();
    }
    return cut == "-0" ? "0" : cut;
}

SInt32 TIMELINE_SHARE__CAPTURE_HD__FILL__Array_of_URLs_movie_parts_for_timeline_SHARING____from_exising_movie_parts_in_MOVIE_DATA_FOLDER(Time_Line__& timeline)
{
    if (timeline.c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING())
        return 0;
    timeline.set_c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)));
    CFMutableArrayRef list = timeline.c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING().get();
    if (!timeline.timeline_file().url_parent_PATH_cf)
        return 0;
    const auto package = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, timeline.timeline_file().url_parent_PATH_cf, nullptr));
    FSRef folder{};
    if (!package || !CFURLGetFSRef(package.get(), &folder))
        return 0;
    const auto cutsPath = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
        nullptr, nullptr, CFSTR("%@/%@"), CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(package.get(), kCFURLPOSIXPathStyle)).get(),
        NSString_capture_WX::q_CAPT_cut_times_file_name()));
    CFArrayRef cutTimes = NSArray_cut_times_WX::read_cut_times_from_capture(cutsPath.get());
    CFArrayRef parts = nullptr;
    PACKAGE__Get_Array_of_movie_parts_from_package(&folder, &parts);
    timeline.set_existing_movie_parts_count(parts ? static_cast<SInt32>(CFArrayGetCount(parts)) : 0);
    for (SInt32 i = 0; i < timeline.existing_movie_parts_count(); ++i) {
        const auto url = static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts, i));
        CFArrayAppendValue(list, CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, url)).get());
        const auto partURL = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, url, nullptr));
        const auto name = CFRef<CFStringRef>::adopt(partURL ? CFURLCopyLastPathComponent(partURL.get()) : nullptr);
        const QTTime cut = name && cutTimes ? cut_time_for_movie_file_name(cutTimes, name.get()) : QTZeroTime;
        const double seconds = cut.timeScale > 0 ? static_cast<double>(cut.timeValue) / cut.timeScale : 0;
        CFArrayAppendValue(list, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(Capture_Share_Cut_Text(seconds))).get());
    }
    if (parts)
        CFRelease_Array_and_contents(parts);
    return 0;
}
