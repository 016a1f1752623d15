#include "engine/settings/DataFolderLock.h"

#include "engine/core/Log.h"
#include "tests/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;
using tarvik_test::TempFolder;

// What a second process gets when it asks for the folder.
DataFolderLock::Outcome OutcomeInAnotherProcess(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        DataFolderLock lock;
        ::_exit(static_cast<int>(lock.Acquire(folder)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<DataFolderLock::Outcome>(WEXITSTATUS(status));
}

TEST(DataFolderLock, OneProcessPerFolderUntilItsHolderEnds) {
    TempFolder temp;
    const fs::path folder = temp.Path() / "new" / "data";
    engine::LogCapture capture;
    {
        DataFolderLock lock;
        ASSERT_EQ(lock.Acquire(folder), DataFolderLock::Outcome::held) << "the folder is made when missing";
        EXPECT_EQ(OutcomeInAnotherProcess(folder), DataFolderLock::Outcome::taken);
        EXPECT_EQ(OutcomeInAnotherProcess(temp.Path()), DataFolderLock::Outcome::held) << "another folder is free";
    }
    EXPECT_EQ(OutcomeInAnotherProcess(folder), DataFolderLock::Outcome::held) << "released with its holder";
    EXPECT_EQ(capture.CountErrors(), 0);
}

TEST(DataFolderLock, AFolderThatCannotHoldALockIsPlayedWithoutOne) {
    TempFolder temp;
    TempFolder::WriteBytes(temp.Path() / "file", "x");
    engine::LogCapture capture;
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(temp.Path() / "file" / "data"), DataFolderLock::Outcome::unlocked);
    EXPECT_EQ(capture.CountErrors(), 0) << "the saves report their own failure";
}

} // namespace
