#include "organiser_file.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/files/file_refusals.h"
#include "core/flags.h"
#include "core/text/string_conversions.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "movie/movie_link_volumes.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"
#include "core/window_types.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr char kTab = 9;
constexpr char kCR = 13;
constexpr char kETX = 3;
constexpr char kEscape = 4;
constexpr SInt32 kMaximumEntries = 100000;
constexpr CFIndex kMaximumFileBytes = 256L * 1024 * 1024;

constexpr std::string_view kHeaderWord = "GZ - Movie Organizer file";
constexpr std::string_view kNoFilePosition = "--no-file-position-saved-for-this-file-";

// ---- Writing ----

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    Writer& text(std::string_view t)
    {
        out_.append(t);
        return *this;
    }
    Writer& tab() { return text(std::string_view(&kTab, 1)); }
    Writer& cr() { return text(std::string_view(&kCR, 1)); }
    Writer& line(std::string_view t) { return text(t).cr(); }
    Writer& number(double value, int decimals)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::isfinite(value) ? value : 0.0);
        return text(buffer);
    }
    Writer& whole(SInt64 value) { return number(static_cast<double>(value), 0); }
    // A short text without its length byte; TAB and CR, which would end its field, become spaces.
    Writer& shortText(ConstStr255Param s)
    {
        for (const UInt8 byte : std::span(s + 1, s[0])) {
            const char c = static_cast<char>(byte);
            out_.push_back(c == kTab || c == kCR || c == '\n' ? ' ' : c);
        }
        return *this;
    }
    Writer& shortText(CFStringRef s)
    {
        Str255 bytes{};
        if (s)
            Copy_CFString_to_pStr_multiByte(s, bytes);
        return shortText(bytes);
    }
    // UTF-16 little-endian with a byte-order mark, then the terminator; byte 4 escapes every
    // terminator byte and every byte 4 inside the text.
    Writer& longText(CFStringRef s, char terminator)
    {
        const CFIndex length = s ? CFStringGetLength(s) : 0;
        std::vector<UniChar> units(static_cast<std::size_t>(length));
        if (length > 0)
            CFStringGetCharacters(s, CFRange{0, length}, units.data());
        auto put = [&](UInt8 byte) {
            if (byte == static_cast<UInt8>(terminator) || byte == kEscape)
                out_.push_back(kEscape);
            out_.push_back(static_cast<char>(byte));
        };
        put(0xFF);
        put(0xFE);
        for (UniChar unit : units) {
            put(static_cast<UInt8>(unit & 0xFF));
            put(static_cast<UInt8>(unit >> 8));
        }
        out_.push_back(terminator);
        return *this;
    }

private:
    std::string& out_;
};

bool hasText(CFStringRef s) { return s && CFStringGetLength(s) > 0; }

CFStringRef labelText(const xLabels_class__& label) { return label.c_label_cfMut.get(); }

// The non-empty strings of the label's path.
std::vector<CFStringRef> pathStrings(const xLabels_class__& label)
{
    std::vector<CFStringRef> strings;
    CFArrayRef path = label.c_LABELS_mut_array.get();
    for (CFIndex i = 0; path && i < CFArrayGetCount(path); ++i) {
        const auto* s = dynamic_cast<const NSString*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(path, i)));
        if (hasText(s))
            strings.push_back(s);
    }
    return strings;
}

template <typename Visit>
void forEachClip(const Movie_Organiser_Class__& organiser, Visit visit)
{
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r) {
        const ROW_movie_organiser* row = organiser.Get_Row(r);
        for (SInt32 c = 1; c <= row->Nu_Instances(); ++c)
            visit(r, c, *row->Get_Instance(c));
    }
}

void writeRowBlock(const Movie_Organiser_Class__& organiser, Writer& w)
{
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r) {
        const ROW_movie_organiser* row = organiser.Get_Row(r);
        w.text("Row: ").whole(r).tab().shortText(row->c_row_name_pStr).tab().whole(row->c_row_colour_index).tab();
        w.text("#instances").tab().whole(row->Nu_Instances()).tab().cr();
        for (SInt32 c = 1; c <= row->Nu_Instances(); ++c) {
            const INSTANCE_class_Movie_Organiser& clip = *row->Get_Instance(c);
            w.tab().text("Inst: ").whole(c).tab().text("Times:").tab().number(clip.c_start_time, 10).tab();
            w.number(clip.c_end_time, 10).tab().text("movie:").tab().shortText(clip.c_movie_FSSpec.name).tab();
            w.whole(clip.c_movie_FSSpec.vRefNum).tab().whole(clip.c_movie_FSSpec.parID).tab().cr();
            w.tab().tab().text("Labels:").tab().whole(clip.Nu_Visible_xLabels()).tab();
            for (const auto& label : clip.Xlabels_index_MvOg)
                if (label->visible)
                    w.shortText(labelText(*label)).tab();
            w.cr();
        }
    }
}

