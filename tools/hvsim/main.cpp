// hvsim: the operator service stand-in. `hvsim serve` runs it; every other
// sub-command sends one admin command to a running one.
#include "AccountStates.h"
#include "AdminCli.h"
#include "AdminCommands.h"
#include "DemoSeed.h"
#include "HttpServer.h"
#include "ServingLock.h"
#include "WireJson.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <pthread.h>

namespace {

// The exit status of a serve whose state file another simulator serves.
constexpr int kStateServedElsewhere = 3;
// How long a serve waits for a simulator that holds the state but is still
// starting (opening its database) to say its port.
constexpr std::chrono::seconds kStartingHolderWait{5};

// The caller picks the stream: requested help goes to standard output with status 0, while a
// missing or unknown command gets the same text on standard error with status 2.
void PrintUsage(std::ostream &out)
{
    out << "usage:\n"
           "  hvsim serve --port P --db FILE [--seed] [--quiet] [--login-idle SECONDS]\n"
           "      serve on 127.0.0.1:P (0: a free port, printed as \"hvsim listening on 127.0.0.1:<port>\");\n"
           "      --seed creates the demo account when the database has none, as an empty database does\n"
           "      (an existing demo account keeps its data);\n"
           "      --login-idle ends a login whose client neither calls nor polls for that long (default 60);\n"
           "      a state file another simulator serves is refused with status 3 and the line\n"
           "      \"hvsim already serving FILE: 127.0.0.1:<port>, process <pid>\"\n";
    hvsim::PrintAdminUsage(out);
    out << "account states for set-account-state and add-account:\n";
    for (const hvsim::AccountState &s : hvsim::AllAccountStates())
        out << "  " << s.name << " (" << s.loginResult << "): " << s.meaning << "\n";
}

// The port starts at -1 and the file name empty so that ParseServeArgs can tell an option that was
// not given. 0 would not do for the port, since it asks for a free one.
struct ServeArgs {
    int port = -1;
    std::string db;
    bool seed = false;
    bool quiet = false;
    int loginIdleSeconds = 60;
};

// Fills out as it goes, so after a false answer it may hold some of the options; main then drops
// it and exits with 2. An option given twice keeps its last value.
bool ParseServeArgs(const std::vector<std::string> &args, ServeArgs &out)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--seed") {
            out.seed = true;
        } else if (a == "--quiet") {
            out.quiet = true;
        } else if ((a == "--port" || a == "--db" || a == "--login-idle") && i + 1 < args.size()) {
            // The value is the next argument whatever it looks like, and ++i keeps the loop from
            // reading it again as an option. With nothing after it, as in "serve --port", the
            // option fails the test above and is reported as unexpected.
            const std::string &value = args[++i];
            if (a == "--db") {
                out.db = value;
            } else if (a == "--login-idle") {
                if (!hvsim::ParseInt(value, out.loginIdleSeconds) || out.loginIdleSeconds < 1 ||
                    out.loginIdleSeconds > 86400) {
                    std::cerr << "hvsim serve: --login-idle needs a number of seconds from 1 to 86400\n";
                    return false;
                }
            } else if (!hvsim::ParseInt(value, out.port) || out.port < 0 || out.port > 65535) {
                std::cerr << "hvsim serve: --port needs a number from 0 to 65535\n";
                return false;
            }
        } else {
            std::cerr << "hvsim serve: unexpected argument \"" << a << "\"\n";
            return false;
        }
    }
    if (out.port < 0 || out.db.empty()) {
        std::cerr << "hvsim serve: --port and --db are required\n";
        return false;
    }
    return true;
}

// The link's target is the path of the running program. When it cannot be read, the bare name
// stands in and serving goes on.
std::string OwnExecutablePath()
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("hvsim") : p.string();
}

// Runs until a signal comes or the server stops by itself, and answers the exit status: 0 after a
// stop, 1 for a failure, 3 when another simulator holds the state.
int Serve(const ServeArgs &args)
{
    // Termination signals are taken by sigwait below, never by a handler, so
    // they must be blocked before any thread starts (threads inherit the mask).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Taken before the database is opened: a second simulator on the same
    // state says which one serves it and ends.
    hvsim::ServingLock servingLock(args.db);
    if (!servingLock.Held()) {
        // Tells a state in use from a lock that could not be taken at all. An empty answer means
        // the latter, which ends with the lock's own error and status 1.
        if (const auto other = servingLock.OtherHolder(kStartingHolderWait)) {
            if (other->pid > 0) {
                std::cout << "hvsim already serving " << args.db << ": 127.0.0.1:" << other->port << ", process "
                          << other->pid << std::endl;
                std::cerr << "hvsim serve: another simulator (process " << other->pid << ", port " << other->port
                          << ") serves " << args.db << "\n";
            } else {
                std::cerr << "hvsim serve: another simulator is starting on " << args.db << "\n";
            }
            return kStateServedElsewhere;
        }
        std::cerr << "hvsim serve: " << servingLock.Error() << "\n";
        return 1;
    }
    // The server lives inside this block and the lock outside it, so the server is destroyed
    // first, also when an exception ends the block.
    try {
        hvsim::SimulatorOptions options{args.db, args.seed, OwnExecutablePath()};
        options.loginIdleBound = std::chrono::seconds(args.loginIdleSeconds);
        hvsim::HvSimServer server(options, !args.quiet);
        if (server.Sim().Seeded())
            std::cout << "hvsim demo account: " << hvsim::kDemoUser << " / " << hvsim::kDemoPassword << "\n";
        else if (args.seed)
            std::cout << "hvsim demo account kept: " << hvsim::kDemoUser << "\n";
        const int port = server.Start(args.port);
        // Announces the port Start answered, not args.port: when 0 was asked for, the two differ.
        servingLock.Announce(port);
        std::cout << "hvsim listening on 127.0.0.1:" << port << std::endl;

        while (server.IsServing()) {
            const timespec tick{0, 200 * 1000 * 1000};
            // The wait lasts 200,000,000 ns, a fifth of a second. When it runs out sig is -1,
            // neither test matches and the loop looks at IsServing again; a wait without a bound
            // would sleep on after the server had stopped by itself.
            const int sig = sigtimedwait(&stopSignals, nullptr, &tick);
            if (sig == SIGINT || sig == SIGTERM) {
                std::cerr << "hvsim: stopping on signal " << sig << "\n";
                break;
            }
        }
        server.Stop();
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "hvsim serve: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Everything after the sub-command. For "hvsim serve --port 0" argc is 4 and args holds
    // "--port" and "0"; for a bare "hvsim" argc is 1, both ends are argv + 1 and args is empty.
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command == "serve") {
        ServeArgs serve;
        return ParseServeArgs(args, serve) ? Serve(serve) : 2;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    if (const hvsim::AdminCommand *admin = hvsim::FindAdminCommand(command))
        return hvsim::RunAdminCli(*admin, args, std::cout, std::cerr);
    if (!command.empty())
        std::cerr << "hvsim: unknown command \"" << command << "\"\n";
    PrintUsage(std::cerr);
    return 2;
}
