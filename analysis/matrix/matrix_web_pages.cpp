// The web publications of a matrix: an HTML page, a page laid out for a phone and an XML document,
// each with links to the movies of its cells in a folder beside it.
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_web.h"
#include "analysis/matrix/plist_values.h"

#include "core/text/translation.h"
#include "core/xml_elements.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/date.h"
#include "platform/xml/xml_stream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <filesystem>
#include <string>

using namespace matrix;

namespace {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    const int length = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return length < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(std::size_t(length), sizeof buffer - 1));
}

std::string utf8(CFStringRef s) { return s ? CFStringToUTF8(s) : std::string(); }

// Escaped for HTML text and attribute values.
std::string escaped(CFStringRef s)
{
    return s ? utf8(CFRef<CFStringRef>::adopt(STR__encodeAsHTML(s)).get()) : std::string();
}

std::string escaped(const std::string& text)
{
    return escaped(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

// The first n characters (UTF-16 units, a surrogate pair kept whole).
std::string firstCharacters(CFStringRef s, CFIndex n)
{
    if (!s)
        return {};
    CFIndex length = CFStringGetLength(s);
    if (length > n) {
        length = n;
        if ((CFStringGetCharacterAtIndex(s, n - 1) & 0xFC00) == 0xD800)
            --length;
    }
    auto cut = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, s, CFRangeMake(0, length)));
    return utf8(cut.get());
}

bool isDark(const RGBColor& c) { return c.red / 65535.0 + c.green / 65535.0 + c.blue / 65535.0 < 1.5; }

