// The fields' sidecar beside the text file: written after F9, read after F8
// and at start.
#include <cstdio>
#include <string>

#include "formats/fields_sidecar.h"
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

std::string sidecar_name(const char* text_file) {
    return std::string(text_file) + ".fields";
}

// The whole file as its bytes stand (NULs and CRs too), or nullopt when it
// cannot be opened or read, or holds more than FIELDS_SIDECAR_MAX_BYTES: a
// larger one is not read (`too_large` set then).
std::optional<std::string> read_whole(const std::string& name, bool* too_large = nullptr) {
    DosFile* const file = dos_fopen(name.c_str(), "r");
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    const int64_t size = host_file_size(file);
    const bool large = size > static_cast<int64_t>(FIELDS_SIDECAR_MAX_BYTES);
    if (too_large != nullptr) *too_large = large;
    if (!large) {
        // One byte more than the limit shows a file that grew meanwhile.
        bytes.resize(FIELDS_SIDECAR_MAX_BYTES + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const std::size_t n = host_read_bytes(file, bytes.data() + got, bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
    }
    if (dos_fclose(file) != 0 || large || size < 0) return std::nullopt;
    return bytes;
}

// `text` for the user: into `note` when given, else in the status line.
void tell(const std::string& text, std::string* note) {
    if (note != nullptr) *note = text;
    else show_message(text.c_str());
}

}  // namespace

void report_sidecar_failure(const char* verb, const std::string& name) {
    const std::string head = std::string("Could not ") + verb + " \"";
    const std::string headline = head + name_to_show(name.c_str(), 69 - head.size() - 2) + "\".";
    report_failure(headline.c_str(), dos_error());
}

bool write_sidecar(const std::string& name, const std::string& bytes) {
    // Part of the save the dialogs started: the same way out of a wait.
    // A sidecar is no file the user named: whatever stands under its name,
    // a link too, is replaced, never written through.
    SaveOptions options = dialog_save_options();
    options.replace_entry = true;
    DosFile* const file = host_fopen_expecting(name.c_str(), "w", nullptr, options);
    const bool ok = file != nullptr && dos_fwrite(bytes.data(), bytes.size(), file) == 0;
    if (file == nullptr || dos_fclose(file) != 0 || !ok) {
        report_sidecar_failure("write", name);
        return false;
    }
    return true;
}

bool save_fields_sidecar(const char* text_file, bool appended, std::string* note) {
    const std::string name = sidecar_name(text_file);
    if (appended) {
        // One sidecar cannot describe several screens in one file.
        if (!data_fields.empty()) tell("Fields not saved: an append leaves " + name + " as it was", note);
        return true;
    }
    if (data_fields.empty()) {
        // A sidecar this program wrote would give the new text old fields.
        if (dos_access(name.c_str(), 0) != 0) return true;
        const auto bytes = read_whole(name);
        if (bytes && fields_sidecar_has_version(*bytes) && dos_remove(name.c_str()) != 0) {
            report_sidecar_failure("remove", name);
            return false;
        }
        return true;
    }
    return write_sidecar(name, format_fields_sidecar(data_fields));
}

std::optional<std::vector<DataField>> read_fields_sidecar(const char* text_file, std::string& fault) {
    const std::string name = sidecar_name(text_file);
    if (dos_access(name.c_str(), 0) != 0) return std::vector<DataField>{};
    bool too_large = false;
    const auto bytes = read_whole(name, &too_large);
    if (!bytes) {
        fault = name + " ignored: " + (too_large ? "it is larger than 1 MiB" : dos_error());
        return std::nullopt;
    }
    std::string reason;
    auto fields = parse_fields_sidecar(*bytes, &reason);
    if (!fields) fault = name + " ignored: " + reason;
    return fields;
}

std::vector<DataField> load_fields_sidecar(const char* text_file, std::string* note) {
    const std::string name = sidecar_name(text_file);
    if (dos_access(name.c_str(), 0) != 0) return {};
    std::string fault;
    auto fields = read_fields_sidecar(text_file, fault);
    if (!fields) {
        tell(fault, note);
        return {};
    }
    data_fields = *fields;
    return std::move(*fields);
}
