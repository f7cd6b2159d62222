#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;

// One write of the stream: kinds take turns, and every fourth write overwrites one key, so both new
// keys and rewritten keys are checked.
std::string KeyOf(int round, int i) {
    if (i % 4 == 3)
        return fmt::format("round{}.last", round);
    return fmt::format("round{}.key{}", round, i);
}

void WriteStep(int round, int i) {
    switch (i % 4) {
        case 0:
            KeyValueStore::SetInt(KeyOf(round, i), i * 31 + round);
            break;
        case 1:
            KeyValueStore::SetFloat(KeyOf(round, i), static_cast<float>(i) + 0.25f);
            break;
        case 2:
            KeyValueStore::SetString(KeyOf(round, i), fmt::format("value {} of round {}", i, round));
            break;
        default:
            KeyValueStore::SetInt(KeyOf(round, i), i);
            break;
    }
}

// Checks every reported write of a round; the rewritten key holds the last reported value or a later one.
void ExpectWrites(int round, int reported) {
    SCOPED_TRACE(fmt::format("round {}, {} writes reported", round, reported));
    int lastRewrite = -1;
    for (int i = 0; i < reported; ++i) {
        switch (i % 4) {
            case 0:
                ASSERT_EQ(KeyValueStore::GetInt(KeyOf(round, i), -1), i * 31 + round) << i;
                break;
            case 1:
                ASSERT_EQ(KeyValueStore::GetFloat(KeyOf(round, i), -1.0f), static_cast<float>(i) + 0.25f)
                    << i;
                break;
            case 2:
                ASSERT_EQ(KeyValueStore::GetString(KeyOf(round, i)),
                          fmt::format("value {} of round {}", i, round))
                    << i;
                break;
            default:
                lastRewrite = i;
                break;
        }
    }
    if (lastRewrite >= 0) {
        EXPECT_GE(KeyValueStore::GetInt(KeyOf(round, lastRewrite), -1), lastRewrite);
    }
}

// The child: opens the store and writes until killed, reporting each finished write's index.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int round, int reportFd) {
    if (!KeyValueStore::Open(dir))
        _exit(2);
    for (int32_t i = 0; i < 10'000'000; ++i) {
        WriteStep(round, i);
        if (write(reportFd, &i, sizeof i) != sizeof i)
            _exit(3);
    }
    _exit(0);
}

// The parent's end of the pipe: counts the 4-byte reports of finished writes.
class ReportPipe {
  public:
    explicit ReportPipe(int fd) : m_fd(fd) {}
    ~ReportPipe() { close(m_fd); }

    // Reads until at least wanted reports arrived, or until the writer's end closes when wanted < 0.
    int ReadUntil(int wanted) {
        char buffer[4096];
        while (wanted < 0 || m_reports < wanted) {
            ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            m_bytes += static_cast<size_t>(n);
            m_reports = static_cast<int>(m_bytes / sizeof(int32_t));
        }
        return m_reports;
    }

  private:
    int m_fd;
    size_t m_bytes = 0;
    int m_reports = 0;
};

class DurabilityTest : public storetest::StoreTest {};

TEST_F(DurabilityTest, WriterKilledAtRandomPointsLosesNoFinishedWrite) {
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> killPoint(1, 4000);
    std::vector<int> reportedPerRound;
    // Round 0 is killed at once, most likely while it is still creating the store.
    const int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        int killAfter = round == 0 ? 0 : killPoint(rng);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(m_dir, round, fds[1]);
        }
        close(fds[1]);
        ReportPipe reports(fds[0]);
        reports.ReadUntil(killAfter);
        kill(child, SIGKILL);
        // Writes reported between the decision and the kill are finished too.
        int reported = reports.ReadUntil(-1);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended early, status " << status;
        reportedPerRound.push_back(reported);
        RecordProperty(fmt::format("round{}_finished_writes", round), reported);

        if (std::filesystem::exists(StoreFile())) {
            EXPECT_EQ(storetest::QuickCheck(StoreFile()), "ok") << "round " << round;
        }
        engine::LogCapture log;
        ASSERT_TRUE(KeyValueStore::Open(m_dir));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "round " << round;
        EXPECT_TRUE(storetest::DamagedFiles(m_dir).empty());
        for (int r = 0; r <= round; ++r)
            ExpectWrites(r, reportedPerRound[r]);
        KeyValueStore::Close();
    }
}

}  // namespace