std::string hexColour(const RGBColor& c) { return format("%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8); }

// The style sheet "<name>.txt" of the program's html resources; none when missing or unreadable.
std::optional<std::string> styleSheet(CFStringRef name, const char* missing)
{
    CFStringRef path = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(name, CFSTR("txt"), CFSTR("html"));
    if (!path) {
        matrixLog("%s", missing);
        return std::nullopt;
    }
    std::ifstream in(CFStringToUTF8(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        matrixLog("Unable to load css file %s", CFStringToUTF8(path).c_str());
        return std::nullopt;
    }
    return text.str();
}

CFDataRef dataOf(const std::string& text)
{
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
}

// The movie padding of a phone item: 39 pixels per line of instance buttons.
int phonePadding(SInt32 count, SInt32 instance_count)
{
    const SInt32 n = std::min(count, instance_count);
    const int lines = n < 10 ? 1 : (n - 10) / 7 + 2;
    return 39 * lines;
}

// What the writers share: the links' folder and extension.
struct Links {
    std::string folder;
    std::string extension;

    std::string cell(SInt32 c, SInt32 r) const { return folder + format("/Mov%d,%d.", c, r) + extension; }
    std::string cellInstance(SInt32 c, SInt32 r, SInt32 n) const
    {
        return folder + format("/Mov%d,%d-%d.", c, r, n) + extension;
    }
    std::string column(SInt32 c) const { return folder + format("/Mov_C%d.", c) + extension; }
    std::string columnInstance(SInt32 c, SInt32 n) const { return folder + format("/Mov_C%d-%d.", c, n) + extension; }
    std::string row(SInt32 r) const { return folder + format("/Mov_R%d.", r) + extension; }
    std::string rowInstance(SInt32 r, SInt32 n) const { return folder + format("/Mov_R%d-%d.", r, n) + extension; }
};

Links linksFor(CFStringRef folder, CFStringRef extension)
{
    auto escapedFolder = CFRef<CFStringRef>::adopt(
        folder ? CFURLCreateStringByAddingPercentEscapes(nullptr, folder, nullptr, CFSTR("&'"), kCFStringEncodingUTF8)
               : nullptr);
    return {escaped(utf8(escapedFolder.get())), escaped(utf8(extension))};
}

// ---- HTML page ----

void htmlCell(std::string& out, const char* kind, const std::optional<RGBColor>& colour, bool link,
              const std::string& href, const std::string& content)
{
    out += format("\t\t<td class='%s'", kind);
    out += colour ? " bgcolor='#" + hexColour(*colour) + "'>" : std::string(">");
    const bool dark = colour && isDark(*colour);
    if (link)
        out += std::string("<a class=\"") + (dark ? "linkWhite" : "linkBlack") + "\" target=\"_blank\" href=\"" + href +
               "\">" + content + "</a>";
    else
        out += std::string("<span class=\"") + (dark ? "white" : "black") + "\">" + content + "</span>";
    out += "</td>\n";
}

// ---- Phone page ----

// The count of an item: a coloured button or a plain count, linked when movies exist.
void phoneCount(std::string& out, const std::optional<RGBColor>& colour, bool cell_movies, SInt32 value,
                const std::string& href, bool line_end_after_zero)
{
    const bool dark = colour && isDark(*colour);
    if (colour)
        out += std::string("<span class=\"") + (dark ? "buttonWhite" : "buttonBlack") + "\" style=\"background-color:#" +
               hexColour(*colour) + "\">";
    else
        out += "<span class=\"secondary\">";
    if (!cell_movies)
        out += format("%d</span>\n", int(value));
    else if (value < 1)
        out += line_end_after_zero ? "0</span>\n" : "0</span>";
    else if (colour)
        out += std::string("<a class=\"") + (dark ? "linkWhite" : "linkBlack") + "\" href=\"" + href + "\">" +
               format("%d", int(value)) + "</a></span>\n";
    else
        out += "<a href=\"" + href + "\">" + format("%d", int(value)) + "</a></span>\n";
}

// The buttons of the last instance_count instances, from the last down, numbered from 1.
template <typename Target>
void phoneButtons(std::string& out, const std::optional<RGBColor>& colour, SInt32 count, SInt32 instance_count,
                  Target target)
{
    out += "<br>\n\t\t\t<p>";
    const bool dark = colour && isDark(*colour);
    const SInt32 first = std::max<SInt32>(1, count - instance_count + 1);
    SInt32 b = 1;
    for (SInt32 n = count; n >= first; --n, ++b) {
        if (colour)
            out += std::string("<span class=\"") + (dark ? "buttonWhite2" : "buttonBlack2") +
                   "\" style=\"background-color:#" + hexColour(*colour) + "\"><a class=\"" +
                   (dark ? "linkWhite" : "linkBlack") + "\" href=\"" + target(n) + "\">" + format("%d", int(b)) +
                   "</a></span>\n";
        else
            out += "<span class=\"buttonBlack2\" style=\"background-color:#ffffff\"><a class=\"linkBlack\" href=\"" +
                   target(n) + "\">" + format("%d", int(b)) + "</a></span>\n";
    }
    out += "\t\t\t</p>\n\t\t</li>\n";
}

void phoneItemOpen(std::string& out, const char* open, SInt32 count, SInt32 instance_count, bool padded)
{
    if (padded)
        out += format("%s style=\"padding-bottom:%dpx\">", open, phonePadding(count, instance_count));
    else
        out += std::string(open) + ">";
}

}  // namespace

// ---- Movies folder ----

CFStringRef MATRIX__create_movies_folder_name(CFURLRef page_url)
{
    if (!page_url)
        return nullptr;
    auto name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(page_url));
    if (!name)
        return nullptr;
    std::string stem = utf8(name.get());
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
        stem.erase(dot);
    return CFStringCreateWithUTF8((stem + "_Movies").c_str());
}

CFURLRef MATRIX__create_movies_folder_url(CFURLRef page_url)
{
    auto name = CFRef<CFStringRef>::adopt(MATRIX__create_movies_folder_name(page_url));
    auto page = CFRef<CFStringRef>::adopt(page_url ? CFURLCopyFileSystemPath(page_url, kCFURLPOSIXPathStyle) : nullptr);
    if (!name || !page)
        return nullptr;
    const std::string folder = (std::filesystem::path(utf8(page.get())).parent_path() / utf8(name.get())).string();
    auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder.c_str()));
    return CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, true);
}

// ---- What is published ----

bool MATRIX__View::is_column_published(SInt32 c) const
{
    return web_selected_items_only ? select.is_anything_in_column_selected(c) : is_column_web(c);
}

bool MATRIX__View::is_row_published(SInt32 r) const
{
    return web_selected_items_only ? select.is_anything_in_row_selected(r) : is_row_web(r);
}

bool MATRIX__View::is_cell_published(SInt32 c, SInt32 r) const
{
    return web_selected_items_only ? select.is_cell_selected(c, r) : is_column_web(c) && is_row_web(r);
}

