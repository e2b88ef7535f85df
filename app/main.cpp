// edgecart: the game's executable. See Options.cpp for the command line.

#include "GameApp.h"
#include "Log.h"
#include "Options.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ec::Options options = ec::ParseOptions(args);
    // Tested before help, so a bad option next to --help still exits with 2.
    if (!options.error.empty()) {
        // The message quotes raw arguments, whose control characters could otherwise act on the
        // terminal.
        std::fprintf(stderr, "edgecart: %s\n\n%s", ec::EscapeControlCharacters(options.error).c_str(),
                     ec::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", ec::Usage().c_str());
        return 0;
    }
    return ec::RunGame(options);
}
