// The matrix window: its view tree and layout, the pixels of a small counted matrix (counts in
// their cells, headers with their names and group boxes), the organiser strip's term boxes,
// saving and reopening a matrix file, and the close question. Return typed into the name and
// title fields ends their edit.
#include "analysis/matrix/matrix_file.h"
#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_menus.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_settings_sheet.h"
#include "analysis/matrix/matrix_views.h"
#include "analysis/matrix/matrix_window.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/services/user_defaults.h"
#include "core/files/file_paths.h"
#include "documents/documents_from_disk.h"
#include "support/environment.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace matrixtest;

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

// The window's content drawn as the window draws it: every shown view at its place, into a
// bitmap of the content size (y down).
class Snapshot {
public:
    explicit Snapshot(NSView* root)
        : width_(static_cast<int>(root->frame().size.width)), height_(static_cast<int>(root->frame().size.height))
    {
        CGContextRef bitmap = CGBitmapContextCreate(width_, height_);
        CGContextTranslateCTM(bitmap, 0, height_);
        CGContextScaleCTM(bitmap, 1, -1);
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, true));
        draw(root, bitmap, {0, 0});
        NSGraphicsContext::restoreGraphicsState();
        CGImageRef image = CGBitmapContextCreateImage(bitmap);
        pixels_ = adopt(platform::newPremultipliedRGBAOfImage(image));
        CGImageRelease(image);
        CGContextRelease(bitmap);
    }
    // Whether some pixel of the rectangle differs from the colour (components 0-255).
    bool inked(NSRect r, int R, int G, int B) const
    {
        for (int y = static_cast<int>(r.origin.y); y < r.origin.y + r.size.height; ++y)
            for (int x = static_cast<int>(r.origin.x); x < r.origin.x + r.size.width; ++x) {
                const UInt8* p = CFDataGetBytePtr(pixels_.get()) + (y * width_ + x) * 4;
                if (std::abs(p[0] - R) > 12 || std::abs(p[1] - G) > 12 || std::abs(p[2] - B) > 12)
                    return true;
            }
        return false;
    }

private:
    static void draw(NSView* view, CGContextRef context, NSPoint origin)
    {
        if (view->isHidden())
            return;
        const NSPoint at{origin.x + view->frame().origin.x, origin.y + view->frame().origin.y};
        CGContextSaveGState(context);
        CGContextTranslateCTM(context, at.x, at.y);
        CGContextClipToRect(context, CGRectMake(0, 0, view->frame().size.width, view->frame().size.height));
        view->drawRect(view->bounds());
        CGContextRestoreGState(context);
        for (NSView* sub : view->subviews())
            draw(sub, context, at);
    }

    int width_, height_;
    CFRef<CFDataRef> pixels_;
};

// A rectangle of a view in the content view's coordinates.
NSRect inContent(MATRIX__View& m, NSView* view, NSRect r)
{
    for (NSView* v = view; v && v != m.root_control; v = v->superview()) {
        r.origin.x += v->frame().origin.x;
        r.origin.y += v->frame().origin.y;
    }
    return r;
}

class MatrixWindowTest : public MatrixTest {
protected:
    MatrixWindowTest()
    {
        reset_all_globals_to_defaults();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("NSWindow Frame Matrix"));
    }
    ~MatrixWindowTest() override
    {
        for (WindowRef w : MATRIX__windows()) {
            if (MATRIX__View* m = MATRIX__matrix_of(w))
                m->change_count = 0;
            MATRIX__quit(w);
        }
        reset_all_globals_to_defaults();
    }

    // A window over a matrix of the fixture: rows Attack and Defence, columns Goal (in Outcome)
    // Shot and Corner (never given); counted.
    MATRIX__View& openCounted(bool swapped = false)
    {
        if (!built_)
            buildFixture();
        built_ = true;
        auto matrix = std::make_unique<MATRIX__View>();
        link(*matrix, {"Attack", "Defence"});
        matrix->add_column_with_label(path(GO).get());
        matrix->add_column_with_label(path(S).get());
        matrix->add_column_with_label(path({"Corner"}).get());
        matrix->swap = swapped;
        matrix->select.swapped = swapped;
        MATRIX__View& m = *matrix;
        window = MATRIX__window(std::move(matrix), CFSTR("Counted"), nullptr, -1, -1, false);
        countOnWorker(m);
        m.recount_needed = false;
        const Snapshot settle(m.root_control);   // the headers take the sizes their texts need
        return m;
    }

    WindowRef window = nullptr;

