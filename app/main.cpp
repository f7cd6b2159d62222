/*
 * Parses the command line, then runs the game unless parsing already gave an exit code.
 */
#include "app/RunOptions.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    app::RunOptions options;
    if (auto exit = app::ParseRunOptions(argc, argv, options))
        return *exit;
    return app::Run(options);
}
