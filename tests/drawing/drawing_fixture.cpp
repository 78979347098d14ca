/*
 * Builds the expected pictures and attribute maps, reads the actual ones from a snapshot of the
 * screen, and reports where they differ. A test boots the machine, paints characters, then sets
 * attributes, queues keys and runs a command. Characters and attributes are held and compared
 * separately, so a failure tells which of the two went wrong. Row 24 belongs to the status line
 * and is outside the default range of the comparisons.
 */
#include "drawing_fixture.h"

namespace {

constexpr StandIn stand_ins[] = {
    {'[', 0xC9}, {']', 0xBB}, {'{', 0xC8}, {'}', 0xBC}, {'=', 0xCD}, {'|', 0xBA},
};

}  // namespace

uint8_t glyph(char stand_in) {
    for (const StandIn& s : stand_ins)
        if (s.stand_in == stand_in) return s.glyph;
    // Other bytes keep their code, so a text can also name a glyph directly, as "\xCE" does.
    return static_cast<uint8_t>(stand_in);
}

Picture Picture::filled(char c) {
    Picture p;
    // A new Picture has empty rows. This gives them the full width that `at` and `put` index
    // without a check, so text passed to `put` must fit in its row.
    for (std::string& row : p.rows) row.assign(SCREEN_COLS, c);
    return p;
}

Picture Picture::pattern() {
    Picture p = filled(' ');
    // Cell (2, 3) gets (2 * 7 + 3) % 26 = 17, the letter 'r'. A step right moves one letter on and
    // a step down seven, so a shifted block shows.
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            p.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<char>('a' + (r * 7 + c) % 26);
    return p;
}

Picture Picture::of_screen() {
    const Snapshot screen = Snapshot::take();
    Picture p = filled(' ');
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            p.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<char>(screen.ch(r, c));
    return p;
}

Picture& Picture::put(int row, int col, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        rows[static_cast<size_t>(row)][static_cast<size_t>(col) + i] = static_cast<char>(glyph(text[i]));
    return *this;
}

void expect_screen(const Picture& expected, int first_row, int last_row) {
    const Picture actual = Picture::of_screen();
    for (int r = first_row; r <= last_row; ++r) {
        const std::string& want = expected.rows[static_cast<size_t>(r)];
        const std::string& got = actual.rows[static_cast<size_t>(r)];
        if (want != got)
            ADD_FAILURE() << "row " << r << "\n  want: " << readable(want, stand_ins)
                          << "\n  got:  " << readable(got, stand_ins);
    }
}

void expect_attrs(uint8_t attr, int first_row, int last_row) {
    for (int r = first_row; r <= last_row; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            if (screen_attr(r, c) != attr) {
                ADD_FAILURE() << "attribute of (" << r << ", " << c << ") is " << int{screen_attr(r, c)}
                              << ", want " << int{attr};
                // One failure is enough for the whole range; expect_colours only leaves the row
                // and goes on with the next.
                return;
            }
}

Colours Colours::pattern() {
    Colours c;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int col = 0; col < SCREEN_COLS; ++col) {
            // The values lie in 0x10..0xEF. Cell (5, 10) gives 185 + 110 = 295, less 224 is 71, so
            // its attribute is 0x57.
            const auto a = static_cast<uint8_t>(0x10 + (r * 37 + col * 11) % 0xE0);
            c.at(r, col) = a == 0x07 ? uint8_t{0x4F} : a;
        }
    return c;
}

Colours Colours::of_screen() {
    const Snapshot screen = Snapshot::take();
    Colours c;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int col = 0; col < SCREEN_COLS; ++col) c.at(r, col) = screen.attr(r, col);
    return c;
}

void colour(const Colours& colours) {
    // Reading the cells first keeps their characters, as only the attributes are replaced before
    // writing back.
    Painting painting = read_painting();
    for (int r = 0; r <= LAST_CHECKED_ROW; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) painting.cells[r][c].attribute = colours.at(r, c);
    write_painting(painting);
}

void expect_colours(const Colours& expected, int first_row, int last_row) {
    const Colours actual = Colours::of_screen();
    for (int r = first_row; r <= last_row; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            if (actual.at(r, c) != expected.at(r, c)) {
                ADD_FAILURE() << "attribute of (" << r << ", " << c << ") is " << int{actual.at(r, c)} << ", want "
                              << int{expected.at(r, c)};
                break;
            }
}

std::vector<uint16_t> mark_at(int row, int col, uint16_t key) {
    // Page up and home come first so that the counts start from (0, 0) wherever the cursor was.
    // For (2, 3) the result is those two keys, two downs, three rights and `key`, eight words.
    std::vector<uint16_t> words{keys::pgup, keys::home};
    words.insert(words.end(), static_cast<size_t>(row), keys::down);
    words.insert(words.end(), static_cast<size_t>(col), keys::right);
    words.push_back(key);
    return words;
}

void push(const std::vector<uint16_t>& words) {
    for (uint16_t w : words) headless_push_key(w);
}

void DrawingTest::boot(uint8_t mode) {
    program_reset();
    MachineConfig config;
    config.video_mode = mode;
    // SetUp passes mode 3, which takes the EGA branch; only mode 7 gets the plain adapter.
    config.adapter = mode == 7 ? Adapter::plain : Adapter::ega_active;
    headless_boot(config);
    init_display();
    clear_screen();
    current_window = &main_window;
    main_window.options |= OPT_NO_FILL;
    open_status_line(2);
    place_cursor(0, 0, &main_window);
}

void DrawingTest::paint(const Picture& picture) {
    for (int r = 0; r <= LAST_CHECKED_ROW; ++r) {
        std::string text = picture.rows[static_cast<size_t>(r)];
        set_cursor(static_cast<int16_t>(r), 0, &main_window);
        region_text(text.data(), &main_window, region_row, 1);
    }
    // Writing the rows moves the window's cursor, so it is put back to the place where boot left
    // it.
    place_cursor(0, 0, &main_window);
}

void DrawingTest::cursor_to(int row, int col) {
    place_cursor(static_cast<int16_t>(row), static_cast<int16_t>(col), &main_window);
}

void DrawingTest::expect_cursor(int row, int col) {
    // These are the window's own row and column, not a position read back from the screen.
    EXPECT_EQ(main_window.row, row) << "cursor row";
    EXPECT_EQ(main_window.col, col) << "cursor column";
}

void DrawingTest::expect_no_keys_left() {
    EXPECT_EQ(headless_keys_pending(), 0u) << "the command left keys unread";
}