private:
    bool built_ = false;
};

TEST_F(MatrixWindowTest, WindowIsRegisteredWithItsViewsAroundTheCellArea)
{
    MATRIX__View& m = openCounted();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(windowType_F(window), kMatrixWindowType);
    EXPECT_EQ(Object_Ptr(window, kMatrixWindowType), &m);
    EXPECT_EQ(MATRIX__matrix_of(window), &m);
    EXPECT_EQ(m.window, window);

    const NSRect I = m.info_view->frame();
    EXPECT_EQ(m.column_view->frame().origin.x, I.origin.x);
    EXPECT_EQ(m.column_view->frame().size.width, I.size.width);
    EXPECT_EQ(m.column_view->frame().origin.y + m.column_view->frame().size.height, I.origin.y);
    EXPECT_EQ(m.row_view->frame().origin.x + m.row_view->frame().size.width, I.origin.x);
    EXPECT_EQ(m.row_total_view->frame().origin.x, I.origin.x + I.size.width);
    EXPECT_EQ(m.column_total_view->frame().origin.y, I.origin.y + I.size.height);
    EXPECT_GE(I.origin.y, g_MATRIX_Minimum_column_and_row_size);
    EXPECT_GE(I.origin.x, g_MATRIX_Minimum_column_and_row_size);
    // Everything fits: no scroll bars.
    EXPECT_TRUE(m.column_scroll_bar->isHidden());
    EXPECT_TRUE(m.row_scroll_bar->isHidden());

    NSToolbar* toolbar = NSWindow::fromWindowRef(window)->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->visibleItems().size(), 15u);
    EXPECT_FALSE(toolbar->itemWithIdentifier(CFSTR("com.ostrell.custom.removeMatrix"))->isEnabled());
    m.select.column(0);
    m.full_refresh();
    EXPECT_TRUE(toolbar->itemWithIdentifier(CFSTR("com.ostrell.custom.removeMatrix"))->isEnabled());
}

TEST_F(MatrixWindowTest, CountsAreDrawnInTheirShownCells)
{
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "not swapped");
        MATRIX__View& m = openCounted(swapped);
        const Snapshot shot(m.root_control);
        int nonzero = 0, zero = 0;
        for (SInt32 c = 0; c < m.num_columns(); ++c)
            for (SInt32 r = 0; r < m.num_rows(); ++r) {
                const NSRect cell = inContent(m, m.info_view,
                                              {{c * m.column_width + 2.0, r * m.row_height + 2.0},
                                               {m.column_width - 4.0, m.row_height - 4.0}});
                const bool counted = m.get_Value(c, r) > 0;
                (counted ? nonzero : zero)++;
                EXPECT_EQ(shot.inked(cell, 255, 255, 255), counted) << "cell " << c << "," << r;
            }
        EXPECT_GT(nonzero, 0);
        EXPECT_GT(zero, 0);
        MATRIX__quit(window);
    }
}

