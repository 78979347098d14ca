// Screen writes as the host and the adapter see them: one announcement per
// batch and no stale visible cell with a shadow host, no snow on a plain
// colour adapter.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

struct Operation {
    const char* name;
    std::function<void()> run;
    int announcements;   // with a shadow host; -1 when the operation makes several batches
};

std::ostream& operator<<(std::ostream& out, const Operation& op) { return out << op.name; }

// Lies away from the screen's edges, so wrapping at the window's edge can't be confused with
// wrapping at the screen's. Its cell 0,0 is screen row 3, column 10.
Window narrow() {
    Window w;
    init_window(&w, 3, 7, 10, 19, 0, 0, nullptr);   // 5 rows, 10 columns
    return w;
}

Window framed() {
    Window w;
    define_window(&w, 4, 30, 8, 30, &frame_double);
    w.title = "Title";
    // With this set, open_window leaves a buffer in saved_by_open. The case that opens without
    // closing frees it itself, and the blanking case clears the flag before opening.
    w.save_under = 1;
    return w;
}

// Each operation builds its own window or copies main_window, so it leaves no cursor behind for
// the next one. It writes to whatever machine is booted when it runs, which lets the same list
// serve both kinds of adapter.
std::vector<Operation> operations() {
    return {
        {"repeat_across in the row", [] { Window w = narrow(); set_cursor(1, 2, &w); repeat_across('a', 4, &w); }, 1},
        {"repeat_across wrapping a narrow window", [] { Window w = narrow(); set_cursor(1, 8, &w); repeat_across('a', 5, &w); }, 1},
        {"repeat_across longer than a row from a late column", [] { Window w = narrow(); set_cursor(0, 7, &w); repeat_across('a', 14, &w); }, 1},
        {"repeat_across past the bottom", [] { Window w = narrow(); set_cursor(4, 5, &w); repeat_across('a', 30, &w); }, 1},
        {"repeat_across full width wrapping", [] { Window w = main_window; set_cursor(0, 78, &w); repeat_across('a', 5, &w); }, 1},
        {"repeat_down in the column", [] { Window w = narrow(); set_cursor(1, 2, &w); repeat_down('d', 3, &w); }, 1},
        {"repeat_down into the next column", [] { Window w = narrow(); set_cursor(3, 2, &w); repeat_down('d', 4, &w); }, 1},
        {"repeat_down over several columns", [] { Window w = narrow(); set_cursor(2, 2, &w); repeat_down('d', 12, &w); }, 1},
        {"repeat_down past the bottom", [] { Window w = narrow(); set_cursor(3, 8, &w); repeat_down('d', 12, &w); }, 1},
        {"clear_window", [] { Window w = narrow(); clear_window(&w); }, 1},
        {"clear_screen", [] { clear_screen(); }, 1},
        {"transfer_region write", [] {
             Window w = narrow();
             uint8_t* b = alloc_buffer(100);
             // Reading the region first fills in the attributes, as the loop replaces just the
             // characters at the even offsets. The 100 bytes are 5 rows of 10 cells with 2 bytes
             // each. The read announces nothing, so the expected count stays 1.
             transfer_region(b, &w, region_window, 0);
             for (int i = 0; i < 100; i += 2) b[i] = 'T';
             transfer_region(b, &w, region_window, 1);
             free_buffer(b);
         }, 1},
        {"transfer_region rest of column", [] {
             Window w = narrow();
             // From row 2 the column has 3 cells left, rows 2 to 4, hence the 6 bytes: characters
             // at even offsets and the attributes 1, 3 and 5 between them.
             set_cursor(2, 4, &w);
             uint8_t* b = alloc_buffer(6);
             for (int i = 0; i < 6; ++i) b[i] = static_cast<uint8_t>(i % 2 == 0 ? 'c' : i);
             transfer_region(b, &w, region_rest_of_column, 1);
             free_buffer(b);
         }, 1},
        {"transfer_region read", [] {
             Window w = narrow();
             uint8_t* b = alloc_buffer(100);
             transfer_region(b, &w, region_window, 0);
             free_buffer(b);
         }, 0},
        {"set_region_attr", [] { Window w = narrow(); set_region_attr(2, region_row, &w); }, 1},
        {"region_text write", [] { Window w = narrow(); char t[] = "text"; region_text(t, &w, region_column, 1); }, 1},
        {"scroll_window up", [] { Window w = narrow(); scroll_window(2, SCROLL_UP, &w); }, 1},
        {"scroll_window down", [] { Window w = narrow(); scroll_window(1, SCROLL_DOWN, &w); }, 1},
        {"put_char", [] { Window w = narrow(); put_char('p', &w); }, 1},
        {"write_line with fill", [] { Window w = narrow(); write_line("abc", 10, &w); }, 2},
        {"write_string over rows", [] { Window w = narrow(); write_string("one two three four five six", &w); }, -1},
        {"write_string scrolling", [] { Window w = narrow(); set_cursor(5, 0, &w); write_string("last\n", &w); }, -1},
        {"write_formatted", [] { Window w = narrow(); write_formatted(&w, "%d-%s", 12, "ab"); }, -1},
        {"open and close with save-under", [] { Window w = framed(); open_window(&w); write_string("inside", &w); close_window(&w); }, -1},
        {"open framed", [] { Window w = framed(); open_window(&w); free_buffer(w.saved_by_open); }, -1},
        {"close blanking", [] { Window w = framed(); w.save_under = 0; open_window(&w); close_window(&w); }, -1},
        {"draw_frame", [] { Window w = framed(); draw_frame(&w, &frame_single); }, -1},
        {"read_char", [] { Window w = narrow(); read_char(&w); }, 0},
    };
}

}  // namespace

