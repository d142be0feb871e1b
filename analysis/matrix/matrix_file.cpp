#include "analysis/matrix/matrix_file.h"

#include "analysis/matrix/plist_values.h"
#include "core/files/file_refusals.h"
#include "core/main_thread.h"
#include "core/text/string_utilities.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/plist.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"
#include "core/application_version.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

using namespace matrix;

namespace {

constexpr double kFileVersion = 1.0;
constexpr const char* kExportKeys[] = {"export_html_and_movies", "export_iphone_html_and_movies",
                                       "export_xml_html_and_movies"};

CFRef<CFMutableDictionaryRef> newDictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFStringRef key(const char* name) { return __CFStringMakeConstantString(name); }

void setNumber(CFMutableDictionaryRef dict, const char* name, CFNumberType type, const void* value)
{
    CFDictionarySetValue(dict, key(name), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, type, value)).get());
}
void setDouble(CFMutableDictionaryRef dict, const char* name, double value)
{
    setNumber(dict, name, kCFNumberFloat64Type, &value);
}
void setBool(CFMutableDictionaryRef dict, const char* name, bool value)
{
    CFDictionarySetValue(dict, key(name), value ? kCFBooleanTrue : kCFBooleanFalse);
}

bool isBoolean(CFTypeRef v) { return v && CFGetTypeID(v) == CFBooleanGetTypeID(); }

bool readInt32(CFTypeRef v, SInt32& out)
{
    return isNumber(v) && CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt32Type, &out);
}
// A finite number; infinities and NaN count as unreadable.
bool readDouble(CFTypeRef v, double& out)
{
    return isNumber(v) && CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberFloat64Type, &out) &&
           std::isfinite(out);
}

std::string pascalToUTF8(ConstStr255Param text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

void utf8ToPascal(const std::string& text, Str255 out)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

// ---- Shapes ----

bool isStringPath(CFTypeRef v)
{
    if (!isArray(v))
        return false;
    auto path = static_cast<CFArrayRef>(v);
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        if (!stringAt(path, i))
            return false;
    }
    return true;
}

// [word, second?] with a 32-bit word; the second element passes `second`.
template <typename Test>
bool isPrefs(CFTypeRef v, Test second)
{
    CFArrayRef prefs = isArray(v) ? static_cast<CFArrayRef>(v) : nullptr;
    SInt32 word = 0;
    return prefs && CFArrayGetCount(prefs) >= 1 && CFArrayGetCount(prefs) <= 2 &&
           readInt32(elementAt(prefs, 0), word) && (CFArrayGetCount(prefs) == 1 || second(elementAt(prefs, 1)));
}

bool isColour(CFTypeRef v)
{
    double component = 0;
    auto colour = isArray(v) ? static_cast<CFArrayRef>(v) : nullptr;
    if (!colour || CFArrayGetCount(colour) != 3)
        return false;
    for (CFIndex i = 0; i < 3; ++i) {
        if (!readDouble(elementAt(colour, i), component))
            return false;
    }
    return true;
}

// [prefs [word, name?], path, op, path, op, ...]
bool isColumn(CFTypeRef v)
{
    auto column = isArray(v) ? static_cast<CFArrayRef>(v) : nullptr;
    if (!column || CFArrayGetCount(column) % 2 == 0 || !isPrefs(elementAt(column, 0), isString))
        return false;
    SInt32 op = 0;
    for (CFIndex i = 1; i < CFArrayGetCount(column); i += 2) {
        if (!isStringPath(elementAt(column, i)) || !readInt32(elementAt(column, i + 1), op))
            return false;
    }
    return true;
}

// [prefs [word, colour?], name, id?]
bool isRow(CFTypeRef v)
{
    auto row = isArray(v) ? static_cast<CFArrayRef>(v) : nullptr;
    const CFIndex count = row ? CFArrayGetCount(row) : 0;
    return (count == 2 || count == 3) && isPrefs(elementAt(row, 0), isColour) && stringAt(row, 1) &&
           (count == 2 || stringAt(row, 2));
}