TEST_F(MatrixWindowTest, HeadersShowNamesAndGrowToFitThem)
{
    MATRIX__View& m = openCounted();
    const Snapshot shot(m.root_control);
    // The row boxes carry their names: ink inside the row header's boxes.
    for (SInt32 r = 0; r < m.num_rows(); ++r) {
        const NSRect box = inContent(m, m.row_view,
                                     {{m.row_view->frame().size.width - m.row_header_width + 2.0, r * m.row_height + 2.0},
                                      {m.row_header_width - 4.0, m.row_height - 4.0}});
        RGBColor colour{65535, 65535, 65535};
        m.get_row_colour(m.get_raw_Row(r), colour);
        EXPECT_TRUE(shot.inked(box, colour.red >> 8, colour.green >> 8, colour.blue >> 8)) << "row " << r;
    }
    // A long label grows its level's box to the text, and the header follows.
    auto long_label = path({"A label name far too long for the default box", "Outcome"});
    m.add_column_with_label(long_label.get());
    CGContextRef bitmap = CGBitmapContextCreate(200, 400);
    m.draw_column(bitmap, CGSizeMake(200, 400), false);
    CGContextRelease(bitmap);
    SInt32 level0 = m.get_label_size(0);
    EXPECT_GT(level0, g_MATRIX_default_label_size);
    EXPECT_GE(m.column_header_height, level0 + m.get_label_size(1));
}

TEST_F(MatrixWindowTest, NewMatrixFromATimelineWindowTakesItsRowsAndLabels)
{
    buildFixture();
    window_->setTitle(CFSTR("/games/Final.TLcodes"));
    WindowRef w = MATRIX__create2(window_->windowRef_());
    MATRIX__View* m = MATRIX__matrix_of(w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(utf8(m->get_Title()), "Final.TLcodes");
    EXPECT_EQ(m->get_Timeline(), &timeline);
    EXPECT_EQ(m->num_raw_rows(), timeline.Number_Code_Rows());
    EXPECT_EQ(m->num_raw_columns(), 4);   // Goal in Outcome, Goal in Penalty, Miss, Shot
    EXPECT_NE(timeline.unique_ID()[0], 0);
}

TEST_F(MatrixWindowTest, AdjacentColumnsOfOneGroupShareOneGroupBox)
{
    auto matrix = std::make_unique<MATRIX__View>();
    for (const char* label : {"Short", "Long", "Cross"})
        matrix->add_column_with_label(path({label, "Pass"}).get());
    matrix->add_row(text("Attack").get(), nullptr);
    MATRIX__View& m = *matrix;
    window = MATRIX__window(std::move(matrix), CFSTR("Groups"), nullptr, -1, -1, false);
    m.recount_needed = false;
    m.create_group_index(false, false);
    EXPECT_EQ(m.group_indexes, (std::vector<std::vector<SInt32>>{{3}, {-1}, {-2}}));

    const Snapshot settle(m.root_control);
    const Snapshot shot(m.root_control);
    const CGFloat H = m.column_view->frame().size.height;
    const SInt32 label_top = static_cast<SInt32>(H) - m.get_label_size(0);
    // Between columns 0 and 1: a box edge at the label level, none near the top of the group box.
    const auto boundary = [&](CGFloat y) {
        return inContent(m, m.column_view, {{m.column_width - 1.0, y}, {2, 2}});
    };
    const int hr = static_cast<int>(g_MATRIX_header_background_red * 255),
              hg = static_cast<int>(g_MATRIX_header_background_green * 255),
              hb = static_cast<int>(g_MATRIX_header_background_blue * 255);
    EXPECT_TRUE(shot.inked(boundary(label_top + 2.0), hr, hg, hb));
    EXPECT_FALSE(shot.inked(boundary(label_top - m.get_label_size(1) + 3.0), hr, hg, hb));

    // A whole-column selection of the middle one splits the run.
    m.select.column(1);
    m.create_group_index(false, false);
    EXPECT_EQ(m.group_indexes, (std::vector<std::vector<SInt32>>{{1}, {1}, {1}}));
}

TEST_F(MatrixWindowTest, OrganiserStripLaysOutTheTermsOfTheCurrentColumn)
{
    auto matrix = std::make_unique<MATRIX__View>();
    CFArrayAppendValue(matrix->columns.get(), column({{{"Long", "Pass", "Attack"}, 0}, {{"Shot"}, 2}, {{"Miss"}, 1}}).get());
    matrix->add_row(text("Attack").get(), nullptr);
    MATRIX__View& m = *matrix;
    window = MATRIX__window(std::move(matrix), CFSTR("Terms"), nullptr, -1, -1, false);
    m.recount_needed = false;
    m.select.column(0);
    CGContextRef bitmap = CGBitmapContextCreate(800, 30);
    m.draw_organiser(bitmap, CGSizeMake(800, 30));
    CGContextRelease(bitmap);

    const auto& p = m.organiser_positions;
    ASSERT_EQ(p.count, 3);
    EXPECT_EQ(p.operations[0].size.width, 0);
    EXPECT_EQ(p.labels[0].origin.x, 175);
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(p.operations[k].size.width, 0);
        EXPECT_EQ(p.operations[k].origin.x, p.labels[k - 1].origin.x + p.labels[k - 1].size.width + 6);
        EXPECT_EQ(p.labels[k].origin.x, p.operations[k].origin.x + p.operations[k].size.width);
    }
    const CGFloat middle1 = p.operations[1].origin.x + (p.operations[1].size.width + p.labels[1].size.width) / 2;
    const CGFloat middle2 = p.operations[2].origin.x + (p.operations[2].size.width + p.labels[2].size.width) / 2;
    const struct {
        CGFloat x;
        SInt32 position;
    } drops[] = {{0, 0}, {middle1 - 1, 1}, {middle1 + 1, 2}, {middle2 + 1, 3}};
    for (const auto& d : drops)
        EXPECT_EQ(m.find_position_in_organiser(d.x), d.position) << "x " << d.x;

    // Without a current column the strip shows no terms.
    m.select.row(0);
    bitmap = CGBitmapContextCreate(800, 30);
    m.draw_organiser(bitmap, CGSizeMake(800, 30));
    CGContextRelease(bitmap);
    EXPECT_EQ(m.organiser_positions.count, 0);
}