bool MATRIX__View::get_row_colour(SInt32 raw_row, RGBColor& colour) const
{
    if (raw_row < 0 || raw_row >= num_raw_rows()) {
        matrixLog("Invalid row in get_row_colour");
        return false;
    }
    return row_colour(get_raw_Row(raw_row), colour);
}

bool MATRIX__View::published_colour(bool column_side, SInt32 shown_index, RGBColor& colour) const
{
    if (column_side != swap)
        return false;
    return row_colour(get_raw_Row(shown_index), colour);
}

namespace {

std::optional<RGBColor> colourOf(const MATRIX__View& m, bool column_side, SInt32 index)
{
    RGBColor colour{};
    if (m.published_colour(column_side, index, colour))
        return colour;
    return std::nullopt;
}

std::optional<RGBColor> cellColour(const MATRIX__View& m, SInt32 c, SInt32 r)
{
    return m.swap ? colourOf(m, true, c) : colourOf(m, false, r);
}

std::string titleOf(const MATRIX__View& m) { return escaped(m.get_Title()); }

}  // namespace

// ---- HTML page ----

CFDataRef MATRIX__View::create_save_html_movies_data(CFStringRef folder, bool header_footer, bool cell_movies,
                                                     CFStringRef extension) const
{
    const std::optional<std::string> css = styleSheet(CFSTR("html-css"), "html-css.txt file is missing from resource");
    if (!css)
        return nullptr;
    const Links links = linksFor(folder, extension);
    const std::string title = titleOf(*this);
    std::string out;
    if (header_footer) {
        out += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
               "<head>\n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n"
               "<title>" +
               title + (cell_movies ? " (with Movies)" : "") + "</title>\n<style type=\"text/css\">\n" + *css +
               "</style>\n</head>\n<body>\n";
    }
    out += "\t<h2 class='matrixTitle'>" + title + "</h2>\n";
    out += "<table class='matrix'>\n";

    const SInt32 columns = num_columns(), rows = num_rows();
    out += "\t<tr>\n\t\t<td class='blank'></td>\n";
    for (SInt32 c = 0; c < columns; ++c) {
        if (is_column_published(c))
            htmlCell(out, "label", colourOf(*this, true, c), cell_movies && get_ColumnTotal(c) >= 1, links.column(c),
                     escaped(get_Column_name(c)));
    }
    out += "\t\t<td class='blank'></td>\n\t</tr>\n";

    for (SInt32 r = 0; r < rows; ++r) {
        if (!is_row_published(r)) {
            if (web_selected_items_only)
                std::printf("skipping row %d\n", int(r));
            continue;
        }
        out += "\t<tr>\n";
        const std::optional<RGBColor> row_colour = colourOf(*this, false, r);
        const SInt32 total = get_RowTotal(r);
        htmlCell(out, "row", row_colour, cell_movies && total >= 1, links.row(r), escaped(get_Row_name(r)));
        for (SInt32 c = 0; c < columns; ++c) {
            if (!is_column_published(c))
                continue;
            const SInt32 value = get_Value(c, r);
            const bool link = cell_movies && value >= 1 && (!web_selected_items_only || select.is_cell_selected(c, r));
            htmlCell(out, "value", cellColour(*this, c, r), link, links.cell(c, r), format("%d", int(value)));
        }
        htmlCell(out, "total", row_colour, cell_movies && total >= 1, links.row(r), format("%d", int(total)));
        out += "\t</tr>\n";
    }

    out += "\t<tr>\n\t\t<td class='blank'></td>\n";
    for (SInt32 c = 0; c < columns; ++c) {
        if (!is_column_published(c))
            continue;
        const SInt32 total = get_ColumnTotal(c);
        htmlCell(out, "total", colourOf(*this, true, c), cell_movies && total >= 1, links.column(c),
                 format("%d", int(total)));
    }
    out += "\t\t<td class='blank'></td>\n\t</tr>\n";
    out += "</table>\n";
    if (header_footer)
        out += "</body>\n</html>\n";
    return dataOf(out);
}

// ---- Phone page ----

