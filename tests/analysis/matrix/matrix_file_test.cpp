#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/matrix_file.h"
#include "analysis/matrix/plist_values.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/cf/plist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace matrix;
using namespace matrixtest;

namespace {

namespace fs = std::filesystem;

class MatrixFileTest : public MatrixTest {
protected:
    MatrixFileTest()
    {
        folder_ = fs::temp_directory_path() / ("matrix_file_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    ~MatrixFileTest() override { fs::remove_all(folder_); }

    CFRef<CFURLRef> urlOf(const std::string& name)
    {
        return CFRef<CFURLRef>::adopt(
            CFURLCreateWithFileSystemPath(nullptr, text((folder_ / name).c_str()).get(), kCFURLPOSIXPathStyle, false));
    }

    // A swapped matrix of 2 raw rows and 3 raw columns, counted, with every setting away from its
    // initial value.
    static void fill(MATRIX__View& m)
    {
        m.add_raw_column_with_label(path(GO).get(), kMatrixOpNone);
        m.add_raw_column_with_label(path(S).get(), kMatrixOpNone);
        auto combined = column({{GO, kMatrixOpNone}, {S, kMatrixOpAnd}, {MO, kMatrixOpOr | kMatrixGroup}});
        CFArrayAppendValue(m.columns.get(), combined.get());
        m.add_row(text("Attack").get(), text("id-1").get());
        m.add_row(text("Defence").get(), nullptr);
        m.counted_rows = 2;
        m.counted_columns = 3;
        m.values.assign(6, 0);
        for (SInt32 c = 0; c < 3; ++c)
            for (SInt32 r = 0; r < 2; ++r)
                m.set_raw_Value(c, r, 10 * r + c + 1);
        m.swap = true;
        m.set_Title(text("Second half").get());
        m.add_timeline(reinterpret_cast<ConstStr255Param>("\x05tl-42"));
        m.count_instance = false;
        m.update_columns = false;
        m.replace_values = 3;
        m.start_selected_time = 5;
        m.end_selected_time = 50;
        m.end_movie_time = 90;
        m.file_bounds = Rect{40, 30, 440, 630};
        m.file_column_height = 120;
        m.file_row_width = 95.5f;
        CFArrayAppendValue(m.label_list.get(), path(GO).get());
        CFArrayAppendValue(m.row_list.get(), text("Attack").get());
        m.export_html_and_movies = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, text("file:///tmp/out/").get(), nullptr));
    }

    std::unique_ptr<MATRIX__View> open(CFURLRef url, OSStatus& status)
    {
        return MATRIX__open_model(url, nullptr, Rect{}, &status);
    }

    void writeBytes(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    std::string readBytes(const std::string& name)
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The file dictionary of a filled matrix, changed by `edit`, written in binary as `name`.
    void writeEdited(const std::string& name, const std::function<void(CFMutableDictionaryRef)>& edit)
    {
        MATRIX__View m;
        fill(m);
        auto saved = CFRef<CFDictionaryRef>::adopt(m.create_save_data());
        auto dict = CFRef<CFMutableDictionaryRef>::adopt(static_cast<CFMutableDictionaryRef>(const_cast<void*>(
            static_cast<const void*>(CFPropertyListCreateDeepCopy(nullptr, saved.get(), kCFPropertyListMutableContainersAndLeaves)))));
        edit(dict.get());
        auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, dict.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
        ASSERT_TRUE(data);
        writeBytes(name, std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get())));
    }

    fs::path folder_;
};