TEST_F(MatrixWindowTest, LayoutLimitsTheCellAreaToTheColumns)
{
    g_MATRIX_limit_matrix_size = true;
    const struct {
        int columns;
        CGFloat width;
    } cases[] = {{7, 128}, {3, 80}};
    for (const auto& c : cases) {
        auto matrix = std::make_unique<MATRIX__View>();
        for (int i = 0; i < c.columns; ++i)
            matrix->add_column_with_label(path({("L" + std::to_string(i)).c_str()}).get());
        MATRIX__View& m = *matrix;
        window = MATRIX__window(std::move(matrix), CFSTR("Limited"), nullptr, -1, -1, false);
        m.recount_needed = false;
        m.column_width = 16;
        const Snapshot drawn(m.root_control);   // the headers take the sizes their texts need
        m.resize_all_Views();
        EXPECT_EQ(m.info_view->frame().size.width, c.width) << c.columns << " columns";
        EXPECT_EQ(m.row_total_view->frame().origin.x, m.info_view->frame().origin.x + c.width);
        MATRIX__quit(window);
    }
}

TEST_F(MatrixWindowTest, StoredHeaderSizesAreKeptAndSmallOnesGrow)
{
    Rect bounds{100, 100, 500, 700};
    auto matrix = std::make_unique<MATRIX__View>();
    MATRIX__View& m = *matrix;
    window = MATRIX__window(std::move(matrix), CFSTR("Sized"), &bounds, 120, 100, false);
    m.recount_needed = false;
    EXPECT_EQ(m.column_view->frame().size.height, 120);
    EXPECT_EQ(m.row_view->frame().size.width, 100);

    auto small = std::make_unique<MATRIX__View>();
    MATRIX__View& s = *small;
    MATRIX__window(std::move(small), CFSTR("Small"), &bounds, 30, 30, false);
    s.recount_needed = false;
    EXPECT_GE(s.column_view->frame().size.height, g_MATRIX_Minimum_column_and_row_size);
    EXPECT_GE(s.row_view->frame().size.width, g_MATRIX_Minimum_column_and_row_size);
}