template <typename Test>
bool isArrayOf(CFTypeRef v, Test element)
{
    if (!isArray(v) || CFArrayGetCount(static_cast<CFArrayRef>(v)) > kMatrixFileMaxLines)
        return false;
    auto array = static_cast<CFArrayRef>(v);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        if (!element(CFArrayGetValueAtIndex(array, i)))
            return false;
    }
    return true;
}

// Columns, rows and lists of the file; false (logged) when one present has a refused shape or size.
bool readLines(CFDictionaryRef dict, MATRIX__View& matrix)
{
    struct Lines {
        const char* name;
        bool (*element)(CFTypeRef);
        CFRef<CFMutableArrayRef>* member;
        const char* missing;
    };
    const Lines lines[] = {
        {"columns", isColumn, &matrix.columns, "No columns for file in MATRIX__create"},
        {"rows", isRow, &matrix.rows, "No rows for file in MATRIX__create"},
        {"label_list", isStringPath, &matrix.label_list, nullptr},
        {"row_list", isString, &matrix.row_list, nullptr},
    };
    for (const Lines& line : lines) {
        CFTypeRef value = valueFor(dict, line.name);
        if (!value) {
            if (line.missing)
                matrixLog("%s", line.missing);
            continue;
        }
        if (!isArrayOf(value, line.element)) {
            matrixLog("Wrong shape or size of %s in MATRIX__create", line.name);
            return false;
        }
        *line.member = CFRef<CFMutableArrayRef>::adopt(deep_mutableCopy(static_cast<CFArrayRef>(value)));
    }
    return true;
}

// ---- Single values ----
// Each reader leaves its member as it was when the value is missing or cannot be read, and
// answers false when it was there but could not be read.

bool readBool(CFDictionaryRef dict, const char* name, bool& member, const char* missing)
{
    CFTypeRef value = valueFor(dict, name);
    if (isBoolean(value))
        member = CFBooleanGetValue(static_cast<CFBooleanRef>(value));
    else
        matrixLog("%s", missing);
    return !value || isBoolean(value);
}

bool readTime(CFDictionaryRef dict, const char* name, double& member, const char* missing, const char* wrong)
{
    CFTypeRef value = valueFor(dict, name);
    double seconds = 0;
    if (!value) {
        matrixLog("%s", missing);
        return true;
    }
    if (!readDouble(value, seconds) || seconds < 0) {
        matrixLog("%s", wrong);
        return false;
    }
    member = seconds;
    return true;
}

// A header view size in points: finite and not negative.
bool readSize(CFDictionaryRef dict, const char* name, float& member, const char* missing, const char* wrong)
{
    CFTypeRef value = valueFor(dict, name);
    double size = 0;
    if (!value) {
        matrixLog("%s", missing);
        return true;
    }
    if (!readDouble(value, size) || size < 0 || size > std::numeric_limits<SInt16>::max()) {
        matrixLog("%s", wrong);
        return false;
    }
    member = static_cast<float>(size);
    return true;
}

bool fitsRect(SInt32 v) { return v >= std::numeric_limits<SInt16>::min() && v <= std::numeric_limits<SInt16>::max(); }

bool readBounds(CFDictionaryRef dict, Rect& bounds)
{
    CFTypeRef value = valueFor(dict, "bounds");
    if (!isDictionary(value)) {
        matrixLog("No bounds in MATRIX__create");
        return !value;
    }
    auto d = static_cast<CFDictionaryRef>(value);
    const char* names[] = {"width", "height", "top", "left"};
    SInt32 v[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!readInt32(valueFor(d, names[i]), v[i])) {
            matrixLog("Bounds values are missing or of an incorrect type in MATRIX__create");
            return false;
        }
    }
    const SInt32 bottom = v[2] + std::clamp(v[1], 0, 0x7FFF), right = v[3] + std::clamp(v[0], 0, 0x7FFF);
    if (!fitsRect(v[2]) || !fitsRect(v[3]) || !fitsRect(bottom) || !fitsRect(right)) {
        matrixLog("Bounds values are incorrect type in MATRIX__create");
        return false;
    }
    bounds = Rect{static_cast<SInt16>(v[2]), static_cast<SInt16>(v[3]), static_cast<SInt16>(bottom),
                  static_cast<SInt16>(right)};
    return true;
}

