// Filling a sorter from a timeline's selected instances: one row per selected instance with its
// time reference, row name, instance number, labels by group, flags with their colours; a click
// on the reference takes the timeline's markers to the instance and selects it.
#include "spreadsheet/movie_reference.h"
#include "spreadsheet/package_saving.h"
#include "spreadsheet/sheet_fill.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/appkit/text/styled_text.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "core/text/translation.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One entry added to the flagging list of the preference store for the life of the object.
class ScopedFlag {
public:
    explicit ScopedFlag(CFDictionaryRef entry)
        : flags_(Quillmatch_Preferences::sharedQuillmatch_Preferences()->flagging_array()), at_(CFArrayGetCount(flags_))
    {
        CFArrayAppendValue(flags_, entry);
    }
    ~ScopedFlag() { CFArrayRemoveValueAtIndex(flags_, at_); }

private:
    CFMutableArrayRef flags_;
    CFIndex at_;
};

class FillTest : public SheetTest {
protected:
    FillTest()
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window_, 6, &timeline_, 6);
        timeline_.set_ns_window(window_);
        timeline_.set_window_ref(window_->windowRef_());
        timeline_.set_suppress_change_notices(1);
    }
    ~FillTest() override
    {
        DisposeWindow(window_->windowRef_());
    }

    // An instance with labels given as paths (label first, then its groups).
    SInt32 add(SInt32 row, double start, double end, bool selected, std::vector<std::vector<const char*>> labels)
    {
        while (timeline_.Number_Code_Rows() < row)
            timeline_.Add_Row();
        const SInt32 n = timeline_.Add_Instance(row, start, end, 0, 0);
        instance_STRUCT* record = timeline_.Get_instance_struct_Handle(row, n);
        record->selected = selected;
        for (const auto& elements : labels) {
            auto label = std::make_unique<xLabels_class__>();
            label->label_type = 1;
            label->c_LABELS_mut_array =
                CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
            for (const char* element : elements)
                CFArrayAppendValue(label->c_LABELS_mut_array.get(), text(element).get());
            record->labels.push_back(std::move(label));
        }
        return n;
    }

    NSWindow* window_ = nullptr;
    Time_Line__ timeline_;
};

TEST_F(FillTest, SelectedInstancesBecomeRowsWithTheirLabelsByGroup)
{
    timeline_.Add_Row();
    add(2, 10, 12, false, {});
    add(2, 20, 25, true, {{"A", "Zone"}, {"B", "Zone"}, {"Loose"}, {"<flag>Red"}});
    add(3, 30, 31, true, {{"C", "Player"}});
    timeline_.Set_Row_Name_cf(2, CFSTR("Attack"), 1);
    timeline_.Set_Row_Name_cf(3, CFSTR("Defence"), 1);
    const auto colour = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const double one = 1, zero = 0;
    const auto a = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &one));
    const auto b = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &zero));
    CFDictionarySetValue(colour.get(), CFSTR("red"), a.get());
    CFDictionarySetValue(colour.get(), CFSTR("green"), b.get());
    CFDictionarySetValue(colour.get(), CFSTR("blue"), b.get());
    const auto entry = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(entry.get(), CFSTR("flag"), CFSTR("Red"));
    CFDictionarySetValue(entry.get(), CFSTR("color"), colour.get());
    const ScopedFlag red(entry.get());

    ASSERT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                  timeline_.window_ref(), 0, false),
              0);
    WindowRef window = SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter);
    ASSERT_NE(window, nullptr);
    SPREAD_SHEET_class__& sheet = *SPREAD_SHEET_class__::of(window);
    ASSERT_EQ(sheet.c_nu_Rows, 2);
    const auto column = [&](SInt32 type, const char* name = nullptr) {
        for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
            if (sheet.Get_Column_TYPE(c) == type && (!name || title(sheet, c) == name))
                return c;
        return SInt32{0};
    };
    EXPECT_EQ(column(kColumnTimeReference), 1);   // the default order puts it first
    EXPECT_EQ(cell(sheet, column(kColumnCode), 1), "Attack");
    EXPECT_EQ(cell(sheet, column(kColumnCode), 2), "Defence");
    EXPECT_EQ(cell(sheet, column(kColumnInstanceNumber), 1), "2");   // its place among the row's instances
    EXPECT_EQ(cell(sheet, column(kColumnGroup, "Zone"), 1), "A\rB");
    EXPECT_EQ(cell(sheet, column(kColumnGroup, "Player"), 2), "C");
    EXPECT_EQ(cell(sheet, column(kColumnLabel, "No group"), 1), "Loose");
    const SInt32 flag = column(kColumnInstanceFlag, "Flag");
    EXPECT_EQ(cell(sheet, flag, 1), "Red");
    EXPECT_EQ(sheet.Get_CELL_Ptr(flag, 1)->c_Private_Colour.red, 65535);
    EXPECT_EQ(sheet.Get_CELL_Ptr(flag, 1)->c_Private_Colour.green, 0);
    EXPECT_TRUE(column(kColumnTranscription, "Instance note"));

    const SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(1, 1);
    EXPECT_EQ(reference->c_Movie_Reference, 1);
    EXPECT_DOUBLE_EQ(reference->details().c_Movie_Start, 20);
    EXPECT_DOUBLE_EQ(reference->details().c_Movie_End, 25);
    EXPECT_EQ(SPREADSHEET__Timeline_Window_from_ID(reference->details().c_Linked_Timeline_ID), timeline_.window_ref());

    // A click on the reference selects its instance alone and takes the markers to it.
    timeline_.Get_instance_struct_Handle(3, 1)->selected = 1;
    EXPECT_EQ(Handle_Left_Click_in_MOVIE_REFERENCE_Cell(sheet, 1, 1, false, 1), 0);
    EXPECT_EQ(timeline_.Get_Instance_Selection(2, 2), 1);
    EXPECT_EQ(timeline_.Get_Instance_Selection(3, 1), 0);
    EXPECT_NEAR(timeline_.c_instance_marker_a_secs(), 20.005, 1e-9);

    // A second fill goes into the same sheet, below the rows it has.
    ASSERT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                  timeline_.window_ref(), 0, false),
              0);
    EXPECT_EQ(sheet.c_nu_Rows, 3);
}