TEST_F(MatrixWindowTest, NameFieldShortensLongNamesAndIsDisabledForRows)
{
    auto matrix = std::make_unique<MATRIX__View>();
    matrix->add_column_with_label(path({"Shot"}).get());
    matrix->add_row(text("Attack").get(), nullptr);
    MATRIX__View& m = *matrix;
    window = MATRIX__window(std::move(matrix), CFSTR("Names"), nullptr, -1, -1, false);
    m.recount_needed = false;
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"1234567890123456789012345", "1234567890123456789012345"},
                 {"12345678901234567890123456", "12345678901234567890123..."}};
    m.select.column(0);
    m.set_organiser_auto_name(false);
    for (const auto& c : cases) {
        m.set_Organiser_name(text(c.name).get());
        m.update_text_label();
        EXPECT_EQ(utf8(m.name_field->stringValue()), c.shown);
        EXPECT_TRUE(m.name_field->isEnabled());
    }
    m.select.row(0);
    m.update_text_label();
    EXPECT_FALSE(m.name_field->isEnabled());
    m.select.clear();
    m.update_text_label();
    EXPECT_TRUE(m.name_field->isHidden());
}

class MatrixFileWindowTest : public MatrixWindowTest {
protected:
    MatrixFileWindowTest()
    {
        char pattern[] = "/tmp/matrix-window-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~MatrixFileWindowTest() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

TEST_F(MatrixFileWindowTest, SaveAsThenReopenGivesTheSameColumnsAndRows)
{
    MATRIX__View& m = openCounted(true);
    m.change_count = 2;
    const std::string file = folder + "/Saved.GZmatx";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, file, false});
    ASSERT_TRUE(MATRIX__save(window, true));
    EXPECT_EQ(m.change_count, 0);
    EXPECT_EQ(utf8(m.get_Title()), "Saved");
    auto columns = adopt(CFArrayCreateCopy(nullptr, m.columns.get()));
    auto rows = adopt(CFArrayCreateCopy(nullptr, m.rows.get()));
    const SInt32 value = m.get_raw_Value(0, 0);

    auto url = adopt(CFURLCreateWithFileSystemPath(nullptr, text(file.c_str()).get(), kCFURLPOSIXPathStyle, false));
    EXPECT_TRUE(MATRIX__is_file_open(window, url.get()));
    ASSERT_TRUE(MATRIX__quit(window));
    EXPECT_TRUE(MATRIX__windows().empty());

    ASSERT_EQ(MATRIX__open(url.get()), 0);
    ASSERT_EQ(MATRIX__windows().size(), 1u);
    MATRIX__View* reopened = MATRIX__matrix_of(MATRIX__windows().front());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(CFEqual(reopened->columns.get(), columns.get()));
    EXPECT_TRUE(CFEqual(reopened->rows.get(), rows.get()));
    EXPECT_TRUE(reopened->swap);
    EXPECT_EQ(reopened->get_raw_Value(0, 0), value);
    EXPECT_TRUE(MATRIX__is_file_open(MATRIX__windows().front(), url.get()));
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);

    // The program's file opening brings the window that shows the file forward, else opens it.
    FSRef ref{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(text(file.c_str()).get(), &ref), 0);
    SInt32 already_open = 0;
    Open_File_From_Disk(&ref, already_open);
    EXPECT_EQ(already_open, 1);
    EXPECT_EQ(MATRIX__windows().size(), 1u);
    MATRIX__quit(MATRIX__windows().front());
    Open_File_From_Disk(&ref, already_open);
    EXPECT_EQ(already_open, 0);
    EXPECT_EQ(MATRIX__windows().size(), 1u);
}

