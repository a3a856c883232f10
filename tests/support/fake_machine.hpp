// The machine every unit test runs the program on: in-memory files, registry, environment,
// scripted input and collecting output, with the platform over them.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.hpp"
#include "support/fake_registry.hpp"
#include "support/fakes.hpp"

// Starts empty: no files, no registry keys, no variables (unless given), no input, no console. The output
// collects everything written and never fails, unless a test puts a `FailingOutput(k)` in its
// place. It cannot be copied or moved, as `platform` refers to its members.
struct FakeMachine {
    FakeMachine() = default;
    // A machine whose environment holds `variables`.
    explicit FakeMachine(std::initializer_list<std::pair<const std::string, std::string>> variables)
        : environment(variables) {}
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    FakeFiles files;
    FakeRegistry registry;
    FakeEnvironment environment;
    ScriptInput input;
    FailingOutput output;
    FakeConsole console{output};
    Platform platform{files, registry, environment, input, output, console};
};

// The games that one source (such as add_steam_games) adds to an empty list on `machine`.
template <typename Game>
std::vector<Game> games_found_by(void (*add_games)(const Platform&, std::vector<Game>&), const FakeMachine& machine) {
    std::vector<Game> found;
    add_games(machine.platform, found);
    return found;
}