// A second fill appends its rows below the first fill's; every row's time reference keeps its own
// instance, times, timeline and movie, the other cells of the row hold no details, and a save and
// an open keep them so.
TEST_F(FillTest, ReferencesOfTwoFillsOutlastASaveAndAnOpen)
{
    for (SInt32 k = 0; k < 4; ++k)
        add(1 + k % 2, k * 10.0, k * 10.0 + 4, true, {{"Pass", "Action"}});
    timeline_.Set_Row_Name_cf(1, CFSTR("Attack"), 1);
    timeline_.Set_Row_Name_cf(2, CFSTR("Defence"), 1);
    // The movie as it was found, not as the document named it.
    timeline_.set_linked_movie_path(text("/before/match.mov"));
    timeline_.c_file_ref__linked_Movie().url_path_cf = CFStringCreateMutableCopy(nullptr, 0, CFSTR("/movies/match.mov"));
    struct Row {
        SInt32 timeline_row;
        SInt32 instance;
        double start;
    };
    const std::vector<Row> rows = {{1, 1, 0}, {1, 2, 20}, {2, 1, 10}, {2, 2, 30}, {2, 1, 10}, {2, 2, 30}};
    ASSERT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                  timeline_.window_ref(), 0, false),
              0);
    timeline_.Get_instance_struct_Handle(1, 1)->selected = 0;
    timeline_.Get_instance_struct_Handle(1, 2)->selected = 0;
    ASSERT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                  timeline_.window_ref(), 0, false),
              0);
    const auto expectRows = [&](const SPREAD_SHEET_class__& sheet, const char* when) {
        ASSERT_EQ(sheet.c_nu_Rows, static_cast<SInt32>(rows.size())) << when;
        const SInt32 reference = sheet.Get_First_Column_of_Type(kColumnTimeReference);
        const SInt32 name = sheet.Get_First_Column_of_Type(kColumnCode);
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
            const Row& row = rows[static_cast<std::size_t>(r - 1)];
            Str255 id{};
            timeline_.Get_Instance_Unique_ID(row.timeline_row, row.instance, id);
            const SPREADSHEET_CELL_class__* time = sheet.Get_CELL_Ptr(reference, r);
            EXPECT_EQ(time->c_Movie_Reference, 1) << when << " row " << r;
            EXPECT_DOUBLE_EQ(time->details().c_Movie_Start, row.start) << when << " row " << r;
            EXPECT_DOUBLE_EQ(time->details().c_Movie_End, row.start + 4) << when << " row " << r;
            EXPECT_EQ(time->details().c_Linked_Instance_ID, std::string(reinterpret_cast<const char*>(id + 1), id[0]))
                << when << " row " << r;
            EXPECT_EQ(SPREADSHEET__Timeline_Window_from_ID(time->details().c_Linked_Timeline_ID), timeline_.window_ref())
                << when << " row " << r;
            EXPECT_EQ(time->details().c_Movie_Path, "/movies/match.mov") << when << " row " << r;
            // A plain cell holds no details: they are made only for what few cells refer to.
            SPREADSHEET_CELL_class__* plain = sheet.Get_CELL_Ptr(name, r);
            EXPECT_EQ(cell(sheet, name, r), row.timeline_row == 1 ? "Attack" : "Defence") << when << " row " << r;
            EXPECT_EQ(plain->c_Movie_Reference, 0) << when << " row " << r;
            EXPECT_EQ(plain->existingDetails(), nullptr) << when << " row " << r;
        }
    };
    SPREAD_SHEET_class__* filled =
        SPREAD_SHEET_class__::of(SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter));
    ASSERT_NE(filled, nullptr);
    expectRows(*filled, "filled");

    const std::string package = (folder_ / "Filled.MCtxt").string();
    ASSERT_EQ(SPREADSHEET__Write_Package(*filled, package), 0);
    delete filled;
    WindowRef window = nullptr;
    ASSERT_EQ(Open_MULTI_CELL_Package(package, &window), 0);
    ASSERT_NE(SPREAD_SHEET_class__::of(window), nullptr);
    expectRows(*SPREAD_SHEET_class__::of(window), "opened");
}

