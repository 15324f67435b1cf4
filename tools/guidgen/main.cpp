// guidgen <contentDir> [--check]
// Writes <contentDir>/Data/guids from the content tree, or with --check compares it with a fresh
// generation and prints the difference. Exit codes: 0 done / up to date; 1 stale, content
// errors (printed above) or a write failure; 2 bad arguments.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/GuidMap.h"

namespace {
int Usage() {
    std::fprintf(stderr, "usage: guidgen <contentDir> [--check]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path contentDir;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--check") {
            check = true;
        } else if (argument == "--help" || argument == "-h") {
            Usage();
            return 0;
        } else if (!argument.empty() && argument.front() != '-' && contentDir.empty()) {
            contentDir = argument;
        } else {
            return Usage();
        }
    }
    if (contentDir.empty()) return Usage();

    int errors = 0;
    const std::string file = engine::GuidMapFile(contentDir).string();
    if (check) {
        const std::string difference = engine::GuidMapDifference(contentDir, &errors);
        if (!difference.empty()) {
            std::fprintf(stderr, "%s is stale; regenerate it (the \"guids\" build target). Differences:\n%s", file.c_str(),
                         difference.c_str());
            return 1;
        }
        if (errors > 0) {
            std::fprintf(stderr, "%s is up to date, but the content has %d error(s)\n", file.c_str(), errors);
            return 1;
        }
        return 0;
    }
    if (!engine::WriteGuidMap(contentDir, &errors)) return 1;
    if (errors > 0) {
        std::fprintf(stderr, "wrote %s; the content has %d error(s), whose files are left out\n", file.c_str(), errors);
        return 1;
    }
    return 0;
}
