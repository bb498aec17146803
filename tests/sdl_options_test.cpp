// sdl_options_test.cpp -- the program's one list of options and environment variables (options.h)
// against the words that describe it: the man page's OPTIONS and ENVIRONMENT and the README's
// Options and Environment tables name every row of it and nothing it lacks, and the command line
// takes every option it lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "entry/sdl/command_line.h"
#include "entry/sdl/options.h"

namespace {

using Names = std::set<std::string>;

std::vector<std::string> Lines(const char* name) {
    std::ifstream file(std::string(SEAGAME_SOURCE_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// What one piece of text names: options (-h, --data) or environment variables (SEAGAME_DATA).
const std::regex kOptionName("(^|[^A-Za-z0-9_-])(--?[a-z][a-z-]*)");
const std::regex kVariableName("\\b([A-Z][A-Z0-9]*_[A-Z0-9_]+)\\b");
void Collect(const std::string& text, const std::regex& pattern, int group, Names* names) {
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        names->insert((*it)[group].str());
}
void Collect(const std::string& text, bool options, Names* names) {
    Collect(text, options ? kOptionName : kVariableName, options ? 2 : 1, names);
}

// The names in the tags (the line after each .TP) of a man page's section.
Names ManSection(const std::vector<std::string>& page, const std::string& section, bool options) {
    Names names;
    bool inside = false, tag = false;
    for (std::string line : page) {
        if (line.rfind(".SH", 0) == 0) inside = line == ".SH " + section;
        if (!inside) continue;
        if (tag) {
            for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
            Collect(line.substr(line.find(' ') + 1), options, &names);
        }
        tag = line == ".TP";
    }
    return names;
}

// The names in the first column of the table under a README heading.
Names ReadmeTable(const std::vector<std::string>& readme, const std::string& heading, bool options) {
    Names names;
    bool inside = false;
    for (const std::string& line : readme) {
        if (line.rfind("## ", 0) == 0) inside = line == "## " + heading;
        if (!inside || line.rfind("| ", 0) != 0) continue;
        std::string cell = line.substr(2, line.find(" |", 1) - 2);
        if (cell == "option" || cell == "variable") continue;  // the table's header
        Collect(cell, options, &names);
    }
    return names;
}

Names Listed(const Setting* rows, size_t count) {
    Names names;
    for (size_t i = 0; i < count; i++) {
        names.insert(rows[i].name);
        if (*rows[i].also) names.insert(rows[i].also);
    }
    return names;
}

std::string Join(const Names& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

TEST(SdlOptions, TheManPageAndTheReadmeNameWhatTheListHoldsAndNothingElse) {
    const Names options = Listed(kOptions, kOptionCount);
    const Names environment = Listed(kEnvironment, kEnvironmentCount);
    const std::vector<std::string> page = Lines("dist/sea-scroll.6"), readme = Lines("README.md");
    ASSERT_FALSE(page.empty()) << "no dist/sea-scroll.6 in " << SEAGAME_SOURCE_DIR;
    ASSERT_FALSE(readme.empty()) << "no README.md in " << SEAGAME_SOURCE_DIR;
    struct Case {
        const char* where;
        Names named;
        const Names& listed;
    } cases[] = {
        {"the man page's OPTIONS", ManSection(page, "OPTIONS", true), options},
        {"the man page's ENVIRONMENT", ManSection(page, "ENVIRONMENT", false), environment},
        {"the README's Options", ReadmeTable(readme, "Options", true), options},
        {"the README's Environment", ReadmeTable(readme, "Environment", false), environment},
    };
    for (const Case& c : cases) EXPECT_EQ(Join(c.named), Join(c.listed)) << c.where << " against options.cpp";
}

TEST(SdlOptions, TheCommandLineTakesEveryListedOption) {
    for (size_t i = 0; i < kOptionCount; i++) {
        for (const char* spelling : {kOptions[i].name, kOptions[i].also}) {
            if (!*spelling) continue;
            std::string name = spelling, value = *kOptions[i].value ? "folder" : "";
            std::vector<char*> argv = {(char*)"sea-scroll", &name[0]};
            if (!value.empty()) argv.push_back(&value[0]);
            // --gif makes a picture of a replay, and goes with one.
            std::string play = "--play", recording = "run.rec";
            if (name == "--gif") argv.insert(argv.end(), {&play[0], &recording[0]});
            FILE* out = std::tmpfile();
            FILE* err = std::tmpfile();
            ASSERT_TRUE(out && err);
            CommandLine line;
            int answered = ReadCommandLine((int)argv.size(), argv.data(), &line, out, err);
            EXPECT_TRUE(answered == -1 || answered == 0) << spelling << " was refused with " << answered;
            EXPECT_EQ(std::ftell(err), 0) << spelling << " was answered on standard error";
            std::fclose(out);
            std::fclose(err);
        }
    }
}

}  // namespace