void writeRowLists(const Movie_Organiser_Class__& organiser, Writer& w)
{
    const SInt32 rows = organiser.Nu_Rows();
    w.line("// NEW ROW COLOURS");
    for (SInt32 r = 1; r <= rows; ++r) {
        const RGBColor colour = organiser.Get_Row_RGB_Colour(r);
        w.whole(colour.red).tab().whole(colour.green).tab().whole(colour.blue).cr();
    }
    w.cr().line("<row sizes>");
    for (SInt32 r = 1; r <= rows; ++r)
        w.whole(organiser.Get_Row(r)->height).cr();
    w.line("</row sizes>").cr().line("<row types>");
    for (SInt32 r = 1; r <= rows; ++r)
        w.whole(organiser.Get_Row(r)->c_row_type).cr();
    w.line("</row types>").cr().line("<row PICS>");
    for (SInt32 r = 1; r <= rows; ++r) {
        const ROW_movie_organiser* row = organiser.Get_Row(r);
        w.text("<pic #>").whole(r).line("</pic #>").line("<pic data>");
        if (row->c_row_type == MOVIE_ORGANISER_ROW_TYPE__PICTURE || row->c_row_type == MOVIE_ORGANISER_ROW_TYPE__DRAWING) {
            w.line("<pic hand size>").whole(static_cast<SInt64>(row->c_row_PicHandle.size())).cr();
            w.text(std::string_view(reinterpret_cast<const char*>(row->c_row_PicHandle.data()), row->c_row_PicHandle.size()));
        }
        w.line("</pic data>");
    }
    w.line("</row PICS>").cr();
    w.text("<vertical scroll offset>").tab().whole(organiser.c_vertical_scroll_offset).tab();
    w.line("</vertical scroll offset>").cr().line("<row ticks>");
    for (SInt32 r = 1; r <= rows; ++r)
        w.whole(organiser.Get_Row(r)->c_ticked).cr();
    w.line("</row ticks>").cr().line("<audio FFSpec>");
    for (SInt32 r = 1; r <= rows; ++r) {
        const FSSpec& audio = organiser.Get_Row(r)->c_audio_FSSpec;
        w.whole(audio.parID).tab().whole(audio.vRefNum).tab().shortText(audio.name).cr();
    }
    w.line("</audio FFSpec>").cr().line("<row pic times>");
    SInt32 pictureRows = 0;
    for (SInt32 r = 1; r <= rows; ++r)
        pictureRows += organiser.Get_Row(r)->c_row_type == MOVIE_ORGANISER_ROW_TYPE__PICTURE;
    w.whole(pictureRows).cr();
    for (SInt32 r = 1; r <= rows; ++r)
        if (organiser.Get_Row(r)->c_row_type == MOVIE_ORGANISER_ROW_TYPE__PICTURE)
            w.whole(r).tab().number(organiser.Get_Row(r)->c_pic_duration, 10).cr();
    w.line("</row pic times>").cr().line("<original TL instance number>");
    for (SInt32 r = 1; r <= rows; ++r) {
        const ROW_movie_organiser* row = organiser.Get_Row(r);
        w.whole(row->Nu_Instances()).tab();
        for (const auto& clip : row->c_Instances_index)
            w.whole(clip->c_TL_instance_number).tab();
        w.line("<e>");
    }
    w.line("</original TL instance number>");
}

void writeSections(const Movie_Organiser_Class__& organiser, Writer& w)
{
    w.cr().line("<mutable array labels>");
    forEachClip(organiser, [&](SInt32 r, SInt32 c, const INSTANCE_class_Movie_Organiser& clip) {
        for (const auto& label : clip.Xlabels_index_MvOg) {
            if (!label->visible)
                continue;
            const std::vector<CFStringRef> path = pathStrings(*label);
            if (!path.empty()) {
                w.whole(r).tab().whole(c).tab().whole(static_cast<SInt64>(path.size())).tab();
                for (CFStringRef s : path)
                    w.longText(s, kETX);
                w.cr();
            } else if (hasText(labelText(*label))) {
                w.whole(r).tab().whole(c).tab().whole(1).tab().longText(labelText(*label), kETX).cr();
            }
        }
    });
    w.line("</mutable array labels>");

    SInt32 freeTexts = 0;
    forEachClip(organiser, [&](SInt32, SInt32, const INSTANCE_class_Movie_Organiser& clip) {
        freeTexts += clip.c_active && hasText(clip.c_intance_free_text_cfStr.get());
    });
    w.cr().line("<free text Multibyte CFStrings>").text("<count>").tab().whole(freeTexts).cr();
    forEachClip(organiser, [&](SInt32 r, SInt32 c, const INSTANCE_class_Movie_Organiser& clip) {
        if (clip.c_active && hasText(clip.c_intance_free_text_cfStr.get()))
            w.whole(r).tab().whole(c).tab().longText(clip.c_intance_free_text_cfStr.get(), kETX).line("</>");
    });
    w.line("</free text Multibyte CFStrings>");

    w.cr().line("<labels list data>").line("<no popup window>").line("</labels list data>");

    SInt32 urls = 0;
    forEachClip(organiser, [&](SInt32, SInt32, const INSTANCE_class_Movie_Organiser& clip) {
        urls += clip.c_active && hasText(clip.c_instance_movie__URL_path_cf.get());
    });
    w.cr().line("<instance_URL>").text("<count>").tab().whole(urls).tab().line("</count>");
    forEachClip(organiser, [&](SInt32 r, SInt32 c, const INSTANCE_class_Movie_Organiser& clip) {
        if (clip.c_active && hasText(clip.c_instance_movie__URL_path_cf.get()))
            w.whole(r).tab().whole(c).tab().longText(clip.c_instance_movie__URL_path_cf.get(), kETX).line("</>");
    });
    w.line("</instance_URL>");

    w.cr().line("<unique_IDs>").line("<window_unique_ID>").shortText(organiser.c_window_unique_ID).cr();
    w.line("</window_unique_ID>").line("<instance_unique_IDs>");
    forEachClip(organiser, [&](SInt32 r, SInt32 c, const INSTANCE_class_Movie_Organiser& clip) {
        if (clip.c_active)
            w.whole(r).tab().whole(c).tab().shortText(clip.c_unique_ID).cr();
    });
    w.line("</instance_unique_IDs>").line("</unique_IDs>");

    w.line("<last_file_directory>");
    if (organiser.c_last_file_directory_cf)
        w.longText(organiser.c_last_file_directory_cf.get(), kETX);
    else
        w.text(kNoFilePosition);
    w.cr().line("</last_file_directory>");

    w.line("<instance_playback_rates>");
    forEachClip(organiser, [&](SInt32 r, SInt32 c, const INSTANCE_class_Movie_Organiser& clip) {
        if (clip.c_playback_rate != 0)
            w.whole(r).tab().whole(c).tab().number(clip.c_playback_rate, 2).cr();
    });
    w.line("</instance_playback_rates>");

    w.line("<row_names_cf>");
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r) {
        const auto name = CFRef<CFMutableStringRef>::adopt(organiser.Get_Row_Name_cfStr(r));
        w.longText(name.get(), kCR);
    }
    w.line("</row_names_cf>");

    const auto drawings = CFRef<CFStringRef>::adopt(organiser.serialize());
    w.line("<cocoa_data>").longText(drawings.get(), kETX).cr().line("</cocoa_data>");
    w.cr().line("<END MOVIE ORGANIZER DATA>");
}

// ---- Reading ----

