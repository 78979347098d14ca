// The fields' sidecar on the save and load paths: written, left and removed
// beside the text file, and read whole or not at all.
#include "screenfile_fixture.h"

namespace {

const std::vector<DataField> fields = {{"customer", 3, 10, 10, 1}, {"notes", 5, 0, 80, 2}};

class FieldsFileTest : public ScreenfileTest {
protected:
    // F9 through the dialog with `choice` (1 create or append, 2 replace).
    void save(const std::string& name, char choice) {
        type(name);
        keys({keys::enter, keys::ch(choice)});
        ASSERT_TRUE(run(ascii_save));
        expect_no_keys_left();
    }
    void load(const std::string& name) {
        type(name);
        keys({keys::enter});
        ASSERT_TRUE(run(ascii_load));
        expect_no_keys_left();
    }
    // The status line as the next show_status writes it.
    static std::string status_text() {
        show_status("OVERTYPE", "F1 FOR HELP", ' ');
        return cells_text(24, 0, 80);
    }
};

TEST_F(FieldsFileTest, SaveWritesTheSidecarBesideAnUnchangedTextFile) {
    paint(0, 0, "Name:");
    save("plain.txt", '1');
    data_fields = fields;
    save("form.txt", '1');
    EXPECT_EQ(file_bytes("form.txt"), file_bytes("plain.txt"));
    EXPECT_EQ(file_bytes("form.txt.fields"), format_fields_sidecar(fields));
    EXPECT_FALSE(file_exists("plain.txt.fields"));
}

TEST_F(FieldsFileTest, ReplaceWithoutFieldsRemovesOnlyASidecarThisProgramWrote) {
    make_file("ours.txt", "old\r\n");
    make_file("ours.txt.fields", R"({"version": 1, "fields": []})");
    make_file("theirs.txt", "old\r\n");
    make_file("theirs.txt.fields", "notes of another program\n");
    save("ours.txt", '2');
    save("theirs.txt", '2');
    EXPECT_FALSE(file_exists("ours.txt.fields"));
    EXPECT_EQ(file_bytes("theirs.txt.fields"), "notes of another program\n");
}

TEST_F(FieldsFileTest, AnAppendLeavesTheSidecarAndSaysSo) {
    make_file("form.txt", "old\r\n");
    const std::string sidecar = format_fields_sidecar({{"old", 0, 0, 1, 1}});
    make_file("form.txt.fields", sidecar);
    data_fields = fields;
    save("form.txt", '1');
    EXPECT_EQ(file_bytes("form.txt.fields"), sidecar);
    EXPECT_NE(status_text().find("an append leaves form.txt.fields as it was"), std::string::npos);
}

TEST_F(FieldsFileTest, LoadTakesTheSidecarsFields) {
    make_file("form.txt", "Name:\r\n");
    make_file("form.txt.fields", format_fields_sidecar(fields));
    load("form.txt");
    EXPECT_EQ(data_fields, fields);
}

// A sidecar with any fault changes no field, and the message names it.
TEST_F(FieldsFileTest, ABrokenSidecarIsIgnoredWholeAndNamed) {
    const std::pair<const char*, const char*> broken[] = {
        {R"({"version": 1, "fields": [{"name": "a", "row": 1, "col": 0, "width": 5, "height": 1},)"
         R"({"name": "b", "row": 30, "col": 0, "width": 5, "height": 1}]})",
         "form.txt.fields ignored: b lies outside the screen"},
        {"{\"version\": 1, \"fields\": [", "form.txt.fields ignored: it is not JSON"},
    };
    for (const auto& [bytes, message] : broken) {
        SCOPED_TRACE(bytes);
        make_file("form.txt", "Name:\r\n");
        make_file("form.txt.fields", bytes);
        data_fields = {{"kept", 2, 2, 2, 1}};
        load("form.txt");
        EXPECT_EQ(data_fields, (std::vector<DataField>{{"kept", 2, 2, 2, 1}}));
        EXPECT_EQ(cells_text(0, 0, 5), "Name:") << "the text still loads";
        EXPECT_NE(status_text().find(message), std::string::npos) << status_text();
    }
}

}  // namespace
