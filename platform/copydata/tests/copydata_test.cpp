/*
 * Runs a real listener and real senders in one process and checks what arrives, what is
 * acknowledged and what is left on disk. The fixture points XDG_RUNTIME_DIR at a fresh folder for
 * each test, so the socket path derived from kTitle lies inside it. Messages go through
 * CopyDataSend to the listener's handler, usually an Inbox that stores them for comparison. Where
 * a test needs broken or half-sent bytes, RawConnect and SendAll take the place of CopyDataSend,
 * and AnswerOf or StillOpen tells what the listener did with the connection.
 */
#include "CopyData.h"
#include "CopyDataRecords.h"
#include "CopyDataWire.h"
#include "ExtPhoneNumInfo.h"
#include "app_titles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Message = std::pair<unsigned long, Bytes>;

// Bounds both sends and AnswerOf. It must stay well above kReceiveTimeout (2000 ms), or a stalled
// client would be reported as "timeout" before the listener has cut it off.
constexpr int kTimeoutMs = 10000;
const std::string kTitle = kMainWindowTitle;

// What a window's handler would hand on to its own thread.
class Inbox {
public:
    // The returned function keeps a pointer to this Inbox, so the Inbox must outlive the listener.
    // The tests declare it first, which makes it the last to be destroyed.
    CCopyDataListener::Handler Handler()
    {
        return [this](unsigned long dwData, Bytes bytes) {
            const std::lock_guard lock(m_mutex);
            m_messages.emplace_back(dwData, std::move(bytes));
        };
    }
    // Returns a copy made under the lock, so a test can compare it while the listener is still
    // running.
    std::vector<Message> Messages()
    {
        const std::lock_guard lock(m_mutex);
        return m_messages;
    }

private:
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};

// Owns one descriptor and closes it at the end of its life. Copying is off because two owners
// would close the same number twice; -1 from a failed socket call is allowed and is not closed.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