// Reads outside bytes front to back; every read is bounded by what remains and fails rather than
// run past the end.
class Reader {
public:
    Reader(const UInt8* bytes, std::size_t size) : data_(reinterpret_cast<const char*>(bytes), size) {}

    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }

    // The bytes up to the next line end (CR, LF or CR LF), which is consumed.
    std::optional<std::string_view> line()
    {
        if (atEnd())
            return std::nullopt;
        const std::size_t end = data_.find_first_of("\r\n", pos_);
        const std::size_t stop = end == std::string_view::npos ? data_.size() : end;
        const std::string_view text = data_.substr(pos_, stop - pos_);
        pos_ = stop;
        skipLineEnd();
        return text;
    }
    // The bytes up to the next TAB or line end; a TAB is consumed, a line end is not.
    std::optional<std::string_view> field()
    {
        if (atEnd())
            return std::nullopt;
        const std::size_t end = data_.find_first_of("\t\r\n", pos_);
        const std::size_t stop = end == std::string_view::npos ? data_.size() : end;
        const std::string_view text = data_.substr(pos_, stop - pos_);
        pos_ = stop;
        if (!atEnd() && data_[pos_] == kTab)
            ++pos_;
        return text;
    }
    std::optional<SInt64> wholeField()
    {
        const auto text = field();
        return text ? parseWhole(*text) : std::nullopt;
    }
    void skipLineEnd()
    {
        if (!atEnd() && data_[pos_] == kCR)
            ++pos_;
        if (!atEnd() && data_[pos_] == '\n')
            ++pos_;
    }
    std::optional<std::string_view> bytes(std::size_t count)
    {
        if (count > remaining())
            return std::nullopt;
        const std::string_view text = data_.substr(pos_, count);
        pos_ += count;
        return text;
    }
    // A long text up to its terminator (consumed), with the escapes removed; null for a damaged one.
    CFRef<CFStringRef> longText(char terminator)
    {
        std::string raw;
        for (;;) {
            if (atEnd())
                return {};
            char c = data_[pos_++];
            if (c == kEscape) {
                if (atEnd())
                    return {};
                c = data_[pos_++];
            } else if (c == terminator) {
                break;
            }
            raw.push_back(c);
        }
        return decodeUTF16(raw);
    }
    // Moves past the line that holds exactly the tag; false (at the end) when there is none.
    bool seekLine(std::string_view tag)
    {
        while (!atEnd()) {
            const std::size_t found = data_.find(tag, pos_);
            if (found == std::string_view::npos)
                break;
            const bool startsLine = found == 0 || data_[found - 1] == kCR || data_[found - 1] == '\n';
            const std::size_t after = found + tag.size();
            const bool endsLine = after >= data_.size() || data_[after] == kCR || data_[after] == '\n' ||
                                  data_[after] == kTab;
            pos_ = after;
            if (startsLine && endsLine) {
                if (!atEnd() && data_[pos_] == kTab)
                    ++pos_;
                else
                    skipLineEnd();
                return true;
            }
        }
        pos_ = data_.size();
        return false;
    }
    // Moves past the text when the bytes ahead start with it.
    bool literal(std::string_view text)
    {
        if (data_.substr(pos_, text.size()) != text)
            return false;
        pos_ += text.size();
        return true;
    }
    // True when the bytes ahead are a line that holds exactly the tag; nothing is consumed.
    bool atLine(std::string_view tag) const
    {
        const std::size_t after = pos_ + tag.size();
        return data_.substr(pos_, tag.size()) == tag &&
               (after >= data_.size() || data_[after] == kCR || data_[after] == '\n');
    }
    bool expectLine(std::string_view tag)
    {
        const auto text = line();
        return text && *text == tag;
    }

    static std::optional<SInt64> parseWhole(std::string_view text)
    {
        if (text.empty() || text.size() > 20)
            return std::nullopt;
        SInt64 value = 0;
        std::size_t i = 0;
        const bool negative = text[0] == '-';
        if (negative)
            ++i;
        if (i == text.size())
            return std::nullopt;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9' || value > (SInt64{1} << 50))
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return negative ? -value : value;
    }
    static std::optional<double> parseReal(std::string_view text)
    {
        if (text.empty() || text.size() > 64)
            return std::nullopt;
        const std::string copy(text);
        char* end = nullptr;
        const double value = std::strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

private:
    static CFRef<CFStringRef> decodeUTF16(const std::string& raw)
    {
        std::size_t start = 0;
        bool bigEndian = false;
        if (raw.size() >= 2 && static_cast<UInt8>(raw[0]) == 0xFF && static_cast<UInt8>(raw[1]) == 0xFE) {
            start = 2;
        } else if (raw.size() >= 2 && static_cast<UInt8>(raw[0]) == 0xFE && static_cast<UInt8>(raw[1]) == 0xFF) {
            start = 2;
            bigEndian = true;
        }
        if ((raw.size() - start) % 2 != 0)
            return {};
        std::vector<UniChar> units;
        units.reserve((raw.size() - start) / 2);
        for (std::size_t i = start; i < raw.size(); i += 2) {
            const UInt8 a = static_cast<UInt8>(raw[i]);
            const UInt8 b = static_cast<UInt8>(raw[i + 1]);
            units.push_back(bigEndian ? UniChar((a << 8) | b) : UniChar((b << 8) | a));
        }
        return CFRef<CFStringRef>::adopt(
            CFStringCreateWithCharacters(kCFAllocatorDefault, units.data(), static_cast<CFIndex>(units.size())));
    }

    std::string_view data_;
    std::size_t pos_ = 0;
};

