// command_line.cpp -- --data, --record, --play, --timedemo, --gif, --help, --version and the hint for
// anything else; the help prints the options and the environment from their list (options.h).
#include "entry/sdl/command_line.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "entry/sdl/options.h"

#include "common/printable.h"
#include "common/record.h"

namespace {

// The widest line of the help.
constexpr size_t kHelpWidth = 79;

// "--data DIR", "-h, --help", "SEAGAME_WINDOWED=N": a row as the help names it.
std::string Label(const Setting& row, char joiner) {
    std::string label = *row.also ? std::string(row.also) + ", " + row.name : row.name;
    if (*row.value) label += joiner + std::string(row.value);
    return label;
}

// The usage line: each option with a value in brackets, then those that stand alone, as one choice;
// wrapped to the help's width under the program's name.
void PrintUsage(FILE* out) {
    std::string alone;
    std::vector<std::string> parts;
    for (size_t i = 0; i < kOptionCount; i++) {
        const Setting& row = kOptions[i];
        bool standsAlone = !std::strcmp(row.name, "--help") || !std::strcmp(row.name, "--version");
        if (!standsAlone)
            parts.push_back("[" + Label(row, ' ') + "]");
        else
            alone += (alone.empty() ? "" : " | ") + std::string(row.name);
    }
    if (!alone.empty()) parts.push_back("[" + alone + "]");
    std::string line = std::string("usage: ") + g_program.name;
    const size_t indent = line.size() + 1;
    for (const std::string& part : parts) {
        if (line.size() + 1 + part.size() > kHelpWidth && line.size() > indent) {
            std::fprintf(out, "%s\n", line.c_str());
            line.assign(indent - 1, ' ');
        }
        line += " " + part;
    }
    std::fprintf(out, "%s\n", line.c_str());
}

// A heading, then each row's label and its words, wrapped to the help's width beside the labels.
void PrintRows(FILE* out, const char* heading, const Setting* rows, size_t count, char joiner) {
    size_t column = 0;
    for (size_t i = 0; i < count; i++) column = std::max(column, Label(rows[i], joiner).size());
    column += 4;
    std::fprintf(out, "\n%s\n", heading);
    for (size_t i = 0; i < count; i++) {
        std::string line = "  " + Label(rows[i], joiner);
        const char* word = rows[i].help;
        while (*word) {
            size_t length = std::strcspn(word, " ");
            if (line.size() < column) {
                line.resize(column, ' ');
            } else if (line.size() + 1 + length > kHelpWidth) {
                std::fprintf(out, "%s\n", line.c_str());
                line.assign(column, ' ');
            } else {
                line += ' ';
            }
            line.append(word, length);
            word += length;
            while (*word == ' ') word++;
        }
        std::fprintf(out, "%s\n", line.c_str());
    }
}

// How a run is recorded for a report, after the options the help lists; %s is the program's name.
const char kHelpRecordings[] =
    "\n"
    "A recording that is damaged, or was made by another version or with other data files, is\n"
    "refused with status 2. To report a fault: %s --record run.rec, make it happen, end the\n"
    "run, and send run.rec; %s --play run.rec shows it again.\n";

// An answer that could not be written (a full disk, say) is a failure, and said so.
int Written(FILE* out, FILE* err) {
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    std::fprintf(err, "%s: could not write to standard output\n", g_program.name);
    return 1;
}

// The field for --record, --play or --timedemo (alone or with =FILE), or null for another word.
const char** RecordingOption(const char* arg, CommandLine* line) {
    static const struct {
        const char* name;
        const char* CommandLine::*field;
    } kRecordingOptions[] = {{"--record", &CommandLine::record},
                             {"--play", &CommandLine::play},
                             {"--timedemo", &CommandLine::timedemo}};
    for (const auto& option : kRecordingOptions) {
        size_t length = std::strlen(option.name);
        if (std::strncmp(arg, option.name, length) == 0 && (arg[length] == '\0' || arg[length] == '='))
            return &(line->*option.field);
    }
    return nullptr;
}

int Unknown(const char* argument, FILE* err) {
    std::fprintf(err, "%s: unknown argument '%s'; try '%s --help'\n", g_program.name,
                 PrintableName(argument).c_str(), g_program.name);
    return 2;
}

}  // namespace