CFStringRef MATRIX__create_phone_title(CFStringRef name, CFIndex line_length)
{
    std::u16string text;
    if (name) {
        text.resize(std::size_t(CFStringGetLength(name)));
        CFStringGetCharacters(name, CFRangeMake(0, CFIndex(text.size())), reinterpret_cast<UniChar*>(text.data()));
    }
    std::string out;
    std::size_t start = 0;
    const auto n = std::size_t(std::max<CFIndex>(line_length, 1));
    auto line = [&](std::size_t from, std::size_t to) {
        auto part = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
            nullptr, reinterpret_cast<const UniChar*>(text.data() + from), CFIndex(to - from)));
        if (!out.empty())
            out += "<br>";
        out += escaped(part.get());
    };
    while (text.size() - start > n) {
        std::size_t cut = std::string::npos;
        for (std::size_t i = start + n; i > start; --i) {
            if (text[i - 1] == u'\u25B6') {
                cut = i;
                break;
            }
        }
        if (cut == std::string::npos) {
            for (std::size_t i = start + n; i > start; --i) {
                if (text[i - 1] == u' ' || text[i - 1] == u'\t' || text[i - 1] == u'\n') {
                    cut = i;
                    break;
                }
            }
        }
        if (cut == std::string::npos)
            cut = start + n;
        line(start, cut);
        start = cut;
    }
    if (start < text.size() || out.empty())
        line(start, text.size());
    return CFStringCreateWithUTF8(out.c_str());
}

CFDataRef MATRIX__View::create_save_iphone_movies_data(CFStringRef folder, bool header_footer, bool cell_movies,
                                                       SInt32 instance_count, CFStringRef extension,
                                                       bool instance_totals) const
{
    const std::optional<std::string> css =
        styleSheet(CFSTR("iPhone-css"), "iPhone-css.txt file is missing from resource");
    if (!css)
        return nullptr;
    const Links links = linksFor(folder, extension);
    const std::string title = titleOf(*this);
    const SInt32 N = instance_count;
    std::string out;
    if (header_footer) {
        out += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
               "<head>\n"
               "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\n"
               "<meta name=\"viewport\" content=\"width=device-width, user-scalable=no\" />\n"
               "<title>" +
               title + (N >= 0 || cell_movies ? " (with Movies)" : "") + "</title>\n<style type=\"text/css\">\n" +
               *css + "</style>\n</head>\n<body>\n";
    }
    out += "\t<h1>" + title + "</h1>\n";

    const SInt32 columns = num_columns(), rows = num_rows();
    SInt32 sections = 0;
    for (SInt32 c = 0; c < columns; ++c) {
        if (!is_column_published(c))
            continue;
        if (web_no_zero_cells && !is_any_value_in_column_not_zero(c, web_selected_items_only))
            continue;
        const SInt32 k = ++sections;
        if (k == 1)
            out += "\t<a name=\"1\"></a><h1>";
        else
            out += format("\t<a name=\"%d\"></a><h1><a href=\"#%d\" class=\"leftLink\">", int(k), int(k - 1)) +
                   "\u25C1</a> ";
        auto heading = CFRef<CFStringRef>::adopt(MATRIX__create_phone_title(get_Column_name(c), 22));
        out += utf8(heading.get());
        out += format("<a href=\"#%d\" class=\"rightLink\">", int(k + 1)) + "\u25B7</a></h1>\n\t<ul>\n";

        for (SInt32 r = 0; r < rows; ++r) {
            if (!is_row_published(r))
                continue;
            const SInt32 value = get_Value(c, r);
            if (web_no_zero_cells && value == 0)
                continue;
            if (web_selected_items_only && !select.is_cell_selected(c, r))
                continue;
            phoneItemOpen(out, "\t\t<li", value, N, N >= 1);
            out += escaped(firstCharacters(get_Row_name(r), 22));
            const std::optional<RGBColor> colour = cellColour(*this, c, r);
            phoneCount(out, colour, cell_movies, value, links.cell(c, r), true);
            if (N < 1)
                out += "\t\t</li>\n";
            else
                phoneButtons(out, colour, value, N, [&](SInt32 n) { return links.cellInstance(c, r, n); });
        }

        const SInt32 total = get_ColumnTotal(c);
        const bool buttons = N >= 1 && instance_totals;
        phoneItemOpen(out, "\t\t<li class=\"total\"", total, N, buttons);
        out += "Total";
        const std::optional<RGBColor> colour = colourOf(*this, true, c);
        phoneCount(out, colour, cell_movies, total, links.column(c), false);
        if (buttons)
            phoneButtons(out, colour, total, N, [&](SInt32 n) { return links.columnInstance(c, n); });
        else
            out += "\t\t</li>\n";
        out += "\t</ul>\n";
    }

    bool totals_open = false;
    for (SInt32 r = 0; r < rows; ++r) {
        if (!is_row_published(r))
            continue;
        if (!totals_open) {
            out += format("<a name=\"%d\"></a><h1><a href=\"#%d\" class=\"leftLink\">", int(sections + 1),
                          int(sections)) +
                   "\u25C1</a> Totals</h1>\n\t<ul>\n";
            totals_open = true;
        }
        const SInt32 total = get_RowTotal(r);
        const bool buttons = total >= 1 && N >= 1 && instance_totals;
        phoneItemOpen(out, "\t\t<li", total, N, buttons);
        out += escaped(get_Row_name(r));
        const std::optional<RGBColor> colour = colourOf(*this, false, r);
        phoneCount(out, colour, cell_movies, total, links.row(r), false);
        if (buttons)
            phoneButtons(out, colour, total, N, [&](SInt32 n) { return links.rowInstance(r, n); });
        else
            out += "\t\t</li>\n";
    }
    if (totals_open)
        out += "\t</ul>\n";
    if (header_footer)
        out += "</body>\n</html>\n";
    return dataOf(out);
}

