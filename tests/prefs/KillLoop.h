#pragma once
// Crash testing for the file store: a child process counts up in the store, flushing each value,
// and is killed with SIGKILL at random moments; after every kill the store must load the last
// value the child reported as written, or the one after it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/PreferenceFile.h"

namespace prefs_support {

inline constexpr const char* COUNTER_KEY = "COUNTER";

struct KillLoopReport {
    int Kills = 0;
    // Loads after a kill that were clean and held the last reported value or the next one.
    int LoadsOk = 0;
    // Kills that came after the child had reported at least one write in that round.
    int KillsAfterWrites = 0;
    int WritesReported = 0;
    int FinalCounter = 0;
    std::vector<std::string> Failures;
};

// Runs in the forked child until it is killed; never returns.
[[noreturn]] inline void CountInStoreForever(const std::filesystem::path& folder, int reportFd) {
    try {
        eng::Log::SetEcho(false);
        eng::FilePreferenceStore store(folder);
        int counter = store.GetInt(COUNTER_KEY, 0);
        for (;;) {
            ++counter;
            store.SetInt(COUNTER_KEY, counter);
            if (!store.Flush()) _exit(3);
            // Writes up to PIPE_BUF bytes are atomic, so the parent never sees half a number.
            if (::write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) _exit(4);
        }
    } catch (...) {
        _exit(5);
    }
}

// The names a killed writer may leave: the file, its backup, and the temp files of a save that
// was cut short. A file set aside as corrupt means a kill left something unreadable.
inline bool IsStoreFile(const std::string& name) {
    return name == "prefs.json" || name == "prefs.json.bak" || name == "prefs.json.tmp" ||
           name == "prefs.json.bak.tmp";
}

// After a kill the backup is whole and one save behind the file, or level with it when the kill
// fell between refreshing the backup and renaming the new file in.
inline std::string CheckBackup(const eng::FilePreferenceStore& store, int loaded) {
    std::ifstream in(store.BackupPath(), std::ios::binary);
    if (!in) return loaded >= 2 ? "no backup after " + std::to_string(loaded) + " writes" : "";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto values = eng::ParsePreferenceFile(bytes, &error);
    if (!values) return "the backup " + error;
    int backup = values->GetInt(COUNTER_KEY, 0);
    if (backup != loaded && backup != loaded - 1)
        return "the backup holds " + std::to_string(backup) + " beside " + std::to_string(loaded);
    return "";
}

// Forks a child that runs body(reportFd), which never returns, with a pipe back to the parent.
// Returns the child's pid and sets readFd to the pipe's reading end; on failure returns -1 with
// what failed, leaving nothing open.
template <typename Body>
pid_t ForkReporting(Body&& body, int& readFd, std::string& failure) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        failure = "pipe failed";
        return -1;
    }
    pid_t child = ::fork();
    if (child < 0) {
        failure = "fork failed";
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        ::close(fds[0]);
        body(fds[1]);
        ::_exit(1);  // not reached: the body never returns
    }
    ::close(fds[1]);
    readFd = fds[0];
    return child;
}

inline KillLoopReport RunKillLoop(const std::filesystem::path& folder, int kills, std::uint32_t seed,
                                  std::chrono::microseconds maxDelay) {
    static constexpr size_t MAX_FAILURES_KEPT = 10;
    KillLoopReport report;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, maxDelay.count());
    // What the store held after the previous kill; nothing is on disk before the first write.
    int known = 0;
    auto fail = [&](int round, const std::string& what) {
        if (report.Failures.size() < MAX_FAILURES_KEPT)
            report.Failures.push_back("kill " + std::to_string(round) + ": " + what);
    };

    for (int round = 0; round < kills; ++round) {
        int readFd = -1;
        std::string failure;
        pid_t child =
            ForkReporting([&](int reportFd) { CountInStoreForever(folder, reportFd); }, readFd, failure);
        if (child < 0) {
            fail(round, failure);
            break;
        }
        int lastReported = -1;
        int value = 0;
        // Most kills wait for the writer's first finished write, so they land among the writes even
        // on a busy machine; one in four strikes during start-up.
        if (random() % 4 != 0) {
            pollfd ready{readFd, POLLIN, 0};
            if (::poll(&ready, 1, 5000) == 1 &&
                ::read(readFd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
                lastReported = value;
                ++report.WritesReported;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++report.Kills;

        ssize_t count;
        while ((count = ::read(readFd, &value, sizeof value)) == static_cast<ssize_t>(sizeof value)) {
            lastReported = value;
            ++report.WritesReported;
        }
        ::close(readFd);
        if (lastReported >= 0) ++report.KillsAfterWrites;
        if (!WIFSIGNALED(status)) {
            fail(round, "the writer stopped by itself with status " + std::to_string(WEXITSTATUS(status)));
            continue;
        }

        // The written value may be one past the last report: killed between flush and report.
        int floor = lastReported >= 0 ? lastReported : known;
        eng::LogCapture log;
        eng::FilePreferenceStore store(folder);
        bool hasValue = store.HasKey(COUNTER_KEY);
        int loaded = store.GetInt(COUNTER_KEY, 0);
        if (!log.Lines().empty()) {
            fail(round, "loading logged \"" + log.Texts().front() + "\"");
        } else if (!hasValue && floor != 0) {
            fail(round, "the store lost its counter; expected at least " + std::to_string(floor));
        } else if (loaded != floor && loaded != floor + 1) {
            fail(round, "loaded " + std::to_string(loaded) + ", expected " + std::to_string(floor) + " or " +
                            std::to_string(floor + 1));
        } else if (std::string problem = CheckBackup(store, loaded); !problem.empty()) {
            fail(round, problem);
        } else {
            ++report.LoadsOk;
        }
        known = loaded;
    }
    report.FinalCounter = known;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!IsStoreFile(entry.path().filename().string()))
            fail(report.Kills, "a file that is not the store's own: " + entry.path().string());
    }
    // One finished save clears what the kills left half done.
    {
        eng::FilePreferenceStore store(folder);
        store.SetInt(COUNTER_KEY, known + 1);
        if (!store.Flush()) fail(report.Kills, "the save after the last kill failed");
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name != "prefs.json" && name != "prefs.json.bak")
            fail(report.Kills, "left behind after a finished save: " + name);
    }
    return report;
}

}  // namespace prefs_support
