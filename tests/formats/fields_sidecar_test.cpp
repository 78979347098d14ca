// The data fields' sidecar: what F9 writes beside the text file and F8 reads.
#include <gtest/gtest.h>

#include "formats/fields_sidecar.h"

namespace {

TEST(FieldsSidecar, WritesTheDocumentedFormAndReadsItBack) {
    const std::vector<DataField> fields = {{"customer", 3, 10, 10, 1}, {"notes", 5, 0, 80, 18}};
    const std::string bytes = format_fields_sidecar(fields);
    // Compared byte for byte, so the order of the keys, the indent of two spaces and the final
    // newline are all part of the form. A change to any of them fails here even if the result
    // still parses.
    EXPECT_EQ(bytes,
              "{\n"
              "  \"version\": 1,\n"
              "  \"fields\": [\n"
              "    {\n      \"name\": \"customer\",\n      \"row\": 3,\n      \"col\": 10,\n"
              "      \"width\": 10,\n      \"height\": 1\n    },\n"
              "    {\n      \"name\": \"notes\",\n      \"row\": 5,\n      \"col\": 0,\n"
              "      \"width\": 80,\n      \"height\": 18\n    }\n"
              "  ]\n"
              "}\n");
    std::string fault;
    const auto back = parse_fields_sidecar(bytes, &fault);
    ASSERT_TRUE(back.has_value()) << fault;
    // Compares whole fields in their order, so a value lost or swapped between writing and reading
    // shows up here.
    EXPECT_EQ(*back, fields);
    EXPECT_TRUE(fields_sidecar_has_version(bytes));
}

TEST(FieldsSidecar, AcceptsTheOneLineFormAndNoFields) {
    // Null is passed for the fault by a caller that does not want the reason; the parser has to
    // take that when it succeeds.
    const auto one = parse_fields_sidecar(
        R"({"version": 1, "fields": [{"name": "customer", "row": 3, "col": 10, "width": 10, "height": 1}]})",
        nullptr);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(*one, (std::vector<DataField>{{"customer", 3, 10, 10, 1}}));
    const auto none = parse_fields_sidecar(R"({"version": 1, "fields": []})", nullptr);
    // An empty list is a valid result and differs from nullopt, which stands for a refused file.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

// A case's input and the exact message it must give. As bytes is a plain C string, it cannot carry
// a NUL; that input is tried in a separate test.
struct Refused {
    const char* bytes;
    const char* fault;
};

TEST(FieldsSidecar, RefusesAWholeFileForAnyFaultNamingIt) {
    // Messages count fields from 1 until a field has a valid name, then use the name. Rows run
    // from 0 to 22 and columns from 0 to 79: col 70 with width 11 would need 81 columns, and row
    // 20 with height 4 would need 24 rows. The width of 99999999999 does not fit in 32 bits and
    // still has to get the ordinary answer. In the last overlap, a covers rows 2 to 3 and columns
    // 5 to 8, and b sits on its bottom right cell; the later field is named first.
    const Refused cases[] = {
        {"", "it is not JSON"},
        {"{\"version\": 1, \"fields\": [", "it is not JSON"},
        {"[1, 2]", "it is not a JSON object"},
        {R"({"fields": []})", "its version is not 1"},
        {R"({"version": 2, "fields": []})", "its version is not 1"},
        {R"({"version": "1", "fields": []})", "its version is not 1"},
        {R"({"version": 1})", "it has no list of fields"},
        {R"({"version": 1, "fields": [7]})", "field 1 is not an object"},
        {R"({"version": 1, "fields": [{"row": 0, "col": 0, "width": 1, "height": 1}]})",
         "field 1 has no name"},
        {R"({"version": 1, "fields": [{"name": "2nd", "row": 0, "col": 0, "width": 1, "height": 1}]})",
         "field 1's name is not a C name"},
        {R"({"version": 1, "fields": [{"name": "int", "row": 0, "col": 0, "width": 1, "height": 1}]})",
         "field 1's name is not a C name"},
        {R"({"version": 1, "fields": [{"name": "a", "row": 0, "col": 0, "width": 1, "height": 1},)"
         R"({"name": "a", "row": 1, "col": 0, "width": 1, "height": 1}]})",
         "the name a is given twice"},
        {R"({"version": 1, "fields": [{"name": "a", "row": 23, "col": 0, "width": 1, "height": 1}]})",
         "a lies outside the screen"},
        {R"({"version": 1, "fields": [{"name": "a", "row": -1, "col": 0, "width": 1, "height": 1}]})",
         "a lies outside the screen"},
        {R"({"version": 1, "fields": [{"name": "a", "row": 0, "col": 1.5, "width": 1, "height": 1}]})",
         "a lies outside the screen"},
        {R"({"version": 1, "fields": [{"name": "a", "row": 0, "col": 70, "width": 11, "height": 1}]})",
         "a does not fit the screen"},
        {R"({"version": 1, "fields": [{"name": "a", "row": 20, "col": 0, "width": 1, "height": 4}]})",
         "a does not fit the screen"},
        {R"({"version": 1, "fields": [{"name": "a", "row": 0, "col": 0, "width": 0, "height": 1}]})",
         "a does not fit the screen"},
        {R"({"version": 1, "fields": [{"name": "a", "row": 0, "col": 0, "width": 99999999999, "height": 1}]})",
         "a does not fit the screen"},
        // What F2 refuses: a field over another, the same rectangle twice.
        {R"({"version": 1, "fields": [{"name": "a", "row": 2, "col": 5, "width": 4, "height": 2},)"
         R"({"name": "b", "row": 2, "col": 5, "width": 4, "height": 2}]})",
         "b overlaps a"},
        {R"({"version": 1, "fields": [{"name": "a", "row": 2, "col": 5, "width": 4, "height": 2},)"
         R"({"name": "b", "row": 3, "col": 8, "width": 1, "height": 1}]})",
         "b overlaps a"},
        {R"({"version": 1, "fields": []} {"version": 1, "fields": []})",
         "something other than white space follows its JSON value"},
        {R"({"version": 1, "fields": []}x)", "something other than white space follows its JSON value"},
    };
    for (const Refused& c : cases) {
        // A new string for each case, so a message left by the one before cannot make this one
        // pass.
        std::string fault;
        EXPECT_FALSE(parse_fields_sidecar(c.bytes, &fault).has_value()) << c.bytes;
        EXPECT_EQ(fault, c.fault) << c.bytes;
    }
}

// Fields side by side touch without overlapping; white space may follow the
// value, a NUL may not, nor more than 1 MiB in all.
TEST(FieldsSidecar, TakesNeighboursAndTrailingSpaceButNoNulOrOverAMebibyte) {
    // a covers rows 2 to 3 and columns 5 to 8. b starts at column 9, just right of it, and c at
    // row 4, just below, so an overlap test off by one in either direction would refuse them.
    const std::string neighbours =
        R"({"version": 1, "fields": [{"name": "a", "row": 2, "col": 5, "width": 4, "height": 2},)"
        R"({"name": "b", "row": 2, "col": 9, "width": 1, "height": 1},)"
        R"({"name": "c", "row": 4, "col": 5, "width": 4, "height": 1}]})";
    std::string fault;
    const auto taken = parse_fields_sidecar(neighbours + " \r\n\t\n", &fault);
    ASSERT_TRUE(taken.has_value()) << fault;
    EXPECT_EQ(taken->size(), 3u);
    using namespace std::string_literals;
    // The s suffix keeps the NUL and what follows it. As a plain literal it would end at the NUL
    // and append nothing, leaving valid input that parses.
    EXPECT_FALSE(parse_fields_sidecar(neighbours + "\0garbage"s, &fault).has_value());
    EXPECT_EQ(fault, "something other than white space follows its JSON value");
    // Only spaces are added, which the parser takes after the value, so nothing but the size can
    // be the reason to refuse it. The fields in front push the total over the limit.
    const std::string large = neighbours + std::string(FIELDS_SIDECAR_MAX_BYTES, ' ');
    EXPECT_FALSE(parse_fields_sidecar(large, &fault).has_value());
    EXPECT_EQ(fault, "it is larger than 1 MiB");
}

// Only the presence of the key in a JSON object counts, not its value: version 7 is recognised
// here although parse_fields_sidecar refuses it. Text that is not JSON gives false, and so does an
// array that merely holds the word as a string.
TEST(FieldsSidecar, KnowsItsOwnFilesByTheVersionKey) {
    EXPECT_TRUE(fields_sidecar_has_version(R"({"version": 7})"));
    EXPECT_FALSE(fields_sidecar_has_version(R"({"fields": []})"));
    EXPECT_FALSE(fields_sidecar_has_version("notes someone wrote"));
    EXPECT_FALSE(fields_sidecar_has_version(R"(["version"])"));
}

}  // namespace
