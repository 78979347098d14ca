// procedure_name_fault: the C rule the dialogs apply to procedure and field
// names.
#include "formats/formats.h"
#include "screenfile/screenfile.h"

static_assert(sizeof procedure_name == C_NAME_MAX + 1, "procedure_name holds the longest C name");

const char* procedure_name_fault(const char* name) {
    return c_name_fault(name == nullptr ? "" : name);
}