TEST_F(MatrixFileWindowTest, ClosingAChangedMatrixAsksFirst)
{
    const struct {
        int button;   // Save, Don't Save, Cancel
        bool cancel_panel;
        bool closed;
    } cases[] = {{2, false, false}, {1, false, true}, {0, true, false}, {0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto matrix = std::make_unique<MATRIX__View>();
        matrix->change_count = 1;
        WindowRef w = MATRIX__window(std::move(matrix), CFSTR("Changed"), nullptr, -1, -1, false);
        MATRIX__matrix_of(w)->recount_needed = false;
        testsupport::scriptedPrompts().queueAnswer(c.button);
        if (c.button == 0)
            testsupport::scriptedPrompts().queueSavePanelAnswer({!c.cancel_panel, folder + "/Changed.GZmatx", false});
        EXPECT_EQ(MATRIX__quit(w), c.closed);
        EXPECT_EQ(MATRIX__matrix_of(w) == nullptr, c.closed);
        if (!c.closed) {
            MATRIX__matrix_of(w)->change_count = 0;
            MATRIX__quit(w);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/Changed.GZmatx"));
}

TEST_F(MatrixWindowTest, TimeRangeStaysWithinTheMovie)
{
    auto matrix = std::make_unique<MATRIX__View>();
    MATRIX__View& m = *matrix;
    m.end_movie_time = 100;
    const struct {
        double start_in, end_in;   // set in this order
        double start, end;
    } cases[] = {{10, 50, 10, 50}, {-5, 200, 0, -1}, {80, 40, 40, 40}, {150, -1, 0, 0}};
    for (const auto& c : cases) {
        m.start_selected_time = -1;
        m.end_selected_time = -1;
        m.set_start_selected_time(c.start_in);
        m.set_end_selected_time(c.end_in);
        EXPECT_EQ(m.start_selected_time, c.start) << c.start_in << " " << c.end_in;
        EXPECT_EQ(m.end_selected_time, c.end) << c.start_in << " " << c.end_in;
    }
}

}  // namespace

// ---- Settings sheet ----

TEST_F(MatrixWindowTest, SettingsSheetOpensOnceOnTheMatrixWindowAndClosesWithOK)
{
    MATRIX__View& m = openCounted();
    MATRIX__handle_command(m, fourCharCode("PREF"));
    ASSERT_TRUE(m.settings_sheet);
    NSWindow* sheet = m.show_settings_sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(mg_Matrix_SettingsHandler(m, fourCharCode("ok  "), false));
    EXPECT_FALSE(m.settings_sheet);
    EXPECT_FALSE(mg_Matrix_SettingsHandler(m, fourCharCode("XXXX"), false));
}

namespace {

constexpr UInt16 kGKeyCode = 5, kOKeyCode = 31, kReturnKeyCode = 36;

NSTextField* editableFieldIn(NSView* view)
{
    if (auto* field = dynamic_cast<NSTextField*>(view); field && field->isEditable())
        return field;
    for (NSView* subview : view->subviews())
        if (NSTextField* found = editableFieldIn(subview))
            return found;
    return nullptr;
}

// Selects the field's text and types the keys into it.
void typeInto(NSTextField* field, std::initializer_list<UInt16> keys)
{
    field->selectText(nullptr);
    for (UInt16 key : keys)
        ASSERT_TRUE(platform::injectKeyStroke(key, 0)) << key;
}

}  // namespace

// Return typed into the name field names the column and leaves the window without a first
// responder; into the settings sheet's title field, it sets the title and leaves the sheet open
// (its OK button is not pressed) until Return is typed again.
TEST_F(MatrixWindowTest, ReturnTypedIntoTheNameOrTitleFieldEndsTheEditOnly)
{
    MATRIX__View& m = openCounted();
    NSWindow* shown = NSWindow::fromWindowRef(window);
    ASSERT_NE(shown, nullptr);
    shown->makeKeyAndOrderFront();
    m.select.column(0);
    m.set_organiser_auto_name(false);
    m.update_text_label();
    testsupport::runUntil([] { return false; }, 0.05);
    typeInto(m.name_field, {kGKeyCode, kOKeyCode, kReturnKeyCode});
    EXPECT_EQ(utf8(m.get_Column_name(0)), "go");
    EXPECT_EQ(NSWindow_firstResponder(shown), nullptr);
    EXPECT_NE(m.focus_area, 4);

    MATRIX__handle_command(m, fourCharCode("PREF"));
    NSWindow* sheet = m.show_settings_sheet();
    ASSERT_NE(sheet, nullptr);
    testsupport::runUntil([] { return false; }, 0.05);
    NSTextField* title = editableFieldIn(NSWindow_contentView(sheet));
    ASSERT_NE(title, nullptr);
    typeInto(title, {kGKeyCode, kReturnKeyCode});
    EXPECT_EQ(utf8(m.get_Title()), "g");
    EXPECT_TRUE(m.settings_sheet) << "Return in the title does not press OK";
    EXPECT_EQ(NSWindow_firstResponder(sheet), nullptr);
    ASSERT_TRUE(platform::injectKeyStroke(kReturnKeyCode, 0));
    EXPECT_FALSE(m.settings_sheet) << "Return again presses OK";
}

TEST_F(MatrixWindowTest, CountingChoicesBecomeTheDefaultsOfNewMatrices)
{
    MATRIX__View& m = openCounted();
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "count labels" : "count instances");
        const SInt32 changes = m.change_count;
        mg_Matrix_SettingsHandler(m, fourCharCode("LABE"), ticked);
        mg_Matrix_SettingsHandler(m, fourCharCode("ADDC"), ticked);
        EXPECT_EQ(m.count_instance, !ticked);
        EXPECT_EQ(m.update_columns, ticked);
        EXPECT_EQ(m.change_count, changes + 2);
        MATRIX__View fresh;
        EXPECT_EQ(fresh.count_instance, !ticked);
        EXPECT_EQ(fresh.update_columns, ticked);
    }
    mg_Matrix_SettingsHandler(m, fourCharCode("REPC"), false);
    EXPECT_EQ(m.replace_values, 0);
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQMatrixCountInstances"));
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQMatrixUpdateColumns"));
}

