#include "analysis/matrix/matrix_organiser.h"
#include "tests/analysis/matrix_fixture.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace matrixtest;

namespace {

namespace fs = std::filesystem;

// Rows as text: "+" for on, "-" for off, then the qualifiers, operators in brackets.
std::vector<std::string> shape(const Code_Matrix_Organiser_V3_class__& o)
{
    std::vector<std::string> out;
    for (const auto& row : o.rows) {
        std::string s = row->on ? "+" : "-";
        for (const auto& q : row->qualifiers)
            s += q->type ? " [" + q->name + "]" : " " + q->name;
        out.push_back(s);
    }
    return out;
}

class OrganiserTest : public MatrixTest {
protected:
    OrganiserTest()
    {
        buildFixture();
        giveLabelsByteTexts();
        organiser.Link_Timeline(&timeline);
        folder_ = fs::temp_directory_path() / ("organiser_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    ~OrganiserTest() override { fs::remove_all(folder_); }

    // Rows from words: the first of each is the head label, then operator and label pairs.
    void fill(std::initializer_list<std::vector<std::string>> rows)
    {
        for (const auto& words : rows) {
            organiser.Add_Row_With_Head_Label(words[0], 1);
            for (std::size_t i = 1; i < words.size(); ++i)
                organiser.rows.back()->Insert_Qualifier(static_cast<SInt32>(i + 1), words[i], i % 2);
        }
        organiser.Rows_Changed();
    }

    std::string write(const std::string& name, const std::string& content)
    {
        const fs::path p = folder_ / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

    Code_Matrix_Organiser_V3_class__ organiser;
    fs::path folder_;
};

TEST_F(OrganiserTest, DefaultRowsAndUpdateFollowTheTimelineLabels)
{
    EXPECT_EQ(organiser.Reset_Default_Labels(), 0);
    EXPECT_EQ(shape(organiser), (std::vector<std::string>{"+ Goal", "+ Miss", "+ Shot"}));

    organiser.Remove_Row_Data(2);
    organiser.rows[0]->on = 0;
    fill({{"Old"}});
    EXPECT_EQ(organiser.Update_Organized_Display_for_new_and_Missing_Labels_V3(), 0);
    EXPECT_EQ(shape(organiser), (std::vector<std::string>{"- Goal", "+ Shot", "+ Old", "- Miss"}));
    EXPECT_EQ(organiser.Get_Number_of_Active_Rows(), 2);

    Code_Matrix_Organiser_V3_class__ unlinked;
    EXPECT_EQ(unlinked.Reset_Default_Labels(), -1);
    EXPECT_EQ(unlinked.Update_Organized_Display_for_new_and_Missing_Labels_V3(), -1);
    EXPECT_TRUE(unlinked.rows.empty());
}

TEST_F(OrganiserTest, TheTimelineSelectsByTheCurrentRows)
{
    fill({{"Shot", "AND", "Goal"}, {"Goal"}});
    SInt32 count = -1;
    ASSERT_EQ(timeline.Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(1, 1, count), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(timeline.Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(1, 2, count), 0);
    EXPECT_EQ(count, 2);
    organiser.Link_Timeline(nullptr);
    EXPECT_EQ(timeline.linked_organiser_rows(), nullptr);
}

TEST_F(OrganiserTest, MovingLabels)
{
    struct Case {
        const char* what;
        SInt32 qualifier, source, target, after;
        SInt32 result;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"head label into another row is copied", 1, 1, 2, 1, 0, {"+ Pass [AND] Forward", "+ Shot [AND] Pass"}},
        {"label with its operator moves", 3, 1, 2, 1, 0, {"+ Pass", "+ Shot [AND] Forward"}},
        {"clicking the operator moves its label", 2, 1, 2, 1, 0, {"+ Pass", "+ Shot [AND] Forward"}},
        {"nothing in front of a head label", 3, 1, 2, 0, -1, {"+ Pass [AND] Forward", "+ Shot"}},
        {"neighbouring position in one row", 3, 1, 1, 2, -1, {"+ Pass [AND] Forward", "+ Shot"}},
        {"missing target row", 3, 1, 9, 1, -1, {"+ Pass [AND] Forward", "+ Shot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        organiser.Delete_Data_V3();
        fill({{"Pass", "AND", "Forward"}, {"Shot"}});
        EXPECT_EQ(organiser.MOVE_Qualifier_i_from_Row_x_into_Row_y_after_qualifier_t(c.qualifier, c.source, c.target,
                                                                                      c.after),
                  c.result);
        EXPECT_EQ(shape(organiser), c.rows);
    }

    organiser.Delete_Data_V3();
    fill({{"Pass", "AND", "Forward"}, {"Shot", "OR", "Forward", "NOT", "Wide"}, {"Forward"}});
    EXPECT_EQ(organiser.MOVE_Qualifier_i_from_Row_x_into_Row_y_after_qualifier_t(3, 1, 2, 1), -1) << "already there";
    EXPECT_EQ(organiser.MOVE_Qualifier_i_from_Row_x_into_Row_y_after_qualifier_t(3, 1, 3, 1), -1) << "head label";
    // A drop behind an operator goes behind the label after it.
    EXPECT_EQ(organiser.MOVE_Qualifier_i_from_Row_x_into_Row_y_after_qualifier_t(1, 2, 1, 2), 0);
    EXPECT_EQ(shape(organiser)[0], "+ Pass [AND] Forward [AND] Shot");
    // Within one row, to the front.
    EXPECT_EQ(organiser.MOVE_Qualifier_i_from_Row_x_into_Row_y_after_qualifier_t(5, 2, 2, 1), 0);
    EXPECT_EQ(shape(organiser)[1], "+ Shot [NOT] Wide [OR] Forward");
    EXPECT_EQ(organiser.rows[1]->qualifiers[1]->selected + organiser.rows[1]->qualifiers[2]->selected, 2);
}

TEST_F(OrganiserTest, DeleteKeyStepsAndDuplicating)
{
    fill({{"Goal", "AND", "Shot"}, {"Goal"}, {"Shot", "OR", "Miss"}, {"Gone"}, {"Miss"}});
    for (SInt32 n : {1, 3, 4})
        organiser.rows[static_cast<std::size_t>(n - 1)]->selected = 1;
    organiser.rows[4]->qualifiers[0]->selected = 1;
    organiser.rows[2]->qualifiers[2]->selected = 1;

    EXPECT_EQ(organiser.Remove_Rows_if_not_in_TiLi_indexed_labels_List(), 0);
    EXPECT_EQ(organiser.Remove_Rows_if_duplicated(), 0);
    EXPECT_EQ(organiser.Remove_selected_Qualifiers_except_first_Qualifier(), 0);
    // Gone left the timeline; the first Goal is a duplicate; Shot is unique: off and reduced.
    EXPECT_EQ(shape(organiser), (std::vector<std::string>{"+ Goal", "- Shot", "+ Miss"}));
    EXPECT_NE(organiser.modification_time, 0U);

    organiser.Set_All_Row_Selections_to_off();
    bool none = false;
    EXPECT_EQ(organiser.Duplicated_selected_rows(&none), 0);
    EXPECT_TRUE(none);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
              "Select a row to duplicate by clicking on the gray part of the row.");
    organiser.rows[1]->selected = 1;
    organiser.rows[2]->selected = 1;
    EXPECT_EQ(organiser.Duplicated_selected_rows(&none), 0);
    EXPECT_EQ(shape(organiser), (std::vector<std::string>{"+ Goal", "- Shot", "+ Shot", "+ Miss", "+ Miss"}));
    EXPECT_EQ(organiser.rows[4]->row_number, 5);
}

TEST_F(OrganiserTest, FileRoundTrip)
{
    fill({{"Pass", "AND", "Forward"}, {"Shot", "NOT", "Goal"}});
    organiser.rows[1]->on = 0;
    organiser.rows[0]->selected = 1;
    const std::string path = (folder_ / "Match plan").string();
    ASSERT_EQ(organiser.Save_To_File(path), 0);
    EXPECT_EQ(organiser.title, "Match plan");

    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "Code Matrix Organiser\r1\rMatch plan\r2\r"
                    "1\t1\t3\t0\tPass\t1\tAND\t0\tForward\t\r"
                    "2\t0\t3\t0\tShot\t1\tNOT\t0\tGoal\t\r");

    Code_Matrix_Organiser_V3_class__ read;
    read.Link_Timeline(&timeline);
    ASSERT_EQ(read.Load_Data_Into_Code_Matrix_Organizer_Window(path), 0);
    EXPECT_EQ(shape(read), (std::vector<std::string>{"+ Pass [AND] Forward", "- Shot [NOT] Goal", "- Goal", "- Miss"}));
    EXPECT_EQ(read.rows[0]->selected, 0);
    EXPECT_EQ(read.title, "Match plan");
    EXPECT_EQ(read.file_path, path);
}

// A save that fails says why: a folder that cannot take the file names the folder's reason, a
// folder in the way of the name is the file that cannot be replaced; the organiser stays unsaved.
TEST_F(OrganiserTest, AFailedSaveNamesItsReason)
{
    fill({{"Pass", "AND", "Forward"}});
    fs::create_directories(folder_ / "in the way");
    const struct {
        const char* what;
        fs::path path;
        const char* told;
    } cases[] = {
        {"a folder that is not there", folder_ / "missing" / "Plan",
         "The file 'Plan' could not be saved: the file or its folder does not exist. Its previous version is unchanged."},
        {"a folder in the way", folder_ / "in the way", "Could not delete existing file.  It may be in use by another application."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::scriptedPrompts().reset();
        organiser.modified = 1;
        EXPECT_EQ(organiser.Save_To_File(c.path.string()), -1);
        EXPECT_EQ(organiser.modified, 1);
        const auto& shown = testsupport::scriptedPrompts().shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].alert.messageText, c.told);
    }
    EXPECT_TRUE(fs::is_directory(folder_ / "in the way"));
    testsupport::scriptedPrompts().reset();
}

TEST_F(OrganiserTest, MalformedFiles)
{
    struct Case {
        const char* what;
        std::string content;
        SInt32 result;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"wrong type", "Labels\r1\rx\r1\r1\t1\t1\t0\tPass\t\r", 1, {"- Goal", "- Miss", "- Shot"}},
        {"types clamped", "Code Matrix Organiser\r1\rx\r1\r1\t1\t3\t-4\tShot\t7\tOR\t2\tGoal\t\r", 0,
         {"+ Shot [OR] [Goal]", "- Goal", "- Miss"}},
        {"count beyond the text", "Code Matrix Organiser\r1\rx\r2000000000\r1\t1\t1\t0\tShot\t\r", 0,
         {"+ Shot", "- Goal", "- Miss"}},
        {"row without qualifiers dropped", "Code Matrix Organiser\r1\rx\r2\r1\t1\t0\t\r2\t0\t1\t0\tGoal\t\r", 0,
         {"- Goal", "- Miss", "- Shot"}},
        {"line feeds and no trailing tab", "Code Matrix Organiser\r\n1\r\nx\r\n2\r\n1\t1\t1\t0\tShot\r\n2\t1\t1\t0\tMiss\r\n", 0,
         {"+ Shot", "+ Miss", "- Goal"}},
        {"empty", "", 1, {"- Goal", "- Miss", "- Shot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::scriptedPrompts().reset();
        Code_Matrix_Organiser_V3_class__ read;
        read.Link_Timeline(&timeline);
        EXPECT_EQ(read.Load_Data_Into_Code_Matrix_Organizer_Window(write("plan", c.content)), c.result);
        EXPECT_EQ(shape(read), c.rows);
        EXPECT_EQ(read.title, "plan");
        if (c.result == 1) {
            EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
                      "This is the wrong file type for a labels tree.");
        }
    }

    EXPECT_EQ(organiser.Load_Data_Into_Code_Matrix_Organizer_Window((folder_ / "missing").string()), -1);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText.rfind("Cannot open file 'missing'", 0), 0U);
}

}  // namespace

namespace {

TEST_F(OrganiserTest, ExportCountsTheRowsThatAreOn)
{
    fill({{"Shot"}, {"Miss"}, {"Goal", "AND", "Shot"}});
    organiser.rows[1]->on = 0;
    EXPECT_EQ(Organiser_Export_Text(organiser), "\tShot\tGoal\t\r"
                                                "\t\tAND\t\r"
                                                "\t\tShot\t\r"
                                                "Attack\t3\t1\t\t5\t\r"
                                                "Defence\t1\t0\t\t2\t\r"
                                                "Attack\t0\t0\t\t1\t\r");
    for (auto& row : organiser.rows)
        row->on = 0;
    EXPECT_EQ(Organiser_Export_Text(organiser), "Attack\t\t5\t\rDefence\t\t2\t\rAttack\t\t1\t\r");
}

TEST_F(OrganiserTest, FindAndReplaceInLabels)
{
    struct Case {
        const char* find;
        const char* replacement;
        bool case_sensitive, whole_word;
        SInt32 replaced;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"AND", "OR", false, true, 0, {"+ Shot [AND] Shot Shot", "+ Tir"}},
        {"shot", "Kick", false, false, 2, {"+ Kick [AND] Kick Shot", "+ Tir"}},
        {"shot", "Kick", true, false, 0, {"+ Shot [AND] Shot Shot", "+ Tir"}},
        {"TÍR", "Shoot", false, true, 1, {"+ Shot [AND] Shot Shot", "+ Shoot"}},
        {"TÍR", "Shoot", true, true, 0, {"+ Shot [AND] Shot Shot", "+ Tir"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " -> " + c.replacement);
        organiser.Delete_Data_V3();
        organiser.modified = 0;
        fill({{"Shot", "AND", "Shot Shot"}, {"Tir"}});
        EXPECT_EQ(Organiser_Find_and_Replace(organiser, c.find, c.replacement, c.case_sensitive, c.whole_word), c.replaced);
        EXPECT_EQ(shape(organiser), c.rows);
        EXPECT_EQ(organiser.modified, c.replaced > 0 ? 1 : 0);
        EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
                  c.replaced ? "Number of replacements: " + std::to_string(c.replaced) : "No matches found.");
    }
}

}  // namespace
