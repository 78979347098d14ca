// The bash completion offers after --export exactly the formats the program
// has: a format added to the table and forgotten in the completion (or one
// renamed) fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "screenfile/screenfile.h"

#ifndef SCREENWRIGHT_SOURCE_DIR
#error "SCREENWRIGHT_SOURCE_DIR must be defined by the build"
#endif

namespace {

// The words of the compgen -W list in the branch for `option`.
std::set<std::string> completed_words(const std::string& script, const std::string& option) {
    const std::size_t branch = script.find(option + ")");
    if (branch == std::string::npos) return {};
    const std::string marker = "compgen -W '";
    const std::size_t start = script.find(marker, branch);
    if (start == std::string::npos) return {};
    const std::size_t first = start + marker.size();
    const std::size_t end = script.find('\'', first);
    std::istringstream words(script.substr(first, end - first));
    std::set<std::string> out;
    for (std::string w; words >> w;) out.insert(w);
    return out;
}

TEST(CompletionTest, OffersEveryExportFormatAndNoOther) {
    std::ifstream file(SCREENWRIGHT_SOURCE_DIR "/completion/screenwright");
    ASSERT_TRUE(file) << "completion/screenwright cannot be read";
    std::stringstream script;
    script << file.rdbuf();

    std::set<std::string> formats;
    for (const ExportFormat& format : export_formats()) formats.insert(format.name);
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(completed_words(script.str(), "--export"), formats);
}

}  // namespace
