// The small dialogs of the data fields: a field's name, and what to do with
// a field the cursor stands in.
#include <cstring>

#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

// Asks one question in the shared dialog_window and hands the answer back to the caller. The name
// dialog alternates between edit_field_noting and field_name_fault until a name passes or the
// entry is ended some other way; the choice dialog waits for one of three keys. A box that cannot
// be opened gives the same answer as giving up.
constexpr int16_t NAME_MAX = 30;

void clear_fault() {
    write_at(0, 5, "", &dialog_window);
}

// Why `name` cannot name a field other than `renaming`, or null.
const char* data_field_name_fault(const char* name, const DataField* renaming) {
    if (procedure_name_fault(name) != nullptr) return "A field name is a C name of at most 30 characters, not a keyword.";
    for (const DataField& field : data_fields)
        if (&field != renaming && field.name == name) return "Another field has that name.";
    return nullptr;
}

}  // namespace

DialogResult data_field_name_dialog(std::string& name, const DataField* renaming) {
    const OpenDialog dialog(20, 4);
    if (!dialog.opened()) return DIALOG_GIVEN_UP;
    char text[NAME_MAX + 1] = "";
    if (renaming != nullptr) std::strncpy(text, renaming->name.c_str(), NAME_MAX);
    DialogResult result = DIALOG_GIVEN_UP;
    for (;;) {
        write_at(1, 5, "Enter Field Name: ", &dialog_window);
        show_dialog_keys("ENTER ESC");
        const EntryEnd end =
            edit_field_noting(text, NAME_MAX, &dialog_window, 1, 30, procedure_name_chars, clear_fault);
        if (end != ENTRY_ENTERED) break;
        if (const char* fault = data_field_name_fault(text, renaming)) {
            write_at(0, 5, fault, &dialog_window);
            continue;
        }
        name = text;
        result = DIALOG_CHOSEN;
        break;
    }
    return result;
}

DataFieldChoice data_field_choice_dialog(const DataField& field) {
    const OpenDialog dialog(20, 4);
    if (!dialog.opened()) return DATA_FIELD_LEFT_ALONE;
    const std::string line = "Field " + field.name + ":  1. Rename   2. Delete   Esc: leave it";
    write_at(1, 5, line.c_str(), &dialog_window);
    show_dialog_keys("PRESS 1 2 ESC");
    DataFieldChoice choice = DATA_FIELD_LEFT_ALONE;
    for (;;) {
        // Keys only: the choices are keys to press, and a pasted digit must
        // not choose.
        const KeyCode key = read_key();
        if (key == '1') choice = DATA_FIELD_RENAME;
        else if (key == '2') choice = DATA_FIELD_DELETE;
        else if (key != KEY_ESC) continue;
        break;
    }
    return choice;
}
