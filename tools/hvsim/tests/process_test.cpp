// The built executable: `hvsim serve --port 0` announces its port, serves,
// takes admin sub-commands and stops on SIGTERM; a second `serve --seed` on
// the same file keeps the demo account with its data. Every wait is bounded.
#include "DemoSeed.h"
#include "ResultCodes.h"
#include "SimTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

// Runs the hvsim executable as real child processes and checks it from outside: its output lines,
// its exit codes and what it leaves in its state file. A Child owns one process and the read end
// of its stdout pipe. The tests start a `serve` on port 0, read its lines until the listening line
// gives the real port, then talk to that port through SimClient or through short-lived commands
// run by RunCli. State files live in a TempFolder, so a test that starts a simulator twice passes
// both the same path and has to see the first one ended before the second can take it.
extern char **environ;

using namespace hvsim_test;

namespace {

// A child process whose stdout we read; killed if a test leaves it running.
class Child {
public:
    // A failure leaves m_pid at -1 instead of throwing, so a test has to check Started() before it
    // uses the child.
    explicit Child(const std::vector<std::string> &args)
    {
        int fds[2];
        // Close-on-exec keeps both pipe ends out of any other child started meanwhile. A stray
        // copy of the write end there would hold back the end-of-file that ReadLine relies on. The
        // dup2 action below gives this child its stdout, since a duplicated descriptor does not
        // inherit the flag.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char *> argv;
        // The pointers refer to the strings in args, which outlive the spawn. The cast is needed
        // because posix_spawn takes char *const[].
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        // posix_spawn does not search PATH, so argv[0] must be a usable path. It returns an error
        // number rather than setting m_pid to a known value, hence the explicit -1.
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        // The parent then closes its own copy of the write end. With that copy open, read() would
        // not report end-of-file after the child exits, and ReadLine would sit out its whole
        // bound.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
    }
    ~Child()
    {
        // A child that Wait has already reaped is left alone, because its process number may
        // belong to another process by now. One still unreaped is killed and waited for, so no
        // zombie stays behind.
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // The next stdout line, or nullopt when none comes within the bound.
    std::optional<std::string> ReadLine(std::chrono::milliseconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (true) {
            // Looks in the buffer before polling, since one read may bring several lines. If a
            // chunk holds "a\nb", this call returns "a" and "b" stays until its newline arrives.
            const auto nl = m_buffer.find('\n');
            if (nl != std::string::npos) {
                std::string line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return line;
            }
            // Recomputed on each pass, so output that trickles in without a newline cannot stretch
            // the wait beyond the bound.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{m_out, POLLIN, 0};
            // poll gives 0 on a timeout and -1 on an error. Both end the wait without a line.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[512];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            // Zero is end-of-file: the child has closed its stdout, usually by ending. A last
            // piece of text without a newline stays in the buffer and is not returned.
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // The exit status, or nullopt when the child has not ended within the bound.
    std::optional<int> Wait(std::chrono::milliseconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        // Polls every 10 ms with WNOHANG, as waitpid has no timeout of its own. A child can be
        // reaped just once, so the status is stored and later calls return it at once.
        while (!m_status && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = status;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
    // The raw status from waitpid, to be read through WIFEXITED and WEXITSTATUS. It is empty until
    // the child has been reaped, which is also how the destructor knows whether to kill.
    std::optional<int> m_status;
};

// Applies to each single wait, not to a whole test. It is generous because a passing run returns
// as soon as the line or the exit arrives.
constexpr auto kBound = std::chrono::seconds(15);

// Returns the exit code, or -1 when the command was ended by a signal or outlasted the bound; real
// exit codes are never negative, so the two cannot be confused. A command that hangs is killed
// when cli goes out of scope. Its stdout is not read, so this suits commands that print little.
int RunCli(const std::vector<std::string> &args)
{
    Child cli(args);
    EXPECT_TRUE(cli.Started());
    const auto status = cli.Wait(kBound);
    EXPECT_TRUE(status.has_value()) << "the command did not end";
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

TEST(HvsimProcess, ServesOnAnAnnouncedPortTakesAdminCommandsAndStopsOnSigterm)
{
    TempFolder folder;
    Child serve({HVSIM_EXECUTABLE, "serve", "--port", "0", "--db", (folder.Path() / "sim.db").string(), "--seed"});
    ASSERT_TRUE(serve.Started());

    const std::string prefix = "hvsim listening on 127.0.0.1:";
    bool sawCredentials = false;
    int port = 0;
    // Ends at the listening line, at end-of-file or at the bound. The credentials therefore count
    // only if they are printed before the port; without a listening line, port stays 0 and the
    // assertion below fails.
    while (const auto line = serve.ReadLine(kBound)) {
        sawCredentials |= line->find(std::string(hvsim::kDemoUser) + " / " + hvsim::kDemoPassword) != std::string::npos;
        // rfind with position 0 tests for a prefix without searching the rest of the line. What
        // follows it is the number: "...127.0.0.1:40123" gives 40123.
        if (line->rfind(prefix, 0) == 0) {
            port = std::stoi(line->substr(prefix.size()));
            break;
        }
    }
    ASSERT_GT(port, 0) << "no port announced";
    EXPECT_TRUE(sawCredentials);

    SimClient client{port, kClientA};
    ASSERT_EQ(client.LoginDemo(), 200);
    // Takes the events of the login itself, so that the comparison after force-logout sees just
    // the one that command causes.
    client.Events();

    const std::string portText = std::to_string(port);
    EXPECT_EQ(RunCli({HVSIM_EXECUTABLE, "force-logout", "--port", portText, "--user", hvsim::kDemoUser}), 0);
    EXPECT_EQ(WithoutSeq(client.Events()), Args({Event("Login", 5, 400)}));
    // Exit code 1 is a command the running simulator turned down, here for an unknown user; 2 is a
    // command line that is not usable.
    EXPECT_EQ(RunCli({HVSIM_EXECUTABLE, "force-logout", "--port", portText, "--user", "nobody"}), 1);
    EXPECT_EQ(RunCli({HVSIM_EXECUTABLE, "force-logout", "--port", portText}), 2)
        << "a missing option is caught locally";

    ASSERT_EQ(::kill(serve.Pid(), SIGTERM), 0);
    const auto status = serve.Wait(kBound);
    ASSERT_TRUE(status.has_value()) << "the simulator did not stop on SIGTERM";
    // Without a handler, SIGTERM would end the process by signal and WIFEXITED would be false.
    // This tells an orderly stop from being cut off.
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// What one `serve` prints before it listens: its port, and its line about
// the demo account.
struct ServeStart {
    // Stays 0 when no listening line came, which the tests use as the sign of a serve that did not
    // start.
    int port = 0;
    std::string account;
};

// Reads up to the listening line, so the account line has to come before it. On a child that has
// already ended it still works: the pipe delivers what was written, then end-of-file stops the
// loop.
ServeStart ReadServeStart(Child &serve)
{
    const std::string prefix = "hvsim listening on 127.0.0.1:";
    // Short enough to match both forms, "hvsim demo account: ..." for a new account and "hvsim
    // demo account kept: ..." for an existing one. The tests compare the whole line.
    const std::string accountPrefix = "hvsim demo account";
    ServeStart start;
    while (const auto line = serve.ReadLine(kBound)) {
        if (line->rfind(accountPrefix, 0) == 0)
            start.account = *line;
        if (line->rfind(prefix, 0) == 0) {
            start.port = std::stoi(line->substr(prefix.size()));
            break;
        }
    }
    return start;
}

// A failed ASSERT returns from this function only. The calling test is marked as failed but runs
// on.
void Stop(Child &serve)
{
    ASSERT_EQ(::kill(serve.Pid(), SIGTERM), 0);
    const auto status = serve.Wait(kBound);
    ASSERT_TRUE(status.has_value()) << "the simulator did not stop on SIGTERM";
}

TEST(HvsimProcess, ASecondSeededServeKeepsTheDemoAccountWithItsData)
{
    TempFolder folder;
    const std::string db = (folder.Path() / "state.db").string();
    {
        // The inner scope ends the first simulator and its client before the second one opens the
        // same file.
        Child serve({HVSIM_EXECUTABLE, "serve", "--port", "0", "--db", db, "--seed", "--quiet"});
        ASSERT_TRUE(serve.Started());
        const ServeStart start = ReadServeStart(serve);
        ASSERT_GT(start.port, 0);
        EXPECT_EQ(start.account, "hvsim demo account: demo01 / demo1234!");
        SimClient admin{start.port, kClientB};
        const auto added = admin.Admin(
            "add-call", UserBody(hvsim::kDemoUser, {{"caller", "01011112222"}, {"callee", "0212345678"}}));
        ASSERT_EQ(added.status, 200);
        ASSERT_EQ(admin.Admin("add-message", UserBody(hvsim::kDemoUser, {{"caller", "01011112222"},
                                                                          {"callee", "0212345678"},
                                                                          {"message", "안녕하세요"}}))
                      .status,
                  200);
        ASSERT_EQ(admin.Admin("add-shared-memo",
                              UserBody(hvsim::kDemoUser, {{"call", added.body["id"]}, {"title", "공유 메모"}}))
                      .status,
                  200);
        // Changing the password makes a kept account distinguishable from one seeded afresh, which
        // would accept the demo password again.
        ASSERT_EQ(admin.Admin("set-password", UserBody(hvsim::kDemoUser, {{"password", "changed99!"}})).status, 200);
        Stop(serve);
    }
    Child again({HVSIM_EXECUTABLE, "serve", "--port", "0", "--db", db, "--seed", "--quiet"});
    ASSERT_TRUE(again.Started());
    const ServeStart start = ReadServeStart(again);
    ASSERT_GT(start.port, 0);
    EXPECT_EQ(start.account, "hvsim demo account kept: demo01");

    SimClient client{start.port, kClientA};
    EXPECT_EQ(client.LoginDemo(), hvsim::kLoginWrongPassword) << "the password is the one the account was given";
    ASSERT_EQ(client.Login(hvsim::kDemoUser, "changed99!"), 200);
    // One call, one message and one shared memo were added above, so each count must be 1: less
    // means lost data, more means that seeding added to it.
    EXPECT_EQ(client.Call("GetCallCount", Args({1})).Result().asInt(), 1);
    EXPECT_EQ(client.Call("GetSmsCount", Args({1})).Result().asInt(), 1);
    EXPECT_EQ(client.Call("GetCallMemoCount", Args({2})).Result().asInt(), 1);
    // The account still has its two lines; seeding a second time must not double them to four.
    EXPECT_EQ(client.Call("GetUserPhoneList").Result().size(), 2u);
    Stop(again);
}

// ./run starts the simulator on the port of its last run while that is
// free: a port another simulator serves must be refused, not shared, and
// the port of a stopped one (its closed connections still in TIME_WAIT)
// taken again.
TEST(HvsimProcess, AServedPortIsRefusedToASecondServeAndTakenAgainOnceFree)
{
    TempFolder folder;
    const std::string db = (folder.Path() / "state.db").string();
    Child first({HVSIM_EXECUTABLE, "serve", "--port", "0", "--db", db, "--seed", "--quiet"});
    ASSERT_TRUE(first.Started());
    const int port = ReadServeStart(first).port;
    ASSERT_GT(port, 0);
    // A real client connection is made before the stop, so that the port is taken again after
    // actual use and not just after having been bound.
    SimClient client{port, kClientA};
    ASSERT_EQ(client.LoginDemo(), 200);

    // A state file of its own, so that the port is the one thing the two simulators compete for. A
    // shared file would end with exit code 3 instead of the 1 expected here.
    Child second({HVSIM_EXECUTABLE, "serve", "--port", std::to_string(port), "--db",
                  (folder.Path() / "other.db").string(), "--seed", "--quiet"});
    ASSERT_TRUE(second.Started());
    const auto refused = second.Wait(kBound);
    ASSERT_TRUE(refused.has_value()) << "a second simulator serves the same port";
    EXPECT_TRUE(WIFEXITED(*refused));
    EXPECT_EQ(WEXITSTATUS(*refused), 1);
    EXPECT_EQ(ReadServeStart(second).port, 0);

    Stop(first);
    Child again({HVSIM_EXECUTABLE, "serve", "--port", std::to_string(port), "--db", db, "--seed", "--quiet"});
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(ReadServeStart(again).port, port) << "the stopped simulator's port was not taken again";
    Stop(again);
}

// Two simulators on one state file would each keep sessions and queues the
// other does not see: a second serve says which one serves it and ends, on
// the first one's port as on any other, and the state is free again once the
// first has stopped (killed, not only stopped by a signal it handles).
TEST(HvsimProcess, ASecondServeOnTheSameStateSaysWhichServesItAndEnds)
{
    TempFolder folder;
    const std::string db = (folder.Path() / "state.db").string();
    // Held by pointer so that the test can destroy it midway, before the next simulator starts.
    auto first = std::make_unique<Child>(
        std::vector<std::string>{HVSIM_EXECUTABLE, "serve", "--port", "0", "--db", db, "--seed", "--quiet"});
    ASSERT_TRUE(first->Started());
    const int port = ReadServeStart(*first).port;
    ASSERT_GT(port, 0);
    const std::string serving =
        "hvsim already serving " + db + ": 127.0.0.1:" + std::to_string(port) + ", process " + std::to_string(first->Pid());
    // With port 0 the state file is the sole conflict; with the first one's port both conflict.
    // Expecting the same line and code 3 both times fixes that the state is reported ahead of the
    // port.
    for (const std::string &secondPort : {std::string("0"), std::to_string(port)}) {
        SCOPED_TRACE(secondPort);
        Child second({HVSIM_EXECUTABLE, "serve", "--port", secondPort, "--db", db, "--seed", "--quiet"});
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.ReadLine(kBound).value_or("(nothing)"), serving);
        const auto status = second.Wait(kBound);
        ASSERT_TRUE(status.has_value()) << "a second simulator serves the same state";
        EXPECT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 3);
    }
    SimClient client{port, kClientA};
    EXPECT_EQ(client.LoginDemo(), 200) << "the first one serves on";

    // SIGKILL cannot be caught, so no shutdown code runs in the simulator. The state must come
    // free through the end of the process alone.
    ASSERT_EQ(::kill(first->Pid(), SIGKILL), 0);
    // Reaps the child, so the process is really gone before the next serve, and the reset below
    // merely closes the pipe.
    ASSERT_TRUE(first->Wait(kBound).has_value());
    first.reset();
    Child again({HVSIM_EXECUTABLE, "serve", "--port", "0", "--db", db, "--seed", "--quiet"});
    ASSERT_TRUE(again.Started());
    const ServeStart start = ReadServeStart(again);
    EXPECT_GT(start.port, 0);
    EXPECT_EQ(start.account, "hvsim demo account kept: demo01");
    Stop(again);
}

// Each of these must end by itself with code 2. If a serve were accepted it would keep running
// until the bound, and RunCli would give -1.
TEST(HvsimProcess, RefusesACommandLineItCannotUse)
{
    // 70000 is above 65535, the highest TCP port. The next cases lack --db, give an idle time of
    // zero and name an unknown sub-command.
    EXPECT_EQ(RunCli({HVSIM_EXECUTABLE, "serve", "--port", "70000", "--db", "x.db"}), 2);
    EXPECT_EQ(RunCli({HVSIM_EXECUTABLE, "serve", "--port", "0"}), 2);
    EXPECT_EQ(RunCli({HVSIM_EXECUTABLE, "serve", "--port", "0", "--db", "x.db", "--login-idle", "0"}), 2);
    EXPECT_EQ(RunCli({HVSIM_EXECUTABLE, "dance"}), 2);
}

} // namespace