// Every cell's text is placed inside the rectangle the sheet gives the cell, rows stacked without
// gaps, columns side by side, including the columns added and moved during the fill, and rows made
// taller by a cell of three lines.
TEST_F(FillTest, FilledCellsArePlacedInTheirRectangles)
{
    for (SInt32 k = 0; k < 6; ++k) {
        std::vector<std::vector<const char*>> labels = {{"A", "Zone"}, {"B", "Play"}};
        if (k == 2 || k == 3)
            labels.insert(labels.end(), {{"C", "Zone"}, {"D", "Zone"}});
        add(1 + k % 2, k * 10.0, k * 10.0 + 4, true, labels);
    }
    ASSERT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                  timeline_.window_ref(), 0, false),
              0);
    SPREAD_SHEET_class__& sheet =
        *SPREAD_SHEET_class__::of(SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter));
    ASSERT_EQ(sheet.c_nu_Rows, 6);
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
            const Rect box = sheet.Get_Cell_Rect(c, r);
            const Rect view = TXNGetViewRect(sheet.Get_CELL_Ptr(c, r)->c_Text);
            EXPECT_EQ(view.left, box.left + sheet.c_Text_Inset_H) << c << "," << r;
            EXPECT_EQ(view.right, box.right - sheet.c_Text_Inset_H) << c << "," << r;
            EXPECT_EQ(view.top, box.top + sheet.c_Text_Inset_V) << c << "," << r;
            EXPECT_EQ(view.bottom, box.bottom - sheet.c_Text_Inset_V) << c << "," << r;
            if (r > 1)
                EXPECT_EQ(box.top, sheet.Get_Cell_Rect(c, r - 1).bottom) << c << "," << r;
            if (c > 1)
                EXPECT_EQ(box.left, sheet.Get_Cell_Rect(c - 1, r).right) << c << "," << r;
        }
    }
    const auto height = [&sheet](SInt32 row) { return sheet.Get_CELL_Ptr(1, row)->c_Height; };
    EXPECT_GT(height(2), height(1)) << "the row of three lines";
}

