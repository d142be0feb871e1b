// Matrix display settings round trip, and the pixels of the cell area, totals and time bar of a
// small counted matrix drawn into a bitmap.
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using matrixtest::text;

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

struct Pixel {
    int r, g, b, a;
    bool near(int R, int G, int B) const { return std::abs(r - R) < 12 && std::abs(g - G) < 12 && std::abs(b - B) < 12; }
};

// What a drawing leaves in a w × h bitmap whose user space is flipped (y down).
class Drawn {
public:
    Drawn(int w, int h, const std::function<void(CGContextRef, CGSize)>& draw) : width_(w)
    {
        CGContextRef bitmap = CGBitmapContextCreate(w, h);
        CGContextTranslateCTM(bitmap, 0, h);
        CGContextScaleCTM(bitmap, 1, -1);
        draw(bitmap, CGSize{static_cast<CGFloat>(w), static_cast<CGFloat>(h)});
        CGImageRef image = CGBitmapContextCreateImage(bitmap);
        pixels_ = adopt(platform::newPremultipliedRGBAOfImage(image));
        CGImageRelease(image);
        CGContextRelease(bitmap);
    }
    Pixel at(int x, int y) const
    {
        const UInt8* p = CFDataGetBytePtr(pixels_.get()) + (y * width_ + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Whether some pixel of the rectangle is not of the colour.
    bool inked(int x, int y, int w, int h, int R, int G, int B) const
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (!at(i, j).near(R, G, B))
                    return true;
        return false;
    }

private:
    int width_;
    CFRef<CFDataRef> pixels_;
};

class MatrixSettingsTest : public testing::Test {
protected:
    MatrixSettingsTest() { reset(); }
    ~MatrixSettingsTest() override { reset(); }
    static void reset()
    {
        reset_all_globals_to_defaults();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("Matrix"));
    }
    static CFDictionaryRef stored()
    {
        CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("Matrix"));
        return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
    }
    static void store(const char* key, CFTypeRef value)
    {
        auto dictionary = adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                          &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(dictionary.get(), __CFStringMakeConstantString(key), value);
        NSUserDefaults::standardUserDefaults()->setObject_forKey(dictionary.get(), CFSTR("Matrix"));
    }
};

TEST_F(MatrixSettingsTest, SaveWritesEveryKeyAndLoadReadsOnlyTheFirstTable)
{
    load_all_globals();   // nothing stored: the defaults stay
    EXPECT_EQ(matrix_font_points(), 10);
    save_all_globals();
    ASSERT_TRUE(stored());
    for (const char* key : {"g_MATRIX_show_zero", "g_MATRIX_font_size", "g_MATRIX_background_color.red",
                            "g_MATRIX_timeline_text_red", "g_MATRIX_timeline_slider_icon_outline_blue",
                            "g_MATRIX_pixels_to_edge_before_scroll", "g_MATRIX_line_alpha"})
        EXPECT_TRUE(CFDictionaryGetValue(stored(), __CFStringMakeConstantString(key))) << key;
    // colour16 is stored as a signed 16-bit number.
    SInt32 text_red = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(stored(), CFSTR("g_MATRIX_timeline_text_red"))),
                     kCFNumberSInt32Type, &text_red);
    EXPECT_EQ(text_red, -1);
}