// ---- XML document ----

namespace {

std::string number(SInt32 value) { return std::to_string(value); }

void xmlColour(platform::xml::StreamWriter& xml, const RGBColor& colour)
{
    xml.open("color");
    xml.element("red", number(colour.red));
    xml.element("green", number(colour.green));
    xml.element("blue", number(colour.blue));
    xml.close();
}

template <typename Target>
void xmlInstanceMovies(platform::xml::StreamWriter& xml, SInt32 count, SInt32 instance_count, Target target)
{
    xml.open("movies_individual");
    const SInt32 first = instance_count == 0 ? 1 : std::max<SInt32>(1, count - instance_count + 1);
    SInt32 index = 1;
    for (SInt32 n = count; n >= first; --n, ++index) {
        xml.open("movie_item");
        xml.element("instance_count", number(n));
        xml.element("index", number(index));
        auto movie = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(target(n).c_str()));
        xml.element("movie", movie.get());
        xml.close();
    }
    xml.close();
}

void xmlText(platform::xml::StreamWriter& xml, const char* name, const std::string& value)
{
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value.c_str()));
    xml.element(name, text.get());
}

}  // namespace

CFDataRef MATRIX__View::create_save_xml_movies_data(CFStringRef folder, bool cell_movies, SInt32 instance_count,
                                                    CFStringRef extension, bool instance_totals) const
{
    // The XML writer escapes the texts itself: the links keep their folder only percent-escaped.
    auto escapedFolder = CFRef<CFStringRef>::adopt(
        folder ? CFURLCreateStringByAddingPercentEscapes(nullptr, folder, nullptr, nullptr, kCFStringEncodingUTF8)
               : nullptr);
    const Links links{utf8(escapedFolder.get()), utf8(extension)};
    const SInt32 N = instance_count;
    platform::xml::StreamWriter xml;
    xml.startDocument();
    xml.open("QuillMatch");
    xml.attribute("version", "1");
    auto now = CFRef<CFDateRef>::adopt(CFDateCreate(nullptr, CFAbsoluteTimeGetCurrent()));
    auto updated = CFRef<NSString*>::adopt(now->copyDescription());
    xml.element("updated", updated.get());
    xml.element("name", get_Title());

    auto labelElements = [&](CFArrayRef line) {
        CFArrayRef label = get_first_label(line);
        for (CFIndex level = 0; label && level < CFArrayGetCount(label); ++level) {
            const std::string name = level == 0 ? "label" : level == 1 ? "group" : "group" + number(SInt32(level));
            CFTypeRef part = CFArrayGetValueAtIndex(label, level);
            xml.element(name, isString(part) ? static_cast<CFStringRef>(part) : nullptr);
        }
    };
    auto line = [&](bool column_side, SInt32 i) {
        xml.open(column_side ? "column" : "row");
        xml.element("index", number(i));
        xml.element("name", column_side ? get_Column_name(i) : get_Row_name(i));
        CFArrayRef raw = column_side ? get_Column(i) : get_Row(i);
        const bool label_line = column_side != swap;
        if (label_line && is_plain_label_column(raw))
            labelElements(raw);
        const SInt32 total = column_side ? get_ColumnTotal(i) : get_RowTotal(i);
        xml.element("total", number(total));
        if (RGBColor colour{}; published_colour(column_side, i, colour))
            xmlColour(xml, colour);
        if (cell_movies && total >= 1)
            xmlText(xml, "movie", column_side ? links.column(i) : links.row(i));
        if (N >= 0 && instance_totals && total >= 1)
            xmlInstanceMovies(xml, total, N, [&](SInt32 n) {
                return column_side ? links.columnInstance(i, n) : links.rowInstance(i, n);
            });
        xml.close();
    };

    const SInt32 columns = num_columns(), rows = num_rows();
    xml.open("columns");
    for (SInt32 c = 0; c < columns; ++c)
        if (is_column_published(c))
            line(true, c);
    xml.close();
    xml.open("rows");
    for (SInt32 r = 0; r < rows; ++r)
        if (is_row_published(r))
            line(false, r);
    xml.close();
    xml.open("cells");
    for (SInt32 c = 0; c < columns; ++c) {
        if (!is_column_published(c))
            continue;
        for (SInt32 r = 0; r < rows; ++r) {
            if (!is_row_published(r))
                continue;
            const SInt32 value = get_Value(c, r);
            xml.open("cell");
            xml.element("row_index", number(r));
            xml.element("column_index", number(c));
            xml.element("value", number(value));
            if (cell_movies && value >= 1)
                xmlText(xml, "movie", links.cell(c, r));
            if (N >= 0 && value >= 1)
                xmlInstanceMovies(xml, value, N, [&](SInt32 n) { return links.cellInstance(c, r, n); });
            xml.close();
        }
    }
    xml.close();
    xml.close();
    xml.endDocument();
    return dataOf(xml.utf8Bytes());
}