sockaddr_un AddressOf(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct starts zeroed and its last byte is never written, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A client that speaks whatever bytes a test gives it.
std::unique_ptr<Socket> RawConnect(const std::string &path)
{
    auto socket = std::make_unique<Socket>(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_un address = AddressOf(path);
    if (::connect(socket->get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return nullptr;
    return socket;
}

// A socket bound at path the way another program would have it, without
// the listener's lock; listening or (closed later) left behind.
std::unique_ptr<Socket> RawBind(const std::string &path, bool listen)
{
    // Binding creates the file at path, and closing the socket does not remove it. Dropping the
    // result therefore leaves a stale socket file, which one test relies on.
    auto socket = std::make_unique<Socket>(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_un address = AddressOf(path);
    if (::bind(socket->get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return nullptr;
    if (listen && ::listen(socket->get(), 4) != 0)
        return nullptr;
    return socket;
}

bool SendAll(int fd, const std::string &bytes)
{
    // True only when a single send took everything, which is enough for the short strings used
    // here. An empty string sends 0 bytes and also gives true.
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// What the listener answers until it closes the connection; "timeout" when
// it neither answers nor closes within a bound.
std::string AnswerOf(int fd)
{
    std::string answer;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, kTimeoutMs) != 1)
            return "timeout";
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A reset connection ends the answer just as an orderly close does. An empty result thus
        // means closed without an acknowledgement.
        if (n <= 0)
            return answer;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
}

// The header as a string, so that a test can cut it short, swap its first bytes or append a record
// to it.
std::string HeaderBytes(unsigned long dwData, std::uint32_t length)
{
    const auto header = copydata::EncodeFrameHeader({dwData, length});
    return std::string(header.begin(), header.end());
}

Bytes PhoneRecord(int nCallType, const std::vector<std::string> &numbers)
{
    // A refused build makes value() throw, so a bad test input cannot pass as a record.
    return BuildExtPhoneNumInfo(nCallType, numbers).value();
}

// Gives each test its own run-time folder, so that no test meets the sockets of a running program
// or of another test, and puts the environment back afterwards.
class CopyDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "copydata_test.XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so pattern is the real
        // folder only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // Copied before setenv replaces the value. An unset variable leaves m_savedRuntime empty,
        // which tells TearDown to unset it again.
        if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"))
            m_savedRuntime = runtime;
        ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
        // Must follow setenv, as the path is built from the run-time folder. With no path the
        // empty string makes the next assertion fail.
        m_socketPath = copydata::TitleSocketPath(kTitle).value_or("");
        ASSERT_EQ(fs::path(m_socketPath).parent_path(), m_folder / "hv-halvick");
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        if (m_savedRuntime)
            ::setenv("XDG_RUNTIME_DIR", m_savedRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    // The shortest valid message: its record is empty, so only the 16 header bytes go out and the
    // acknowledgement comes back.
    static bool SendShow(const std::string &title = kTitle)
    {
        return CopyDataSend(title, UM_EXTERNAL_SHOW_NORMAL, {}, kTimeoutMs);
    }

    fs::path m_folder;
    std::optional<std::string> m_savedRuntime;
    std::string m_socketPath;
};

TEST_F(CopyDataTest, BothRecordsArriveWholeAndAreAcknowledged)
{
    Inbox inbox;
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
    ASSERT_TRUE(listener.IsListening());
    // Compares the whole mode: read and write for the owner, and no bit for group or others.
    EXPECT_EQ(fs::status(m_socketPath).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const Bytes numbers = PhoneRecord(kExtCallTypeMessage, {"01012345678", "0212345678"});
    EXPECT_TRUE(SendShow());
    EXPECT_TRUE(CopyDataSend(kTitle, UM_EXTERNAL_PHONE_NUMBERS, numbers, kTimeoutMs));

    // The acknowledgement comes after the handler, so both are in already.
    const std::vector<Message> expected = {{UM_EXTERNAL_SHOW_NORMAL, {}}, {UM_EXTERNAL_PHONE_NUMBERS, numbers}};
    EXPECT_EQ(inbox.Messages(), expected);
}

TEST_F(CopyDataTest, SendersOnSeveralThreadsAreAllServed)
{
    Inbox inbox;
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
    ASSERT_TRUE(listener.IsListening());
    constexpr int kThreads = 4;
    constexpr int kSends = 5;
    // Each thread touches its own element only, so no lock is needed; the test reads them after
    // the joins. With 4 threads and 5 sends, each element must reach 5 and the inbox must hold 20
    // messages.
    std::vector<int> taken(kThreads, 0);
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&taken, t] {
            const Bytes dial = PhoneRecord(kExtCallTypeDial, {std::to_string(1000 + t)});
            for (int i = 0; i < kSends; ++i)
                taken[t] += CopyDataSend(kTitle, UM_EXTERNAL_PHONE_NUMBERS, dial, kTimeoutMs) ? 1 : 0;
        });
    }
    for (std::thread &sender : senders)
        sender.join();
    EXPECT_EQ(taken, std::vector<int>(kThreads, kSends));
    EXPECT_EQ(inbox.Messages().size(), static_cast<std::size_t>(kThreads * kSends));
}

TEST_F(CopyDataTest, AWindowExistsExactlyWhileItsListenerLives)
{
    EXPECT_FALSE(CopyDataWindowExists(kTitle));
    Inbox inbox;
    {
        const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
        ASSERT_TRUE(listener.IsListening());
        // The probe connects and closes without sending a byte, so the listener sees a connection
        // that ends before its header.
        EXPECT_TRUE(CopyDataWindowExists(kTitle));
        EXPECT_FALSE(CopyDataWindowExists("하늘창 - 메인 프로그램."));
        EXPECT_TRUE(SendShow()) << "a probe does not upset the listener";
    }
    // symlink_status does not follow links, so even a dangling link left at the path would fail
    // this.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_socketPath)));
    EXPECT_FALSE(CopyDataWindowExists(kTitle));
    // Only the one SendShow counts; the probes must not have reached the handler.
    EXPECT_EQ(inbox.Messages().size(), 1u);
}

TEST_F(CopyDataTest, ASecondListenerForAHeldTitleFailsCleanly)
{
    Inbox first;
    auto holder = std::make_unique<CCopyDataListener>(kTitle, MainWindowCopyDataRules(), first.Handler());
    ASSERT_TRUE(holder->IsListening());
    Inbox second;
    {
        const CCopyDataListener intruder(kTitle, MainWindowCopyDataRules(), second.Handler());
        EXPECT_FALSE(intruder.IsListening());
    }
    EXPECT_TRUE(SendShow()) << "the failed listener left the holder's socket alone";
    EXPECT_EQ(first.Messages().size(), 1u);

    // Once the holder is gone the title is free, and the same path can be bound again.
    holder.reset();
    const CCopyDataListener next(kTitle, MainWindowCopyDataRules(), second.Handler());
    EXPECT_TRUE(next.IsListening());
    EXPECT_TRUE(SendShow());
    EXPECT_EQ(second.Messages().size(), 1u);
}

TEST_F(CopyDataTest, AStaleSocketFileIsReplaced)
{
    // RawBind does not create folders, and no listener has run yet in this test.
    fs::create_directories(fs::path(m_socketPath).parent_path());
    ASSERT_NE(RawBind(m_socketPath, false), nullptr); // bound, then closed without removing the file
    ASSERT_TRUE(fs::is_socket(m_socketPath));
    // Nothing listens behind the file, so connect is refused. That error is not one ConnectToTitle
    // retries, and the probe returns without using up its second.
    EXPECT_FALSE(CopyDataWindowExists(kTitle));

    Inbox inbox;
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
    ASSERT_TRUE(listener.IsListening());
    EXPECT_TRUE(SendShow());
    EXPECT_EQ(inbox.Messages().size(), 1u);
}

TEST_F(CopyDataTest, WhatIsAtThePathIsLeftAloneUnlessItIsAStaleSocket)
{
    fs::create_directories(fs::path(m_socketPath).parent_path());
    {
        SCOPED_TRACE("a socket that answers");
        const std::unique_ptr<Socket> other = RawBind(m_socketPath, true);
        ASSERT_NE(other, nullptr);
        // The inode before and after tells whether the file was replaced: a socket unlinked and
        // bound again would still exist at the path, but normally as a different file.
        struct stat before {};
        ::lstat(m_socketPath.c_str(), &before);
        Inbox inbox;
        const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
        EXPECT_FALSE(listener.IsListening());
        struct stat after {};
        ::lstat(m_socketPath.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_NE(RawConnect(m_socketPath), nullptr) << "the other socket still answers";
    }
    // The first block's socket is closed by now but its file remains, and a socket file cannot be
    // opened for writing as a regular one.
    fs::remove(m_socketPath);
    {
        SCOPED_TRACE("a file that is no socket");
        std::ofstream(m_socketPath) << "keep";
        Inbox inbox;
        const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
        EXPECT_FALSE(listener.IsListening());
        EXPECT_TRUE(fs::is_regular_file(m_socketPath));
    }
}

TEST_F(CopyDataTest, ASendToATitleNobodyHoldsFailsAtOnce)
{
    // Two ways to fail early: for kTitle there is no socket file, and an empty title has no path,
    // so no connection is tried.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CopyDataSend(kTitle, UM_EXTERNAL_SHOW_NORMAL, {}, kTimeoutMs));
    EXPECT_FALSE(CopyDataSend("", UM_EXTERNAL_SHOW_NORMAL, {}, kTimeoutMs));
    // Not a measure of speed: only that nothing waited for the timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kTimeoutMs));
}

TEST_F(CopyDataTest, RecordsOfTheWrongSizeOrFormAreNotTaken)
{
    Inbox inbox;
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
    ASSERT_TRUE(listener.IsListening());
    Bytes badDigits = PhoneRecord(kExtCallTypeMessage, {"01012345678"});
    // Spoils one byte of a valid record. The size still fits, so the check of the form has to
    // refuse it.
    badDigits[8 + 3] = 'x';
    struct Case {
        const char *what;
        unsigned long dwData;
        Bytes bytes;
    };
    // The last case never reaches the listener, since CopyDataSend itself refuses more than
    // kMaxPayload. The others travel the whole way and fail for want of an acknowledgement.
    const Case cases[] = {
        {"show yourself with data", UM_EXTERNAL_SHOW_NORMAL, {1}},
        {"phone numbers cut short", UM_EXTERNAL_PHONE_NUMBERS, Bytes(kExtPhoneNumInfoSize - 1, 0)},
        {"phone numbers too long", UM_EXTERNAL_PHONE_NUMBERS, Bytes(kExtPhoneNumInfoSize + 1, 0)},
        {"phone numbers that are not digits", UM_EXTERNAL_PHONE_NUMBERS, badDigits},
        {"a number no window takes", 1000, {}},
        {"more than any record", UM_EXTERNAL_PHONE_NUMBERS, Bytes(copydata::kMaxPayload + 1, 0)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(CopyDataSend(kTitle, c.dwData, c.bytes, kTimeoutMs)) << c.what;
    EXPECT_TRUE(SendShow());
    // One message in total: none of the refused records got through to the handler, and the
    // listener still works after them.
    EXPECT_EQ(inbox.Messages(), (std::vector<Message>{{UM_EXTERNAL_SHOW_NORMAL, {}}}));
}

TEST_F(CopyDataTest, GarbageFromARawClientIsDroppedWithoutAnAnswer)
{
    Inbox inbox;
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
    ASSERT_TRUE(listener.IsListening());
    struct Case {
        const char *what;
        std::string bytes;
    };
    // Each case breaks off or goes wrong at a different point: before the header, in its first
    // four bytes, midway through it, in its length or number, or within the record.
    const Case cases[] = {
        {"nothing", ""},
        {"text", "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"a foreign magic", "XXXX" + HeaderBytes(UM_EXTERNAL_SHOW_NORMAL, 0).substr(4)},
        {"half a header", HeaderBytes(UM_EXTERNAL_SHOW_NORMAL, 0).substr(0, 7)},
        {"a huge length", HeaderBytes(UM_EXTERNAL_PHONE_NUMBERS, 0xFFFFFFFFu) + std::string(1000, '1')},
        {"a record that ends early",
         HeaderBytes(UM_EXTERNAL_PHONE_NUMBERS, kExtPhoneNumInfoSize) + std::string(10, '\0')},
        {"an unknown number with data", HeaderBytes(7, 4) + "abcd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Socket> client = RawConnect(m_socketPath);
        ASSERT_NE(client, nullptr);
        // Ending the sending side lets the listener see the end of the data instead of waiting out
        // its time limit for the rest. The other direction stays open, so an acknowledgement could
        // still be read.
        ASSERT_TRUE(SendAll(client->get(), c.bytes));
        ::shutdown(client->get(), SHUT_WR);
        EXPECT_EQ(AnswerOf(client->get()), "");
    }
    EXPECT_TRUE(SendShow()) << "the listener lives on";
    EXPECT_EQ(inbox.Messages().size(), 1u);
}

TEST_F(CopyDataTest, AStalledClientIsCutOffAndOthersAreServedMeanwhile)
{
    Inbox inbox;
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler());
    ASSERT_TRUE(listener.IsListening());
    const std::unique_ptr<Socket> stalled = RawConnect(m_socketPath);
    ASSERT_NE(stalled, nullptr);
    // Sends 5 of the 16 header bytes and, unlike the garbage test, leaves the sending side open.
    // Nothing but the listener's own time limit can end this connection.
    ASSERT_TRUE(SendAll(stalled->get(), HeaderBytes(UM_EXTERNAL_SHOW_NORMAL, 0).substr(0, 5)));

    EXPECT_TRUE(SendShow()) << "served while the stalled client waits";
    EXPECT_EQ(AnswerOf(stalled->get()), "");
    EXPECT_EQ(inbox.Messages().size(), 1u);
}

// A connection that is open and has nothing, or not all, of its message
// (a sender that hung) as the launcher's or the add-in's hand-over meets it.
std::vector<std::unique_ptr<Socket>> OpenStalled(const std::string &path, std::size_t count, const std::string &sent)
{
    std::vector<std::unique_ptr<Socket>> stalled;
    for (std::size_t i = 0; i < count; ++i) {
        stalled.push_back(RawConnect(path));
        // One failure gives an empty list and closes those already opened, so callers check the
        // size before they go on.
        if (!stalled.back() || !SendAll(stalled.back()->get(), sent))
            return {};
    }
    return stalled;
}

// Still open: the listener has neither answered nor closed it.
bool StillOpen(const Socket &socket)
{
    pollfd ready{socket.get(), POLLIN, 0};
    // A zero timeout only looks. Both an answer and a close would make the socket readable, so 0
    // means neither has happened.
    return ::poll(&ready, 1, 0) == 0;
}

TEST_F(CopyDataTest, StalledSendersDoNotHoldUpAnotherSendersMessages)
{
    Inbox inbox;
    // Longer than a send waits: served one after another, the first stalled
    // connection alone would outlast every send below.
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler(), std::chrono::minutes(2));
    ASSERT_TRUE(listener.IsListening());
    const Bytes numbers = PhoneRecord(kExtCallTypeDial, {"01012345678"});
    struct Case {
        const char *what;
        std::string sent;
    };
    const Case cases[] = {
        {"nothing sent", ""},
        {"half a header", HeaderBytes(UM_EXTERNAL_SHOW_NORMAL, 0).substr(0, 7)},
        {"a header without its record", HeaderBytes(UM_EXTERNAL_PHONE_NUMBERS, kExtPhoneNumInfoSize)},
        {"part of a record", HeaderBytes(UM_EXTERNAL_PHONE_NUMBERS, kExtPhoneNumInfoSize) + std::string(10, '1')},
    };
    // Kept outside the loop so that the stalled connections add up: 3 during the first case and 12
    // during the last, with two good messages sent in each.
    std::vector<std::unique_ptr<Socket>> stalled;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto more = OpenStalled(m_socketPath, 3, c.sent);
        ASSERT_EQ(more.size(), 3u);
        std::move(more.begin(), more.end(), std::back_inserter(stalled));
        EXPECT_TRUE(SendShow());
        EXPECT_TRUE(CopyDataSend(kTitle, UM_EXTERNAL_PHONE_NUMBERS, numbers, kTimeoutMs));
    }
    for (const auto &socket : stalled)
        EXPECT_TRUE(StillOpen(*socket)) << "answered while the stalled senders were still open";
    // Two messages for each of the four cases, eight in all, and nothing from the stalled senders.
    std::vector<Message> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        expected.emplace_back(UM_EXTERNAL_SHOW_NORMAL, Bytes{});
        expected.emplace_back(UM_EXTERNAL_PHONE_NUMBERS, numbers);
    }
    EXPECT_EQ(inbox.Messages(), expected) << "in the order they were sent";
}

TEST_F(CopyDataTest, MoreStalledSendersThanTheListenerKeepsPushOutTheOldest)
{
    Inbox inbox;
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), inbox.Handler(), std::chrono::minutes(2));
    ASSERT_TRUE(listener.IsListening());
    constexpr std::size_t kOver = 4;
    auto stalled = OpenStalled(m_socketPath, CCopyDataListener::kMaxOpenConnections + kOver, "");
    ASSERT_EQ(stalled.size(), CCopyDataListener::kMaxOpenConnections + kOver);

    // Connections are accepted in the order they were made, so this acknowledgement also shows
    // that the listener has been through the stalled ones before it.
    EXPECT_TRUE(SendShow());
    // The show's own connection pushed out one more.
    for (std::size_t i = 0; i <= kOver; ++i)
        EXPECT_EQ(AnswerOf(stalled[i]->get()), "") << i;
    for (std::size_t i = kOver + 1; i < stalled.size(); ++i)
        EXPECT_TRUE(StillOpen(*stalled[i])) << i;
    EXPECT_EQ(inbox.Messages().size(), 1u);
}

TEST_F(CopyDataTest, ASenderDoesNotWaitPastItsTimeoutForAnAnswer)
{
    fs::create_directories(fs::path(m_socketPath).parent_path());
    // A listener that takes connections into its queue and never answers.
    const std::unique_ptr<Socket> silent = RawBind(m_socketPath, true);
    ASSERT_NE(silent, nullptr);
    // The connection and the write succeed, because the kernel queues both without an accept. The
    // time runs out in the read of the acknowledgement.
    EXPECT_FALSE(CopyDataSend(kTitle, UM_EXTERNAL_SHOW_NORMAL, {}, 200));
    const Bytes numbers = PhoneRecord(kExtCallTypeMessage, {"01012345678"});
    EXPECT_FALSE(CopyDataSend(kTitle, UM_EXTERNAL_PHONE_NUMBERS, numbers, 200));
}

TEST_F(CopyDataTest, AHandlerThatThrowsHasNotTakenTheMessage)
{
    int calls = 0;
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), [&calls](unsigned long, Bytes) {
        // The first call throws, so no acknowledgement may follow and the sender gets false. The
        // second shows that the listener outlived the exception.
        if (++calls == 1)
            throw std::runtime_error("busy");
    });
    ASSERT_TRUE(listener.IsListening());
    EXPECT_FALSE(SendShow());
    EXPECT_TRUE(SendShow());
    EXPECT_EQ(calls, 2);
}

TEST_F(CopyDataTest, AListenerGoesAwayWhileAClientStalls)
{
    auto listener = std::make_unique<CCopyDataListener>(kTitle, MainWindowCopyDataRules(), [](unsigned long, Bytes) {});
    ASSERT_TRUE(listener->IsListening());
    const std::unique_ptr<Socket> stalled = RawConnect(m_socketPath);
    ASSERT_NE(stalled, nullptr);
    // Two bytes of the header, so the listener is left in the middle of a message when it is
    // destroyed.
    ASSERT_TRUE(SendAll(stalled->get(), "HV"));
    listener.reset(); // must not wait for the client
    // The client must see its connection closed, not left hanging, and the socket file must be
    // gone too.
    EXPECT_EQ(AnswerOf(stalled->get()), "");
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_socketPath)));
}

TEST_F(CopyDataTest, WithoutAHandlerNothingListens)
{
    // With nobody to take messages, a socket that accepted them would mislead senders, so the
    // title must look unheld.
    const CCopyDataListener listener(kTitle, MainWindowCopyDataRules(), nullptr);
    EXPECT_FALSE(listener.IsListening());
    EXPECT_FALSE(CopyDataWindowExists(kTitle));
}

} // namespace
