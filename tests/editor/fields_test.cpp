// Data fields ride along with the edits that move rows and blocks, and
// undo and redo give them back as they were.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas.h"
#include "editor_fixture.h"

namespace {

// The second argument is the ASCII control code of the letter: Z is the 26th letter, giving 0x1A,
// and Y the 25th, giving 0x19.
constexpr uint16_t CTRL_Z = key_word(44, 0x1A);
constexpr uint16_t CTRL_Y = key_word(21, 0x19);

using Fields = std::vector<DataField>;

}  // namespace

// googletest finds PrintTo by argument-dependent lookup, which does not look into unnamed
// namespaces, so this function has to stay outside the one around it. A field prints as "name at
// 3,4 5x1": row, column, then width by height.
void PrintTo(const DataField& f, std::ostream* os) {
    *os << f.name << " at " << f.row << "," << f.col << " " << f.width << "x" << f.height;
}

namespace {

class FieldsTest : public EditorTest {};

// "name" on row 3 from column 4, five wide; "memo" rows 10 to 12.
const Fields start_fields = {{"name", 3, 4, 5, 1}, {"memo", 10, 0, 20, 3}};

struct FieldCase {
    const char* name;
    Position start;
    std::vector<uint16_t> keys;   // the command, ending where it leaves the editor's loop
    Fields after;                 // the fields once it has run
    // Only a case that needs other fields to begin with has to fill this in; it comes last so that
    // the others can leave it out.
    Fields before = start_fields;
};

std::ostream& operator<<(std::ostream& os, const FieldCase& c) { return os << c.name; }

std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The parentheses select the constructor that takes a count and a value; braces would ask for a
// list of two elements.
std::vector<uint16_t> repeated(uint16_t key, int n) { return std::vector<uint16_t>(static_cast<std::size_t>(n), key); }

const uint16_t F3 = keys::f(3), F6 = keys::f(6), SF3 = keys::shift_f(3), SF6 = keys::shift_f(6);


// This table copies start_fields while it is being initialised, so it must stay below it. In the
// F6 cases the second corner leaves the cursor at the block's far end, and the last F6 puts the
// block's top left corner at the cursor. From (4, 10), 12 down and 20 right is (16, 30); name lay
// 1 row and 2 columns into the block and ends at (17, 32). At column 76 only 80 - 76 = 4 of its 5
// columns fit. The field low would reach row 23 and is dropped whole, not cut.
const FieldCase field_cases[] = {
    {"F3 above both moves them down", {1, 0}, {F3}, {{"name", 4, 4, 5, 1}, {"memo", 11, 0, 20, 3}}},
    {"F3 inside memo makes it a row taller", {11, 0}, {F3}, {{"name", 3, 4, 5, 1}, {"memo", 10, 0, 20, 4}}},
    {"F3 pushes a field reaching row 22 out of the painting", {0, 0}, {F3}, {{"name", 4, 4, 5, 1}},
     {{"name", 3, 4, 5, 1}, {"low", 20, 0, 5, 3}}},
    {"Shift-F3 on name's row drops it, memo moves up", {3, 9}, {SF3}, {{"memo", 9, 0, 20, 3}}},
    {"Shift-F3 below both leaves them", {20, 0}, {SF3}, start_fields},
    {"Ctrl-C clears them with the cells", {0, 0}, {keys::ctrl_break}, {}},
    // The block rows 2 to 4, columns 2 to 10 holds name wholly; memo stays.
    {"F6 moves a field wholly inside the block", {2, 2},
     join({{F6, F6}, repeated(keys::down, 2), repeated(keys::right, 8), {F6}, repeated(keys::down, 12),
           repeated(keys::right, 20), {F6}}),
     {{"name", 17, 32, 5, 1}, {"memo", 10, 0, 20, 3}}},
    {"F6 of a block holding part of a field leaves it", {3, 4},
     join({{F6, F6}, repeated(keys::right, 2), {F6}, repeated(keys::down, 5), {F6}}), start_fields},
    {"F6 to the right edge cuts the field there", {3, 4},
     join({{F6, F6}, repeated(keys::right, 4), {F6}, repeated(keys::right, 68), {F6}}),
     {{"name", 3, 76, 4, 1}, {"memo", 10, 0, 20, 3}}},
    {"Shift-F6 copies cells, not fields", {2, 2},
     join({{SF6, SF6}, repeated(keys::down, 2), repeated(keys::right, 8), {SF6}, repeated(keys::down, 12),
           {SF6}}),
     start_fields},
};

class FieldStepTest : public EditorTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldStepTest, TheCommandMovesTheFieldsAndUndoAndRedoFollow) {
    const FieldCase& c = GetParam();
    data_fields = c.before;
    // This queues the first step, so it has to come before the checks below: steps run in the
    // order given, each once the keys before it are used up.
    start_at(c.start, c.keys);
    at_next_wait([&] {
        EXPECT_EQ(data_fields, c.after);
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        // Comparing the whole list also catches a field that the command dropped or cut and the
        // undo did not restore, or that came back in another order.
        EXPECT_EQ(data_fields, c.before) << "after the undo";
        headless_push_key(CTRL_Y);
    });
    at_next_wait([&] {
        EXPECT_EQ(data_fields, c.after) << "after the redo";
        // The redone command can leave unsaved changes, about which F10 would ask; this key ends
        // the editor without a question.
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

INSTANTIATE_TEST_SUITE_P(Commands, FieldStepTest, ::testing::ValuesIn(field_cases), CaseName{});

// A command that moves only fields is still a step of its own: the undo
// gives them back without reaching the typing before it.
TEST_F(FieldsTest, AStepThatChangesOnlyFieldsIsUndoneAlone) {
    data_fields = {{"name", 3, 4, 5, 1}};
    // Rows 0 to 23 are blank, so the insert changes no cell.
    start_at({0, 0}, {keys::ch('x'), keys::down, F3});
    at_next_wait([&] {
        // The outer parentheses keep the commas inside the braces from being read by the
        // preprocessor as further macro arguments.
        EXPECT_EQ(data_fields, (Fields{{"name", 4, 4, 5, 1}}));
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        // One undo has to put name back on row 3 and stop there. The x on row 0 was typed before
        // the insert, so it would vanish if both had been merged into one step.
        EXPECT_EQ(data_fields, (Fields{{"name", 3, 4, 5, 1}}));
        EXPECT_EQ(cells_text(0, 0, 1), "x");
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

std::vector<uint16_t> typed(const std::string& text) {
    std::vector<uint16_t> words;
    for (char c : text) words.push_back(keys::ch(c));
    return words;
}

const uint16_t F2 = keys::f(2);

TEST_F(FieldsTest, F2MarksTwoCornersAndAsksTheName) {
    // Marked from the lower-right corner up: the field is the rectangle.
    start_at({4, 9}, join({{F2, F2}, repeated(keys::up, 2), repeated(keys::left, 4), {F2}, typed("customer"),
                           {keys::enter}}));
    at_next_wait([&] {
        // The corners are (4, 9) and, after 2 up and 4 left, (2, 5). The field starts at the
        // smaller row and column, with width 9 - 5 + 1 = 5 and height 4 - 2 + 1 = 3.
        EXPECT_EQ(data_fields, (Fields{{"customer", 2, 5, 5, 3}}));
        EXPECT_EQ(cells_text(24, 1, 16), "MODE:   DATA    ");
        // The status line names the field under the cursor.
        EXPECT_EQ(cells_text(24, 19, 24), "INSTRUCT:       customer");
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

TEST_F(FieldsTest, ADragMarksTheFieldAsTheCornerKeysDo) {
    // A single F2 leaves the command waiting for its first corner; the drag then supplies both
    // corners, so no further F2 is queued.
    start_at({0, 0}, {F2});
    at_next_wait([] {
        // The drag runs from (4, 9) to (2, 5), the corners of the test above, so the same field
        // must result. The name is queued after it because the prompt opens only when the second
        // corner is known.
        headless_push_drag(4, 9, 2, 5);
        for (uint16_t k : join({typed("customer"), {keys::enter}})) headless_push_key(k);
    });
    at_next_wait([&] {
        EXPECT_EQ(data_fields, (Fields{{"customer", 2, 5, 5, 3}}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

TEST_F(FieldsTest, ANameTakenOrNotACNameIsAskedAgainAndEscGivesUp) {
    data_fields = {{"customer", 10, 0, 5, 1}};
    // The second and third F2 mark both corners on the same cell, (2, 2), which is enough to reach
    // the name prompt.
    start_at({2, 2}, join({{F2, F2, F2}, typed("customer"), {keys::enter}}));
    at_next_wait([&] {
        EXPECT_EQ(cells_text(21, 7, 28), "Another field has that name.");
        // The refused name is still in the prompt, so 8 backspaces remove the 8 letters of
        // "customer" first. "2nd" is unique but starts with a digit, so it fails the other check.
        for (uint16_t k : join({repeated(keys::backspace, 8), typed("2nd"), {keys::enter}})) headless_push_key(k);
    });
    at_next_wait([&] {
        EXPECT_EQ(cells_text(21, 7, 24), "A field name is a C name");
        headless_push_key(keys::esc);
    });
    at_next_wait([&] {
        // Giving up at the prompt adds no field, although both corners had been marked.
        EXPECT_EQ(data_fields, (Fields{{"customer", 10, 0, 5, 1}}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

TEST_F(FieldsTest, F2InAFieldRenamesOrDeletesIt) {
    data_fields = {{"customer", 3, 10, 10, 1}, {"notes", 5, 0, 20, 2}};
    // Column 15 lies inside customer, which covers columns 10 to 19, so F2 offers its menu and
    // does not start a new field. Choice 1 opens the name for editing with the old one filled in,
    // hence the 8 backspaces before the new name.
    start_at({3, 15}, join({{F2, keys::ch('1')}, repeated(keys::backspace, 8), typed("client"), {keys::enter}}));
    at_next_wait([&] {
        EXPECT_EQ(data_fields, (Fields{{"client", 3, 10, 10, 1}, {"notes", 5, 0, 20, 2}}));
        // Three rows down from (3, 15) is (6, 15), the second row of notes, which covers rows 5
        // and 6 and columns 0 to 19. Choice 2 deletes the field without asking for more.
        headless_push_keys({keys::down, keys::down, keys::down, F2, keys::ch('2')});
    });
    at_next_wait([&] {
        EXPECT_EQ(data_fields, (Fields{{"client", 3, 10, 10, 1}}));
        headless_push_keys({keys::up, F2, keys::esc});
    });
    at_next_wait([&] {
        EXPECT_EQ(data_fields, (Fields{{"client", 3, 10, 10, 1}})) << "Esc leaves the field alone";
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        // The undo brings notes back while customer keeps its new name, so the rename and the
        // delete are separate steps.
        EXPECT_EQ(data_fields, (Fields{{"client", 3, 10, 10, 1}, {"notes", 5, 0, 20, 2}})) << "the delete undone";
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

// The overlaid cells as runs "row:first-last", top to bottom.
std::vector<std::string> overlay_runs() {
    std::vector<std::string> runs;
    for (int r = 0; r < OVERLAY_ROWS; ++r) {
        for (int c = 0; c < OVERLAY_COLS; ++c) {
            if (!screen_overlaid(r, c)) continue;
            // The run starts here and the inner loop moves c to its last cell. The ++c of the
            // outer loop then steps past it, so no cell is counted twice. Runs end at the row's
            // edge: a field two rows high gives two of them.
            const int first = c;
            while (c + 1 < OVERLAY_COLS && screen_overlaid(r, c + 1)) ++c;
            runs.push_back(std::to_string(r) + ":" + std::to_string(first) + "-" + std::to_string(c));
        }
    }
    return runs;
}

using Runs = std::vector<std::string>;

// The overlay follows the fields through marking, F3 and undo, leaves the
// painted cells as they are, and is gone while a command's window is up.
TEST_F(FieldsTest, TheFieldsShowInTheOverlayOutsideCommands) {
    // "Name: " fills columns 0 to 5 and the ten underscores columns 6 to 15, which is where the
    // field is marked and the run "3:6-15" comes from.
    poke_text(3, 0, "Name: __________");
    const Snapshot painted = Snapshot::take();
    start_at({3, 6}, join({{F2, F2}, repeated(keys::right, 9), {F2}, typed("name"), {keys::enter}}));
    at_next_wait([&] {
        EXPECT_EQ(overlay_runs(), Runs{"3:6-15"}) << "after F2";
        // The cells still equal those painted before the editor began, so the overlay is kept
        // apart from the characters and attributes.
        EXPECT_TRUE(same_screen(painted, Snapshot::take(), 0, 23));
        // From (3, 15) two rows up is row 1, above the field, so the inserted row pushes the field
        // from row 3 to row 4.
        headless_push_keys({keys::up, keys::up, F3});
    });
    at_next_wait([&] {
        EXPECT_EQ(overlay_runs(), Runs{"4:6-15"}) << "after F3 above the field";
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        EXPECT_EQ(overlay_runs(), Runs{"3:6-15"}) << "after the undo of F3";
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        EXPECT_EQ(overlay_runs(), Runs{}) << "after the undo of F2";
        // The redo brings the field back just before F1 opens the help, so the next step looks at
        // an overlay that has a field to hide.
        headless_push_keys({CTRL_Y, keys::f(1)});
    });
    at_next_wait([&] {
        // Row 1 holds nothing in this painting, so text there can only come from the window.
        // Without this check an empty overlay could also mean that the help never opened.
        ASSERT_NE(cells_text(1, 0, 80).find_first_not_of(' '), std::string::npos) << "the help is up";
        EXPECT_EQ(overlay_runs(), Runs{}) << "under the help";
        headless_push_key(keys::esc);
    });
    at_next_wait([&] {
        EXPECT_EQ(overlay_runs(), Runs{"3:6-15"}) << "the redo, and the help closed";
        headless_push_key(keys::shift_f(9));
    });
    at_next_wait([&] {
        ASSERT_NE(cells_text(1, 0, 80).find("Data fields"), std::string::npos) << "the list is up";
        EXPECT_EQ(overlay_runs(), Runs{}) << "under the list of fields";
        headless_push_key(keys::esc);
    });
    at_next_wait([&] {
        EXPECT_EQ(overlay_runs(), Runs{"3:6-15"}) << "the list closed";
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
    // This runs after the editor has returned, when the field still exists but must no longer be
    // marked on the screen.
    EXPECT_EQ(overlay_runs(), Runs{}) << "once the editor has ended";
}

struct OverlayCase {
    const char* name;
    // In the cases below, 1 puts the line on the top row and 2 puts it below the painted rows.
    int16_t status_position;   // 0: no status line
    Fields fields;
    Runs runs;
};

std::ostream& operator<<(std::ostream& os, const OverlayCase& c) { return os << c.name; }

// The field top covers rows 0 and 1, so a status line on row 0 leaves it only the run on row 1.
// The field low covers columns 77 to 79, the last three of the screen.
const OverlayCase overlay_cases[] = {
    {"without a status line every row shows", 0, {{"top", 0, 0, 3, 2}, {"low", 22, 77, 3, 1}},
     {"0:0-2", "1:0-2", "22:77-79"}},
    {"a status line on top hides row 0", 1, {{"top", 0, 0, 3, 2}}, {"1:0-2"}},
    {"a status line below hides nothing of the painted rows", 2, {{"low", 22, 77, 3, 1}}, {"22:77-79"}},
};

class FieldOverlayTest : public EditorTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(FieldOverlayTest, TheStatusLineRowIsLeftOut) {
    const OverlayCase& c = GetParam();
    data_fields = c.fields;
    // The status line is opened before the overlay is shown, because the overlay has to know which
    // row to leave out.
    if (c.status_position != 0) open_status_line(c.status_position);
    show_field_overlay();
    EXPECT_EQ(overlay_runs(), c.runs);
    hide_field_overlay();
    EXPECT_EQ(overlay_runs(), Runs{});
    if (c.status_position != 0) close_status_line();
}

INSTANTIATE_TEST_SUITE_P(StatusLine, FieldOverlayTest, ::testing::ValuesIn(overlay_cases), CaseName{});

struct StartCase {
    const char* name;
    const char* path;                                           // FILE as given at the start
    std::vector<std::pair<const char*, const char*>> sidecars;  // file, contents
    Fields fields;
};

std::ostream& operator<<(std::ostream& os, const StartCase& c) { return os << c.name; }

// Row 0, column 6 and width 10 match the underscores in the form that the test writes, "Name:
// __________".
const char* const CUSTOMER = R"({"version": 1, "fields": [{"name": "customer", "row": 0, "col": 6, "width": 10, "height": 1}]})";
// This field differs from customer in name and place, so reading the wrong sidecar shows up in the
// comparison of the fields.
const char* const STRAY = R"({"version": 1, "fields": [{"name": "stray", "row": 5, "col": 0, "width": 3, "height": 1}]})";

// The right sidecar is the path as given with ".fields" added, directory included. In the last
// case form.txt.fields lies in the working directory and not in sub, so a lookup that dropped the
// directory would find stray where no fields are expected.
const StartCase start_cases[] = {
    {"a name the dialog takes", "form.txt", {{"form.txt.fields", CUSTOMER}, {".fields", STRAY}},
     {{"customer", 0, 6, 10, 1}}},
    {"a path with a directory", "sub/form.txt", {{"sub/form.txt.fields", CUSTOMER}, {".fields", STRAY}},
     {{"customer", 0, 6, 10, 1}}},
    {"a name longer than the dialog takes", "customer_form.txt",
     {{"customer_form.txt.fields", CUSTOMER}, {".fields", STRAY}}, {{"customer", 0, 6, 10, 1}}},
    {"a path without a sidecar takes no other", "sub/form.txt", {{".fields", STRAY}, {"form.txt.fields", STRAY}}, {}},
};

class StartFieldsTest : public EditorTest, public ::testing::WithParamInterface<StartCase> {};

// The fields at the start come from the sidecar beside FILE as it was given.
TEST_P(StartFieldsTest, TheSidecarBesideTheStartFileIsRead) {
    const StartCase& c = GetParam();
    // This has to come first: it changes the working directory, and the relative paths below are
    // resolved against it.
    ScratchDirectory dir;
    std::filesystem::create_directory("sub");
    dir.write(c.path, "Name: __________\r\n");
    for (const auto& [file, bytes] : c.sidecars) dir.write(file, bytes);
    DosFile* const file = dos_fopen(c.path, "r");
    // An ASSERT leaves the test at once, so load_at_start is not called with a null file.
    ASSERT_NE(file, nullptr);
    load_at_start(file, c.path);
    EXPECT_EQ(cells_text(0, 0, 16), "Name: __________");
    EXPECT_EQ(data_fields, c.fields);
}

INSTANTIATE_TEST_SUITE_P(Paths, StartFieldsTest, ::testing::ValuesIn(start_cases), CaseName{});

}  // namespace