// ---- Writing ----

namespace {

bool writePage(CFDataRef data, CFURLRef write_url)
{
    if (!data) {
        matrixLog("No matrix data in save for save_excel");
        return false;
    }
    if (!write_url) {
        matrixLog("Invalid input parameters in save");
        return false;
    }
    auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(write_url, kCFURLPOSIXPathStyle));
    int failure = 0;
    if (!path || !platform::writeDataToFileAtomically(data, CFStringToUTF8(path.get()), &failure)) {
        matrixLog("Unable to save using CFURLWriteDataAndPropertiesToResource in save_excel. err=%d", failure);
        return false;
    }
    return true;
}

void remember(CFRef<CFURLRef>& field, CFURLRef page_url) { field = CFRef<CFURLRef>::retain(page_url); }

}  // namespace

bool MATRIX__View::save_html_movies_data(CFURLRef page_url, CFURLRef write_url, bool header_footer, bool cell_movies,
                                         CFStringRef extension)
{
    auto folder = CFRef<CFStringRef>::adopt(MATRIX__create_movies_folder_name(page_url));
    auto data = CFRef<CFDataRef>::adopt(create_save_html_movies_data(folder.get(), header_footer, cell_movies, extension));
    if (!writePage(data.get(), write_url))
        return false;
    remember(export_html_and_movies, page_url);
    return true;
}

bool MATRIX__View::save_iphone_movies_data(CFURLRef page_url, CFURLRef write_url, bool header_footer, bool cell_movies,
                                           SInt32 instance_count, CFStringRef extension, bool instance_totals)
{
    auto folder = CFRef<CFStringRef>::adopt(MATRIX__create_movies_folder_name(page_url));
    auto data = CFRef<CFDataRef>::adopt(create_save_iphone_movies_data(folder.get(), header_footer, cell_movies,
                                                                       instance_count, extension, instance_totals));
    if (!writePage(data.get(), write_url))
        return false;
    remember(export_iphone_html_and_movies, page_url);
    return true;
}

bool MATRIX__View::save_xml_movies_data(CFURLRef page_url, CFURLRef write_url, bool cell_movies, SInt32 instance_count,
                                        CFStringRef extension, bool instance_totals)
{
    auto folder = CFRef<CFStringRef>::adopt(MATRIX__create_movies_folder_name(page_url));
    auto data = CFRef<CFDataRef>::adopt(
        create_save_xml_movies_data(folder.get(), cell_movies, instance_count, extension, instance_totals));
    if (!writePage(data.get(), write_url))
        return false;
    remember(export_xml_html_and_movies, page_url);
    return true;
}
