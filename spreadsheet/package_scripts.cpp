#include "package_scripts.h"

#include "spread_sheet.h"
#include "drawing/kq_drawing.h"
#include "platform/appkit/image.h"
#include "platform/appkit/text/styled_text.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr char kScriptETX = 3;

std::u16string toUTF16(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::string cfData(CFDataRef data)
{
    if (!data)
        return {};
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::size_t>(CFDataGetLength(data)));
}

CFRef<CFDataRef> bytes(std::string_view file)
{
    return CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(file.data()), static_cast<CFIndex>(file.size())));
}

CFRef<CFNumberRef> number(long value)
{
    const SInt64 v = value;
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &v));
}

// The cell's pictures as PNG data, an empty data for a character without one; null without any.
CFRef<CFArrayRef> pictureData(TXNObject text)
{
    const std::vector<CGImageRef> pictures = TXNPictures(text);
    if (std::none_of(pictures.begin(), pictures.end(), [](CGImageRef p) { return p != nullptr; }))
        return {};
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CGImageRef picture : pictures) {
        auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(picture));
        if (!png)
            png = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, nullptr, 0));
        CFArrayAppendValue(list.get(), png.get());
    }
    return CFRef<CFArrayRef>::adopt(list.release());
}

// The pictures of the PNG data; an entry that is no PNG image gives none for its character.
std::vector<CFRef<CGImageRef>> picturesOfData(const NSArray* list)
{
    std::vector<CFRef<CGImageRef>> pictures;
    for (CFIndex i = 0; list && i < CFArrayGetCount(list); ++i) {
        const auto* png = dynamic_cast<const NSData*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(list, i)));
        CGDataProviderRef provider = png ? CGDataProviderCreateWithCFData(png) : nullptr;
        pictures.push_back(CFRef<CGImageRef>::adopt(
            provider ? CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault) : nullptr));
        CGDataProviderRelease(provider);
    }
    return pictures;
}

// The text between the first open and the first close after it, or none.
bool between(std::u16string_view text, std::u16string_view open, std::u16string_view close, std::u16string& out)
{
    const std::size_t start = text.find(open);
    if (start == std::u16string_view::npos)
        return false;
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::u16string_view::npos)
        return false;
    out.assign(text.substr(start + open.size(), end - start - open.size()));
    return true;
}

long numberBetween(std::u16string_view text, std::u16string_view open, std::u16string_view close)
{
    std::u16string value;
    if (!between(text, open, close, value) || value.size() > 20)
        return 0;
    return static_cast<long>(std::strtod(std::string(value.begin(), value.end()).c_str(), nullptr));
}

bool holdsClosingTag(const std::u16string& text)
{
    return text.find(u"</script>") != std::u16string::npos || text.find(u"</title>") != std::u16string::npos ||
           text.find(u"</cell>") != std::u16string::npos;
}

std::string lowBytes(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c & 0xFF);
    return out;
}

long dictionaryInteger(CFDictionaryRef entry, CFStringRef key)
{
    const void* value = CFDictionaryGetValue(entry, key);
    SInt64 result = -1;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &result))
        return -1;
    return result > std::numeric_limits<SInt32>::max() || result < -1 ? -1 : static_cast<long>(result);
}

}  // namespace

std::string Save_MultiCell_Package_SCRIPTS_v3(const SPREAD_SHEET_class__& sheet, long& cut)
{
    cut = 0;
    std::u16string text = u"<SCRIPTS>\r<header>\r<version>3</version><header>\r</header>\r";
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
            const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r);
            if (!cell || (cell->details().c_Script_Text.empty() && cell->details().c_Script_Title.empty()))
                continue;
            cut += holdsClosingTag(cell->details().c_Script_Text) || holdsClosingTag(cell->details().c_Script_Title);
            text += u"<cell>\r<C>" + toUTF16(std::to_string(c)) + u"</C><R>" + toUTF16(std::to_string(r)) + u"</R>\r";
            if (!cell->details().c_Script_Title.empty())
                text += u"<title>" + cell->details().c_Script_Title + u"</title>\r";
            if (!cell->details().c_Script_Text.empty())
                text += u"<script>" + cell->details().c_Script_Text + u"</script>\r";
            text += u"</cell>\r";
        }
    }
    text += u"</SCRIPTS>";
    std::string file = "\xFF\xFE";
    for (char16_t unit : text) {
        file += static_cast<char>(unit & 0xFF);
        file += static_cast<char>(unit >> 8);
    }
    return file;
}