// A fill's row heights are the same whether one-line texts share their measured heights or each
// text is laid out: short and long labels, lines by group, texts not in ASCII, empty cells.
TEST_F(FillTest, RowHeightsAreTheSameWithAndWithoutSharedOneLineHeights)
{
    const std::vector<std::vector<std::vector<const char*>>> labels = {
        {{"A", "Zone"}},
        {{"A long label that takes more than one line in its cell", "Zone"}},
        {{"A", "Zone"}, {"B", "Zone"}, {"C", "Zone"}},
        {{"Caf\u00e9", "Zone"}, {"\u65e5\u672c", "Play"}},
        {},
        {{"Pass 12", "Play"}},
    };
    for (SInt32 k = 0; k < 24; ++k)
        add(1 + k % 3, k * 10.0, k * 10.0 + 4, true, labels[static_cast<std::size_t>(k) % labels.size()]);
    const auto fill = [this](bool shared) {
        TXNShareOneLineHeights(shared);
        const SInt32 filled =
            SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                timeline_.window_ref(), 0, false);
        TXNShareOneLineHeights(true);
        EXPECT_EQ(filled, 0);
        SPREAD_SHEET_class__* sheet =
            SPREAD_SHEET_class__::of(SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter));
        std::vector<SInt32> heights;
        for (SInt32 r = 1; sheet && r <= sheet->c_nu_Rows; ++r)
            heights.push_back(sheet->Get_Row_Height(r));
        delete sheet;
        return heights;
    };
    const std::vector<SInt32> shared = fill(true);
    const std::vector<SInt32> own = fill(false);
    ASSERT_EQ(shared.size(), 24u);
    EXPECT_EQ(shared, own);
    EXPECT_GT(*std::max_element(own.begin(), own.end()), *std::min_element(own.begin(), own.end()))
        << "the rows differ in height";
}

// The row name and the instance number take the font of the preferences as they are written, also
// into an empty row made under another font; an open gives the texts the font of its time.
TEST_F(FillTest, RowNamesAndNumbersTakeThePreferredFont)
{
    struct KeptFont {
        SInt32 font = FONT__g_PREFERENCE_Font_Type;
        ~KeptFont() { FONT__g_PREFERENCE_Font_Type = font; }
    } kept;
    const auto fill = [&] {
        return SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
            timeline_.window_ref(), 0, false);
    };
    FONT__g_PREFERENCE_Font_Type = kFontIDTimes;
    add(1, 0, 4, true, {});
    timeline_.Set_Row_Name_cf(1, CFSTR("Attack"), 1);
    ASSERT_EQ(fill(), 0);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter));
    ASSERT_NE(sheet, nullptr);
    sheet->Add_Row_to_ALL_columns(0);
    FONT__g_PREFERENCE_Font_Type = kFontIDCourier;
    ASSERT_EQ(fill(), 0);
    ASSERT_EQ(sheet->c_nu_Rows, 2) << "the second fill writes into the empty row";
    const SInt32 name = sheet->Get_First_Column_of_Type(kColumnCode);
    const SInt32 number = sheet->Get_First_Column_of_Type(kColumnInstanceNumber);
    const auto font = [&](const SPREAD_SHEET_class__& of, SInt32 column, SInt32 row) {
        return TXNGetFontFamily(of.Get_CELL_Ptr(column, row)->c_Text);
    };
    EXPECT_EQ(font(*sheet, name, 1), kFontIDTimes);
    EXPECT_EQ(font(*sheet, number, 1), kFontIDTimes);
    EXPECT_EQ(cell(*sheet, name, 2), "Attack");
    EXPECT_EQ(font(*sheet, name, 2), kFontIDCourier);
    EXPECT_EQ(font(*sheet, number, 2), kFontIDCourier);

    const std::string package = (folder_ / "Fonts.MCtxt").string();
    ASSERT_EQ(SPREADSHEET__Write_Package(*sheet, package), 0);
    delete sheet;
    FONT__g_PREFERENCE_Font_Type = kFontIDMonaco;
    WindowRef window = nullptr;
    ASSERT_EQ(Open_MULTI_CELL_Package(package, &window), 0);
    const SPREAD_SHEET_class__* opened = SPREAD_SHEET_class__::of(window);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(cell(*opened, name, 1), "Attack");
    EXPECT_EQ(font(*opened, name, 1), kFontIDMonaco);
    EXPECT_EQ(TXNGetFontFamily(opened->Get_COLUMN_Ptr(name)->c_Title_Text[0]), kFontIDMonaco);
}

TEST_F(FillTest, NothingSelectedIsToldAndMakesNoSheet)
{
    add(1, 1, 2, false, {});
    EXPECT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                  timeline_.window_ref(), 0, false),
              -1);
    EXPECT_EQ(SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter), nullptr);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
}

