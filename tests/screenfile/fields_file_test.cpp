// The fields' sidecar on the save and load paths: written, left and removed
// beside the text file, and read whole or not at all.
#include <sys/stat.h>
#include <unistd.h>

#include "screenfile_fixture.h"

namespace {

const std::vector<DataField> fields = {{"customer", 3, 10, 10, 1}, {"notes", 5, 0, 80, 2}};

class FieldsFileTest : public ScreenfileTest {
protected:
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

// A sidecar is no file the user named: a symbolic or hard link planted
// under its name is replaced, and what it led to stays as it was. The text
// file the user named still follows its link.
TEST_F(FieldsFileTest, APlantedLinkAtTheSidecarIsReplacedNotWrittenThrough) {
    paint(0, 0, "Name:");
    data_fields = fields;
    make_file("victim.conf", "setting = 1\n");
    make_file("data.txt", "old\r\n");
    ASSERT_EQ(::symlink("data.txt", "order.txt"), 0);
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
        ::unlink("order.txt.fields");
        ASSERT_EQ(hard ? ::link("victim.conf", "order.txt.fields") : ::symlink("victim.conf", "order.txt.fields"), 0);
        save("order.txt", '2');
        EXPECT_EQ(file_bytes("victim.conf"), "setting = 1\n");
        struct stat st {};
        ASSERT_EQ(::lstat("order.txt.fields", &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(file_bytes("order.txt.fields"), format_fields_sidecar(fields));
        EXPECT_EQ(file_bytes("data.txt"), "Name:\r\n") << "the named file's link is followed";
    }
}

// The sidecar is read as its bytes stand: what follows a NUL is seen, and
// one larger than 1 MiB is refused without being read.
TEST_F(FieldsFileTest, ANulOrAHugeSidecarIsRefused) {
    using namespace std::string_literals;
    const std::string good = format_fields_sidecar(fields);
    make_file("nul.txt.fields", good + "\0garbage"s);
    make_file("huge.txt.fields", "");
    ASSERT_EQ(::truncate("huge.txt.fields", 500 << 20), 0);
    const struct {
        const char* text_file;
        const char* fault;
    } cases[] = {
        {"nul.txt", "nul.txt.fields ignored: something other than white space follows its JSON value"},
        {"huge.txt", "huge.txt.fields ignored: it is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_FALSE(read_fields_sidecar(c.text_file, fault).has_value()) << c.text_file;
        EXPECT_EQ(fault, c.fault);
    }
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

// A text file whose name leaves no room for ".fields": the text is saved,
// the failure names the sidecar by its end in one row, and the painting
// stays unsaved, so that leaving still asks.
TEST_F(FieldsFileTest, ASidecarThatCannotBeWrittenLeavesThePaintingUnsaved) {
    const std::string name = std::string(250, 'n') + ".txt";
    auto save_form = [&](std::initializer_list<uint16_t> after) {
        boot();
        ::unlink(name.c_str());
        paint(0, 0, "Name:");
        data_fields = fields;
        note_painting_state(7, false);
        type(name);
        keys({keys::enter, keys::ch('1')});
        keys(after);
    };
    save_form({});
    EXPECT_FALSE(run(ascii_save)) << "the failure waits for a key";
    const std::string headline = cells_text(17, 7, 69);
    EXPECT_EQ(headline.substr(0, 20), "Could not write \"...");
    EXPECT_EQ(headline.substr(headline.find_last_not_of(' ') - 12, 13), ".txt.fields\".") << headline;
    EXPECT_EQ(cells_text(18, 7, 18), "File name too long");

    save_form({keys::ch(' ')});
    ASSERT_TRUE(run(ascii_save));
    EXPECT_EQ(file_bytes(name), "Name:\r\n");
    EXPECT_FALSE(file_exists(name + ".fields"));
    EXPECT_TRUE(painting_changed());

    // Kept beside a name with room: saved.
    boot();
    data_fields = fields;
    note_painting_state(7, false);
    save("form.txt", '1');
    EXPECT_FALSE(painting_changed());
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
