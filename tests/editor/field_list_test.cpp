// Shift-F9: the list of data fields, and the cursor on the one picked.
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "editor_fixture.h"
#include "screenfile/directory_list.h"

namespace {

using Fields = std::vector<DataField>;

// Each entry is name, row, column, width and height, so picking the three in turn puts the cursor
// at (3, 4), (10, 0) and (20, 60).
const Fields three = {{"name", 3, 4, 5, 1}, {"memo", 10, 0, 20, 3}, {"total", 20, 60, 8, 1}};
// The list's entries start on screen row 3, text from column 2.
constexpr int FIRST_ENTRY_SCREEN_ROW = 3;
constexpr int TEXT_COL = 2;
const uint16_t SF9 = keys::shift_f(9);

// `count` one-cell fields f0, f1, ... on rows 0, 1, ... from column 7.
Fields many(int count) {
    Fields fields;
    // The remainder by 23 keeps the fields on rows 0 to 22: of 25 fields, f22 is on row 22, f23 on
    // row 0 and f24 on row 1.
    for (int i = 0; i < count; ++i)
        fields.push_back({"f" + std::to_string(i), static_cast<int16_t>(i % 23), 7, 1, 1});
    return fields;
}

struct Pick {
    const char* name;
    Fields fields;
    std::vector<uint16_t> keys;   // after Shift-F9, ending with the key that closes the list
    Position cursor;              // where the editor's cursor is afterwards
    // -1 stands for no click, since 0 is a screen row like the others.
    int mouse_row = -1;           // a left click on this screen row before the keys, when >= 0
};

// googletest prints a parameter through this operator when a case fails, so the case shows by its
// name.
std::ostream& operator<<(std::ostream& os, const Pick& p) { return os << p.name; }

// No field in the cases starts here, so a cursor that stayed where it was cannot pass for one that
// a pick moved.
const Position START{12, 40};

// Counting entries from 0, PgDn twice in a list of 25 goes from 0 to 19 and then stops at 24,
// which is f24 on row 1; End and PgUp go to 24 and back to 5. After the click on the heading, Down
// and Enter reach the second entry only if the list is still open with its first entry
// highlighted.
const Pick picks[] = {
    {"Enter takes the first", three, {keys::enter}, {3, 4}},
    {"Down then Enter takes the second", three, {keys::down, keys::enter}, {10, 0}},
    {"Down stops at the last", three, {keys::down, keys::down, keys::down, keys::enter}, {20, 60}},
    {"Up stops at the first", three, {keys::up, keys::enter}, {3, 4}},
    {"End then Up", three, {keys::end, keys::up, keys::enter}, {10, 0}},
    {"Esc leaves the cursor", three, {keys::down, keys::esc}, START},
    {"keys without a meaning do nothing", three, {keys::ch('x'), keys::f(3), keys::enter}, {3, 4}},
    // 19 fields make a page: PgDn goes to the 20th, on the second page.
    {"PgDn turns the page", many(25), {keys::pgdn, keys::enter}, {19, 7}},
    {"PgDn stops at the last", many(25), {keys::pgdn, keys::pgdn, keys::enter}, {1, 7}},
    {"PgUp from the second page", many(25), {keys::end, keys::pgup, keys::enter}, {5, 7}},
    {"a click picks the third", three, {}, {20, 60}, FIRST_ENTRY_SCREEN_ROW + 2},
    {"a click below the entries picks nothing", three, {keys::esc}, START, FIRST_ENTRY_SCREEN_ROW + 3},
    {"a click on the heading picks nothing", three, {keys::down, keys::enter}, {10, 0},
     FIRST_ENTRY_SCREEN_ROW - 1},
};

class FieldListPickTest : public EditorTest, public ::testing::WithParamInterface<Pick> {};

TEST_P(FieldListPickTest, PutsTheCursorOnThePickedField) {
    const Pick& p = GetParam();
    data_fields = p.fields;
    Snapshot before;
    // With no keys to run, the editor waits again once the cursor is placed, so the next step sees
    // the screen before the list opens.
    start_at(START, {});
    at_next_wait([&] {
        before = Snapshot::take();
        headless_push_key(SF9);
        if (p.mouse_row >= 0) headless_push_mouse(MouseButton::left, MouseAction::press, p.mouse_row, TEXT_COL + 3);
        for (const uint16_t key : p.keys) headless_push_key(key);
    });
    at_next_wait([&] {
        EXPECT_EQ(cursor_of(main_window), p.cursor);
        EXPECT_EQ(hardware_position(), p.cursor);
        // Row 24 is left out because the status line there names the field under the cursor, which
        // a pick changes.
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23)) << "the list leaves the painting as it was";
        EXPECT_EQ(data_fields, p.fields);
        // F10 asks first when there are unsaved changes, and no key is queued to answer it, so the
        // run ends here only if using the list did not count as a change.
        headless_push_key(keys::f(10));
    });
    overtype_editor();
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldListPickTest, ::testing::ValuesIn(picks), CaseName{});

class FieldListTest : public EditorTest {};

TEST_F(FieldListTest, ShowsEachFieldsNameRowColumnWidthAndHeight) {
    data_fields = three;
    at_next_wait([] {
        EXPECT_NE(screen_row(FIRST_ENTRY_SCREEN_ROW - 1).find("Name                             Row Column Width Height"),
                  std::string::npos)
            << screen_row(FIRST_ENTRY_SCREEN_ROW - 1);
        // The numbers end under the last letter of their headings. Only the length of each
        // expected text is compared, so what follows the height on the row is not checked.
        const char* const rows[] = {"name                               3      4     5      1",
                                    "memo                              10      0    20      3",
                                    "total                             20     60     8      1"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(screen_row(FIRST_ENTRY_SCREEN_ROW + i).substr(TEXT_COL, std::string(rows[i]).size()), rows[i]);
        const uint8_t plain = screen_attr(FIRST_ENTRY_SCREEN_ROW + 1, TEXT_COL);
        EXPECT_NE(screen_attr(FIRST_ENTRY_SCREEN_ROW, TEXT_COL), plain) << "the first is highlighted";
        EXPECT_EQ(screen_attr(FIRST_ENTRY_SCREEN_ROW + 2, TEXT_COL), plain);
        headless_push_key(keys::esc);
    });
    show_field_list();
}

TEST_F(FieldListTest, WithoutFieldsItSaysHowToMarkOne) {
    data_fields.clear();
    // With nothing to list, the next wait is the editor's own, which is why a single F10 is enough
    // to finish.
    start_at(START, {SF9});
    at_next_wait([&] {
        EXPECT_NE(screen_row(24).find("No data fields: F2 marks one"), std::string::npos) << screen_row(24);
        EXPECT_EQ(cursor_of(main_window), START);
        headless_push_key(keys::f(10));
    });
    overtype_editor();
}

}  // namespace