void setShortText(StringPtr target, std::string_view text, std::size_t limit = 255)
{
    const std::size_t length = std::min(text.size(), limit);
    target[0] = static_cast<UInt8>(length);
    std::memcpy(target + 1, text.data(), length);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Splits a whole line into its TAB-separated fields.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find(kTab, start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

std::optional<SInt64> wholeAfter(std::string_view field, std::string_view prefix)
{
    return startsWith(field, prefix) ? Reader::parseWhole(field.substr(prefix.size())) : std::nullopt;
}

// A count read from the file, kept only when every entry could still follow (one byte each at
// least) and within the program's limits.
std::optional<SInt32> boundedCount(std::optional<SInt64> count, const Reader& in)
{
    if (!count || *count < 0 || static_cast<std::size_t>(*count) > in.remaining() || *count > kMaximumEntries)
        return std::nullopt;
    return static_cast<SInt32>(*count);
}

bool readHeader(Reader& in, Rect* frame, SInt32* rows)
{
    const auto header = in.line();
    if (!header || fieldsOf(*header).front() != kHeaderWord)
        return false;
    const auto rect = in.line();
    if (!rect)
        return false;
    const auto r = fieldsOf(*rect);
    if (r.size() < 5 || r[0] != "Rect ltrb")
        return false;
    SInt64 sides[4];
    for (int i = 0; i < 4; ++i) {
        const auto value = Reader::parseWhole(r[i + 1]);
        if (!value || *value < -32768 || *value > 32767)
            return false;
        sides[i] = *value;
    }
    *frame = Rect{static_cast<SInt16>(sides[1]), static_cast<SInt16>(sides[0]), static_cast<SInt16>(sides[3]),
                  static_cast<SInt16>(sides[2])};
    const auto count = in.line();
    if (!count)
        return false;
    const auto c = fieldsOf(*count);
    if (c.size() < 2 || c[0] != "# rows")
        return false;
    const auto n = boundedCount(Reader::parseWhole(c[1]), in);
    if (!n)
        return false;
    *rows = *n;
    return true;
}

bool readClip(Reader& in, ROW_movie_organiser& row, SInt32 number)
{
    const auto first = in.line();
    const auto second = in.line();
    if (!first || !second)
        return false;
    const auto f = fieldsOf(*first);
    if (f.size() < 9 || wholeAfter(f[1], "Inst: ") != number || f[2] != "Times:" || f[5] != "movie:")
        return false;
    const auto start = Reader::parseReal(f[3]);
    const auto end = Reader::parseReal(f[4]);
    const auto volume = Reader::parseWhole(f[7]);
    const auto folder = Reader::parseWhole(f[8]);
    if (!start || !end || !volume || !folder)
        return false;
    INSTANCE_class_Movie_Organiser& clip = *row.Get_Instance(row.Add_Instance());
    clip.Set_Instance_Times(*start, *end);
    setShortText(clip.c_movie_FSSpec.name, f[6], 63);
    clip.c_movie_FSSpec.vRefNum = static_cast<FSVolumeRefNum>(*volume);
    clip.c_movie_FSSpec.parID = static_cast<SInt32>(*folder);
    const auto l = fieldsOf(*second);
    if (l.size() < 4 || l[2] != "Labels:")
        return false;
    const auto count = Reader::parseWhole(l[3]);
    if (!count || *count < 0 || static_cast<std::size_t>(*count) + 4 > l.size())
        return false;
    for (SInt64 k = 0; k < *count; ++k) {
        Str255 bytes{};
        setShortText(bytes, l[4 + k]);
        clip.Add_XLabel__DEP(bytes, 1);
    }
    return true;
}

bool readRows(Reader& in, Movie_Organiser_Class__& organiser, SInt32 rows)
{
    for (SInt32 r = 1; r <= rows; ++r) {
        const auto text = in.line();
        if (!text)
            return false;
        const auto f = fieldsOf(*text);
        if (f.size() < 5 || wholeAfter(f[0], "Row: ") != r || f[3] != "#instances")
            return false;
        const auto colour = Reader::parseWhole(f[2]);
        const auto clips = boundedCount(Reader::parseWhole(f[4]), in);
        if (!colour || !clips)
            return false;
        auto row = std::make_unique<ROW_movie_organiser>();
        setShortText(row->c_row_name_pStr, f[1]);
        row->c_row_colour_index = static_cast<SInt32>(*colour);
        for (SInt32 c = 1; c <= *clips; ++c)
            if (!readClip(in, *row, c))
                return false;
        organiser.Append_Row(std::move(row));
    }
    return true;
}

// The per-row lines of a section: one whole line per row, each handed to apply.
template <typename Apply>
bool readPerRow(Reader& in, const Movie_Organiser_Class__& organiser, std::string_view open, std::string_view close,
                Apply apply)
{
    if (!in.expectLine(open))
        return false;
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r) {
        const auto text = in.line();
        if (!text || !apply(*organiser.Get_Row(r), fieldsOf(*text)))
            return false;
    }
    return in.expectLine(close);
}

bool readRowLists(Reader& in, Movie_Organiser_Class__& organiser)
{
    const auto width = in.line();
    if (!width)
        return false;
    const auto w = fieldsOf(*width);
    const auto widthValue = w.size() >= 2 && w[0] == "column title list width" ? Reader::parseWhole(w[1]) : std::nullopt;
    if (!widthValue)
        return false;
    organiser.c_title_list_width = static_cast<SInt32>(*widthValue);
    const auto blank = in.line();
    const auto length = in.line();
    if (!blank || !blank->empty() || !length)
        return false;
    const auto listLength = Reader::parseWhole(*length);
    if (!listLength || *listLength < 0 || static_cast<std::size_t>(*listLength) > in.remaining())
        return false;
    organiser.c_popup_menu_list_STORAGE_Hnd = std::string(*in.bytes(static_cast<std::size_t>(*listLength)));
    auto whole = [](std::string_view text, SInt64 low, SInt64 high) -> std::optional<SInt64> {
        const auto value = Reader::parseWhole(text);
        return value && *value >= low && *value <= high ? value : std::nullopt;
    };
    if (!readPerRow(in, organiser, "// NEW ROW COLOURS", "", [&](ROW_movie_organiser& row, const auto& f) {
            if (f.size() < 3)
                return false;
            const auto red = whole(f[0], 0, 65535), green = whole(f[1], 0, 65535), blue = whole(f[2], 0, 65535);
            if (!red || !green || !blue)
                return false;
            row.c_RGB_row_colour = RGBColor{UInt16(*red), UInt16(*green), UInt16(*blue)};
            return true;
        }))
        return false;
    if (!readPerRow(in, organiser, "<row sizes>", "</row sizes>", [&](ROW_movie_organiser& row, const auto& f) {
            const auto height = whole(f[0], 0, 32767);
            return height && (row.height = static_cast<SInt32>(*height), true);
        }))
        return false;
    if (!in.expectLine("") ||
        !readPerRow(in, organiser, "<row types>", "</row types>", [&](ROW_movie_organiser& row, const auto& f) {
            const auto kind = whole(f[0], MOVIE_ORGANISER_ROW_TYPE__INSTANCES, MOVIE_ORGANISER_ROW_TYPE__DRAWING);
            return kind && (row.c_row_type = static_cast<SInt32>(*kind), true);
        }))
        return false;
    if (!in.expectLine("") || !in.expectLine("<row PICS>"))
        return false;
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r) {
        const auto tag = in.line();
        if (!tag || *tag != "<pic #>" + std::to_string(r) + "</pic #>" || !in.expectLine("<pic data>"))
            return false;
        auto next = in.line();
        if (next && *next == "<pic hand size>") {
            const auto size = in.line();
            const auto bytes = size ? Reader::parseWhole(*size) : std::nullopt;
            if (!bytes || *bytes < 0 || static_cast<std::size_t>(*bytes) > in.remaining())
                return false;
            const std::string_view picture = *in.bytes(static_cast<std::size_t>(*bytes));
            organiser.Get_Row(r)->c_row_PicHandle.assign(picture.begin(), picture.end());
            next = in.line();
        }
        if (!next || *next != "</pic data>")
            return false;
    }
    if (!in.expectLine("</row PICS>") || !in.expectLine(""))
        return false;
    const auto scroll = in.line();
    if (!scroll)
        return false;
    const auto s = fieldsOf(*scroll);
    const auto offset = s.size() >= 2 && s[0] == "<vertical scroll offset>" ? whole(s[1], -1000000000, 1000000000)
                                                                             : std::nullopt;
    if (!offset)
        return false;
    organiser.c_vertical_scroll_offset = static_cast<SInt32>(*offset);
    if (!in.expectLine("") ||
        !readPerRow(in, organiser, "<row ticks>", "</row ticks>", [&](ROW_movie_organiser& row, const auto& f) {
            const auto tick = whole(f[0], 0, 1);
            return tick && (row.c_ticked = static_cast<SInt32>(*tick), true);
        }))
        return false;
    if (!in.expectLine("") ||
        !readPerRow(in, organiser, "<audio FFSpec>", "</audio FFSpec>", [&](ROW_movie_organiser& row, const auto& f) {
            if (f.size() < 3)
                return false;
            const auto folder = whole(f[0], INT32_MIN, INT32_MAX), volume = whole(f[1], -32768, 32767);
            if (!folder || !volume)
                return false;
            row.c_audio_FSSpec.parID = static_cast<SInt32>(*folder);
            row.c_audio_FSSpec.vRefNum = static_cast<FSVolumeRefNum>(*volume);
            setShortText(row.c_audio_FSSpec.name, f[2], 63);
            return true;
        }))
        return false;
    if (!in.expectLine("") || !in.expectLine("<row pic times>"))
        return false;
    const auto pictures = in.line();
    const auto pictureRows = pictures ? boundedCount(Reader::parseWhole(*pictures), in) : std::nullopt;
    if (!pictureRows)
        return false;
    for (SInt32 i = 0; i < *pictureRows; ++i) {
        const auto text = in.line();
        if (!text)
            return false;
        const auto f = fieldsOf(*text);
        const auto row = whole(f[0], 1, organiser.Nu_Rows());
        const auto seconds = f.size() >= 2 ? Reader::parseReal(f[1]) : std::nullopt;
        if (!row || !seconds)
            return false;
        organiser.Get_Row(static_cast<SInt32>(*row))->c_pic_duration = *seconds;
    }
    if (!in.expectLine("</row pic times>") || !in.expectLine(""))
        return false;
    return readPerRow(in, organiser, "<original TL instance number>", "</original TL instance number>",
                      [&](ROW_movie_organiser& row, const auto& f) {
                          const auto count = whole(f[0], 0, row.Nu_Instances());
                          if (!count || *count != row.Nu_Instances() || f.size() < std::size_t(*count) + 2)
                              return false;
                          for (SInt32 c = 1; c <= *count; ++c) {
                              const auto number = whole(f[c], INT32_MIN, INT32_MAX);
                              if (!number)
                                  return false;
                              row.Get_Instance(c)->c_TL_instance_number = static_cast<SInt32>(*number);
                          }
                          return f[*count + 1] == "<e>";
                      });
}

