// The simulator as a child process (`hvsim serve`), for tests that play an
// outage: it can be killed with SIGKILL at the moment a request line of its
// log appears (the log is on its stderr, one line per request, written once
// the request is answered), and started again on the same file and port.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace main_window_test {

class SimProcess {
public:
    // Starts on a free port; the database file is created when missing.
    explicit SimProcess(std::filesystem::path dbFile) : m_db(std::move(dbFile)) { Start(0); }
    ~SimProcess() { Stop(); }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    int Port() const { return m_port; }
    bool Running() const { return m_pid > 0; }

    // SIGKILL as soon as a log line holds `text` (from now on); KilledYet()
    // tells when it happened.
    void KillOnLogLine(const std::string &text)
    {
        const std::lock_guard lock(m_mutex);
        m_killOn = text;
        m_killed = false;
    }
    bool KilledYet()
    {
        const std::lock_guard lock(m_mutex);
        return m_killed;
    }
    // How many log lines so far held `text`.
    int LogLinesWith(const std::string &text)
    {
        const std::lock_guard lock(m_mutex);
        int n = 0;
        for (const std::string &line : m_lines)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // How many log lines came so far.
    std::size_t LogLineCount()
    {
        const std::lock_guard lock(m_mutex);
        return m_lines.size();
    }
    // The bytes of the method calls' answers logged from line nFrom on
    // ("hvsim: call GetSmsList ... -> list(30000) last=0 96512345 bytes").
    std::size_t CallAnswerBytesFrom(std::size_t nFrom)
    {
        const std::lock_guard lock(m_mutex);
        std::size_t bytes = 0;
        for (std::size_t i = nFrom; i < m_lines.size(); ++i) {
            const std::string &line = m_lines[i];
            const std::size_t unit = line.rfind(" bytes");
            if (line.rfind("hvsim: call ", 0) != 0 || unit == std::string::npos || unit + 6 != line.size())
                continue;
            const std::size_t number = line.rfind(' ', unit - 1);
            if (number != std::string::npos)
                bytes += std::strtoull(line.c_str() + number + 1, nullptr, 10);
        }
        return bytes;
    }
    void Kill()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
        Reap();
    }
    // The simulator again, on the same file and port.
    void Restart()
    {
        Kill();
        Start(m_port);
    }

private:
    void Start(int port)
    {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        const std::string portText = std::to_string(port);
        std::vector<std::string> args = {HVSIM_EXECUTABLE, "serve", "--port", portText, "--db", m_db.string()};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        if (m_pid <= 0) {
            ::close(out[0]);
            ::close(err[0]);
            ADD_FAILURE() << "hvsim did not start";
            return;
        }
        m_port = ReadPort(out[0]);
        ::close(out[0]);
        EXPECT_GT(m_port, 0) << "hvsim announced no port";
        m_stopReader = false;
        m_reader = std::thread([this, fd = err[0]] { ReadLog(fd); });
    }

    // The port of "hvsim listening on 127.0.0.1:<port>"; 0 when none comes.
    static int ReadPort(int fd)
    {
        const std::string prefix = "hvsim listening on 127.0.0.1:";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string buffer;
        while (std::chrono::steady_clock::now() < deadline) {
            for (std::size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
                const std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                if (line.rfind(prefix, 0) == 0)
                    return std::stoi(line.substr(prefix.size()));
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0)
                continue;
            char chunk[512];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return 0;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        return 0;
    }

    void ReadLog(int fd)
    {
        std::string buffer;
        while (!m_stopReader.load()) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            buffer.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                const std::lock_guard lock(m_mutex);
                if (!m_killOn.empty() && line.find(m_killOn) != std::string::npos) {
                    ::kill(m_pid, SIGKILL);
                    m_killOn.clear();
                    m_killed = true;
                }
                m_lines.push_back(std::move(line));
            }
        }
        ::close(fd);
    }

    void Reap()
    {
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_stopReader = true;
        if (m_reader.joinable())
            m_reader.join();
    }
    // A test's end needs no graceful stop, and a kill bounds the wait.
    void Stop() { Kill(); }

    std::filesystem::path m_db;
    pid_t m_pid = -1;
    int m_port = 0;
    std::thread m_reader;
    std::atomic<bool> m_stopReader{false};
    std::mutex m_mutex;
    std::string m_killOn;
    bool m_killed = false;
    std::vector<std::string> m_lines;
};

} // namespace main_window_test
