// The key wait of -p on a real terminal: whatever ends it, a key or
// Ctrl-C, the terminal keeps its echo and line editing.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/fixtures.h"

namespace tarvik {
namespace {

constexpr const char* kPrompt = "Press any key to exit.";

// A pseudo-terminal whose far end is the program's controlling terminal,
// 80 columns wide.
class TerminalRun {
  public:
    explicit TerminalRun(const std::vector<std::string>& args) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
            return;
        }
        std::vector<char*> argv{const_cast<char*>(TARVIK_BINARY)};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, STDIN_FILENO);
            dup2(slave_, STDOUT_FILENO);
            dup2(slave_, STDERR_FILENO);
            execv(TARVIK_BINARY, argv.data());
            _exit(127);
        }
    }
    ~TerminalRun() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            close(master_);
            close(slave_);
        }
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    bool Started() const { return pid_ > 0; }

    // Reads the screen until the text appears or time runs out.
    bool WaitForText(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (screen_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            pollfd p{master_, POLLIN, 0};
            char buf[256];
            if (poll(&p, 1, 100) > 0) {
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n <= 0) {
                    return false;
                }
                screen_.append(buf, static_cast<std::size_t>(n));
            }
        }
        return true;
    }

    // Everything the program writes until it ends (the terminal reports an
    // error once no program holds it open), within a bound.
    std::string ReadToEnd() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        char buf[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n <= 0) {
                    break;
                }
                screen_.append(buf, static_cast<std::size_t>(n));
            } else if (reaped_ || waitpid(pid_, &status_, WNOHANG) == pid_) {
                reaped_ = true;
                // Whatever the program wrote before it ended is still to read.
                if (poll(&p, 1, 0) <= 0) {
                    break;
                }
            }
        }
        return screen_;
    }

    int Status() {
        if (!reaped_) {
            waitpid(pid_, &status_, 0);
            reaped_ = true;
        }
        return status_;
    }

    bool Type(const std::string& keys) {
        return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    }

    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }

    termios Mode() const {
        termios mode{};
        tcgetattr(slave_, &mode);
        return mode;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::string screen_;
};

TEST(Terminal, TheKeyWaitLeavesEchoAndLineEditingOn) {
    const std::string dir = test::MakeTempFolder("terminal");
    ASSERT_TRUE(test::WriteJpeg(dir + "photo.jpg", {}));
    const struct {
        const char* name;
        const char* keys;
        int exitCode;
    } cases[] = {
        {"a key", "x", 0},
        {"Ctrl-C", "\x03", 128 + SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalRun run({"-p", "-q", "-i", dir + "photo.jpg"});
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForText(kPrompt));
        // The prompt is printed just before the mode changes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(run.Type(c.keys));
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        const termios mode = run.Mode();
        EXPECT_NE(mode.c_lflag & ECHO, 0u);
        EXPECT_NE(mode.c_lflag & ICANON, 0u);
    }
}

// A run of several files keeps one line on the terminal with how many are
// done of how many and the name in hand, redrawn in place and gone at the
// end; never for one file, never when quiet, never into a pipe.
TEST(Terminal, ProgressLineOfARunOfSeveralFiles) {
    constexpr std::string_view kErase = "\r\x1b[K";
    const std::string dir = test::MakeTempFolder("progress");
    ASSERT_EQ(mkdir((dir + "pics").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "out").c_str(), 0755), 0);
    for (int i = 0; i < 12; ++i) {
        // Names longer than the terminal is wide: the line is cut to fit.
        ASSERT_TRUE(
            test::WriteJpeg(dir + "pics/photo" + std::string(90, 'x') + std::to_string(i) + ".jpg",
                            {.Width = 1600, .Height = 1200}));
    }
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool progress;
    } cases[] = {
        {"several files", {"-i", dir + "pics", "-o", dir + "out"}, true},
        {"several files, debug lines between", {"-d", "-i", dir + "pics", "-o", dir + "out"}, true},
        {"quiet", {"-q", "-i", dir + "pics", "-o", dir + "out"}, false},
        {"one file",
         {"-i", dir + "pics/photo" + std::string(90, 'x') + "1.jpg", "-o", dir + "out"},
         false},
    };
    // Each file takes long enough that the line is drawn on any machine.
    const std::vector<std::string> slow = {"--width=200", "--width-unit=percent", "--height=200",
                                           "--height-unit=percent", "--resize-algorithm=lanczos"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), slow.begin(), slow.end());
        TerminalRun run(args);
        ASSERT_TRUE(run.Started());
        const std::string screen = run.ReadToEnd();
        const int status = run.Status();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << screen;
        const std::size_t shown = screen.find(" of 12 done: ");
        EXPECT_EQ(shown != std::string::npos, c.progress) << screen;
        EXPECT_EQ(screen.find(kErase) != std::string::npos, c.progress) << screen;
        if (c.progress) {
            // The last drawing is erased before the totals.
            const std::size_t lastDrawn = screen.rfind(" of 12 done: ");
            const std::size_t lastErased = screen.rfind(kErase);
            EXPECT_GT(lastErased, lastDrawn);
            EXPECT_LT(lastErased, screen.find("Conversion complete"));
            // No drawing of it is wider than the terminal (the lines printed
            // between drawings are as long as they are).
            for (std::size_t at = screen.find(kErase); at != std::string::npos;
                 at = screen.find(kErase, at + 1)) {
                const std::size_t begin = at + kErase.size();
                const std::size_t end = screen.find_first_of("\r\n", begin);
                const std::string drawn = screen.substr(begin, end - begin);
                if (drawn.find(" of 12 done: ") != std::string::npos) {
                    EXPECT_LT(drawn.size(), 80u) << drawn;
                }
            }
        }
    }
    // Into a pipe: the lines alone.
    const test::RunResult piped = test::RunTarvik({"-i", dir + "pics", "-o", dir + "out"});
    EXPECT_EQ(piped.ExitCode, 0);
    EXPECT_EQ(piped.Err, "");
}

}  // namespace
}  // namespace tarvik
