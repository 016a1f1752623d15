/*
 * Turns the command line into a list of suite names, looks each one up in a fixed table and runs
 * its function, in the order given. With no names, the whole table runs in table order.
 */
#include "bench/Suites.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench {

const std::vector<Suite>& AllSuites() {
    // Built once on first use and kept until exit, so main can hold a pointer to an entry while
    // its suite runs.
    static const std::vector<Suite> suites = {
        {"engine", "engine frame, physics step and allocations per frame", RunEngineSuite},
        {"workload", "fixed synthetic scene of cars, coins, trains and barriers", RunWorkloadSuite},
        {"level", "building one level (four platforms from the template, level 40)", RunLevelSuite},
        {"frame", "logic cost per frame of bot runs through the real main scene", RunFrameSuite},
        {"render", "drawing level 40 in a 540x960 window through a transit", RunRenderSuite},
        {"save", "the frame's cost of saving the settings with every fsync 30 ms slower", RunSaveSuite},
    };
    return suites;
}

} // namespace bench

int main(int argc, char** argv) {
    CLI::App cli{"Tarvik benchmarks: each suite prints one figure per line as `name value unit`."};
    std::vector<std::string> names;
    std::string help = "Suites to run (default: all):";
    for (const auto& suite : bench::AllSuites()) help += " " + suite.name;
    cli.add_option("suites", names, help);
    // On a help request or a parse error this macro returns from main, before a suite has run.
    CLI11_PARSE(cli, argc, argv);

    // A count of 1 shows the benchmark library just the program name, keeping the suite names out
    // of its own flag parsing.
    int bargc = 1;
    benchmark::Initialize(&bargc, argv);
    engine::Log::SetInfoEnabled(false);
    if (names.empty())
        for (const auto& suite : bench::AllSuites()) names.push_back(suite.name);
    for (const auto& name : names) {
        const bench::Suite* found = nullptr;
        for (const auto& suite : bench::AllSuites())
            if (suite.name == name) found = &suite;
        if (!found) {
            std::fprintf(stderr, "tarvik-bench: unknown suite '%s'\n", name.c_str());
            // Names are checked as they are reached, so suites listed before an unknown one have
            // already run and printed.
            return 2;
        }
        std::printf("# %s: %s\n", found->name.c_str(), found->about.c_str());
        found->run();
    }
    return 0;
}
