// Writes the initial save record: gatehold_generate_save OUT [--test-mode]
// (the same generator as "gatehold generate-save"; used to refresh content/quorInit.json).

#include "game/SaveGenerator.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    bool testMode = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--test-mode")
            testMode = true;
        else
            paths.push_back(arg);
    }
    if (paths.size() != 1) {
        std::fprintf(stderr, "usage: %s OUT [--test-mode]\n", argv[0]);
        return 2;
    }
    return runGenerateSave(paths.front(), testMode);
}
