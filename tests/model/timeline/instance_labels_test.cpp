// The labels of one instance by position: counts and ranks, lookups, renaming, copying, the older
// adders, appending and the searches.
#include "tests/timeline/timeline_fixture.h"

#include "platform/toolbox/events.h"
#include "model/timeline/instance_labels.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"
#include "ui/windows/window_timeline_edits.h"

#include <optional>
#include <string>
#include <vector>

using testsupport::cfText;

namespace {

using Strings = std::vector<std::string>;

CFRef<CFMutableArrayRef> makePath(const Strings& strings)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& s : strings)
        CFArrayAppendValue(path, cfText(s).get());
    return path;
}

Strings strings(CFArrayRef path)
{
    Strings result;
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i)
        result.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i))));
    return result;
}

std::string pascal(ConstStr255Param s)
{
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

struct PascalText {
    explicit PascalText(const std::string& s)
    {
        bytes[0] = static_cast<unsigned char>(s.size());
        std::copy(s.begin(), s.end(), bytes + 1);
    }
    Str255 bytes{};
};

struct ScopedHandle {
    explicit ScopedHandle(const std::string& s) : handle(NewHandle(static_cast<Size>(s.size())))
    {
        std::copy(s.begin(), s.end(), *handle);
    }
    ~ScopedHandle() { DisposeHandle(handle); }
    Handle handle;
};

class InstanceLabelsTest : public TimelineTest {
protected:
    void SetUp() override
    {
        rows(2);
        add(1, 0, 10);
        add(1, 20, 30);
        add(2, 40, 50);
        // Labels added here belong to no user event: no label mode.
        if (EventRef event = GetCurrentEvent())
            timeline.set_last_label_event_time(GetEventTime(event));
    }

    SInt32 addLabel(SInt32 row, SInt32 instance, const std::string& name, std::optional<Strings> path = std::nullopt)
    {
        const auto array = path ? makePath(*path) : CFRef<CFMutableArrayRef>();
        return timeline.XLABEL__Add_CF_Array(row, instance, cfText(name), 1, 14, 0, array);
    }

    xLabels_class__& at(SInt32 row, SInt32 instance, SInt32 position)
    {
        return *timeline.Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    }

    // The names of every label of the instance, hidden ones included.
    Strings names(SInt32 row, SInt32 instance)
    {
        Strings result;
        for (const auto& label : record(row, instance).labels)
            result.push_back(CFStringToUTF8(timeline::labelName(*label)));
        return result;
    }

    std::string byteText(SInt32 row, SInt32 instance, SInt32 position)
    {
        return std::string(timeline::labelByteText(at(row, instance, position)));
    }

    // A, B (hidden), C on row 1, instance 1.
    void addABC()
    {
        addLabel(1, 1, "A");
        addLabel(1, 1, "B");
        addLabel(1, 1, "C");
        timeline.Set_XLabel_Visibility_AbsPos(1, 1, 2, 0);
    }
};

TEST_F(InstanceLabelsTest, CountsAndRanksSkipHiddenLabels)
{
    addABC();
    EXPECT_EQ(timeline.Get_Total_Number_of_Xlabels_In_Instance(1, 1), 3);
    for (auto [type, count] : std::vector<std::pair<SInt32, SInt32>>{{0, 2}, {1, 2}, {2, 0}, {-1, 0}})
        EXPECT_EQ(timeline.Get_Number_of_Visible_XLabels_of_Type(1, 1, type), count) << "type " << type;

    struct Case {
        SInt32 row, instance, rank, result, position;
    };
    const Case cases[] = {{1, 1, 1, 0, 1}, {1, 1, 2, 0, 3}, {1, 1, 3, 1, 0}, {1, 1, 0, 1, 0},
                          {1, 2, 1, 1, 0}, {0, 1, 1, -1, 0}, {1, 9, 1, -1, 0}, {9, 1, 1, -1, 0}};
    for (const Case& c : cases) {
        SInt32 type = -7;
        SInt32 position = -7;
        EXPECT_EQ(timeline.Get_real_position_for_Nth_Visible_XLabel_of_type_in_instance(c.row, c.instance, c.rank, 0,
                                                                                        type, position),
                  c.result)
            << c.row << "/" << c.instance << " rank " << c.rank;
        EXPECT_EQ(position, c.position);
    }
}

TEST_F(InstanceLabelsTest, LookupsOutsideTheListFindNothing)
{
    addABC();
    const std::vector<std::tuple<SInt32, SInt32, SInt32>> misses{{0, 1, 1}, {1, 0, 1}, {9, 1, 1},
                                                                 {1, 9, 1}, {1, 1, 0}, {1, 1, 4}};
    for (const auto& [row, instance, position] : misses) {
        EXPECT_EQ(timeline.Get_XLabel_class_Ptr_AbsPos(row, instance, position), nullptr);
        EXPECT_EQ(timeline.Set_XLabel_Visibility_AbsPos(row, instance, position, 1), -1);
        EXPECT_EQ(timeline.Is_XLabel_Visible_AbsPos(row, instance, position), 0);
        EXPECT_EQ(timeline.Set_XLabel_row_selection_value_in_edit_window_AbsPos(row, instance, position, 1), -1);
    }
    EXPECT_EQ(timeline.Is_XLabel_Visible_AbsPos(1, 1, 2), 0);
}

TEST_F(InstanceLabelsTest, SelectorsCopyTheLabelOfTheRank)
{
    addLabel(1, 1, "skip", Strings{"Won", "Outcome"});
    addLabel(1, 1, "Lost");
    CFMutableArrayRef path = makePath({"stale"}).release();
    SInt32 type = 0, code = 0, position = 0;
    EXPECT_EQ(timeline.Get_Nth_Visible_XLabel_Array__804(1, 1, 1, 1, path, type, code, position), 0);
    EXPECT_EQ(strings(path), (Strings{"Won", "Outcome"}));
    EXPECT_EQ(std::make_tuple(type, code, position), std::make_tuple(1, 14, 1));
    CFRelease(path);

    CFMutableStringRef name = nullptr;
    const auto nameOfRank = [&](SInt32 rank) {
        return timeline.Get_Nth_Visible_XLabel_CF_of_type_in_instance__y611__DEP(1, 1, rank, 0, name, type, code,
                                                                                 position);
    };
    EXPECT_EQ(nameOfRank(2), 0);
    EXPECT_EQ(CFStringToUTF8(name), "Lost");
    EXPECT_EQ(position, 2);
    EXPECT_EQ(nameOfRank(3), 1);
    EXPECT_EQ(name, nullptr);

    Str255 bytes;
    EXPECT_EQ(timeline.Get_Nth_Visible_XLabel_of_type_in_instance_DEP(1, 1, 1, 0, bytes, type, position), 0);
    EXPECT_EQ(pascal(bytes), "Won");
}

TEST_F(InstanceLabelsTest, CopyingAPathGivesCopiesOrATextAlone)
{
    addLabel(1, 1, "Won", Strings{"Won", "Outcome"});
    addLabel(1, 1, "Text");
    at(1, 1, 2).c_LABELS_mut_array = CFRef<CFMutableArrayRef>();
    addLabel(1, 1, "Empty");
    at(1, 1, 3).c_LABELS_mut_array = makePath({});
    const std::vector<std::pair<SInt32, std::optional<Strings>>> cases{
        {1, Strings{"Won", "Outcome"}}, {2, Strings{"Text"}}, {3, std::nullopt}, {4, std::nullopt}};
    for (const auto& [position, expected] : cases) {
        CFMutableArrayRef path = nullptr;
        EXPECT_EQ(timeline.XLABEL__Copy_Mutable_Array_AbsPos__805(1, 1, position, path), 0);
        EXPECT_EQ(path ? std::optional(strings(path)) : std::nullopt, expected) << "position " << position;
        if (path)
            CFRelease(path);
    }
    EXPECT_EQ(timeline.Is_XLabel_Empty_AbsPos(1, 1, 1), 0);
    EXPECT_EQ(timeline.Is_XLabel_Empty_AbsPos(1, 1, 2), 1);
    EXPECT_EQ(timeline.Is_XLabel_Empty_AbsPos(1, 1, 3), 1);
}

TEST_F(InstanceLabelsTest, RenamingKeepsTheGroupsAndTheThreeFormsInStep)
{
    addLabel(1, 1, "Won", Strings{"Won", "Outcome"});
    EXPECT_EQ(timeline.XLABEL__Set_Name_AbsPos__CF(1, 1, 1, cfText("Lost")), 0);
    EXPECT_EQ(strings(at(1, 1, 1).c_LABELS_mut_array.get()), (Strings{"Lost", "Outcome"}));
    EXPECT_EQ(CFStringToUTF8(at(1, 1, 1).c_label_cfMut.get()), "Lost");
    EXPECT_EQ(byteText(1, 1, 1), "Lost");

    EXPECT_EQ(timeline.Set_XLabel_Name_AbsPos(1, 1, 1, PascalText("Drawn").bytes), 0);
    EXPECT_EQ(strings(at(1, 1, 1).c_LABELS_mut_array.get()), (Strings{"Drawn", "Outcome"}));
    EXPECT_EQ(CFStringToUTF8(at(1, 1, 1).c_label_cfMut.get()), "Drawn");

    const std::string longName(300, 'q');
    EXPECT_EQ(timeline.XLABEL__Set_Name_AbsPos__CF(1, 1, 1, cfText(longName)), 0);
    EXPECT_EQ(strings(at(1, 1, 1).c_LABELS_mut_array.get()).front(), longName);
    EXPECT_EQ(CFStringToUTF8(at(1, 1, 1).c_label_cfMut.get()), longName);
    EXPECT_EQ(byteText(1, 1, 1), "");
    EXPECT_EQ(timeline.Is_Str_In_any_label_in_instance(1, 1, ScopedHandle("qqq").handle, 0), 0);

    EXPECT_EQ(timeline.XLABEL__Set_Name_AbsPos__CF(1, 1, 1, nullptr), -1);
    EXPECT_EQ(timeline.XLABEL__Set_Name_AbsPos__CF(1, 1, 2, cfText("x")), -1);
}

TEST_F(InstanceLabelsTest, CopyingValuesKeepsTheTargetsEditState)
{
    addLabel(1, 1, "Won", Strings{"Won", "Outcome"});
    at(1, 1, 1).special_marker = 24;
    at(1, 1, 1).undo_state = 2;
    addLabel(2, 1, "Other");
    at(2, 1, 1).edit_selected = 1;
    at(2, 1, 1).undo_position = 5;
    EXPECT_EQ(timeline.Copy_XLabel_Values_from_label1_to_label2_AbsPos(1, 1, 1, 2, 1, 1), 0);
    const xLabels_class__& copy = at(2, 1, 1);
    EXPECT_EQ(strings(copy.c_LABELS_mut_array.get()), (Strings{"Won", "Outcome"}));
    EXPECT_EQ(byteText(2, 1, 1), "Won");
    EXPECT_EQ(std::make_tuple(copy.special_marker, copy.undo_state, copy.label_code), std::make_tuple(24, 2, 14));
    EXPECT_EQ(std::make_tuple(copy.edit_selected, copy.undo_position), std::make_tuple(UInt8{1}, 5));
    EXPECT_EQ(timeline.Copy_XLabel_Values_from_label1_to_label2_AbsPos(1, 1, 1, 2, 1, 2), -1);
}

TEST_F(InstanceLabelsTest, OlderAddersTakeByteTexts)
{
    EXPECT_EQ(timeline.Add_XLabels_from_Series(1, 1, ScopedHandle("a/b//" + std::string(256, 'x') + "/c").handle), 0);
    EXPECT_EQ(names(1, 1), (Strings{"a", "b"}));
    EXPECT_EQ(at(1, 1, 1).undo_state, 1);
    EXPECT_EQ(at(1, 1, 1).label_code, 1);

    EXPECT_EQ(timeline.Add_XLabel_if_not_already_in_instance__DEP(1, 1, PascalText("b").bytes, 1, 0), -1);
    EXPECT_EQ(timeline.Add_XLabel_if_not_already_in_instance__DEP(1, 1, PascalText("B").bytes, 1, 0), 0);
    EXPECT_EQ(timeline.Add_XLabel__DEP(1, 1, PascalText("").bytes, 1, 0), 0);
    EXPECT_EQ(names(1, 1), (Strings{"a", "b", "B"}));
}

TEST_F(InstanceLabelsTest, AppendingSkipsOnlyExactlyMatchingPaths)
{
    addLabel(1, 1, "Won", Strings{"Won", "Outcome"});
    addLabel(1, 2, "Won", Strings{"Won", "Outcome"});
    addLabel(2, 1, "won", Strings{"won", "Outcome"});
    EXPECT_EQ(timeline.Append_XLabels_from_Instance_to_Instance_cf(1, 1, 1, 2, 1), 0);
    EXPECT_EQ(names(1, 2), (Strings{"Won"}));
    EXPECT_EQ(timeline.Append_XLabels_from_Instance_to_Instance_cf(1, 1, 2, 1, 1), 0);
    EXPECT_EQ(names(2, 1), (Strings{"won", "Won"}));
    EXPECT_EQ(at(2, 1, 2).undo_state, 1);
}

TEST_F(InstanceLabelsTest, SearchesCompareByteTextsAsEachSays)
{
    addLabel(1, 1, "forehand");
    addLabel(1, 1, "Backhand");
    addLabel(1, 1, "hidden forehand");
    timeline.Set_XLabel_Visibility_AbsPos(1, 1, 3, 0);
    struct Case {
        const char* sought;
        SInt32 fold, found, count;
    };
    const Case cases[] = {{"FORE", 1, 1, 1}, {"FORE", 0, 0, 0}, {"fore", 0, 1, 1},
                          {"hand", 0, 1, 2}, {"HAND", 1, 1, 2}, {"", 0, 0, 0}};
    for (const Case& c : cases) {
        ScopedHandle sought(c.sought);
        EXPECT_EQ(timeline.Is_Str_In_any_label_in_instance(1, 1, sought.handle, c.fold), c.found) << c.sought;
        EXPECT_EQ(timeline.Count_cStr_visible_XLabels_in_Instance(1, 1, sought.handle, c.fold), c.count) << c.sought;
    }
    EXPECT_EQ(timeline.Is_Str_In_any_label_in_instance(1, 9, ScopedHandle("x").handle, 0), -1);

    EXPECT_EQ(timeline.Is_Label_Str_In_Instance(1, 1, PascalText("BACKHAND").bytes), 1);
    EXPECT_EQ(timeline.Is_Label_Str_In_Instance(1, 1, PascalText("hidden forehand").bytes), 0);
    const auto rankOfBytes = [this](const std::string& sought) {
        return timeline.Get_First_Visible_Position_Of_String_Label_In_Instance__DEP(1, 1, PascalText(sought).bytes);
    };
    EXPECT_EQ(rankOfBytes("Backhand"), 2);
    EXPECT_EQ(rankOfBytes("backhand"), 0);
    EXPECT_EQ(timeline.Get_First_Visible_Position_Of_String_Label_CF_In_Instance_2006(1, 1, cfText("Backhand")), 2);
    EXPECT_EQ(timeline.Get_First_Visible_Position_Of_String_Label_CF_In_Instance_2006(1, 1, cfText("")), 0);
}

TEST_F(InstanceLabelsTest, AppendingAcrossWindowsNeedsTimelineWindows)
{
    Time_Line__ other;
    other.Add_Row();
    other.Add_Instance(1, 0, 5, 0, 0);
    auto* window = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    auto* otherWindow = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    auto* plainWindow = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    timeline.set_ns_window(window);
    other.set_ns_window(otherWindow);
    WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
    WINDOW_LIST_PRV__Add_Window(otherWindow, TIMELINE_WINDOW, &other, TIMELINE_WINDOW);

    addLabel(1, 1, "Won", Strings{"Won", "Outcome"});
    at(1, 1, 1).undo_state = 2;
    EXPECT_EQ(XLABEL__Append_labels_from_Instance_to_Instance_global(window, 1, 1, otherWindow, 1, 1), 0);
    const xLabels_class__* appended = other.Get_XLabel_class_Ptr_AbsPos(1, 1, 1);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(strings(appended->c_LABELS_mut_array.get()), (Strings{"Won", "Outcome"}));
    EXPECT_EQ(appended->undo_state, 2);
    EXPECT_NE(Get_instance_struct_Handle_(otherWindow, 1, 1), nullptr);

    EXPECT_EQ(XLABEL__Append_labels_from_Instance_to_Instance_global(window, 1, 1, plainWindow, 1, 1), -1);
    EXPECT_EQ(XLABEL__Append_labels_from_Instance_to_Instance_global(nullptr, 1, 1, otherWindow, 1, 1), -1);
    EXPECT_EQ(Get_instance_struct_Handle_(plainWindow, 1, 1), nullptr);
    for (NSWindow* w : {window, otherWindow, plainWindow})
        w->close();
}

}  // namespace