std::string Save_MultiCell_Package_SCRIPTS_v2(const SPREAD_SHEET_class__& sheet)
{
    if (sheet.c_nu_Columns < 1 || sheet.c_nu_Rows < 1)
        return {};
    std::string text = "<SCRIPTS>\r<header>\r<version>\t2\t</version>\rroom for custom header information\r</header>\r";
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
            const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r);
            if (!cell || (cell->details().c_Script_Text.empty() && cell->details().c_Script_Title.empty()))
                continue;
            text += "<cell>\r" + std::to_string(c) + "\t" + std::to_string(r) + "\r";
            text += "<title>\r" + lowBytes(cell->details().c_Script_Title) + kScriptETX + "</title>\r";
            text += "<script>\r" + lowBytes(cell->details().c_Script_Text) + kScriptETX + "</script>\r";
            text += "</cell>\r";
        }
    }
    return text + "</SCRIPTS>\r";
}

SInt32 Parse_and_Insert_Scripts_into_cells(SPREAD_SHEET_class__& sheet, std::string_view file,
                                            SpreadsheetPackageGaps* gaps)
{
    if (file.size() < 2 || file.substr(0, 2) != "\xFF\xFE")
        return -1;
    std::u16string text;
    text.reserve(file.size() / 2);
    for (std::size_t i = 2; i + 1 < file.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(file[i]) | static_cast<unsigned char>(file[i + 1]) << 8);
    if (text.empty() || numberBetween(text, u"<version>", u"</version>") < 3)
        return -1;
    // A whole file ends with the closing tag; every cell element names a cell of the sheet.
    bool whole = text.rfind(u"</SCRIPTS>") != std::u16string::npos;
    std::size_t open = 0;
    std::size_t close = 0;
    while (true) {
        open = text.find(u"<cell>", open);
        close = text.find(u"</cell>", close);
        if (open == std::u16string::npos || close == std::u16string::npos) {
            whole = whole && open == close;
            break;
        }
        SPREADSHEET_CELL_class__* cell = nullptr;
        if (close > open) {
            const std::u16string_view element = std::u16string_view(text).substr(open + 6, close - open - 6);
            const long row = numberBetween(element, u"<R>", u"</R>");
            const long column = numberBetween(element, u"<C>", u"</C>");
            if ((cell = sheet.Get_CELL_Ptr(static_cast<SInt32>(column), static_cast<SInt32>(row)))) {
                SPREADSHEET_CELL_Details& details = cell->editDetails();
                details.c_Script_Text.clear();
                details.c_Script_Title.clear();
                between(element, u"<script>", u"</script>", details.c_Script_Text);
                between(element, u"<title>", u"</title>", details.c_Script_Title);
            }
        }
        whole = whole && cell;
        open += 6;
        close += 7;
    }
    if (gaps && !whole)
        gaps->scripts = true;
    return 0;
}

