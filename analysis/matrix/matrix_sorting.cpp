#include "analysis/matrix/matrix_view.h"

#include "analysis/matrix/plist_values.h"
#include "model/timeline/time_line.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Every order here is a strict weak ordering used with a stable sort: lines that cannot be read
// (only damaged files hold them) sort after the others instead of comparing in one direction only.

using namespace matrix;

namespace {

int compareNames(CFStringRef a, CFStringRef b)
{
    if (!a || !b)
        return (a ? 0 : 1) - (b ? 0 : 1);   // a missing name sorts last
    return static_cast<int>(CFStringCompare(a, b, kCFCompareCaseInsensitive));
}

// Compares two sequences of names, element by element; a longer sequence that agrees with a
// shorter one sorts first.
int compareSequences(const std::vector<CFStringRef>& a, const std::vector<CFStringRef>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (const int order = compareNames(a[i], b[i]))
            return order;
    }
    return a.size() == b.size() ? 0 : (a.size() > b.size() ? -1 : 1);
}

std::vector<CFStringRef> elementsFrom(CFArrayRef path, CFIndex first)
{
    std::vector<CFStringRef> names;
    for (CFIndex i = first; i < CFArrayGetCount(path); ++i)
        names.push_back(stringAt(path, i));
    return names;
}

struct SortLine {
    CFRef<CFTypeRef> item;
    int rank = 0;                      // lines of a lower rank come first
    CFStringRef name = nullptr;        // the name compared first
    std::vector<CFStringRef> path;     // compared next
    CFStringRef last = nullptr;        // compared last
    int band = 0;                      // colour order: lightness band, higher first
    double hue = 0;
};

int compareLabelOrder(const SortLine& a, const SortLine& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (const int order = compareNames(a.name, b.name))
        return order;
    return compareSequences(a.path, b.path);
}

int compareGroupOrder(const SortLine& a, const SortLine& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1)
        return compareNames(a.name, b.name);
    if (const int order = compareSequences(a.path, b.path))
        return order;
    if (!a.last || !b.last)
        return (a.last ? 0 : 1) - (b.last ? 0 : 1);   // a group column after the labels of its group
    return compareNames(a.last, b.last);
}

int compareColourOrder(const SortLine& a, const SortLine& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.band != b.band)
        return a.band > b.band ? -1 : 1;
    return a.hue == b.hue ? 0 : (a.hue < b.hue ? -1 : 1);
}

SortLine labelLine(CFTypeRef item)
{
    SortLine line;
    line.item = CFRef<CFTypeRef>::retain(item);
    auto column = static_cast<CFArrayRef>(item);
    if (!isArray(item) || !(line.name = MATRIX__View::get_Column_name_short(column))) {
        line.rank = 2;
        return line;
    }
    if (MATRIX__View::is_plain_label_column(column))
        line.path = elementsFrom(arrayAt(column, 1), 1);
    return line;
}

SortLine groupLine(CFTypeRef item)
{
    SortLine line;
    line.item = CFRef<CFTypeRef>::retain(item);
    auto column = static_cast<CFArrayRef>(item);
    if (!isArray(item)) {
        line.rank = 3;
        return line;
    }
    if (CFArrayGetCount(column) > 3 || MATRIX__View::get_Column_type(column) == 2) {
        line.rank = 1;
        line.name = MATRIX__View::get_Column_name(column);
        return line;
    }
    CFArrayRef path = arrayAt(column, 1);
    const SInt32 op = MATRIX__View::get_operation(column, 0);
    if (!path || op < 0) {
        line.rank = 2;
        return line;
    }
    const bool group = (op & kMatrixGroup) && !(op & kMatrixLabelGroup);
    line.path = elementsFrom(path, group ? 0 : 1);
    line.last = group ? nullptr : stringAt(path, 0);
    return line;
}

SortLine nameLine(CFTypeRef item)
{
    SortLine line;
    line.item = CFRef<CFTypeRef>::retain(item);
    if (!isArray(item))
        line.rank = 2;
    else
        line.name = stringAt(static_cast<CFArrayRef>(item), 1);
    return line;
}