// Row and clip fields of a section entry; null when either is missing or not positive.
INSTANCE_class_Movie_Organiser* entryClip(Reader& in, const Movie_Organiser_Class__& organiser, bool* stop)
{
    const auto row = in.wholeField();
    const auto clip = in.wholeField();
    if (!row || !clip || *row < 1 || *clip < 1) {
        *stop = true;
        return nullptr;
    }
    const ROW_movie_organiser* r = *row <= organiser.Nu_Rows() ? organiser.Get_Row(static_cast<SInt32>(*row)) : nullptr;
    return r && *clip <= r->Nu_Instances() ? r->Get_Instance(static_cast<SInt32>(*clip)) : nullptr;
}

// What a section reader found: no section (an older file), the section read whole, or a section
// that could not be read whole.
enum class Section { absent, whole, damaged };

Section closedBy(const Reader& in, std::string_view tag)
{
    return in.atLine(tag) ? Section::whole : Section::damaged;
}

// The rest of an entry's line, which must be empty.
bool entryEnds(Reader& in)
{
    const auto rest = in.line();
    return rest && rest->empty();
}

Section readMutableArrayLabels(Reader& in, Movie_Organiser_Class__& organiser)
{
    organiser.c_labels_loaded_from_mutable_arrays = 0;
    if (!in.seekLine("<mutable array labels>"))
        return Section::absent;
    organiser.Delete_All_XLabels_in_Window();
    for (SInt32 entries = 0; !in.atLine("</mutable array labels>"); ++entries) {
        bool stop = false;
        INSTANCE_class_Movie_Organiser* clip = entryClip(in, organiser, &stop);
        const auto count = stop || !clip ? std::nullopt : boundedCount(in.wholeField(), in);
        if (entries == kMaximumEntries || !count)
            return Section::damaged;
        const auto path = CFRef<CFMutableArrayRef>::adopt(
            CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
        for (SInt32 k = 0; k < *count; ++k) {
            const CFRef<CFStringRef> text = in.longText(kETX);
            if (!text)
                return Section::damaged;
            CFArrayAppendValue(path.get(), text.get());
        }
        if (clip->XLABEL__Add_CF_Array(path.get(), 1))
            organiser.c_labels_loaded_from_mutable_arrays = 1;
        if (!entryEnds(in))
            return Section::damaged;
    }
    return Section::whole;
}

// Labels with their group paths; without them, the group paths are made from the row block's labels.
Section Load_Mutable_Array_Labels(Reader& in, Movie_Organiser_Class__& organiser)
{
    const Section found = readMutableArrayLabels(in, organiser);
    if (!organiser.c_labels_loaded_from_mutable_arrays)
        organiser.XLABEL_GROUPS__Copy_All_old_type_label_names_into_Mutable_Array_of_labels();
    return found;
}

// Entries "row TAB clip TAB long text ETX </>" after a count, handed to apply; false when one is
// damaged or names no clip.
template <typename Apply>
bool readTextEntries(Reader& in, const Movie_Organiser_Class__& organiser, SInt32 count, Apply apply)
{
    for (SInt32 i = 0; i < count; ++i) {
        bool stop = false;
        INSTANCE_class_Movie_Organiser* clip = entryClip(in, organiser, &stop);
        if (stop || !clip)
            return false;
        const CFRef<CFStringRef> text = in.longText(kETX);
        if (!text || !in.literal("</>"))
            return false;
        in.skipLineEnd();
        apply(*clip, text.get());
    }
    return true;
}

CFRef<CFMutableStringRef> mutableCopy(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
}

Section Load_Free_Text_MultiByte_CFStrings(Reader& in, Movie_Organiser_Class__& organiser)
{
    if (!in.seekLine("<free text Multibyte CFStrings>"))
        return Section::absent;
    if (in.field() != std::string_view("<count>"))
        return Section::damaged;
    const auto count = boundedCount(in.wholeField(), in);
    in.skipLineEnd();
    if (!count || !readTextEntries(in, organiser, *count, [](INSTANCE_class_Movie_Organiser& clip, CFStringRef text) {
            clip.c_intance_free_text_cfStr = mutableCopy(text);
        }))
        return Section::damaged;
    return closedBy(in, "</free text Multibyte CFStrings>");
}

// Files of an older format name each clip's movie by its FSSpec only; a movie not found there is
// looked for at the same place on the other volumes.
void Make_URLs_from_movie_FSSpecs(Movie_Organiser_Class__& organiser)
{
    forEachClip(organiser, [](SInt32, SInt32, const INSTANCE_class_Movie_Organiser& constClip) {
        auto& clip = const_cast<INSTANCE_class_Movie_Organiser&>(constClip);
        FSRef ref{};
        if (clip.c_movie_FSSpec.name[0] == 0)
            return;
        if (FSpMakeFSRef(&clip.c_movie_FSSpec, &ref) != noErr &&
            (!Scan_Other_vREFNUMS_for_FSSpec_file(&clip.c_movie_FSSpec) || FSpMakeFSRef(&clip.c_movie_FSSpec, &ref) != noErr))
            return;
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(kCFAllocatorDefault, &ref));
        if (url)
            clip.c_instance_movie__URL_path_cf = mutableCopy(CFURLGetString(url.get()));
    });
}

