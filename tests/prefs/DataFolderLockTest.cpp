// One copy of the game per data folder: the lock on the folder, within a process and across two.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/prefs/DataFolderLock.h"
#include "tests/prefs/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using eng::DataFolderLock;
using State = DataFolderLock::State;

// Checks that a DataFolderLock on a folder shuts out a second one: within one process, against a
// forked child, after the lock file is deleted or swapped, and where the lock file or folder
// cannot be had. The tests work in a TempFolder and read the outcome from GetState. Most probes
// are unnamed temporaries that die at the end of their statement, so a probe that does win the
// lock gives it back before the next line runs.
TEST(DataFolderLockTest, SecondLockOnAFolderIsRefusedUntilTheFirstGoes) {
    prefs_support::TempFolder temp;
    const fs::path folder = temp.Path() / "new" / "data";
    // Held by pointer so that reset() can end this lock in the middle of the test.
    auto first = std::make_unique<DataFolderLock>(folder);
    EXPECT_EQ(first->GetState(), State::Held);
    EXPECT_TRUE(fs::exists(folder / DataFolderLock::DEFAULT_FILE_NAME)) << "the folder is made for it";
    EXPECT_EQ(DataFolderLock(folder).GetState(), State::HeldElsewhere);
    EXPECT_EQ(DataFolderLock(temp.Path()).GetState(), State::Held) << "another folder is another lock";
    first.reset();
    EXPECT_EQ(DataFolderLock(folder).GetState(), State::Held);
}

TEST(DataFolderLockTest, AnotherProcessHoldsItUntilItDies) {
    prefs_support::TempFolder temp;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(temp.Path());
        char held = lock.GetState() == State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        // The child must not return into the test runner. It stays here holding the lock until
        // SIGKILL, which runs no destructor, so the last check rests on the system dropping the
        // lock.
        for (;;) ::pause();
    }
    char held = 0;
    // Blocks until the child has tried for the lock, so the probe below cannot run too early.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataFolderLock(temp.Path()).GetState(), State::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(DataFolderLock(temp.Path()).GetState(), State::Held) << "a killed copy leaves no stale lock";
}

// Removing or replacing the lock file while a copy runs does not let a second one in: the folder
// itself is locked too.
TEST(DataFolderLockTest, TheLockFileRemovedOrReplacedUnderARunningCopyStillKeepsASecondOut) {
    for (const char* how : {"removed", "replaced"}) {
        SCOPED_TRACE(how);
        prefs_support::TempFolder temp;
        DataFolderLock first(temp.Path());
        ASSERT_EQ(first.GetState(), State::Held);
        fs::remove(first.FilePath());
        // The new file is a different inode, so a lock on the old file alone would not clash with
        // one taken here.
        if (std::string(how) == "replaced") std::ofstream(first.FilePath()) << "";
        EXPECT_EQ(DataFolderLock(temp.Path()).GetState(), State::HeldElsewhere);
    }
}

TEST(DataFolderLockTest, ALinkOrAPipeUnderTheLockFilesNameIsNotFollowedOrWaitedOn) {
    prefs_support::TempFolder temp;
    const fs::path data = temp.Path() / "data";
    fs::create_directories(data);
    fs::create_symlink(temp.Path() / "elsewhere.lock", data / DataFolderLock::DEFAULT_FILE_NAME);
    {
        DataFolderLock lock(data);
        EXPECT_NE(lock.GetState(), State::Held);
        EXPECT_FALSE(fs::exists(temp.Path() / "elsewhere.lock")) << "nothing made through the link";
    }
    // Removes the link itself, which frees the name for the pipe.
    fs::remove(data / DataFolderLock::DEFAULT_FILE_NAME);
    ASSERT_EQ(::mkfifo((data / DataFolderLock::DEFAULT_FILE_NAME).c_str(), 0644), 0);
    // Opening a pipe can block until its other end is opened, so a wrong open would hang here
    // instead of failing.
    DataFolderLock lock(data);
    EXPECT_EQ(lock.GetState(), State::Unavailable);
    EXPECT_FALSE(lock.Problem().empty());
}

TEST(DataFolderLockTest, FolderThatCannotBeMadeGivesNoLockAndAReason) {
    prefs_support::TempFolder temp;
    // A plain file as parent makes folder creation fail even for root, which permission bits would
    // not.
    std::ofstream(temp.Path() / "blocker") << "x";
    DataFolderLock lock(temp.Path() / "blocker" / "data");
    EXPECT_EQ(lock.GetState(), State::Unavailable);
    EXPECT_FALSE(lock.Problem().empty());
}

}  // namespace