// Only folders on this machine: a file URL with a path.
CFRef<CFURLRef> localFolderURL(CFTypeRef value)
{
    if (!isString(value))
        return {};
    auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, static_cast<CFStringRef>(value), nullptr));
    auto scheme = CFRef<CFStringRef>::adopt(url ? CFURLCopyScheme(url.get()) : nullptr);
    auto path = CFRef<CFStringRef>::adopt(scheme && CFStringToUTF8(scheme.get()) == "file"
                                              ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle)
                                              : nullptr);
    return path ? url : CFRef<CFURLRef>{};
}

void readVersion(CFDictionaryRef dict)
{
    CFTypeRef value = valueFor(dict, "version");
    double version = 0;
    if (!value) {
        matrixLog("No version number in MATRIX__create");
        return;
    }
    if (!isNumber(value) || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberFloat64Type, &version)) {
        matrixLog("Version number is invalid in MATRIX__create");
        return;
    }
    if (version > kFileVersion) {
        auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
            nullptr, nullptr,
            KQTranslate(CFSTR("This matrix is saved by a newer version of %@. Not all features may be present"), nullptr),
            CFSTR("Quillmatch")));
        Msg_cf(text.get());
    }
}

// The settings and window placement of the file; gaps says what could not be read.
void readSettings(CFDictionaryRef dict, MATRIX__View& matrix, bool timeline_open, MatrixFileGaps& gaps)
{
    if (CFTypeRef title = valueFor(dict, "title"); isString(title))
        matrix.set_Title(static_cast<CFStringRef>(title));
    else
        matrix.set_Title(CFSTR("Unknown title"));
    readVersion(dict);
    bool read = readBool(dict, "swap", matrix.swap, "No swap in MATRIX__create");
    matrix.select.swapped = matrix.swap;
    read &= readBounds(dict, matrix.file_bounds);
    read &= readSize(dict, "column_height", matrix.file_column_height, "No column height in MATRIX__create",
                     "Column height values are incorrect type in MATRIX__create");
    read &= readSize(dict, "row_width", matrix.file_row_width, "No row width in MATRIX__create",
                     "Row width values are incorrect type in MATRIX__create");
    read &= readTime(dict, "start_selected_time", matrix.start_selected_time, "No start selected time in MATRIX__create",
                     "Start selected time value is incorrect type in MATRIX__create");
    CFTypeRef at_end = valueFor(dict, "selectedTimeAtEnd");
    if (!(isBoolean(at_end) && CFBooleanGetValue(static_cast<CFBooleanRef>(at_end))))
        read &= readTime(dict, "end_selected_time", matrix.end_selected_time, "No end selected time in MATRIX__create",
                         "End selected time value is incorrect type in MATRIX__create");
    if (!timeline_open)
        read &= readTime(dict, "end_movie_time", matrix.end_movie_time, "No end movie time in MATRIX__create",
                         "End movie time value is incorrect type in MATRIX__create");
    CFRef<CFURLRef>* exports[] = {&matrix.export_html_and_movies, &matrix.export_iphone_html_and_movies,
                                  &matrix.export_xml_html_and_movies};
    for (int i = 0; i < 3; ++i) {
        if (CFTypeRef value = valueFor(dict, kExportKeys[i]))
            *exports[i] = localFolderURL(value);
    }
    read &= readBool(dict, "count_instance", matrix.count_instance, "No count_instance in MATRIX__create");
    read &= readBool(dict, "update_columns", matrix.update_columns, "No update_columns in MATRIX__create");
    SInt32 replace_values = 0;
    if (CFTypeRef replace = valueFor(dict, "replace_values"); !replace)
        matrixLog("No replace_values in MATRIX__create");
    else if (readInt32(replace, replace_values))
        matrix.replace_values = replace_values;
    else
        read = false;
    gaps.settings = !read;
    bool snapshot_read = true;
    CFTypeRef snapshot = timeline_open ? nullptr : valueFor(dict, "timeline_cf");
    if (isDictionary(snapshot))
        matrix.set_timeline_cf(CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(snapshot)), &snapshot_read);
    gaps.snapshot = !snapshot_read || (snapshot && !isDictionary(snapshot));
}