Section Load_Instance_CFURL(Reader& in, Movie_Organiser_Class__& organiser)
{
    if (!in.seekLine("<instance_URL>")) {
        Make_URLs_from_movie_FSSpecs(organiser);
        return Section::absent;
    }
    if (in.field() != std::string_view("<count>"))
        return Section::damaged;
    const auto count = boundedCount(in.wholeField(), in);
    if (!count || !in.line() ||
        !readTextEntries(in, organiser, *count, [](INSTANCE_class_Movie_Organiser& clip, CFStringRef text) {
            clip.c_instance_movie__URL_path_cf = mutableCopy(text);
        }))
        return Section::damaged;
    return closedBy(in, "</instance_URL>");
}

Section Load_Unique_Instance_IDs(Reader& in, Movie_Organiser_Class__& organiser)
{
    if (!in.seekLine("<window_unique_ID>"))
        return Section::absent;
    const auto window = in.line();
    if (!window || !in.expectLine("</window_unique_ID>") || !in.expectLine("<instance_unique_IDs>"))
        return Section::damaged;
    setShortText(organiser.c_window_unique_ID, *window);
    Unique_ID_if_0(organiser.c_window_unique_ID);
    for (SInt32 i = 0; !in.atLine("</instance_unique_IDs>"); ++i) {
        bool stop = false;
        INSTANCE_class_Movie_Organiser* clip = entryClip(in, organiser, &stop);
        const auto id = stop || !clip ? std::nullopt : in.line();
        if (i == kMaximumEntries || !id)
            return Section::damaged;
        setShortText(clip->c_unique_ID, *id);
        Unique_ID_if_0(clip->c_unique_ID);
    }
    return Section::whole;
}

Section Load_Last_File_Directory(Reader& in, Movie_Organiser_Class__& organiser)
{
    if (!in.seekLine("<last_file_directory>"))
        return Section::absent;
    if (!in.literal(kNoFilePosition)) {
        const CFRef<CFStringRef> text = in.longText(kETX);
        if (!text)
            return Section::damaged;
        organiser.c_last_file_directory_cf = mutableCopy(text.get());
    }
    in.skipLineEnd();
    return closedBy(in, "</last_file_directory>");
}

Section Load__instance_playback_rates(Reader& in, Movie_Organiser_Class__& organiser)
{
    if (!in.seekLine("<instance_playback_rates>"))
        return Section::absent;
    for (SInt32 i = 0; !in.atLine("</instance_playback_rates>"); ++i) {
        bool stop = false;
        INSTANCE_class_Movie_Organiser* clip = entryClip(in, organiser, &stop);
        const auto rate = stop || !clip ? std::nullopt : in.field();
        const auto value = rate ? Reader::parseReal(*rate) : std::nullopt;
        if (i == kMaximumEntries || !value || !entryEnds(in))
            return Section::damaged;
        if (*value > 0)
            clip->c_playback_rate = *value;
    }
    return Section::whole;
}

Section Load__MO_Row_names_cf(Reader& in, Movie_Organiser_Class__& organiser)
{
    if (!in.seekLine("<row_names_cf>"))
        return Section::absent;
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r) {
        const CFRef<CFStringRef> name = in.longText(kCR);
        if (!name)
            return Section::damaged;
        organiser.Set_Row_Name_cf(r, name.get());
    }
    return closedBy(in, "</row_names_cf>");
}

