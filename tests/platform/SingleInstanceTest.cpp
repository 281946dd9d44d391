/*
 * Checks the claim that lets one copy of a program run at a time, on real lock files in the
 * runtime folder or in folders made under /tmp. Several SingleInstance objects with the same name
 * stand for several copies, in one process or across a fork. Acquire decides which of them holds
 * the name; the others use RequestRaise, and the holder sees the request by polling. The last
 * tests look at the folder itself: its owner, its mode and the refusal of a symbolic link.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using plat::SingleInstance;
using Claim = plat::SingleInstance::Claim;

// A name of its own for every test, so parallel runs never meet.
std::string UniqueName(const char* test) {
    // The process id keeps separate runs apart; within one process the same test name gives the
    // same result, so a name can be built again for cleanup.
    return std::string("test-") + test + "-" + std::to_string(getpid());
}

// The lock file outlives its holders by design; tests remove theirs.
class SingleInstanceTest : public ::testing::Test {
protected:
    // The test body's instances are already destroyed here, so no holder of this test still uses
    // the files.
    void TearDown() override {
        const std::string folder = SingleInstance::RuntimeFolder();
        for (const std::string& name : names_) unlink((folder + "/" + name + ".lock").c_str());
    }
    std::string Name(const char* test) {
        names_.push_back(UniqueName(test));
        return names_.back();
    }

private:
    std::vector<std::string> names_;
};

// The request may take a moment to arrive, so this polls up to 100 times, 10 ms apart, about a
// second in all. A true answer uses the request up.
bool RaiseArrives(SingleInstance& holder) {
    for (int i = 0; i < 100; ++i) {
        if (holder.PollRaiseRequest()) return true;
        usleep(10 * 1000);
    }
    return false;
}

TEST_F(SingleInstanceTest, SecondCopySeesTheFirstAndAsksItToRaise) {
    const std::string name = Name("second");
    SingleInstance first(name);
    ASSERT_EQ(first.Acquire(), Claim::Only);
    EXPECT_FALSE(first.PollRaiseRequest());

    SingleInstance second(name);
    ASSERT_EQ(second.Acquire(), Claim::Another);
    EXPECT_FALSE(second.Holds());
    ASSERT_EQ(second.RequestRaise(), 0);
    EXPECT_TRUE(RaiseArrives(first));
    EXPECT_FALSE(first.PollRaiseRequest());  // one request, one raise
}

// The name is built before the fork, since the child's own process id would give another one.
TEST_F(SingleInstanceTest, ForkedCopyReachesTheFirst) {
    const std::string name = Name("forked");
    SingleInstance first(name);
    ASSERT_EQ(first.Acquire(), Claim::Only);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance copy(name);
        const bool ok = copy.Acquire() == Claim::Another && copy.RequestRaise() == 0;
        // The child answers by exit code, and _exit keeps it from running the parent's test
        // teardown.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(RaiseArrives(first));
}

TEST_F(SingleInstanceTest, LockOfADeadCopyDoesNotBlock) {
    const std::string name = Name("stale");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies holding the lock, leaving the lock file and the socket file behind.
        SingleInstance copy(name);
        _exit(copy.Acquire() == Claim::Only ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SingleInstance next(name);
    ASSERT_EQ(next.Acquire(), Claim::Only);
    // The dead copy's leftovers must not hide the new holder: a later copy has to find it and
    // reach it.
    SingleInstance later(name);
    ASSERT_EQ(later.Acquire(), Claim::Another);
    ASSERT_EQ(later.RequestRaise(), 0);
    EXPECT_TRUE(RaiseArrives(next));
}

TEST_F(SingleInstanceTest, ReleaseLetsTheNextCopyIn) {
    const std::string name = Name("release");
    SingleInstance first(name);
    ASSERT_EQ(first.Acquire(), Claim::Only);
    first.Release();
    SingleInstance second(name);
    EXPECT_EQ(second.Acquire(), Claim::Only);
    // A released instance may try again, and now meets the second as holder.
    EXPECT_EQ(first.Acquire(), Claim::Another);
}

TEST_F(SingleInstanceTest, NobodyToRaiseIsAnError) {
    SingleInstance lonely(Name("lonely"), SingleInstance::RuntimeFolder());
    EXPECT_NE(lonely.RequestRaise(), 0);
}

TEST(SingleInstance, RuntimeFolderIsPrivate) {
    const std::string folder = SingleInstance::RuntimeFolder();
    ASSERT_FALSE(folder.empty());
    struct stat info;
    // lstat does not follow links, so a link in the folder's place would fail the directory check.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SingleInstance, OpenFolderIsClosedBeforeUse) {
    char pattern[] = "/tmp/varnholt-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // mkdtemp makes the folder 0700; it is opened to everyone so that Acquire has something to
    // narrow.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    SingleInstance instance(UniqueName("open"), folder);
    ASSERT_EQ(instance.Acquire(), Claim::Only);
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    instance.Release();
    unlink((folder + "/" + UniqueName("open") + ".lock").c_str());
    rmdir(folder.c_str());
}

TEST(SingleInstance, FolderOfALinkIsRefused) {
    char pattern[] = "/tmp/varnholt-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string target = pattern;
    const std::string link = target + "-link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // The link's target is a private folder of this user, so only the link can cause the refusal.
    SingleInstance instance(UniqueName("link"), link);
    EXPECT_EQ(instance.Acquire(), Claim::Failed);
    unlink(link.c_str());
    rmdir(target.c_str());
}

}  // namespace
