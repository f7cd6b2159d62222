#!/bin/sh
# Builds the test ad network with ThreadSanitizer and runs a small driver: ad events delivered by the
# network's worker thread write state the main loop reads after each pump, and work handed to the
# main-loop queue runs there. Any data race fails the run. Usage: tsan_network.sh SOURCE_DIR BUILD_DIR
set -e
src=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat > "$out/driver.cpp" <<'CPP'
#include <cstdio>
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "platform/ads/AdNetwork.h"
using platform::ads::AdNetwork;
int main() {
    engine::Log::SetEchoToStderr(false);
    engine::Engine::Reset(1);
    AdNetwork& net = AdNetwork::Get();
    net.Restart(platform::ads::NetworkSettings{}, true);
    int status = 0;      // written by the worker's events
    int mainLoop = 0;    // written by the main-loop queue
    double now = 0.0;
    for (int frame = 0; frame < 2000; ++frame) {
        net.Post(0.01 * (frame % 5), [&] {
            ++status;
            net.RunOnMainLoop([&] { ++mainLoop; });
        });
        now += 1.0 / 60.0;
        net.Pump(now);
        if (status < 0)
            return 2;
    }
    net.Pump(now + 10.0);
    net.Pump(now + 10.0);
    std::printf("events %d, main-loop actions %d\n", status, mainLoop);
    return status == 2000 && mainLoop == 2000 ? 0 : 1;
}
CPP
clang++-14 -std=c++20 -g -O1 -fsanitize=thread -I"$src" -I"$build/layer-include/engine" \
    "$out/driver.cpp" "$src/platform/ads/AdNetwork.cpp" "$build/engine/libengine.a" \
    -lfmt -lsqlite3 -lpthread -o "$out/driver"
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$out/driver"