Section Load_Drawings(Reader& in, Movie_Organiser_Class__& organiser)
{
    if (!in.seekLine("<cocoa_data>"))
        return Section::absent;
    const CFRef<CFStringRef> text = in.longText(kETX);
    if (!text || !organiser.deserialize(text.get()))
        return Section::damaged;
    in.skipLineEnd();
    return closedBy(in, "</cocoa_data>");
}

// The sections after the row lists, in file order, each with the line that opens it.
struct SectionReader {
    const char* name;
    std::string_view tag;
    Section (*read)(Reader&, Movie_Organiser_Class__&);
};
constexpr std::array kSections{
    SectionReader{"labels", "<mutable array labels>", Load_Mutable_Array_Labels},
    SectionReader{"free texts", "<free text Multibyte CFStrings>", Load_Free_Text_MultiByte_CFStrings},
    SectionReader{"movie locations", "<instance_URL>", Load_Instance_CFURL},
    SectionReader{"clip ids", "<window_unique_ID>", Load_Unique_Instance_IDs},
    SectionReader{"last folder", "<last_file_directory>", Load_Last_File_Directory},
    SectionReader{"playback rates", "<instance_playback_rates>", Load__instance_playback_rates},
    SectionReader{"row names", "<row_names_cf>", Load__MO_Row_names_cf},
    SectionReader{"drawings", "<cocoa_data>", Load_Drawings},
};

// True when a line of the bytes holds exactly the tag.
bool holdsLine(std::string_view bytes, std::string_view tag)
{
    for (std::size_t found = bytes.find(tag); found != std::string_view::npos; found = bytes.find(tag, found + 1)) {
        const std::size_t after = found + tag.size();
        const bool startsLine = found == 0 || bytes[found - 1] == kCR || bytes[found - 1] == '\n';
        if (startsLine && (after == bytes.size() || bytes[after] == kCR || bytes[after] == '\n'))
            return true;
    }
    return false;
}

// The first section that is damaged, or missing while the file goes on past it (its opening line
// garbled); null when none. Older files end after the last section they knew.
const char* Load_Sections(Reader& in, Movie_Organiser_Class__& organiser, std::string_view bytes)
{
    for (auto section = kSections.begin(); section != kSections.end(); ++section) {
        const Section found = section->read(in, organiser);
        const auto later = [&](const SectionReader& next) { return holdsLine(bytes, next.tag); };
        const bool fileGoesOn =
            holdsLine(bytes, "<END MOVIE ORGANIZER DATA>") || std::any_of(section + 1, kSections.end(), later);
        if (found == Section::damaged || (found == Section::absent && fileGoesOn))
            return section->name;
    }
    return nullptr;
}

std::string pathOfFileURL(CFStringRef url)
{
    const auto u = CFRef<CFURLRef>::adopt(CFURLCreateWithString(kCFAllocatorDefault, url, nullptr));
    if (!u)
        return {};
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(u.get(), kCFURLPOSIXPathStyle));
    return path ? CFStringToUTF8(path.get()) : std::string();
}

CFRef<CFMutableStringRef> fileURLOfPath(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const auto url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text.get(), kCFURLPOSIXPathStyle, false));
    return url ? mutableCopy(CFURLGetString(url.get())) : CFRef<CFMutableStringRef>();
}

std::string lastComponent(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Rect contentFrame(WindowRef window)
{
    Rect frame{};
    if (window)
        std::ignore = GetWindowBounds(window, kWindowContentRgn, &frame);
    return frame;
}

// The path chosen in the save panel, asked again while the name holds an unwanted character;
// empty when the panel was cancelled.
std::string askForPath(const Movie_Organiser_Class__& organiser)
{
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Save movie organizer"), nullptr));
    request.proposedName = lastComponent(organiser.Window_Title());
    if (request.proposedName.empty())
        request.proposedName = "Untitled";
    const std::size_t dot = request.proposedName.rfind(".GZmOrg");
    if (dot == std::string::npos || dot + 7 != request.proposedName.size())
        request.proposedName += ".GZmOrg";
    request.requiredExtension = "GZmOrg";
    for (;;) {
        const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
        if (!answer.confirmed || answer.path.empty())
            return {};
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(lastComponent(answer.path)));
        if (KQDoUnwantedCharatersInFileNameMessageIfNecessary(name.get()))
            return answer.path;
    }
}

}  // namespace

SInt32 Save_Movie_Organiser_Data_In_File(Movie_Organiser_Class__& organiser, const Rect& frame, std::string& bytes)
{
    organiser.Permanently_delete_Invisible_Rows();
    organiser.Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu();
    Writer w(bytes);
    w.text(kHeaderWord).tab().text("1.0000").tab().line("version");
    w.text("Rect ltrb").tab().whole(frame.left).tab().whole(frame.top).tab().whole(frame.right).tab();
    w.whole(frame.bottom).cr();
    w.text("# rows").tab().whole(organiser.Nu_Rows()).cr();
    writeRowBlock(organiser, w);
    w.text("column title list width").tab().whole(organiser.c_title_list_width).cr();
    w.cr().whole(static_cast<SInt64>(organiser.c_popup_menu_list_STORAGE_Hnd.size())).cr();
    w.text(organiser.c_popup_menu_list_STORAGE_Hnd);
    writeRowLists(organiser, w);
    writeSections(organiser, w);
    return 0;
}

SInt32 Read_Movie_Organiser_Data(Movie_Organiser_Class__& organiser, const UInt8* bytes, std::size_t size, Rect* frame,
                                 std::string* error)
{
    Reader in(bytes, size);
    SInt32 rows = 0;
    *frame = Rect{};
    if (!readHeader(in, frame, &rows)) {
        *error = CFStringToUTF8(KQTranslate(CFSTR("This file is not a movie organizer file."), nullptr));
        return -1;
    }
    if (!readRows(in, organiser, rows) || !readRowLists(in, organiser)) {
        organiser.c_index_of_row_classes.clear();
        *error = CFStringToUTF8(KQTranslate(CFSTR("The movie organizer file is damaged."), nullptr));
        return -1;
    }
    if (const char* section = Load_Sections(in, organiser, {reinterpret_cast<const char*>(bytes), size})) {
        organiser.c_index_of_row_classes.clear();
        const auto format = CFRef<CFStringRef>::retain(
            KQTranslate(CFSTR("The movie organizer file is damaged: its %@ cannot be read."), nullptr));
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(section));
        *error = CFStringToUTF8(CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
                                    nullptr, nullptr, format.get(), KQTranslate(name.get(), nullptr)))
                                    .get());
        return -1;
    }
    organiser.Recalculate_row___Tops_Numbers();
    organiser.Calculate_maximum_time_for_all_instances_in_a_row();
    organiser.c_needs_saving = 0;
    return 0;
}