// A fill that cannot have a text object for every cell still makes its rows, but says how many new
// cells were left without text instead of dropping their text silently.
TEST_F(FillTest, CellsLeftWithoutTextObjectsAreTold)
{
    for (SInt32 k = 0; k < 3; ++k)
        add(1, k * 10.0, k * 10.0 + 4, true, {{"Pass", "Action"}});
    for (const bool crowded : {false, true}) {
        if (crowded)
            TXNSetLiveObjectLimit(TXNLiveObjectCount() + 5);
        const std::size_t before = testsupport::scriptedPrompts().shown().size();
        EXPECT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                      timeline_.window_ref(), 0, false),
                  0);
        const WindowRef window = SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter);
        const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->c_nu_Rows, 3);
        const auto& shown = testsupport::scriptedPrompts().shown();
        ASSERT_EQ(shown.size(), before + (crowded ? 1 : 0)) << crowded;
        if (crowded) {
            const std::string message = shown.back().alert.messageText;
            EXPECT_EQ(message.rfind(std::to_string(sheet->c_Cells_Without_Text) + " new cells cannot hold text", 0), 0u)
                << message;
        }
        TXNSetLiveObjectLimit(0);
        delete SPREAD_SHEET_class__::of(window);
    }
}

// A sorter keeps the text of every cell however many it makes: 6,000 instances make 42,000 cells,
// more than the older fixed bound of text objects (32,700).
TEST_F(FillTest, ALargeFillKeepsTheTextOfEveryCell)
{
    constexpr SInt32 kInstances = 6000;
    for (SInt32 k = 0; k < kInstances; ++k)
        add(1 + k % 4, k * 2.0, k * 2.0 + 1, true, {{"Pass", "Action"}, {"Left", "Side"}});
    ASSERT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
                  timeline_.window_ref(), 0, false),
              0);
    const WindowRef window = SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter);
    const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->c_nu_Rows, kInstances);
    EXPECT_GE(static_cast<long>(sheet->c_nu_Columns) * sheet->c_nu_Rows, 42000);
    EXPECT_EQ(sheet->c_Cells_Without_Text, 0);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    const auto group = [&](const char* name) {
        for (SInt32 c = 1; c <= sheet->c_nu_Columns; ++c)
            if (sheet->Get_Column_TYPE(c) == kColumnGroup && title(*sheet, c) == name)
                return c;
        return SInt32{0};
    };
    ASSERT_GT(group("Action"), 0);
    ASSERT_GT(group("Side"), 0);
    for (const SInt32 row : {1, kInstances / 2, kInstances}) {
        EXPECT_EQ(cell(*sheet, group("Action"), row), "Pass") << row;
        EXPECT_EQ(cell(*sheet, group("Side"), row), "Left") << row;
    }
    delete SPREAD_SHEET_class__::of(window);
}

}  // namespace

// The source movie's address of a timeline window: its file reference's, none without one, and -1
// for a window without a timeline; the string held before is released in every case.
TEST_F(FillTest, TheSourceMovieAddressIsThatOfTheTimelinesFileReference)
{
    NSWindow* plain = new NSWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskTitled);
    const struct {
        WindowRef window;
        const char* reference;
        SInt32 result;
        const char* path;
    } cases[] = {
        {timeline_.window_ref(), "file:///movies/match.mov", 0, "file:///movies/match.mov"},
        {timeline_.window_ref(), nullptr, 0, ""},
        {plain->windowRef_(), nullptr, -1, ""},
        {nullptr, nullptr, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        File_Reference__& movie = timeline_.c_file_ref__linked_Movie();
        if (movie.url_path_cf)
            CFRelease(movie.url_path_cf);
        movie.url_path_cf = c.reference ? CFStringCreateMutableCopy(nullptr, 0, text(c.reference).get()) : nullptr;
        auto path = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("held")));
        EXPECT_EQ(FILE__Get_CFURLString_path_for_Source_Movie_from_Timeline(c.window, path), c.result);
        EXPECT_EQ(CFStringToUTF8(path.get()), c.path);
        if (c.reference)
            EXPECT_NE(path.get(), movie.url_path_cf) << "a copy";
    }
    DisposeWindow(plain->windowRef_());
}