class BatchTest : public WindowTest {};

TEST_F(BatchTest, ShadowHostSeesOneAnnouncementPerBatchAndNoStaleCell) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(::testing::Message() << op);
        // A new boot for each operation keeps one from hiding or causing stale cells in the next.
        boot(MachineConfig{3, Adapter::ega_active, true});
        ASSERT_EQ(shadow_update, 1);
        // Drops what booting announced, so that the count covers the operation alone.
        clear_notifications();
        op.run();
        // The value -1 skips the count alone; the check for stale cells below still applies.
        if (op.announcements >= 0) {
            EXPECT_EQ(notifications().size(), static_cast<size_t>(op.announcements));
        }
        EXPECT_TRUE(no_stale_cells());
        // An operation has to leave the flag as it found it, or later writes would go without
        // announcement.
        EXPECT_EQ(shadow_update, 1);
    }
}

TEST_F(BatchTest, AnnouncementsOfTheUsualSpans) {
    struct Case {
        const char* name;
        std::function<void()> run;
        int first_row, first_col;   // screen cell of the first announced cell
        // Counts from the first changed cell to the last in screen order, including cells outside
        // the window that lie between. Three cells down one column span two full rows and one
        // cell, 2 * 80 + 1 = 161.
        int cells;
    } cases[] = {
        {"repeat_across wrapping a full-width row", [] { Window w = main_window; set_cursor(0, 78, &w); repeat_across('a', 5, &w); }, 0, 78, 5},
        {"repeat_down within a column", [] { Window w = narrow(); set_cursor(1, 2, &w); repeat_down('d', 3, &w); }, 4, 12, 2 * 80 + 1},
        {"clear_window", [] { Window w = narrow(); clear_window(&w); }, 3, 10, 4 * 80 + 10},
        {"transfer_region row", [] { Window w = narrow(); set_cursor(2, 0, &w); set_region_attr(1, region_row, &w); }, 5, 10, 10},
        {"scroll_window", [] { Window w = narrow(); scroll_window(1, SCROLL_UP, &w); }, 3, 10, 4 * 80 + 10},
        // The first row lies above the screen: its offsets wrap below 0 and
        // the count runs on from there across the wrap.
        {"transfer_region from before the screen start", [] {
             Window w;
             init_window(&w, 0, 3, 0, 9, 0, 0, nullptr);   // 4 rows, 10 columns
             // Row -1 plus the window's 4 rows make 5 rows to transfer, which is why the loop
             // below fills 5 * 10 cells.
             set_cursor(-1, 0, &w);
             uint8_t* b = alloc_buffer(static_cast<uint16_t>(region_size(0, region_rest_of_window, &w)));
             for (int i = 0; i < 5 * 10; ++i) {
                 b[2 * i] = 'w';
                 b[2 * i + 1] = 0x1E;
             }
             transfer_region(b, &w, region_rest_of_window, 1);
             free_buffer(b);
         }, -1, 0, 4 * 80 + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot(MachineConfig{3, Adapter::ega_active, true});
        clear_notifications();
        c.run();
        // An ASSERT, because the next line reads the first entry.
        ASSERT_EQ(notifications().size(), 1u);
        const Notification n = notifications()[0];
        EXPECT_EQ(n.first.segment, SHADOW_SEGMENT);
        // The cast reproduces the 16-bit wrap: row -1 gives -80 * 2 = -160, which becomes 65376.
        EXPECT_EQ(n.first.offset, static_cast<uint16_t>((c.first_row * 80 + c.first_col) * 2));
        EXPECT_EQ(n.cells, c.cells);
        EXPECT_TRUE(no_stale_cells());
    }
}

TEST_F(BatchTest, PlainColourAdapterSeesNoSnow) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(::testing::Message() << op);
        boot(MachineConfig{3, Adapter::plain, false});
        // Makes sure the check is switched on, since the test is about writes that have to wait
        // for the retrace.
        ASSERT_EQ(snow_check, 1);
        // The counters are compared before and after, which leaves out whatever booting added to
        // them.
        const MachineCounters before = machine_counters();
        op.run();
        const MachineCounters after = machine_counters();
        EXPECT_EQ(after.snow_accesses, before.snow_accesses);
        // Waits must increase for every operation, the ones that just read included. Without this,
        // an operation that never touched video memory would pass the snow check too.
        EXPECT_GT(after.retrace_waits, before.retrace_waits);
        EXPECT_TRUE(notifications().empty());
    }
}
