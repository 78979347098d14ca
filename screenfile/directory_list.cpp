// The Shift-F1 file list: the accepted names of a directory, shown and picked from.
#include "screenfile/directory_list.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "canvas/canvas.h"
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

constexpr uint8_t HIGHLIGHT_ATTR = 2;

// The text area of the list window: rows 2 to 22, columns 2 to 77 of the
// screen. Names fill the 20 rows of a column, then the next of three columns;
// the last text row tells the keys.
constexpr int16_t LIST_ROWS = 20;
constexpr int16_t LIST_COLUMNS = 3;
// An entry is 24 cells: the name in 12, a blank, the size in 11.
constexpr int16_t COLUMN_WIDTH = 25;
constexpr std::size_t NAME_CELLS = 12;
constexpr char CUT_MARK = '\x10';
constexpr int16_t FOOTER_ROW = LIST_ROWS;
constexpr std::size_t PAGE_SIZE = std::size_t{LIST_ROWS} * LIST_COLUMNS;

// Where the entry of `index` stands on its page, in the list window.
int16_t entry_row(std::size_t index) { return static_cast<int16_t>(index % PAGE_SIZE % LIST_ROWS); }
int16_t entry_col(std::size_t index) { return static_cast<int16_t>(index % PAGE_SIZE / LIST_ROWS * COLUMN_WIDTH); }

constexpr std::size_t NO_ENTRY = static_cast<std::size_t>(-1);

struct ListWindow {
    Window window;
    const DirectoryListing* listing;
    std::size_t pages;
    std::size_t page = 0;
    std::string title;
    // The sizes of the page shown, read when it was written; a file gone
    // since the listing shows none.
    std::size_t sized_page = NO_ENTRY;
    uint64_t sizes[PAGE_SIZE] = {};
    bool sized[PAGE_SIZE] = {};
};

// Reads the sizes of the entries of the page shown, once a page.
void read_sizes(ListWindow& list) {
    if (list.sized_page == list.page) return;
    list.sized_page = list.page;
    const HostDirectory& files = list.listing->files;
    const std::size_t first = list.page * PAGE_SIZE;
    for (std::size_t i = 0; i < PAGE_SIZE; ++i) {
        list.sized[i] = false;
        if (first + i >= files.entries.size()) continue;
        const HostDirectory::Entry& e = files.entries[first + i];
        if (!e.directory)
            list.sized[i] = host_entry_size(list.listing->path, host_entry_name(files, e), &list.sizes[i]);
    }
}

// The window title names the directory; a long name keeps its end.
void set_listing(ListWindow& list, const DirectoryListing& listing) {
    list.listing = &listing;
    list.pages = std::max<std::size_t>(1, (listing.files.entries.size() + PAGE_SIZE - 1) / PAGE_SIZE);
    list.page = 0;
    list.sized_page = NO_ENTRY;
    list.title = listing.path.empty() ? " Files of the current directory "
                                      : " Files of " + name_to_show(listing.path.c_str(), 60) + " ";
    list.window.title = list.title.c_str();
}

void open_list(ListWindow& list, const DirectoryListing& listing) {
    define_window(&list.window, 1, 0, 23, 80, &frame_double);
    list.window.save_under = 1;
    list.window.options |= OPT_NO_FILL;
    set_listing(list, listing);
}

// Pre: `index` is on the page shown.
void write_entry(ListWindow& list, std::size_t index, bool highlighted) {
    const HostDirectory& files = list.listing->files;
    const HostDirectory::Entry& file = files.entries[index];
    const int16_t row = entry_row(index);
    const int16_t col = entry_col(index);
    read_sizes(list);
    const std::size_t on_page = index % PAGE_SIZE;
    const uint64_t bytes = list.sizes[on_page];
    char size[24] = "";
    // Beyond 11 digits (100 GB) the size is given in GiB.
    if (!list.sized[on_page]) {
        // A subdirectory, or a file gone since the list was read: no size.
    } else if (bytes <= UINT64_C(99999999999)) {
        std::snprintf(size, sizeof size, "%" PRIu64, bytes);
    } else {
        std::snprintf(size, sizeof size, "%" PRIu64 "G", bytes >> 30);
    }
    char text[48];
    std::snprintf(text, sizeof text, "%-12s %11s",
                  listed_name(std::string_view(host_entry_name(files, file), file.length), file.directory).c_str(),
                  size);
    Window* const w = &list.window;
    const uint8_t attr = w->attr;
    if (highlighted) w->attr = HIGHLIGHT_ATTR;
    write_at(row, col, text, w);
    w->attr = attr;
}