// Lightness band (0 to 27) and hue (0 to 1) of a 16-bit colour.
void bandAndHue(const RGBColor& colour, int& band, double& hue)
{
    const double r = colour.red / 65535.0;
    const double g = colour.green / 65535.0;
    const double b = colour.blue / 65535.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    band = static_cast<int>((high + low) / 2 * 27);
    const double span = high - low;
    if (span <= 0) {
        hue = 0;
        return;
    }
    double h = high == r ? (g - b) / span : high == g ? 2 + (b - r) / span : 4 + (r - g) / span;
    h /= 6;
    hue = h < 0 ? h + 1 : h;
}

template <typename Make, typename Compare>
void sortLines(CFMutableArrayRef array, bool descending, Make make, Compare compare)
{
    std::vector<SortLine> lines;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        lines.push_back(make(CFArrayGetValueAtIndex(array, i)));
    std::stable_sort(lines.begin(), lines.end(), [&](const SortLine& a, const SortLine& b) { return compare(a, b) < 0; });
    if (descending)
        std::reverse(lines.begin(), lines.end());
    CFArrayRemoveAllValues(array);
    for (const SortLine& line : lines)
        CFArrayAppendValue(array, line.item.get());
}

}  // namespace

bool MATRIX__View::row_colour(CFArrayRef row, RGBColor& colour) const
{
    CFMutableArrayRef prefs = get_Prefs(row);
    Time_Line__* timeline = const_cast<MATRIX__View*>(this)->get_Timeline();
    CFStringRef name = stringAt(row, 1);
    const SInt32 t = timeline && name ? timeline->Get_Row_with_category_Name_cf(name) : 0;
    if (t > 0 && prefs) {
        timeline->Get_Row_Colour_v2(t, colour);
        auto stored = newArray();
        for (UInt16 component : {colour.red, colour.green, colour.blue})
            CFArrayAppendValue(stored.get(), int32Number(component).get());
        if (CFArrayGetCount(prefs) >= 2)
            CFArraySetValueAtIndex(prefs, 1, stored.get());
        else
            CFArrayAppendValue(prefs, stored.get());
        return true;
    }
    CFArrayRef stored = arrayAt(prefs, 1);
    SInt32 components[3] = {};
    for (CFIndex i = 0; i < 3; ++i) {
        CFTypeRef value = elementAt(stored, i);
        if (!isNumber(value) || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &components[i]))
            return false;
    }
    colour = {static_cast<UInt16>(components[0]), static_cast<UInt16>(components[1]), static_cast<UInt16>(components[2])};
    return true;
}

void MATRIX__View::sort_matrix(SInt32 sort_type)
{
    selection_changed = true;
    select.clear();
    const bool descending = sort_type % 2 == 0;
    switch (sort_type) {
    case 1:
    case 2: sortLines(columns.get(), descending, labelLine, compareLabelOrder); break;
    case 3:
    case 4: sortLines(columns.get(), descending, groupLine, compareGroupOrder); break;
    case 5:
    case 6: sortLines(rows.get(), descending, nameLine, [](const SortLine& a, const SortLine& b) { return compareLabelOrder(a, b); }); break;
    case 7:
    case 8: {
        bool missing = false;
        auto colourLine = [&](CFTypeRef item) {
            SortLine line;
            line.item = CFRef<CFTypeRef>::retain(item);
            RGBColor colour{};
            if (!isArray(item) || !row_colour(static_cast<CFArrayRef>(item), colour)) {
                line.rank = 1;
                missing = true;
            } else {
                bandAndHue(colour, line.band, line.hue);
            }
            return line;
        };
        sortLines(rows.get(), descending, colourLine, compareColourOrder);
        if (missing)
            matrixLog("Missing color in rows");
        break;
    }
    default: matrixLog("Unknown sort type"); break;
    }
}