TEST_F(MatrixFileTest, RoundTripKeepsColumnsRowsValuesAndSettings)
{
    MATRIX__View m;
    fill(m);
    auto url = urlOf("match.GZmatx");
    ASSERT_TRUE(m.save(url.get()));
    EXPECT_EQ(m.file_url.get(), url.get());
    EXPECT_EQ(readBytes("match.GZmatx").substr(0, 8), "bplist00");

    OSStatus status = 1;
    auto back = open(url.get(), status);
    ASSERT_TRUE(back);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(CFEqual(back->columns.get(), m.columns.get()));
    EXPECT_TRUE(CFEqual(back->rows.get(), m.rows.get()));
    EXPECT_TRUE(CFEqual(back->label_list.get(), m.label_list.get()));
    EXPECT_TRUE(CFEqual(back->row_list.get(), m.row_list.get()));
    for (SInt32 c = 0; c < 3; ++c)
        for (SInt32 r = 0; r < 2; ++r)
            EXPECT_EQ(back->get_raw_Value(c, r), 10 * r + c + 1) << c << "," << r;
    EXPECT_TRUE(back->swap);
    EXPECT_TRUE(back->select.swapped);
    EXPECT_EQ(utf8(back->get_Title()), "Second half");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->timeline_id + 1), back->timeline_id[0]), "tl-42");
    EXPECT_FALSE(back->count_instance);
    EXPECT_FALSE(back->update_columns);
    EXPECT_EQ(back->replace_values, 3);
    EXPECT_EQ(back->start_selected_time, 5);
    EXPECT_EQ(back->end_selected_time, 50);
    EXPECT_EQ(back->end_movie_time, 90);
    EXPECT_EQ(back->file_bounds.top, 40);
    EXPECT_EQ(back->file_bounds.left, 30);
    EXPECT_EQ(back->file_bounds.bottom, 440);
    EXPECT_EQ(back->file_bounds.right, 630);
    EXPECT_EQ(back->file_column_height, 120);
    EXPECT_EQ(back->file_row_width, 95.5f);
    ASSERT_TRUE(back->export_html_and_movies);
    EXPECT_EQ(utf8(CFURLGetString(back->export_html_and_movies.get())), "file:///tmp/out/");
    EXPECT_EQ(utf8(CFURLGetString(back->file_url.get())), utf8(CFURLGetString(url.get())));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(MatrixFileTest, ValuesAreWrittenRowByRowInRawOrder)
{
    MATRIX__View m;
    fill(m);
    auto array = CFRef<CFArrayRef>::adopt(m.create_CFarray_from_values());
    ASSERT_EQ(CFArrayGetCount(array.get()), 6);
    const SInt32 expected[] = {1, 2, 3, 11, 12, 13};
    for (CFIndex i = 0; i < 6; ++i) {
        SInt32 v = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(array.get(), i)), kCFNumberSInt32Type, &v);
        EXPECT_EQ(v, expected[i]) << i;
    }
}

TEST_F(MatrixFileTest, RangeToTheEndOfTheMovieStaysOpen)
{
    MATRIX__View m;
    fill(m);
    m.end_selected_time = -1;
    auto saved = CFRef<CFDictionaryRef>::adopt(m.create_save_data());
    EXPECT_EQ(valueFor(saved.get(), "selectedTimeAtEnd"), kCFBooleanTrue);
    double end = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(valueFor(saved.get(), "end_selected_time")), kCFNumberFloat64Type, &end);
    EXPECT_EQ(end, 90);
    auto back = MATRIX__create_model(saved.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->end_selected_time, -1);
}

TEST_F(MatrixFileTest, OpeningThroughATimelineWindowLinksItAndCountsTheWholeMovie)
{
    MATRIX__View m;
    fill(m);
    auto url = urlOf("linked.GZmatx");
    ASSERT_TRUE(m.save(url.get()));
    OSStatus status = 1;
    auto back = MATRIX__open_model(url.get(), window_->windowRef_(), Rect{10, 20, 310, 420}, &status);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_Timeline(), &timeline);
    EXPECT_EQ(back->start_selected_time, 0);
    EXPECT_EQ(back->end_selected_time, timeline.Get_Source_Movie_or_Fake_Duration_secs());
    EXPECT_EQ(back->file_bounds.bottom, 310);
    EXPECT_EQ(back->file_bounds.right, 420);
}

