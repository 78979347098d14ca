// The painting kept in NAME.save (and its sidecars) when the program is
// ended abruptly.
#include <climits>
#include <csignal>
#include <string>
#include <vector>

#include "drawing/marking.h"
#include "editor/editor.h"
#include "formats/colours_sidecar.h"
#include "formats/fields_sidecar.h"
#include "formats/formats.h"
#include "host/host.h"
#include "screenfile/screenfile.h"

namespace {

// Static rather than on the stack of whatever the signal interrupted.
Painting rescued;
char rescued_text[CP437_TEXT_MAX_BYTES];
char rescued_colours[COLOURS_SIDECAR_BYTES];
volatile sig_atomic_t rescue_written = 0;

// The fields' sidecar as it stands, made ahead in the program's own time
// (formatting allocates, which a signal handler must not): two buffers, the
// one a handler may be reading is never written.
struct PreparedFields {
    std::vector<DataField> fields;
    std::string bytes[2];
    volatile sig_atomic_t shown = 0;
};
PreparedFields prepared;

// Lays the cells an open window keeps beneath it back into `painting`. Pure
// arithmetic on a copy of the record: async-signal-safe.
void lay_back_beneath(const Window& open, Painting& painting) {
    if (open.inner != 1 || open.save_under != 1 || open.saved_by_open == nullptr) return;
    Window outer = open;
    set_edge_mode(0, &outer);
    const uint8_t* cell = open.saved_by_open;
    for (int r = outer.top; r <= outer.bottom; ++r) {
        for (int c = outer.left; c <= outer.right; ++c, cell += 2) {
            if (r >= 0 && r < PAINTING_ROWS && c >= 0 && c < PAINTING_COLS) painting.cells[r][c] = {cell[0], cell[1]};
        }
    }
}

// The sidecars of the rescue beside its text, each with its bytes for the
// painting as it stands (empty: no file). One more kind of sidecar is one
// more row.
struct RescueSidecar {
    const char* suffix;
    std::string_view (*bytes)(const Painting& painting);
};

std::string_view fields_bytes(const Painting&) {
    return prepared.bytes[prepared.shown];
}

// The colours as F9 keeps them: only when a cell is not light grey on black.
// Formatted here and now, into a static buffer: async-signal-safe.
std::string_view colours_bytes(const Painting& painting) {
    if (!painting_has_colours(painting)) return {};
    return {rescued_colours, format_colours_sidecar_into(painting, rescued_colours, sizeof rescued_colours)};
}

constexpr RescueSidecar rescue_sidecars[] = {
    {".fields", fields_bytes},
    {".colours", colours_bytes},
};
static_assert(std::size(rescue_sidecars) < HOST_RESCUE_MAX_PARTS);

// Async-signal-safe: the painting with every window closed, as F9 would
// write it, and its sidecars, beside the file last named.
void write_rescue() {
    if (!rescue_wanted()) return;
    rescued = painting_beneath_windows();
    RescuePart parts[HOST_RESCUE_MAX_PARTS];
    parts[0] = {"", rescued_text, format_cp437_text_into(rescued, rescued_text, sizeof rescued_text)};
    int count = 1;
    for (const RescueSidecar& sidecar : rescue_sidecars) {
        const std::string_view bytes = sidecar.bytes(rescued);
        if (!bytes.empty()) parts[count++] = {sidecar.suffix, bytes.data(), bytes.size()};
    }
    host_write_rescue(last_named_file(), parts, count);
    rescue_written = 1;
}

void tell_rescue_result() {
    if (rescue_written) host_tell_rescue();
}

}  // namespace

Painting painting_beneath_windows() {
    Painting painting = read_painting();
    for (int16_t i = static_cast<int16_t>(kept_window_count() - 1); i >= 0; --i)
        lay_back_beneath(*kept_window(i), painting);
    // The marks were highlighted on the painting itself, before any window
    // a prompt opens over it.
    for (int16_t i = static_cast<int16_t>(highlighted_cell_count() - 1); i >= 0; --i) {
        const HighlightedCell cell = highlighted_cell(i);
        if (cell.row >= 0 && cell.row < PAINTING_ROWS && cell.col >= 0 && cell.col < PAINTING_COLS)
            painting.cells[cell.row][cell.col] = {cell.before[0], cell.before[1]};
    }
    return painting;
}

bool rescue_wanted() {
    return painting_changed();
}

void prepare_rescue() {
    if (prepared.fields == data_fields) return;
    prepared.fields = data_fields;
    const int other = 1 - prepared.shown;
    prepared.bytes[other] = data_fields.empty() ? std::string() : format_fields_sidecar(data_fields);
    prepared.shown = other;
}

void keep_painting_on_abrupt_end(const std::string& start_file) {
    host_prepare_rescue();
    if (!start_file.empty()) note_named_file(start_file.c_str());
    prepare_rescue();
    set_rescue_writer({write_rescue, tell_rescue_result});
}

void tell_of_rescue_file(const std::string& file) {
    static std::string message;
    const std::string rescue = file + ".save";
    if (dos_access(rescue.c_str(), 0) != 0) return;
    // The status line's 78 columns: a long path loses its start, never the
    // words that say what the file is.
    const std::string what = ": a painting kept when the painter was ended";
    constexpr std::size_t room = 78;
    std::string shown = rescue;
    if (shown.size() + what.size() > room) shown = "..." + shown.substr(shown.size() - (room - what.size() - 3));
    message = shown + what;
    show_message(message.c_str());
}
