/*
 * Takes a folder's lock in the test's own process, then forks a child that asks for the same
 * folder, because a second lock object in one process would not show what a second game gets. The
 * child's outcome travels back as its exit status. The parent's lock has to stay in scope while
 * the child asks, so the tests use the lifetime of a local object to decide when the folder is
 * free.
 */
#include "engine/settings/DataFolderLock.h"

#include "engine/core/Log.h"
#include "tests/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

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
        // With a sink that drops its lines, the child's logging goes nowhere, and the error counts
        // in the tests speak for the parent's attempts only.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        DataFolderLock lock;
        ::_exit(static_cast<int>(lock.Acquire(folder)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit status carries eight bits, so the outcome values must stay within 0 to 255 to come
    // back unchanged.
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
        // This is the grandparent of the locked folder: holding new/data must not lock the folders
        // above it.
        EXPECT_EQ(OutcomeInAnotherProcess(temp.Path()), DataFolderLock::Outcome::held) << "another folder is free";
    }
    EXPECT_EQ(OutcomeInAnotherProcess(folder), DataFolderLock::Outcome::held) << "released with its holder";
    EXPECT_EQ(capture.CountErrors(), 0);
}

TEST(DataFolderLock, AFolderThatCannotHoldALockIsPlayedWithoutOne) {
    TempFolder temp;
    // A regular file as the parent makes creating the folder fail even for root, which permission
    // bits would not.
    TempFolder::WriteBytes(temp.Path() / "file", "x");
    engine::LogCapture capture;
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(temp.Path() / "file" / "data"), DataFolderLock::Outcome::unlocked);
    EXPECT_EQ(capture.CountErrors(), 0) << "the saves report their own failure";
}

// Whatever is in the folder, at whatever name (the name an older lock file had included), the folder
// is locked: a folder or a link in the way must not let two games play on one folder.
struct InTheWay {
    const char* name;
    std::function<void(const fs::path& folder)> plant;
};

void PrintTo(const InTheWay& c, std::ostream* out) { *out << c.name; }

const InTheWay inTheWay[] = {
    {"Nothing", [](const fs::path&) {}},
    {"AFolderAtTheLockName", [](const fs::path& folder) { fs::create_directory(folder / "tarvik.lock"); }},
    {"ALinkToAFolder", [](const fs::path& folder) { fs::create_directory_symlink(folder.parent_path(), folder / "tarvik.lock"); }},
    {"ALinkToAMissingFile", [](const fs::path& folder) { fs::create_symlink(folder / "missing", folder / "tarvik.lock"); }},
    {"AReadOnlyLockFile",
     [](const fs::path& folder) {
         // The bytes go in before the permissions are taken away, since afterwards only root could
         // open the file.
         TempFolder::WriteBytes(folder / "tarvik.lock", "");
         fs::permissions(folder / "tarvik.lock", fs::perms::none);
     }},
};

class DataFolderLockInTheWayTest : public ::testing::TestWithParam<InTheWay> {};

TEST_P(DataFolderLockInTheWayTest, TheSecondGameIsKeptOut) {
    TempFolder temp;
    const fs::path folder = temp.Path() / "data";
    fs::create_directory(folder);
    ASSERT_NO_FATAL_FAILURE(GetParam().plant(folder));
    engine::LogCapture capture;
    DataFolderLock lock;
    ASSERT_EQ(lock.Acquire(folder), DataFolderLock::Outcome::held);
    EXPECT_EQ(OutcomeInAnotherProcess(folder), DataFolderLock::Outcome::taken);
    // Through a link to the folder, it is the same folder.
    fs::create_directory_symlink(folder, temp.Path() / "link");
    // The first lock is still in scope here.
    EXPECT_EQ(OutcomeInAnotherProcess(temp.Path() / "link"), DataFolderLock::Outcome::taken);
    EXPECT_EQ(capture.CountErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataFolderLockInTheWayTest, ::testing::ValuesIn(inTheWay),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
