// Shift-F8: a block of the painting copied out as UTF-8 text, to the
// terminal's clipboard and to a file in the current directory.
#include <optional>
#include <string>

#include "drawing/marking.h"
#include "editor/editor.h"
#include "host/host.h"
#include "screenfile/screenfile.h"

namespace {

constexpr const char* CLIP_FILE = "screenwright.clip";

// The block's rows as UTF-8, joined with line feeds, each without its
// trailing blanks, blank rows at the end left out.
std::string block_text(Mark ul, Mark lr) {
    const Painting painting = read_painting();
    Painting block = blank_painting();
    for (int16_t row = ul.row; row <= lr.row; ++row)
        for (int16_t col = ul.col; col <= lr.col; ++col)
            block.cells[row - ul.row][col - ul.col] = painting.cells[row][col];
    std::string text = format_utf8_text({block, {}}, {});
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Empty when the file was written whole, otherwise why not.
std::string write_clip_file(const std::string& text) {
    // The user named no file: a link planted under the name is replaced,
    // never written through.
    SaveOptions options;
    options.replace_entry = true;
    DosFile* file = host_fopen_expecting(CLIP_FILE, "w", nullptr, options);
    if (file == nullptr) return dos_error();
    const bool written = dos_fwrite(text.data(), text.size(), file) != EOF;
    std::string reason = written ? "" : dos_error();
    if (dos_fclose(file) == EOF && reason.empty()) reason = dos_error();
    return reason;
}

}  // namespace

void copy_out() {
    const Mark start = cursor_mark();
    const std::optional<Corners> corners = prompt_corners("COPY OUT", "SF8 MARK UL", "SF8 MARK LR", KEY_SHIFT_F8);
    if (!corners) return;
    const Mark ul = corners->first;
    const Mark lr = corners->second;
    // Nothing of the painting changes: the marks' cells get back what they held.
    give_up_marks(start, {ul, lr});
    if (lr.row < ul.row || lr.col < ul.col) {
        show_message("NOTHING COPIED: MARK THE UPPER LEFT CORNER, THEN THE LOWER RIGHT");
        return;
    }
    const std::string text = block_text(ul, lr);
    const bool clipboard = machine_set_clipboard(text);
    const std::string failure = write_clip_file(text);
    std::string message;
    if (failure.empty()) {
        message = clipboard ? "COPIED TO THE CLIPBOARD AND TO " : "COPIED TO ";
        message += CLIP_FILE;
    } else {
        message = clipboard ? "COPIED TO THE CLIPBOARD; " : "";
        message += std::string("COULD NOT WRITE ") + CLIP_FILE + ": " + failure;
    }
    show_message(message.c_str());
}