int ReadCommandLine(int argc, char** argv, CommandLine* line, FILE* out, FILE* err) {
    // --help and --version each stand alone: a second of them is as unknown as any other word.
    const char* alone = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--data") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(err, "%s: --data needs a folder; try '%s --help'\n", g_program.name,
                             g_program.name);
                return 2;
            }
            line->data = argv[++i];
        } else if (std::strncmp(arg, "--data=", 7) == 0) {
            line->data = arg + 7;
        } else if (std::strcmp(arg, "--watch") == 0) {
            line->watch = true;
        } else if (std::strncmp(arg, "--gif", 5) == 0 && (arg[5] == '\0' || arg[5] == '=')) {
            if (line->gif) {
                std::fprintf(err, "%s: --gif goes once; try '%s --help'\n", g_program.name, g_program.name);
                return 2;
            }
            line->gif = arg[5] == '=' ? arg + 6 : i + 1 < argc ? argv[++i] : nullptr;
            if (!line->gif || !*line->gif) {
                std::fprintf(err, "%s: --gif needs a file; try '%s --help'\n", g_program.name,
                             g_program.name);
                return 2;
            }
        } else if (const char** recording = RecordingOption(arg, line)) {
            if (line->record || line->play || line->timedemo) {
                std::fprintf(err, "%s: --record, --play and --timedemo go one at a time; try '%s --help'\n",
                             g_program.name, g_program.name);
                return 2;
            }
            const char* equals = std::strchr(arg, '=');
            if (equals) {
                *recording = equals + 1;
            } else if (i + 1 < argc) {
                *recording = argv[++i];
            }
            if (!*recording || !**recording) {
                std::fprintf(err, "%s: %.*s needs a file; try '%s --help'\n", g_program.name,
                             equals ? (int)(equals - arg) : (int)std::strlen(arg), arg, g_program.name);
                return 2;
            }
        } else if (!alone && (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h") ||
                              !std::strcmp(arg, "--version"))) {
            alone = arg;
        } else {
            return Unknown(arg, err);
        }
    }
    if (line->gif && !line->play && !line->timedemo && !alone) {
        std::fprintf(err, "%s: --gif goes with --play or --timedemo; try '%s --help'\n", g_program.name,
                     g_program.name);
        return 2;
    }
    if (alone && std::strcmp(alone, "--version") == 0) {
        std::fprintf(out, "%s %s\n", g_program.title, g_program.version);
        return Written(out, err);
    }
    line->help = alone != nullptr;
    return -1;
}

const char* ProgramVersion() {
    return g_program.version;
}

int PrintHelp(const FolderChoice& folders, FILE* out, FILE* err) {
    std::fputs(g_program.helpIntro, out);
    PrintUsage(out);
    PrintRows(out, "Options:", kOptions, kOptionCount, ' ');
    std::fprintf(out, kHelpRecordings, g_program.name, g_program.name);
    std::fputs(g_program.helpKeys, out);
    std::fprintf(out, "  now     reads from %s (%s)\n", PrintableName(folders.data.c_str()).c_str(),
                 DataSourceName(folders.source));
    if (folders.withoutLog) {
        std::fputs("          writes no debug.txt: there is no home folder to keep it in\n", out);
    } else {
        const std::string& logFolder = folders.log.empty() ? folders.data : folders.log;
        std::fprintf(out, "          writes %s/debug.txt\n", PrintableName(logFolder.c_str()).c_str());
    }
    PrintRows(out, "Environment:", kEnvironment, kEnvironmentCount, '=');
    return Written(out, err);
}