// Links the file's dictionary to the timeline of the window: its id, and the whole movie as range.
void linkToTimelineWindow(CFMutableDictionaryRef dict, WindowRef timeline_window)
{
    Time_Line__* timeline = timeline_window ? Class_TiLi(timeline_window) : nullptr;
    if (!timeline)
        return;
    if (timeline->unique_ID()[0] == 0)
        timeline->stamp_new_unique_ID();
    CFDictionarySetValue(dict, key("timeline"),
                         CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pascalToUTF8(timeline->unique_ID()))).get());
    const double duration = timeline->Get_Source_Movie_or_Fake_Duration_secs();
    setDouble(dict, "end_movie_time", duration);
    setDouble(dict, "end_selected_time", duration);
    setDouble(dict, "start_selected_time", 0);
}

bool isEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

void placeAt(CFMutableDictionaryRef dict, const Rect& bounds)
{
    auto placement = newDictionary();
    const SInt32 values[] = {bounds.top, bounds.left, bounds.bottom - bounds.top, bounds.right - bounds.left};
    const char* names[] = {"top", "left", "height", "width"};
    for (int i = 0; i < 4; ++i)
        setNumber(placement.get(), names[i], kCFNumberSInt32Type, &values[i]);
    CFDictionarySetValue(dict, key("bounds"), placement.get());
}

// Tells the user why the file cannot be opened, naming it, and logs the detail.
OSStatus failOpen(const std::string& file, ConstStr255Param why, const char* message)
{
    if (why)
        Tell_File_Not_Opened(file, why);
    matrixLog("%s", message);
    return kMatrixOpenFailed;
}

// One message that the file opened in part, a sentence for each part that could not be read.
void tellGaps(const std::string& file, const MatrixFileGaps& gaps)
{
    const FilePartRead parts[] = {
        {gaps.values, CFSTR("Its values could not be read: they start at zero.")},
        {gaps.settings, CFSTR("Some of its settings could not be read: they keep their initial values.")},
        {gaps.snapshot, CFSTR("Some instances of its copy of the timeline could not be read: they are left out.")},
    };
    Tell_File_Opened_In_Part(file, parts);
}

std::string pathOf(CFURLRef url)
{
    auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

// The parsed file dictionary, or null after the alert that says why.
CFRef<CFMutableDictionaryRef> readFileDictionary(CFURLRef url)
{
    const std::string file = pathOf(url);
    platform::FileReadFailure failure = platform::FileReadFailure::missing;
    auto data = CFRef<CFDataRef>::adopt(file.empty() ? nullptr : platform::createDataWithContentsOfFile(
                                           file, kMatrixFileMaxBytes, &failure, platform::propertyListMayStartWith));
    if (!data) {
        Tell_File_Not_Opened(file, File_Error_Reason(platform::errorNumberOf(failure)).get());
        failOpen(file, nullptr, "Error from CFURLCreateDataAndPropertiesFromResource in MATRIX__open. err=-1");
        return {};
    }
    CFErrorRef error = nullptr;
    auto plist = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(
        nullptr, data.get(), kCFPropertyListMutableContainersAndLeaves, nullptr, &error));
    auto owned_error = CFRef<CFErrorRef>::adopt(error);
    if (owned_error) {
        auto reason = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(owned_error.get()));
        auto text = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, KQTranslate(CFSTR("Unable to load matrix file \"%1$@\". %2$@"), nullptr),
                                     CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(url)).get(), reason.get()));
        Msg_cf(text.get());
        matrixLog("Error from CFPropertyListCreateFromXMLData in MATRIX__open. %s", CFStringToUTF8(reason.get()).c_str());
        return {};
    }
    if (!plist) {
        failOpen(file, PSTR("Problem with loading file. File may be corrupt"), "dict is NULL in MATRIX__open");
        return {};
    }
    if (!isDictionary(plist.get())) {
        failOpen(file, PSTR("Problem with loading file. File structure has changed!"), "dict is incorrect type in MATRIX__open");
        return {};
    }
    return CFRef<CFMutableDictionaryRef>::retain(
        static_cast<CFMutableDictionaryRef>(const_cast<void*>(static_cast<const void*>(plist.get()))));
}

}  // namespace

