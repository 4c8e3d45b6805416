/*
 * Runs one admin command against a simulator on this machine. RunAdminCli turns flag and value
 * pairs into a JSON body, checks it, posts it and prints the answer. The post runs on a second
 * thread while AwaitAnswer polls the progress path over a connection of its own, reports on the
 * error stream and decides when to give up. The result is 0 for HTTP status 200, 1 for a failed or
 * refused call and 2 for bad arguments, which are found before anything is sent.
 */
#include "AdminCli.h"

#include "AdminCommands.h"
#include "JobProgress.h"
#include "SimError.h"
#include "TellaneWire.h"
#include "WireJson.h"

#include <httplib.h>

#include <chrono>
#include <future>
#include <optional>
#include <string_view>

namespace hvsim {

namespace {
// Compares in flag spelling, the same FlagName form the usage text prints. Null means the command
// has no such option, which the caller turns into an error.
const AdminParam *ParamByFlag(const AdminCommand &command, const std::string &flag)
{
    for (const AdminParam &p : command.params)
        if ("--" + FlagName(p.name) == flag)
            return &p;
    return nullptr;
}

// Turns the text into the JSON type the parameter asks for. Text that does not fit throws, which
// RunAdminCli reports as a usage error with result 2.
Json::Value ValueOf(const AdminParam &p, const std::string &text)
{
    switch (p.kind) {
    case ParamKind::Text:
        return text;
    case ParamKind::Int: {
        int v = 0;
        if (!ParseInt(text, v))
            throw BadRequest("--" + FlagName(p.name) + " needs a 32-bit integer");
        return v;
    }
    case ParamKind::Int64: {
        int64_t v = 0;
        if (!ParseInt64(text, v))
            throw BadRequest("--" + FlagName(p.name) + " needs a 64-bit integer");
        // Cast to the library's own 64-bit type so that the matching Json::Value constructor is
        // chosen.
        return Json::Int64(v);
    }
    case ParamKind::Bool:
        if (text == "true" || text == "1")
            return true;
        if (text == "false" || text == "0")
            return false;
        throw BadRequest("--" + FlagName(p.name) + " needs true or false");
    case ParamKind::Json:
        return ParseJsonBody(text);
    }
    return Json::Value();
}

// Whole seconds are shown as such: 30000 ms gives "30 s", 1500 ms stays "1500 ms".
std::string DurationText(std::chrono::milliseconds span)
{
    return span.count() % 1000 == 0 ? std::to_string(span.count() / 1000) + " s"
                                    : std::to_string(span.count()) + " ms";
}

// What the client says of a running command; empty when there is nothing to say.
std::string DescribeProgress(const Json::Value &report, std::string_view ownCommand)
{
    const std::string running = report["command"].asString();
    const int64_t total = report["total"].asInt64();
    const std::string counts = std::to_string(report["done"].asInt64()) + " of " + std::to_string(total);
    const std::string head = "hvsim " + std::string(ownCommand) + ": ";
    // A different running command means that ours is waiting behind it. A total of 0 stands for no
    // known count: the waiting text then omits the numbers, and our own command says nothing.
    if (running != ownCommand)
        return head + "waiting for " + running + " to end" + (total > 0 ? " (" + counts + ")" : "");
    return total > 0 ? head + counts : std::string();
}

// Why the command gave up when no connection to the simulator could be made.
std::string NoSimulatorText(int port, httplib::Error error)
{
    return "no simulator answers on 127.0.0.1:" + std::to_string(port) + " (" + httplib::to_string(error) + ")";
}

// Waits for the command's answer for as long as the simulator answers how
// far it is, saying so. Returns why it gave up; empty once the answer is
// there.
std::string AwaitAnswer(std::future<httplib::Result> &answer, int port, std::string_view ownCommand,
                        const AdminCliTiming &timing, std::ostream &err)
{
    httplib::Client progress("127.0.0.1", port);
    progress.set_connection_timeout(5);
    progress.set_read_timeout(timing.progressBound);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // Once a command ran, the answer is on its way or behind that command.
    bool ranOne = false;
    // The last state reported, so that a poll with unchanged progress prints nothing.
    std::string shown;
    // The wait is both the pause between polls and the test for the end, so a quick answer returns
    // without a progress request.
    while (answer.wait_for(timing.pollEvery) != std::future_status::ready) {
        const httplib::Result res = progress.Get(kAdminProgressPath);
        if (!res)
            return NoSimulatorText(port, res.error());
        Json::Value report;
        // Another status or an unreadable body leaves the report null, which counts as no command
        // running rather than as a failure.
        if (res->status == 200) {
            try {
                report = ParseJsonBody(res->body);
            } catch (const SimError &) {
            }
        }
        if (report.isObject() && report["running"].asBool()) {
            // From here on startBound no longer applies: a long command may run on for as long as
            // the progress requests are answered.
            ranOne = true;
            const std::string text = DescribeProgress(report, ownCommand);
            if (!text.empty() && text != shown)
                err << text << std::endl;
            shown = text;
        } else if (!ranOne && Clock::now() - start > timing.startBound) {
            return "no answer from the simulator on 127.0.0.1:" + std::to_string(port) + " within " +
                   DurationText(timing.startBound) + ", and no command ran";
        }
    }
    return {};
}
} // namespace

int RunAdminCli(const AdminCommand &command, const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
                const AdminCliTiming &timing)
{
    std::optional<int> port;
    Json::Value body(Json::objectValue);
    try {
        // Takes the arguments in pairs, so a flag at the end without a value is an error. If a
        // flag is repeated, the later value wins.
        for (std::size_t i = 0; i < args.size(); i += 2) {
            const std::string &flag = args[i];
            if (i + 1 >= args.size())
                throw BadRequest(flag + " needs a value");
            const std::string &value = args[i + 1];
            if (flag == "--port") {
                int p = 0;
                if (!ParseInt(value, p) || p < 1 || p > 65535)
                    throw BadRequest("--port needs a number from 1 to 65535");
                port = p;
                continue;
            }
            const AdminParam *param = ParamByFlag(command, flag);
            if (!param)
                throw BadRequest(std::string(command.name) + " has no option " + flag);
            body[param->name] = ValueOf(*param, value);
        }
        if (!port)
            throw BadRequest("--port is missing");
        // Checked once the whole body is there, since a missing parameter cannot be noticed while
        // single flags are read.
        CheckAdminBody(command, body);
    } catch (const SimError &e) {
        err << "hvsim " << command.name << ": " << e.what() << "\n";
        return 2;
    }

    httplib::Client client("127.0.0.1", *port);
    client.set_connection_timeout(5);
    // The answer's wait is bounded by what the simulator says of the command
    // (AwaitAnswer), not by a read timeout that a long command would outlast.
    client.set_read_timeout(std::chrono::hours(24));
    client.set_write_timeout(15);
    // The posting thread uses client, path and text by reference. They are declared before the
    // future, whose destructor waits for that thread, so they outlive it.
    const std::string path = std::string(tellane_wire::kAdminPrefix) + std::string(command.name);
    const std::string bodyText = WriteJson(body);
    std::future<httplib::Result> answer =
        std::async(std::launch::async, [&] { return client.Post(path, bodyText, "application/json"); });
    const std::string givenUp = AwaitAnswer(answer, *port, command.name, timing, err);
    if (!givenUp.empty()) {
        // stop() ends only a request under way: asked until the request ends.
        while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            client.stop();
        err << "hvsim " << command.name << ": " << givenUp << "\n";
        return 1;
    }
    const httplib::Result res = answer.get();
    // No result means the connection failed; an answer with another status than 200 is printed
    // below on the error stream.
    if (!res) {
        err << "hvsim " << command.name << ": " << NoSimulatorText(*port, res.error()) << "\n";
        return 1;
    }
    (res->status == 200 ? out : err) << res->body << "\n";
    return res->status == 200 ? 0 : 1;
}

// Optional parameters stand in brackets, and JSON marks those whose value is parsed as JSON, as in
// "--port P --a V [--b JSON]".
void PrintAdminUsage(std::ostream &out)
{
    for (const AdminCommand &c : AdminCommands()) {
        out << "  hvsim " << c.name << " --port P";
        for (const AdminParam &p : c.params)
            out << (p.required ? " " : " [") << "--" << FlagName(p.name) << " "
                << (p.kind == ParamKind::Json ? "JSON" : "V") << (p.required ? "" : "]");
        out << "\n      " << c.help << "\n";
    }
}

} // namespace hvsim
