#include "engine/core/BoundedFile.h"

#include "tests/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::BoundedFile;
using tarvik_test::TempFolder;

TEST(BoundedFile, ReadsARegularFileWithinTheLimitAndRefusesEverythingElseAtOnce) {
    TempFolder folder;
    const fs::path small = folder.Path() / "small";
    TempFolder::WriteBytes(small, "12345");
    const fs::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path link = folder.Path() / "link";
    fs::create_symlink(small, link);

    struct Case {
        fs::path file;
        std::size_t limit;
        BoundedFile::Outcome outcome;
        const char* reason;
    };
    const Case cases[] = {
        {small, 5, BoundedFile::Outcome::read, ""},
        {link, 5, BoundedFile::Outcome::read, ""}, // a link to a regular file is that file
        {small, 4, BoundedFile::Outcome::refused, "larger than the limit of 4 bytes"},
        {folder.Path() / "none", 5, BoundedFile::Outcome::missing, "not found"},
        {small / "below", 5, BoundedFile::Outcome::missing, "not found"}, // a file where a folder should be
        // A FIFO with no writer would block a plain open for good.
        {fifo, 5, BoundedFile::Outcome::refused, "not a regular file (a FIFO)"},
        {folder.Path(), 5, BoundedFile::Outcome::refused, "not a regular file (a folder)"},
        // Endless: read until the allocation failed.
        {"/dev/zero", 1 << 20, BoundedFile::Outcome::refused, "not a regular file (a character device)"},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        const BoundedFile::Result result = BoundedFile::Read(c.file, c.limit, text);
        EXPECT_EQ(result.outcome, c.outcome) << c.file;
        EXPECT_EQ(result.reason, c.reason) << c.file;
        EXPECT_EQ(text, c.outcome == BoundedFile::Outcome::read ? "12345" : "") << c.file;
    }
}

} // namespace