// Files that open, with what the reader makes of them; what was there but could not be read is
// told in one message.
TEST_F(MatrixFileTest, ReadableDamageKeepsInitialValues)
{
    buildFixture();
    struct Case {
        const char* name;
        std::function<void(CFMutableDictionaryRef)> edit;
        std::function<void(MATRIX__View&)> check;
        size_t alerts;
        std::string message = "";
    };
    const std::string inPart = "The document \"damaged.GZmatx\" could be opened only in part. ";
    const std::string values = inPart + "Its values could not be read: they start at zero.";
    const std::string settings = inPart + "Some of its settings could not be read: they keep their initial values.";
    const std::string snapshot =
        inPart + "Some instances of its copy of the timeline could not be read: they are left out.";
    auto setNumber = [](CFMutableDictionaryRef d, CFStringRef key, double v) {
        CFDictionarySetValue(d, key, CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &v)).get());
    };
    // The program's own snapshot of the fixture's timeline, with an instance whose start is a word.
    auto ownSnapshot = [this] {
        return CFRef<CFDictionaryRef>::adopt(createSnapshotDictionary(flattenTimeline(timeline, nullptr)));
    };
    auto damagedSnapshot = [&ownSnapshot] {
        auto copy = CFRef<CFMutableDictionaryRef>::adopt(static_cast<CFMutableDictionaryRef>(const_cast<void*>(
            static_cast<const void*>(CFPropertyListCreateDeepCopy(nullptr, ownSnapshot().get(), kCFPropertyListMutableContainersAndLeaves)))));
        auto rows = static_cast<CFArrayRef>(valueFor(copy.get(), "rows"));
        auto instances = static_cast<CFArrayRef>(valueFor(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(rows, 0)), "instances"));
        CFDictionarySetValue((CFMutableDictionaryRef)CFArrayGetValueAtIndex(instances, 0), CFSTR("start_time"), CFSTR("a"));
        return copy;
    };
    const Case cases[] = {
        {"one value too few",
         [](CFMutableDictionaryRef d) { CFArrayRemoveValueAtIndex((CFMutableArrayRef)valueFor(d, "values"), 0); },
         [](MATRIX__View& m) { EXPECT_EQ(m.get_raw_Value(2, 1), 0); }, 1, values},
        {"values of another type",
         [](CFMutableDictionaryRef d) { CFDictionarySetValue(d, CFSTR("values"), CFSTR("x")); },
         [](MATRIX__View& m) { EXPECT_EQ(m.get_raw_Value(2, 1), 0); }, 1, values},
        {"newer version",
         [](CFMutableDictionaryRef d) { double v = 2.0; CFDictionarySetValue(d, CFSTR("version"), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &v)).get()); },
         [](MATRIX__View& m) { EXPECT_EQ(m.get_raw_Value(2, 1), 13); }, 1},
        {"times not finite",
         [&](CFMutableDictionaryRef d) { setNumber(d, CFSTR("start_selected_time"), NAN); setNumber(d, CFSTR("end_movie_time"), INFINITY); },
         [](MATRIX__View& m) { EXPECT_EQ(m.start_selected_time, -1); EXPECT_EQ(m.end_movie_time, 0.01); }, 1, settings},
        {"bounds out of range",
         [](CFMutableDictionaryRef d) { CFDictionarySetValue((CFMutableDictionaryRef)valueFor(d, "bounds"), CFSTR("width"), int32Number(2000000000).get()); },
         [](MATRIX__View& m) { EXPECT_EQ(m.file_bounds.right, 0); }, 1, settings},
        {"bounds not numbers",
         [](CFMutableDictionaryRef d) { CFDictionarySetValue((CFMutableDictionaryRef)valueFor(d, "bounds"), CFSTR("top"), CFSTR("x")); },
         [](MATRIX__View& m) { EXPECT_EQ(m.file_bounds.right, 0); }, 1, settings},
        {"switch of another type",
         [](CFMutableDictionaryRef d) { CFDictionarySetValue(d, CFSTR("count_instance"), CFSTR("no")); },
         [](MATRIX__View& m) { EXPECT_TRUE(m.count_instance); }, 1, settings},
        {"settings missing",
         [](CFMutableDictionaryRef d) { CFDictionaryRemoveValue(d, CFSTR("bounds")); CFDictionaryRemoveValue(d, CFSTR("start_selected_time")); },
         [](MATRIX__View& m) { EXPECT_EQ(m.start_selected_time, -1); }, 0},
        {"the program's own snapshot",
         [&](CFMutableDictionaryRef d) { CFDictionarySetValue(d, CFSTR("timeline_cf"), ownSnapshot().get()); },
         [](MATRIX__View& m) { EXPECT_EQ(m.flat_timeline()->instance_count, 8u); }, 0},
        {"snapshot instance unreadable",
         [&](CFMutableDictionaryRef d) { CFDictionarySetValue(d, CFSTR("timeline_cf"), damagedSnapshot().get()); },
         [](MATRIX__View& m) { EXPECT_EQ(m.flat_timeline()->instance_count, 7u); }, 1, snapshot},
        {"snapshot not a dictionary",
         [](CFMutableDictionaryRef d) { CFDictionarySetValue(d, CFSTR("timeline_cf"), CFSTR("x")); },
         [](MATRIX__View& m) { EXPECT_FALSE(m.timeline_cf()); }, 1, snapshot},
        {"values, times and snapshot",
         [&](CFMutableDictionaryRef d) {
             CFDictionarySetValue(d, CFSTR("values"), CFSTR("x"));
             setNumber(d, CFSTR("end_selected_time"), -5);
             CFDictionarySetValue(d, CFSTR("timeline_cf"), damagedSnapshot().get());
         },
         [](MATRIX__View& m) { EXPECT_EQ(m.end_selected_time, -1); }, 1,
         values + " Some of its settings could not be read: they keep their initial values. Some instances of its copy "
                  "of the timeline could not be read: they are left out."},
        {"export folder on another host",
         [](CFMutableDictionaryRef d) { CFDictionarySetValue(d, CFSTR("export_html_and_movies"), CFSTR("http://example.org/x/")); },
         [](MATRIX__View& m) { EXPECT_FALSE(m.export_html_and_movies); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::scriptedPrompts().reset();
        writeEdited("damaged.GZmatx", c.edit);
        OSStatus status = 1;
        auto m = open(urlOf("damaged.GZmatx").get(), status);
        ASSERT_TRUE(m);
        EXPECT_EQ(status, 0);
        c.check(*m);
        EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), c.alerts);
        if (!c.message.empty()) {
            ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
            EXPECT_EQ(testsupport::scriptedPrompts().shown().at(0).alert.messageText, c.message);
        }
    }
}