void write_page(ListWindow& list, const char* keys_text, std::size_t highlighted) {
    Window* const w = &list.window;
    clear_window(w);
    const DirectoryListing& listing = *list.listing;
    if (!listing.readable) {
        const std::string text = "The directory cannot be read: " + listing.reason;
        write_at(0, 0, text.c_str(), w);
    } else if (listing.files.entries.empty()) {
        write_at(0, 0,
                 listing.host_files == 0 ? "This directory holds no files."
                                         : "No file here has a name the file-name field takes.",
                 w);
    }
    const std::size_t first = list.page * PAGE_SIZE;
    const std::size_t end = std::min(listing.files.entries.size(), first + PAGE_SIZE);
    for (std::size_t i = first; i < end; ++i) write_entry(list, i, i == highlighted);
    char footer[100];
    if (list.pages > 1) {
        std::snprintf(footer, sizeof footer, "Page %zu of %zu.  %s", list.page + 1, list.pages, keys_text);
    } else {
        std::snprintf(footer, sizeof footer, "%s", keys_text);
    }
    write_at(FOOTER_ROW, 0, footer, w);
}

void place_on_entry(ListWindow& list, std::size_t index) {
    place_cursor(entry_row(index), entry_col(index), &list.window);
}

// The entry of the page shown under the cell a mouse report names, or
// NO_ENTRY. Pre: the list window is open (its edges are the text area's).
std::size_t entry_at(const ListWindow& list, const MouseReport& m) {
    const int row = m.row - list.window.top;
    const int col = m.col - list.window.left;
    if (row < 0 || row >= LIST_ROWS || col < 0 || col >= LIST_COLUMNS * COLUMN_WIDTH) return NO_ENTRY;
    if (col % COLUMN_WIDTH == COLUMN_WIDTH - 1) return NO_ENTRY;   // the gap between columns
    const std::size_t index =
        list.page * PAGE_SIZE + static_cast<std::size_t>(col / COLUMN_WIDTH * LIST_ROWS + row);
    return index < list.listing->files.entries.size() ? index : NO_ENTRY;
}

bool is_press(const Event& e) {
    return e.kind == InputKind::mouse && e.mouse.action == MouseAction::press;
}

// The key a turn of the wheel stands for in the list: PgUp or PgDn.
KeyCode wheel_key(const Event& e) {
    if (!is_press(e)) return 0;
    if (e.mouse.button == MouseButton::wheel_up) return KEY_PGUP;
    if (e.mouse.button == MouseButton::wheel_down) return KEY_PGDN;
    return 0;
}

}  // namespace

Event read_list_event() {
    // A list answers keys and presses; a paste is ignored on purpose, as a
    // drag or a release is.
    const Event e = read_event({MouseUse::presses, PasteUse::ignored});
    if (const KeyCode key = wheel_key(e)) return key_event(key_word(static_cast<uint8_t>(-key), 0));
    return e;
}

namespace {

// Whether entry `a` comes before `b` in the list: the byte order of their
// shown names, a subdirectory's with its /, compared without making them.
bool listed_before(const HostDirectory& dir, const HostDirectory::Entry& a, const HostDirectory::Entry& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(host_entry_name(dir, a));
    const auto* y = reinterpret_cast<const unsigned char*>(host_entry_name(dir, b));
    const std::size_t common = std::min(a.length, b.length);
    if (const int order = std::memcmp(x, y, common)) return order < 0;
    // The shown name goes on with the rest of the name, then a subdirectory's
    // /, then ends (-1, before every byte).
    const auto at = [](const unsigned char* name, const HostDirectory::Entry& e, std::size_t i) {
        if (i < e.length) return static_cast<int>(name[i]);
        return i == e.length && e.directory ? int{'/'} : -1;
    };
    for (std::size_t i = common;; ++i) {
        const int p = at(x, a, i);
        const int q = at(y, b, i);
        if (p != q) return p < q;
        if (p < 0) return false;
    }
}

}  // namespace

std::string listed_name(std::string_view name, bool directory) {
    std::string shown(name);
    if (directory) shown += '/';
    if (shown.size() > NAME_CELLS) {
        shown.resize(NAME_CELLS - 1);
        shown += CUT_MARK;
    }
    return shown;
}