namespace {

bool startsAsAnOrganiser(const UInt8* bytes, std::size_t count)
{
    return count < kHeaderWord.size() || std::string_view(reinterpret_cast<const char*>(bytes), kHeaderWord.size()) == kHeaderWord;
}

}  // namespace

SInt32 Read_Movie_Organiser_File(Movie_Organiser_Class__& organiser, const std::string& path, Rect* frame,
                                 std::string* error)
{
    platform::FileReadFailure failure = platform::FileReadFailure::none;
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kMaximumFileBytes, &failure, startsAsAnOrganiser));
    if (!data) {
        *frame = Rect{};
        *error = CFStringToUTF8(CFRef<CFStringRef>::adopt(FILE__Copy_Cannot_Open_Message(path, failure)).get());
        return -1;
    }
    const SInt32 read = Read_Movie_Organiser_Data(organiser, CFDataGetBytePtr(data.get()),
                                                  static_cast<std::size_t>(CFDataGetLength(data.get())), frame, error);
    if (read != 0) {
        const auto why = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*error));
        *error = CFStringToUTF8(CFRef<CFStringRef>::adopt(FILE__Copy_Cannot_Open_Message(path, why.get())).get());
    }
    return read;
}

SInt32 Write_Movie_Organiser_File(Movie_Organiser_Class__& organiser, const Rect& frame, const std::string& path,
                                  int* failure)
{
    std::string bytes;
    if (Save_Movie_Organiser_Data_In_File(organiser, frame, bytes) != 0) {
        if (failure)
            *failure = EIO;
        return ioErr;
    }
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    return platform::writeDataToFileAtomically(data.get(), path, failure) ? noErr : ioErr;
}

SInt32 Save_As_Movie_Organiser_v2_1109(NSWindow* cocoaWindow, WindowRef window, SInt32 saveAs)
{
    if (!window && cocoaWindow)
        window = cocoaWindow->windowRef_();
    if (!window || windowType_F(window) != MOVIE_ORGANISER_WINDOW) {
        Show_cStr("Wrong window type for movie organizer.", 1);
        return kOrganiserSaveWrongWindow;
    }
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window);
    if (!organiser)
        return kOrganiserSaveNoOrganiser;
    organiser->Strip_dodgy_characters_from_row_Names();
    std::string path;
    if (saveAs == 0 && organiser->c_File_Reference->url_path_cf)
        path = pathOfFileURL(organiser->c_File_Reference->url_path_cf);
    if (path.empty())
        path = askForPath(*organiser);
    if (path.empty()) {
        organiser->c_file_FSSpec = FSSpec{};
        g_Done_so_QUIT = 0;
        return kOrganiserSaveCancelled;
    }
    // The file records the address it is saved at, so that a later move of it is recognised.
    const auto url = fileURLOfPath(path);
    const CFRef<CFMutableStringRef> lastSaved = organiser->c_last_file_directory_cf;
    if (url)
        organiser->c_last_file_directory_cf = mutableCopy(url.get());
    int failure = 0;
    if (Write_Movie_Organiser_File(*organiser, contentFrame(window), path, &failure) != noErr) {
        organiser->c_last_file_directory_cf = lastSaved;
        Tell_File_Not_Saved(path, File_Error_Reason(failure).get());
        return kOrganiserSaveFailed;
    }
    File_Reference__& reference = *organiser->c_File_Reference;
    const auto parent = fileURLOfPath(path.substr(0, path.find_last_of('/')));
    if (reference.url_path_cf)
        CFRelease(reference.url_path_cf);
    reference.url_path_cf = url ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, url.get()) : nullptr;
    if (reference.url_parent_PATH_cf)
        CFRelease(reference.url_parent_PATH_cf);
    reference.url_parent_PATH_cf = parent ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, parent.get()) : nullptr;
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(lastComponent(path)));
    Copy_CFString_to_HFSUniStr255(name.get(), reference.file_or_folder_name_HFSUni);
    organiser->c_needs_saving = 0;
    std::ignore = SetWindowTitleWithCFString(window, name.get());
    FSRef saved;
    if (FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), &saved) == 0)
        OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(&saved);
    return kOrganiserSaved;
}

SInt32 Save_As_Movie_Organiser_Nav_Serv(WindowRef window, SInt32 saveAs)
{
    return Save_As_Movie_Organiser_v2_1109(nullptr, window, saveAs);
}

SInt32 Handle_Close_Dispose_SAVE_AS_Check(Movie_Organiser_Class__& organiser)
{
    if (!organiser.c_needs_saving)
        return kOrganiserMayClose;
    const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(organiser.Window_Title()));
    const SInt32 answer = Do_Save_Changes_yes_no_cancel_Dialog(title.get());
    if (answer == 2)
        return kOrganiserMayClose;
    if (answer == 1 && Save_As_Movie_Organiser_v2_1109(nullptr, organiser.c_window, 0) == kOrganiserSaved)
        return kOrganiserMayClose;
    g_Done_so_QUIT = 0;
    return kOrganiserCloseStopped;
}

UniChar KQDoesFileNameContainUnwantedCharacters(CFStringRef name)
{
    for (CFIndex i = 0; name && i < CFStringGetLength(name); ++i) {
        const UniChar c = CFStringGetCharacterAtIndex(name, i);
        if (c == '/' || c == ':' || c == ';')
            return c;
    }
    return ' ';
}

SInt32 KQDoUnwantedCharatersInFileNameMessageIfNecessary(CFStringRef name)
{
    const UniChar c = KQDoesFileNameContainUnwantedCharacters(name);
    if (c == ' ')
        return 1;
    const auto format = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
        kCFAllocatorDefault, 0,
        KQTranslate(CFSTR("Please do not use '%C' in file names."), CFSTR("Illegal characters such as ':;' when saving a file."))));
    const auto character = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(kCFAllocatorDefault, &c, 1));
    CFStringFindAndReplace(format.get(), CFSTR("%C"), character.get(), CFRange{0, CFStringGetLength(format.get())}, 0);
    Msg(format.get());
    return 0;
}