TEST_F(MatrixSettingsTest, StoredValuesAreConvertedAndBounded)
{
    const auto int32 = [](SInt32 v) { return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &v)); };
    const auto real = [](double v) { return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &v)); };
    struct Case {
        const char* key;
        CFRef<CFTypeRef> value;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"g_MATRIX_font_size", int32(786432), [] { return matrix_font_points() == 12; }},
        {"g_MATRIX_label_text_color_red", int32(-1), [] { return g_MATRIX_label_text_color_red == 65535; }},
        {"g_MATRIX_show_zero", CFRef<CFTypeRef>::retain(kCFBooleanTrue), [] { return g_MATRIX_show_zero; }},
        {"g_MATRIX_show_zero", int32(1), [] { return g_MATRIX_show_zero; }},
        {"g_MATRIX_timeline_text_red", int32(0), [] { return g_MATRIX_timeline_text_red == 65535; }},
        // Hand-edited values that would hang or break the drawing are bounded.
        {"g_MATRIX_default_label_size", int32(0), [] { return g_MATRIX_default_label_size == 1; }},
        {"g_MATRIX_font_size", int32(-5), [] { return g_MATRIX_font_size == 65536; }},
        {"g_MATRIX_line_alpha", real(7.5), [] { return g_MATRIX_line_alpha == 1.0f; }},
        {"g_MATRIX_line_alpha", real(std::numeric_limits<double>::quiet_NaN()),
         [] { return std::fabs(g_MATRIX_line_alpha - 0.12f) < 1e-6; }},
        {"g_MATRIX_line_alpha", CFRef<CFTypeRef>::retain(CFSTR("dark")), [] { return std::fabs(g_MATRIX_line_alpha - 0.12f) < 1e-6; }},
    };
    for (const Case& c : cases) {
        reset();
        store(c.key, c.value.get());
        load_all_globals();
        EXPECT_TRUE(c.holds()) << c.key;
    }
    // A key of the second table is overwritten with its default at the next save.
    save_all_globals();
    SInt32 text_red = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(stored(), CFSTR("g_MATRIX_timeline_text_red"))),
                     kCFNumberSInt32Type, &text_red);
    EXPECT_EQ(text_red, -1);
}

// Three label columns and two rows, the first row red; values are set as a count would set them.
class MatrixDrawingTest : public testing::Test {
protected:
    MatrixDrawingTest()
    {
        reset_all_globals_to_defaults();
        for (const char* label : {"Shot", "Goal", "Miss"})
            matrix.add_column_with_label(matrixtest::path({label}).get());
        matrix.add_row(text("Attack").get(), nullptr);
        matrix.add_row(text("Defence").get(), nullptr);
        auto red = matrixtest::path({});
        for (SInt32 component : {65535, 0, 0})
            CFArrayAppendValue(red.get(), adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &component)).get());
        CFArrayAppendValue(MATRIX__View::get_Prefs(matrix.get_raw_Row(0)), red.get());
        matrix.counted_columns = 3;
        matrix.counted_rows = 2;
        matrix.values = {5, 0, 0, 3, 0, 0};   // column-major: (0,0)=5 (1,1)=3
    }
    ~MatrixDrawingTest() override { reset_all_globals_to_defaults(); }

    Drawn cells(int w = 64, int h = 40)
    {
        return Drawn(w, h, [&](CGContextRef context, CGSize size) { matrix.draw_info(context, size, false, false); });
    }

    MATRIX__View matrix;
};

TEST_F(MatrixDrawingTest, CellsShowCountsOnRowColoursAndZerosEmpty)
{
    const Drawn drawn = cells();
    EXPECT_TRUE(drawn.at(2, 3).near(255, 0, 0));            // (0,0) = 5 on the red row
    EXPECT_TRUE(drawn.inked(2, 1, 12, 14, 255, 0, 0));       // with its number
    EXPECT_TRUE(drawn.at(18, 3).near(255, 255, 255));       // (1,0) = 0: neither colour nor number
    EXPECT_FALSE(drawn.inked(17, 1, 13, 14, 255, 255, 255));
    EXPECT_TRUE(drawn.inked(18, 17, 12, 14, 255, 255, 255)); // (1,1) = 3 in dark text on white
    EXPECT_FALSE(drawn.inked(34, 17, 12, 14, 255, 255, 255));

    g_MATRIX_show_zero = true;
    const Drawn zeros = cells();
    EXPECT_TRUE(zeros.at(18, 3).near(255, 0, 0));
    EXPECT_TRUE(zeros.inked(17, 1, 13, 14, 255, 0, 0));
}

TEST_F(MatrixDrawingTest, WideNumbersWidenTheColumnsOrAreCut)
{
    matrix.values[0] = 123456;
    int grown = 0;
    matrix.on_column_width_grown = [&] { ++grown; };
    cells(200, 40);
    EXPECT_GT(matrix.column_width, 16);
    EXPECT_EQ(matrix.column_width % 2, 0);
    EXPECT_GT(grown, 0);

    matrix.column_width = 16;
    g_MATRIX_auto_cell_width = false;
    cells(200, 40);
    EXPECT_EQ(matrix.column_width, 16);
}