SInt32 Load_MultiCell_Package_SCRIPTS_v2(SPREAD_SHEET_class__& sheet, std::string_view file,
                                          SpreadsheetPackageGaps* gaps)
{
    bool whole = file.rfind("</SCRIPTS>") != std::string_view::npos;
    const auto done = [gaps, &whole]() {
        if (gaps && !whole)
            gaps->scripts = true;
        return 0;
    };
    std::size_t pos = file.find("</header>");
    if (pos == std::string_view::npos) {
        whole = false;
        return done();
    }
    pos += 9;
    // Latin-1 bytes up to the next ETX after the tag, from pos; false when absent.
    const auto afterTag = [&file](std::size_t from, std::string_view tag, std::size_t limit, std::u16string& out) {
        const std::size_t at = file.find(tag, from);
        if (at == std::string_view::npos || at > limit)
            return false;
        std::size_t start = at + tag.size();
        if (start < file.size() && file[start] == '\r')
            ++start;
        const std::size_t end = file.find(kScriptETX, start);
        if (end == std::string_view::npos || end > limit)
            return false;
        out.clear();
        for (char c : file.substr(start, end - start))
            out += static_cast<char16_t>(static_cast<unsigned char>(c));
        return true;
    };
    while (true) {
        const std::size_t open = file.find("<cell>", pos);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = file.find("</cell>", open);
        if (close == std::string_view::npos) {
            whole = false;
            break;
        }
        const std::string numbers(file.substr(open + 6, std::min<std::size_t>(close - open - 6, 40)));
        char* stop = nullptr;
        const long column = std::strtol(numbers.c_str(), &stop, 10);
        const long row = std::strtol(stop, nullptr, 10);
        if (SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(static_cast<SInt32>(column), static_cast<SInt32>(row))) {
            SPREADSHEET_CELL_Details& details = cell->editDetails();
            const bool title = afterTag(open, "<title>", close, details.c_Script_Title);
            const bool script = afterTag(open, "<script>", close, details.c_Script_Text);
            whole = whole && title && script;
        } else {
            whole = false;
        }
        pos = close + 7;
    }
    return done();
}

std::string Save_plist(const SPREAD_SHEET_class__& sheet)
{
    const auto wildcards = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const auto times = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
            const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r);
            if (!cell)
                continue;
            const auto entry = [&](CFStringRef key, CFTypeRef value) {
                const auto d = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(
                    nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
                CFDictionarySetValue(d.get(), CFSTR("row"), number(r).get());
                CFDictionarySetValue(d.get(), CFSTR("column"), number(c).get());
                CFDictionarySetValue(d.get(), key, value);
                return d;
            };
            if (cell->c_Use_Wildcard)
                CFArrayAppendValue(wildcards.get(), entry(CFSTR("script_use_wildcard"), number(1).get()).get());
            if (CFArrayGetCount(cell->details().c_Movie_Times.get()) > 0)
                CFArrayAppendValue(times.get(), entry(CFSTR("times_in_movie"), cell->details().c_Movie_Times.get()).get());
        }
    }
    const auto root = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(root.get(), CFSTR("wildcards"), wildcards.get());
    CFDictionarySetValue(root.get(), CFSTR("movie_times"), times.get());
    const double version = 1.0;
    const auto real = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &version));
    CFDictionarySetValue(root.get(), CFSTR("version"), real.get());
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, root.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    return cfData(data.get());
}

SInt32 Load_plist(SPREAD_SHEET_class__& sheet, std::string_view file)
{
    const auto plist = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(nullptr, bytes(file).get(), kCFPropertyListImmutable, nullptr, nullptr));
    if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID())
        return -23;
    const auto root = static_cast<CFDictionaryRef>(plist.get());
    bool all = true;
    const auto apply = [&](CFStringRef key, auto each) {
        const void* value = CFDictionaryGetValue(root, key);
        if (!value || CFGetTypeID(value) != CFArrayGetTypeID()) {
            all = false;
            return;
        }
        const auto list = static_cast<CFArrayRef>(value);
        for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
            const void* item = CFArrayGetValueAtIndex(list, i);
            if (!item || CFGetTypeID(item) != CFDictionaryGetTypeID()) {
                all = false;
                continue;
            }
            const auto entry = static_cast<CFDictionaryRef>(item);
            const long row = dictionaryInteger(entry, CFSTR("row"));
            const long column = dictionaryInteger(entry, CFSTR("column"));
            SPREADSHEET_CELL_class__* cell =
                row >= 0 && column >= 0 ? sheet.Get_CELL_Ptr(static_cast<SInt32>(column), static_cast<SInt32>(row)) : nullptr;
            if (!cell || !each(*cell, entry))
                all = false;
        }
    };
    apply(CFSTR("wildcards"), [](SPREADSHEET_CELL_class__& cell, CFDictionaryRef entry) {
        const long flag = dictionaryInteger(entry, CFSTR("script_use_wildcard"));
        if (flag < 0)
            return false;
        cell.c_Use_Wildcard = flag != 0;
        return true;
    });
    apply(CFSTR("movie_times"), [](SPREADSHEET_CELL_class__& cell, CFDictionaryRef entry) {
        const void* times = CFDictionaryGetValue(entry, CFSTR("times_in_movie"));
        if (!times || CFGetTypeID(times) != CFArrayGetTypeID())
            return false;
        const auto list = static_cast<CFArrayRef>(times);
        const auto copy = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
            const void* item = CFArrayGetValueAtIndex(list, i);
            if (item && CFGetTypeID(item) == CFDictionaryGetTypeID())
                CFArrayAppendValue(copy.get(), item);
        }
        cell.editDetails().c_Movie_Times = copy;
        return true;
    });
    return all ? 0 : -23;
}