// ---- Writing ----

CFArrayRef MATRIX__View::create_CFarray_from_values() const
{
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (SInt32 r = 0; r < num_raw_rows(); ++r) {
        for (SInt32 c = 0; c < num_raw_columns(); ++c)
            CFArrayAppendValue(array, int32Number(get_raw_Value(c, r)).get());
    }
    return array;
}

CFDictionaryRef MATRIX__View::create_save_data()
{
    auto dict = newDictionary();
    CFMutableDictionaryRef d = dict.get();
    CFDictionarySetValue(d, key("columns"), columns.get());
    CFDictionarySetValue(d, key("rows"), rows.get());
    CFDictionarySetValue(d, key("values"), CFRef<CFArrayRef>::adopt(create_CFarray_from_values()).get());
    CFDictionarySetValue(d, key("timeline"), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pascalToUTF8(timeline_id))).get());
    CFDictionarySetValue(d, key("title"), get_Title() ? get_Title() : CFSTR("No title in get_Title"));
    setDouble(d, "version", kFileVersion);
    const SInt64 app_version = NSApp__Get_Application_version();
    setNumber(d, "app_version", kCFNumberSInt64Type, &app_version);
    setBool(d, "swap", swap);
    Rect bounds = file_bounds;
    if (window)
        std::ignore = GetWindowBounds(window, kWindowContentRgn, &bounds);
    placeAt(d, bounds);
    // The header views' sizes when the matrix has a window, else those read from its file.
    const float column_height = column_view ? static_cast<float>(column_view->frame().size.height) : file_column_height;
    const float row_width = row_view ? static_cast<float>(row_view->frame().size.width) : file_row_width;
    setNumber(d, "column_height", kCFNumberFloat32Type, &column_height);
    setNumber(d, "row_width", kCFNumberFloat32Type, &row_width);
    setDouble(d, "start_selected_time", get_start_selected_time());
    setDouble(d, "end_selected_time", get_end_selected_time());
    if (end_selected_time < 0)
        setBool(d, "selectedTimeAtEnd", true);
    setDouble(d, "end_movie_time", get_end_time());
    const CFRef<CFURLRef>* exports[] = {&export_html_and_movies, &export_iphone_html_and_movies,
                                        &export_xml_html_and_movies};
    for (int i = 0; i < 3; ++i) {
        if (*exports[i])
            CFDictionarySetValue(d, key(kExportKeys[i]), CFURLGetString(exports[i]->get()));
    }
    setBool(d, "count_instance", count_instance);
    setBool(d, "update_columns", update_columns);
    setNumber(d, "replace_values", kCFNumberSInt32Type, &replace_values);
    if (CFDictionaryRef snapshot = timeline_cf())
        CFDictionarySetValue(d, key("timeline_cf"), snapshot);
    if (label_list)
        CFDictionarySetValue(d, key("label_list"), label_list.get());
    if (row_list)
        CFDictionarySetValue(d, key("row_list"), row_list.get());
    return dict.release();
}

bool MATRIX__View::save(CFURLRef url)
{
    auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    if (!path) {
        matrixLog("Invalid input parameters in save");
        return false;
    }
    auto dict = CFRef<CFDictionaryRef>::adopt(create_save_data());
    if (!dict) {
        matrixLog("No matrix data in save");
        return false;
    }
    CFErrorRef error = nullptr;
    auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, dict.get(), kCFPropertyListBinaryFormat_v1_0, 0, &error));
    auto owned_error = CFRef<CFErrorRef>::adopt(error);
    int failure = 0;
    if (!data || !platform::writeDataToFileAtomically(data.get(), CFStringToUTF8(path.get()), &failure)) {
        auto reason = owned_error ? CFRef<CFStringRef>::adopt(CFErrorCopyDescription(owned_error.get())) : File_Error_Reason(failure);
        matrixLog("Error writing matrix file: %s", CFStringToUTF8(reason.get()).c_str());
        Tell_File_Not_Saved(CFStringToUTF8(path.get()), reason.get());
        return false;
    }
    file_url = CFRef<CFURLRef>::retain(url);
    return true;
}

// ---- Reading ----

