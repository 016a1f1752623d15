#include "tests/QuietLog.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Appended after the result printer, so it hears of a test's end first and its verdict counts.
    ::testing::UnitTest::GetInstance()->listeners().Append(new tarvik_test::QuietLog);
    return RUN_ALL_TESTS();
}