std::string saveCocoaData(const SPREAD_SHEET_class__& sheet)
{
    const auto cells = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
            const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r);
            if (!cell)
                continue;
            const auto entry = CFRef<CFMutableDictionaryRef>::adopt(
                CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
            const auto put = [&](CFStringRef key, const KQDrawing* drawing) {
                if (drawing && !drawing->isEmpty())
                    CFDictionarySetValue(entry.get(), key, static_cast<const NSObject*>(drawing));
            };
            put(CFSTR("instanceDrawing"), cell->instanceDrawing());
            put(CFSTR("cellContentDrawing"), cell->cellContentDrawing());
            if (const CFRef<CFArrayRef> pictures = pictureData(cell->c_Text))
                CFDictionarySetValue(entry.get(), CFSTR("cellPictures"), pictures.get());
            if (CFDictionaryGetCount(entry.get()) == 0)
                continue;
            CFDictionarySetValue(entry.get(), CFSTR("row"), number(r - 1).get());
            CFDictionarySetValue(entry.get(), CFSTR("column"), number(c - 1).get());
            CFArrayAppendValue(cells.get(), entry.get());
        }
    }
    const auto root = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(root.get(), CFSTR("cellInfo"), cells.get());
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root.get(), nullptr));
    return cfData(data.get());
}

SInt32 loadCocoaData(SPREAD_SHEET_class__& sheet, std::string_view file)
{
    NSAutoreleasePool pool;
    const auto* root = dynamic_cast<const NSDictionary*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kNSDictionaryArchiveClass, &kNSArrayArchiveClass, &kNSStringArchiveClass, &kNSNumberArchiveClass,
         &kNSDataArchiveClass, &KQDrawing::kArchiveClass},
        bytes(file).get(), nullptr));
    if (!root)
        return -1;
    const auto* info = static_cast<const NSObject*>(CFDictionaryGetValue(root, CFSTR("cellInfo")));
    const auto* cells = dynamic_cast<const NSArray*>(info);
    if (info && !cells)
        return -1;
    bool all = true;
    for (CFIndex i = 0; cells && i < CFArrayGetCount(cells); ++i) {
        const auto* entry = dynamic_cast<const NSDictionary*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(cells, i)));
        if (!entry) {
            all = false;
            continue;
        }
        const long column = std::max(0L, dictionaryInteger(entry, CFSTR("column")));
        const long row = std::max(0L, dictionaryInteger(entry, CFSTR("row")));
        if (column >= sheet.c_nu_Columns || row >= sheet.c_nu_Rows)
            continue;
        SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(static_cast<SInt32>(column + 1), static_cast<SInt32>(row + 1));
        const auto drawing = [&](CFStringRef key) {
            return dynamic_cast<KQDrawing*>(const_cast<NSObject*>(static_cast<const NSObject*>(CFDictionaryGetValue(entry, key))));
        };
        if (cell) {
            cell->setInstanceDrawing(drawing(CFSTR("instanceDrawing")));
            cell->setCellContentDrawing(drawing(CFSTR("cellContentDrawing")));
            const auto* pictures = dynamic_cast<const NSArray*>(static_cast<const NSObject*>(CFDictionaryGetValue(entry, CFSTR("cellPictures"))));
            const std::vector<CFRef<CGImageRef>> decoded = picturesOfData(pictures);
            std::vector<CGImageRef> images;
            for (const CFRef<CGImageRef>& picture : decoded)
                images.push_back(picture.get());
            TXNSetPictures(cell->c_Text, images);
        }
    }
    return all ? 0 : -23;
}