CFRef<CFMutableArrayRef> repeated(CFTypeRef element, CFIndex count)
{
    auto array = newArray();
    for (CFIndex i = 0; i < count; ++i)
        CFArrayAppendValue(array.get(), element);
    return array;
}

// Files that are refused, each after an alert, opening nothing.
TEST_F(MatrixFileTest, DamagedFilesAreRefused)
{
    using Edit = std::function<void(CFMutableDictionaryRef)>;
    auto set = [](const char* key, CFTypeRef value) -> Edit {
        return [key, value = CFRef<CFTypeRef>::retain(value)](CFMutableDictionaryRef d) {
            CFDictionarySetValue(d, __CFStringMakeConstantString(key), value.get());
        };
    };
    auto firstColumn = [](const std::function<void(CFMutableArrayRef)>& change) -> Edit {
        return [change](CFMutableDictionaryRef d) {
            change((CFMutableArrayRef)CFArrayGetValueAtIndex((CFArrayRef)valueFor(d, "columns"), 0));
        };
    };
    auto column = matrixtest::column({{S, kMatrixOpNone}});
    // [[7], "r"]
    auto row = newArray();
    CFArrayAppendValue(row.get(), repeated(int32Number(7).get(), 1).get());
    CFArrayAppendValue(row.get(), CFSTR("r"));
    struct Case {
        const char* name;
        Edit edit;
    };
    const Case cases[] = {
        {"no timeline", [](CFMutableDictionaryRef d) { CFDictionaryRemoveValue(d, CFSTR("timeline")); }},
        {"columns not an array", set("columns", CFSTR("x"))},
        {"column not an array", set("columns", repeated(CFSTR("x"), 1).get())},
        {"column without its operation", firstColumn([](CFMutableArrayRef c) { CFArrayRemoveValueAtIndex(c, 2); })},
        {"label path holding a number", firstColumn([](CFMutableArrayRef c) { CFArraySetValueAtIndex(c, 1, repeated(int32Number(1).get(), 1).get()); })},
        {"operation not a number", firstColumn([](CFMutableArrayRef c) { CFArraySetValueAtIndex(c, 2, CFSTR("AND")); })},
        {"preference word missing", firstColumn([](CFMutableArrayRef c) { CFArraySetValueAtIndex(c, 0, newArray().get()); })},
        {"row without a name", set("rows", repeated(repeated(repeated(int32Number(7).get(), 1).get(), 1).get(), 1).get())},
        {"label list of numbers", set("label_list", repeated(int32Number(3).get(), 2).get())},
        {"too many columns", set("columns", repeated(column.get(), kMatrixFileMaxLines + 1).get())},
        {"too many cells", [&](CFMutableDictionaryRef d) {
             CFDictionarySetValue(d, CFSTR("columns"), repeated(column.get(), 3000).get());
             CFDictionarySetValue(d, CFSTR("rows"), repeated(row.get(), 3000).get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::scriptedPrompts().reset();
        writeEdited("damaged.GZmatx", c.edit);
        OSStatus status = 0;
        EXPECT_FALSE(open(urlOf("damaged.GZmatx").get(), status));
        EXPECT_EQ(status, kMatrixOpenFailed);
        ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
        EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
                  "The document \"damaged.GZmatx\" could not be opened. Problem with parsing file. File structure has "
                  "changed!");
    }
}

TEST_F(MatrixFileTest, UnreadableFilesAreRefused)
{
    MATRIX__View m;
    fill(m);
    ASSERT_TRUE(m.save(urlOf("good.GZmatx").get()));
    const std::string good = readBytes("good.GZmatx");
    const struct {
        const char* name;
        std::string bytes;
        const char* alert;
    } cases[] = {
        {"empty", "", "Unable to load matrix file"},
        {"truncated", good.substr(0, good.size() / 2), "Unable to load matrix file"},
        {"wrong magic", "xplist00" + good.substr(8), "Unable to load matrix file"},
        {"not a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
         "The document \"bad.GZmatx\" could not be opened. Problem with loading file. File structure has changed!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::scriptedPrompts().reset();
        writeBytes("bad.GZmatx", c.bytes);
        OSStatus status = 0;
        EXPECT_FALSE(open(urlOf("bad.GZmatx").get(), status));
        EXPECT_EQ(status, kMatrixOpenFailed);
        ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
        const std::string message = testsupport::scriptedPrompts().shown()[0].alert.messageText;
        EXPECT_EQ(message.rfind(c.alert, 0), 0u);
        EXPECT_EQ(message.find("file:"), std::string::npos) << "the file is named, not its URL: " << message;
    }
    testsupport::scriptedPrompts().reset();
    writeBytes("bad.GZmatx", "");
    OSStatus status = 0;
    EXPECT_FALSE(open(urlOf("bad.GZmatx").get(), status));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("\"bad.GZmatx\""), std::string::npos);

    testsupport::scriptedPrompts().reset();
    EXPECT_FALSE(open(urlOf("missing.GZmatx").get(), status));
    EXPECT_EQ(status, kMatrixOpenFailed);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "The file 'missing.GZmatx' could not be opened: the file or its folder does not exist.");

    testsupport::scriptedPrompts().reset();
    fs::create_directory(folder_ / "Folder.GZmatx");
    EXPECT_FALSE(open(urlOf("Folder.GZmatx").get(), status));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "The file 'Folder.GZmatx' could not be opened: it is a folder.");
}

TEST_F(MatrixFileTest, FailedSaveLeavesTheFileUrlUnsetAndNamesTheFile)
{
    MATRIX__View m;
    fill(m);
    testsupport::scriptedPrompts().reset();
    EXPECT_FALSE(m.save(urlOf("no/such/folder/x.GZmatx").get()));
    EXPECT_FALSE(m.file_url);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "The file 'x.GZmatx' could not be saved: the file or its folder does not exist. Its previous version is "
              "unchanged.");
}

}  // namespace
