#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Suite {
    std::string name;
    std::string about;
    std::function<void()> run;
};

// Every suite of tarvik-bench, in the order `tarvik-bench` with no arguments runs them.
const std::vector<Suite>& AllSuites();

void RunEngineSuite();
void RunWorkloadSuite();
void RunLevelSuite();
void RunFrameSuite();
void RunRenderSuite();
void RunSaveSuite();

} // namespace bench
