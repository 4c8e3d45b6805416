// An in-process simulator on a free loopback port with a fresh database, and
// a plain HTTP client that speaks the wire as CTellaneSim does.
#pragma once

#include "HttpServer.h"

#include <json/json.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace httplib {
class Client;
} // namespace httplib

namespace hvsim_test {

// Two client ids, as two instances of the program would make them.
inline constexpr const char *kClientA = "0123456789abcdef0123456789abcdef";
inline constexpr const char *kClientB = "fedcba9876543210fedcba9876543210";

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path &Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// What a test may change of the simulator's bounds.
struct SimTuning {
    int port = 0; // 0: a free port
    std::chrono::milliseconds loginIdleBound{60000};
    std::size_t maxWaitingPolls = 64;
    hvsim::ServerLimits limits;
    std::function<int64_t()> clockMs{}; // the timers' clock; empty: the wall clock
};

class SimTestServer {
public:
    // Opens <folder>/hvsim.db (seeded with the demo account when empty).
    explicit SimTestServer(const std::filesystem::path &folder, const SimTuning &tuning = {});
    int Port() const { return m_port; }
    hvsim::HvSimServer &Server() { return m_server; }

private:
    hvsim::HvSimServer m_server;
    int m_port;
};

struct Answer {
    int status = 0; // 0: no HTTP answer at all
    Json::Value body;
    const Json::Value &Result() const { return body["result"]; }
    int LastResult() const { return body["lastResult"].asInt(); }
};

class SimClient {
public:
    SimClient(int port, std::string clientId);
    ~SimClient();
    SimClient(const SimClient &) = delete;
    SimClient &operator=(const SimClient &) = delete;

    Answer Call(const std::string &method, const Json::Value &args = Json::Value(Json::arrayValue));
    Answer Post(const std::string &path, const std::string &body, bool withClientHeader = true);
    Answer Get(const std::string &pathAndQuery, bool withClientHeader = true);
    Answer Admin(const std::string &command, const Json::Value &body = Json::Value(Json::objectValue));

    // Login with the demo account unless told otherwise; answers the result.
    int Login(const std::string &user, const std::string &password);
    int LoginDemo();

    // The events that arrived since the last Events call, waiting at most
    // waitMs for the first one.
    Json::Value Events(int waitMs = 0);

private:
    // Held apart: the HTTP library's header is long to compile, and only
    // the tests that speak HTTP themselves include it.
    std::unique_ptr<httplib::Client> m_http;
    std::string m_clientId;
    int64_t m_lastSeq = 0;
};

Json::Value Args(std::initializer_list<Json::Value> values);
// An admin command's body for an account: "user" and the members given.
Json::Value UserBody(const std::string &user, std::initializer_list<std::pair<const char *, Json::Value>> members);
// A one-parameter session event as it appears on the wire.
Json::Value Event(const char *name, int dispid, const Json::Value &arg);
// NewAddressData's arguments: an entry of that name and no other text.
Json::Value NewAddressArgs(int kind, const std::string &group, const std::string &name);
// The events without their seq numbers, for comparisons.
Json::Value WithoutSeq(const Json::Value &events);

} // namespace hvsim_test