bool MATRIX__View::create_values_from_CFarray(CFArrayRef array)
{
    values.clear();
    row_totals.clear();
    const CFIndex row_count = num_raw_rows(), column_count = num_raw_columns();
    if (row_count * column_count > kMatrixFileMaxCells) {
        matrixLog("Unable to allocate memory for values in create_values_from_CFarray");
        counted_rows = counted_columns = -1;
        return false;
    }
    values.assign(static_cast<std::size_t>(row_count * column_count), 0);
    counted_rows = static_cast<SInt32>(row_count);
    counted_columns = static_cast<SInt32>(column_count);
    if (row_count == 0 || column_count == 0)
        return true;
    if (!array || CFArrayGetCount(array) != row_count * column_count) {
        matrixLog("Wrong number of value elements in create_values_from_CFarray");
        return false;
    }
    for (CFIndex i = 0; i < row_count * column_count; ++i) {
        CFTypeRef element = CFArrayGetValueAtIndex(array, i);
        SInt32 value = 0;
        if (!isNumber(element)) {
            matrixLog("Wrong type in create_values_from_CFarray");
            return false;
        }
        if (!readInt32(element, value)) {
            matrixLog("CFNumberGetValue failed in create_values_from_CFarray");
            return false;
        }
        set_raw_Value(static_cast<SInt32>(i % column_count), static_cast<SInt32>(i / column_count), value);
    }
    return true;
}

std::unique_ptr<MATRIX__View> MATRIX__create_model(CFDictionaryRef dict, MatrixFileGaps* gaps)
{
    if (!dict) {
        matrixLog("dict is NULL in MATRIX__create");
        return nullptr;
    }
    auto matrix = std::make_unique<MATRIX__View>();
    CFTypeRef timeline = valueFor(dict, "timeline");
    if (!isString(timeline)) {
        Msg_cf2(CFSTR("Missing timeline in file"));
        matrixLog("No timeline for dict in MATRIX__create");
        return nullptr;
    }
    utf8ToPascal(CFStringToUTF8(static_cast<CFStringRef>(timeline)), matrix->timeline_id);
    if (!readLines(dict, *matrix))
        return nullptr;
    CFTypeRef values = valueFor(dict, "values");
    if (!values)
        matrixLog("No values for file in MATRIX__create");
    if (CFIndex(matrix->num_raw_rows()) * matrix->num_raw_columns() > kMatrixFileMaxCells) {
        matrixLog("Too many cells in MATRIX__create");
        return nullptr;
    }
    MatrixFileGaps ignored;
    MatrixFileGaps& gaps_found = gaps ? *gaps : ignored;
    const bool read = matrix->create_values_from_CFarray(isArray(values) ? static_cast<CFArrayRef>(values) : nullptr);
    gaps_found.values = !read && values;
    const bool timeline_open = matrix->get_Timeline() != nullptr;
    readSettings(dict, *matrix, timeline_open, gaps_found);
    matrix->change_count = 0;
    return matrix;
}

std::unique_ptr<MATRIX__View> MATRIX__open_model(CFURLRef url, WindowRef timeline_window, const Rect& bounds,
                                                 OSStatus* status)
{
    OSStatus ignored = 0;
    OSStatus& result = status ? *status : ignored;
    if (!core::isMainThread()) {
        matrixLog("Function is not thread safe!");
        result = kMatrixNotMainThread;
        return nullptr;
    }
    result = kMatrixOpenFailed;
    if (!url)
        return nullptr;
    auto dict = readFileDictionary(url);
    if (!dict)
        return nullptr;
    linkToTimelineWindow(dict.get(), timeline_window);
    if (!isEmpty(bounds))
        placeAt(dict.get(), bounds);
    MatrixFileGaps gaps;
    auto matrix = MATRIX__create_model(dict.get(), &gaps);
    if (!matrix) {
        failOpen(pathOf(url), PSTR("Problem with parsing file. File structure has changed!"), "dict is incorrect structure in MATRIX__open");
        return nullptr;
    }
    tellGaps(pathOf(url), gaps);
    auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    matrix->file_url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
    NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(matrix->file_url.get());
    result = 0;
    return matrix;
}
