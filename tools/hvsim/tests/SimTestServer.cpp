/*
 * Runs the simulator inside the test process and turns its HTTP answers into values that tests can
 * compare. Call and Admin build a JSON body for Post, Login goes through Call, and Events goes
 * through Get; both Post and Get end in FromResult. The client remembers the highest event number
 * it has seen, so successive Events calls continue where the last one ended. The folder has to
 * outlive the server whose database it holds.
 */
#include "SimTestServer.h"

#include "DemoSeed.h"
#include "TellaneWire.h"
#include "WireJson.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace hvsim_test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "hvsim_test.XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the pattern must be a writable
    // string and is the folder's path afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code a failed removal is ignored instead of throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

namespace {
hvsim::SimulatorOptions OptionsFor(const std::filesystem::path &folder, const SimTuning &tuning)
{
    // A client hanging up mid-answer must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    hvsim::SimulatorOptions options{(folder / "hvsim.db").string(), false, "/opt/test/hvsim"};
    options.loginIdleBound = tuning.loginIdleBound;
    options.maxWaitingPolls = tuning.maxWaitingPolls;
    options.clockMs = tuning.clockMs;
    return options;
}
} // namespace

// The server is declared before the port in the class, so it is fully built when Start runs.
// m_port takes the port Start answers, which is the real one when tuning.port is 0.
SimTestServer::SimTestServer(const std::filesystem::path &folder, const SimTuning &tuning)
    : m_server(OptionsFor(folder, tuning), false, tuning.limits), m_port(m_server.Start(tuning.port))
{
}

SimClient::SimClient(int port, std::string clientId)
    : m_http(std::make_unique<httplib::Client>("127.0.0.1", port)), m_clientId(std::move(clientId))
{
    m_http->set_connection_timeout(5);
    // Has to stay above the longest wait a test passes to Events, or the poll ends on the client's
    // side and comes back as status 0.
    m_http->set_read_timeout(20);
    m_http->set_write_timeout(20);
}

namespace {
Answer FromResult(const httplib::Result &res)
{
    Answer a;
    if (!res)
        return a;
    a.status = res->status;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(res->body);
    // A body that is not JSON is kept as text, so a failed check prints what the server really
    // sent.
    if (!Json::parseFromStream(builder, in, &a.body, &errors))
        a.body = Json::Value("unparsable: " + res->body);
    return a;
}
} // namespace

Answer SimClient::Post(const std::string &path, const std::string &body, bool withClientHeader)
{
    httplib::Headers headers;
    if (withClientHeader)
        headers.emplace(tellane_wire::kClientHeader, m_clientId);
    return FromResult(m_http->Post(path.c_str(), headers, body, "application/json"));
}

Answer SimClient::Get(const std::string &pathAndQuery, bool withClientHeader)
{
    httplib::Headers headers;
    if (withClientHeader)
        headers.emplace(tellane_wire::kClientHeader, m_clientId);
    return FromResult(m_http->Get(pathAndQuery.c_str(), headers));
}

// Defined here because the header only declares httplib::Client, and deleting it through the
// unique_ptr needs the complete type.
SimClient::~SimClient() = default;

Answer SimClient::Call(const std::string &method, const Json::Value &args)
{
    Json::Value body(Json::objectValue);
    body["method"] = method;
    body["args"] = args;
    return Post(tellane_wire::kCallPath, hvsim::WriteJson(body));
}

Answer SimClient::Admin(const std::string &command, const Json::Value &body)
{
    return Post(tellane_wire::kAdminPrefix + command, hvsim::WriteJson(body), false);
}

int SimClient::Login(const std::string &user, const std::string &password)
{
    const Answer a = Call("Login", Args({1, hvsim::kDefaultServiceKey, user, password}));
    // Only the HTTP status is checked here; the login's own result is returned for the test to
    // judge, so refused logins can be tested too.
    EXPECT_EQ(a.status, 200) << hvsim::WriteJson(a.body);
    return a.Result().asInt();
}

int SimClient::LoginDemo()
{
    return Login(hvsim::kDemoUser, hvsim::kDemoPassword);
}

Json::Value SimClient::Events(int waitMs)
{
    const Answer a = Get(std::string(tellane_wire::kEventsPath) + "?after=" + std::to_string(m_lastSeq) +
                         "&wait=" + std::to_string(waitMs));
    EXPECT_EQ(a.status, 200) << hvsim::WriteJson(a.body);
    const Json::Value &events = a.body["events"];
    // After events 4 and 5 the next request asks for after=5. Taking the maximum keeps the number
    // from ever going back.
    for (const Json::Value &e : events)
        m_lastSeq = std::max<int64_t>(m_lastSeq, e["seq"].asInt64());
    return events.isArray() ? events : Json::Value(Json::arrayValue);
}

Json::Value Args(std::initializer_list<Json::Value> values)
{
    Json::Value args(Json::arrayValue);
    for (const Json::Value &v : values)
        args.append(v);
    return args;
}

Json::Value UserBody(const std::string &user, std::initializer_list<std::pair<const char *, Json::Value>> members)
{
    Json::Value body(Json::objectValue);
    body["user"] = user;
    for (const auto &[name, value] : members)
        body[name] = value;
    return body;
}

Json::Value Event(const char *name, int dispid, const Json::Value &arg)
{
    Json::Value e(Json::objectValue);
    e["name"] = name;
    e["dispid"] = dispid;
    e["args"] = Args({arg});
    return e;
}

Json::Value NewAddressArgs(int kind, const std::string &group, const std::string &name)
{
    Json::Value args = Args({kind, group, name});
    // With the three values above, 13 empty texts, one number and 4 more empty texts make 21
    // arguments; the 0 sits at index 16.
    for (int i = 0; i < 13; ++i)
        args.append("");
    args.append(0);
    for (int i = 0; i < 4; ++i)
        args.append("");
    return args;
}

Json::Value WithoutSeq(const Json::Value &events)
{
    Json::Value out(Json::arrayValue);
    for (Json::Value e : events) {
        e.removeMember("seq");
        out.append(e);
    }
    return out;
}

} // namespace hvsim_test