TEST_F(MatrixDrawingTest, SelectedColumnIsShadedAndFramedDownToTheBottom)
{
    matrix.select.column(1);
    const Drawn drawn = cells(64, 60);
    const Pixel shaded = drawn.at(24, 48);   // below the last row, inside column 1
    EXPECT_LT(shaded.r, 245);
    EXPECT_TRUE(drawn.at(40, 48).near(255, 255, 255));   // column 2 is not selected
    // The right bar of column 1 in the highlight colour (focused, and the selection has no crossing).
    EXPECT_TRUE(drawn.at(32, 48).near(int(0.188 * 255), int(0.467 * 255), int(0.839 * 255)));
    matrix.window_active = false;
    EXPECT_TRUE(cells(64, 60).at(32, 48).near(int(0.6 * 255), int(0.7 * 255), int(0.9 * 255)));
}

TEST_F(MatrixDrawingTest, TotalsGrowToFitTheirNumbers)
{
    matrix.row_totals.clear();
    matrix.values = {5, 0, 0, 1234567, 0, 0};
    Drawn(30, 40, [&](CGContextRef context, CGSize size) { matrix.draw_row_total(context, size, false); });
    EXPECT_GT(matrix.row_total_width, 25);
    Drawn(60, 30, [&](CGContextRef context, CGSize size) { matrix.draw_column_total(context, size, false); });
    EXPECT_GT(matrix.column_total_height, 25);
}

TEST_F(MatrixDrawingTest, TimeBarPositionsAndZeroGuards)
{
    struct Case {
        int width;
        double movie, start, end;
        SInt32 start_pixel, end_pixel;
    };
    // The track is the width less 66 on each side.
    const Case cases[] = {
        {332, 100, 25, -1, 50, 200},   // a quarter in; no end: the whole movie
        {332, 100, -1, -1, 0, 200},
        {332, 0, -1, -1, 0, 200},      // a movie without length: the band covers the track
        {332, 0, 10, 20, 0, 200},
        {100, 100, 25, 50, 0, 0},      // narrower than both insets: no track
        {132, 100, 25, 50, 0, 0},
    };
    for (const Case& c : cases) {
        matrix.end_movie_time = c.movie;
        matrix.start_selected_time = c.start;
        matrix.end_selected_time = c.end;
        Drawn(c.width, 40, [&](CGContextRef context, CGSize size) { matrix.draw_timeline(context, size); });
        EXPECT_EQ(matrix.time_drag_state.start_pixel, c.start_pixel) << c.width << " " << c.movie;
        EXPECT_EQ(matrix.time_drag_state.end_pixel, c.end_pixel) << c.width << " " << c.movie;
        EXPECT_GE(matrix.time_drag_state.track.size.width, 0);
    }
}

}  // namespace

namespace {

TEST(MatrixGroupIndexTest, AdjacentColumnsOfOneGroupShareABox)
{
    using matrixtest::path;
    struct Case {
        std::vector<matrixtest::Path> labels;
        SInt32 selected_column;
        std::vector<std::vector<SInt32>> expected;
    };
    const Case cases[] = {
        {{{"Short", "Pass"}, {"Long", "Pass"}, {"Cross", "Pass"}}, -1, {{3}, {-1}, {-2}}},
        {{{"Short", "Pass"}, {"Long", "Pass"}, {"Cross", "Pass"}}, 1, {{1}, {1}, {1}}},
        {{{"Short", "Pass"}, {"Long", "Pass", "Attack"}}, -1, {{1}, {1, 1}}},
        {{{"Short", "Pass", "Attack"}, {"Long", "Pass", "Defence"}}, -1, {{1, 1}, {1, 1}}},
        {{{"Short", "Pass", "Attack"}, {"Long", "Pass", "Attack"}, {"Shot"}}, -1, {{2, 2}, {-1, -1}, {0}}},
    };
    for (const Case& c : cases) {
        MATRIX__View matrix;
        for (const matrixtest::Path& label : c.labels)
            matrix.add_column_with_label(path(label).get());
        if (c.selected_column >= 0)
            matrix.select.column(c.selected_column);
        matrix.create_group_index(false, false);
        EXPECT_EQ(matrix.group_indexes, c.expected) << c.labels.size() << " " << c.selected_column;
    }
}

}  // namespace