DirectoryListing list_directory(const std::string& path) {
    DirectoryListing listing{};
    listing.path = path;
    const bool parent_first = !path.empty();
    HostDirectory& dir = listing.files;
    listing.readable = read_host_directory(path, parent_first, dir, listing.reason);
    // The entries the field takes are kept in place, the others dropped:
    // nothing is copied. A subdirectory is listed when a name of a file in
    // it can be given.
    std::string name;
    std::size_t kept = parent_first && !dir.entries.empty() ? 1 : 0;
    for (std::size_t i = kept; i < dir.entries.size(); ++i) {
        const HostDirectory::Entry e = dir.entries[i];
        if (!e.directory) ++listing.host_files;
        name.assign(path).append(host_entry_name(dir, e), e.length);
        if (e.directory) name += "/x";
        if (dialog_accepts_file_name(name.c_str())) dir.entries[kept++] = e;
    }
    dir.entries.resize(kept);
    const auto first = dir.entries.begin() + (parent_first && !dir.entries.empty() ? 1 : 0);
    std::sort(first, dir.entries.end(),
              [&dir](const HostDirectory::Entry& a, const HostDirectory::Entry& b) { return listed_before(dir, a, b); });
    return listing;
}

namespace {

// The directory `path` (ending in /) is in: "" or its name with a /.
std::string parent_of(const std::string& path) {
    const std::size_t slash = path.rfind('/', path.size() - 2);
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

void show_directory() {
    const DirectoryListing listing = list_directory();
    ListWindow list;
    open_list(list, listing);
    // A window that did not open would write over the painted cells.
    const bool open = try_open_window(&list.window);
    const char* const keys_text =
        list.pages > 1 ? "PgUp and PgDn turn the page, any other key closes the list." : "Any key closes the list.";
    for (;;) {
        if (open) {
            write_page(list, keys_text, NO_ENTRY);
            place_cursor(FOOTER_ROW, 0, &list.window);
        }
        // A click closes the list as a key does.
        const Event event = read_list_event();
        const KeyCode key = event_key(event);
        if (list.pages > 1 && key == KEY_PGUP) {
            if (list.page > 0) --list.page;
        } else if (list.pages > 1 && key == KEY_PGDN) {
            if (list.page + 1 < list.pages) ++list.page;
        } else {
            break;
        }
    }
    close_window(&list.window);
}

bool choose_file_name(char* name) {
    DirectoryListing listing = list_directory();
    ListWindow list;
    open_list(list, listing);
    if (!try_open_window(&list.window)) return false;
    bool chosen = false;
    for (bool again = true; again;) {
        again = false;
        const std::size_t count = listing.files.entries.size();
        const char* const keys_text =
            count == 0 ? "Any key goes back." : "Arrows choose, Enter takes the name, Esc goes back.";
        std::size_t at = 0;
        write_page(list, keys_text, at);
        if (count == 0) {
            place_cursor(FOOTER_ROW, 0, &list.window);
            read_list_event();
        }
        while (count > 0) {
            place_on_entry(list, at);
            const Event event = read_list_event();
            // A click on a name takes it as Enter there would.
            std::size_t clicked = NO_ENTRY;
            if (event.kind == InputKind::mouse && event.mouse.button == MouseButton::left) {
                clicked = entry_at(list, event.mouse);
                if (clicked == NO_ENTRY) continue;
                at = clicked;
            }
            const KeyCode key = clicked != NO_ENTRY ? KEY_ENTER : event_key(event);
            if (key == KEY_ENTER) {
                const HostDirectory::Entry& entry = listing.files.entries[at];
                const char* entry_name = host_entry_name(listing.files, entry);
                if (entry.directory) {
                    const std::string path = std::strcmp(entry_name, "..") == 0
                                                 ? parent_of(listing.path)
                                                 : listing.path + entry_name + "/";
                    listing = list_directory(path);
                    set_listing(list, listing);
                    // The frame again, for the title of the directory.
                    draw_frame(&list.window, &frame_double);
                    again = true;
                    break;
                }
                std::snprintf(name, sizeof file_name, "%s%s", listing.path.c_str(), entry_name);
                chosen = true;
                break;
            }
            if (key == KEY_ESC) break;
            std::size_t next = at;
            switch (key) {
            case KEY_UP: if (next > 0) --next; break;
            case KEY_DOWN: if (next + 1 < count) ++next; break;
            case KEY_LEFT: if (next >= LIST_ROWS) next -= LIST_ROWS; break;
            case KEY_RIGHT: if (next + LIST_ROWS < count) next += LIST_ROWS; break;
            case KEY_HOME: next = 0; break;
            case KEY_END: next = count - 1; break;
            case KEY_PGUP: next = next >= PAGE_SIZE ? next - PAGE_SIZE : 0; break;
            case KEY_PGDN: next = std::min(next + PAGE_SIZE, count - 1); break;
            default: break;
            }
            if (next == at) continue;
            if (next / PAGE_SIZE != at / PAGE_SIZE) {
                list.page = next / PAGE_SIZE;
                write_page(list, keys_text, next);
            } else {
                write_entry(list, at, false);
                write_entry(list, next, true);
            }
            at = next;
        }
    }
    close_window(&list.window);
    return chosen;
}