TEST_F(MatrixWindowTest, AClearedTitleComesBackAndNeverEmptiesTheMatrixTitle)
{
    MATRIX__View& m = openCounted();
    EXPECT_EQ(utf8(mgTitleEventHandler(m, text("Season").get())), "Season");
    EXPECT_EQ(utf8(m.get_Title()), "Season");
    EXPECT_EQ(utf8(mgTitleEventHandler(m, text("").get())), "Season");
    EXPECT_EQ(utf8(m.get_Title()), "Season");
}

TEST_F(MatrixWindowTest, ReloadTakesTheTimelinesLabelsAndOnlyLoadCounts)
{
    MATRIX__View& m = openCounted();
    const SInt32 counted = m.counted_columns;
    mg_Matrix_SettingsHandler(m, fourCharCode("RELO"), false);
    // Every label of the timeline is a column now: Goal (two groups), Miss, Shot.
    EXPECT_EQ(m.num_raw_columns(), 4);
    EXPECT_EQ(m.counted_columns, counted);
    mg_Matrix_SettingsHandler(m, fourCharCode("LOAD"), false);
    EXPECT_TRUE(testsupport::runUntil([&] { return m.counted_columns == m.num_raw_columns() && !m.count_task; }));
}

TEST_F(MatrixWindowTest, TheContinuousExportShowsItsProgressBarWhileWritingUnlessThePreferenceHidesIt)
{
    MATRIX__View& m = openCounted();
    auto* progress = dynamic_cast<NSProgressIndicator*>(m.continuous_export_views[0]);
    ASSERT_NE(progress, nullptr);
    const ScopedPreference preference{CFSTR("Matrix"), CFSTR("Show_progress_bar_when_continuous_updating")};
    struct Case {
        const char* what;
        bool continuous, busy, preference;
        bool bar, label, idle;
    };
    const Case cases[] = {
        {"writing", true, true, true, true, true, false},
        {"writing with the bar switched off", true, true, false, false, true, false},
        {"between writes", true, false, true, false, true, true},
        {"no continuous export", false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        preference.setBool(c.preference);
        m.web_continuous = c.continuous;
        m.update_continuous_GUI(c.busy);
        EXPECT_EQ(!progress->isHidden(), c.bar) << c.what;
        EXPECT_EQ(progress->isAnimating(), c.bar) << c.what;
        EXPECT_EQ(!m.continuous_export_views[1]->isHidden(), c.label) << c.what;
        EXPECT_EQ(!m.continuous_export_views[2]->isHidden(), c.idle) << c.what;
    }
}
