#include "HttpServer.h"

#include "MessageHistory.h"
#include "SimAssets.h"
#include "SimError.h"
#include "TellaneWire.h"
#include "UserDataServer.h"
#include "WebPages.h"
#include "EmoticonPage.h"
#include "HeadDeadlineStream.h"
#include "JobProgress.h"
#include "WireJson.h"
#include "WorkerPool.h"
#include "cp949.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace hvsim {

namespace {

// Where the data server's upload keeps the Content-Type it was sent with.
constexpr const char *kUploadTypeHeader = "X-Hvsim-Upload-Content-Type";
constexpr const char *kHost = "127.0.0.1";
constexpr const char *kJsonType = "application/json; charset=utf-8";
// httplib listens with a queue of 5 connections: a burst of clients beyond
// it has its connects dropped and retried a second or more later. Each
// accepted connection is served through a stream that bounds the time its
// request's head, and the whole request, may take, not only each read.
class WideQueueServer final : public httplib::Server {
public:
    explicit WideQueueServer(const ServerLimits &limits) : m_limits(limits) {}
    void WidenAcceptQueue() { ::listen(svr_sock_, SOMAXCONN); }
    // One request of a connection that has already been accepted.
    void ServeOne(httplib::Stream &stream)
    {
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }

private:
    // Steps in which a connection that has sent nothing yet is waited for,
    // so that a stopping server does not wait for its whole head time.
    static constexpr int kFirstBytesStepMs = 100;

    // One request a connection (keep-alive is off), as the library serves it.
    bool process_and_close_socket(socket_t sock) override
    {
        const auto taken = HeadDeadlineStream::Clock::now();
        const auto requestDeadline = taken + m_limits.requestTimeout;
        const auto headDeadline = std::min(taken + m_limits.headTimeout, requestDeadline);
        bool served = false;
        if (HeadDeadlineStream::WaitForFirstBytes(sock, headDeadline, kFirstBytesStepMs,
                                                  [this] { return svr_sock_ != INVALID_SOCKET; })) {
            HeadDeadlineStream stream(sock, m_limits.ioTimeout, headDeadline, requestDeadline);
            bool closed = false;
            served = process_request(stream, true, closed, nullptr);
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return served;
    }

    const ServerLimits m_limits;
};

// A connection whose client sent exactly `request` and then waits: what the
// server writes is kept.
class BytesStream final : public httplib::Stream {
public:
    explicit BytesStream(std::string_view request) : m_request(request) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char *ptr, size_t size) override
    {
        const size_t n = std::min(size, m_request.size() - m_read);
        std::copy_n(m_request.data() + m_read, n, ptr);
        m_read += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        m_answer.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = kHost;
        port = 0;
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip = kHost;
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }
    std::string TakeAnswer() { return std::move(m_answer); }

private:
    std::string_view m_request;
    size_t m_read = 0;
    std::string m_answer;
};

// The largest `after` a client may send (leaves room to count on).
constexpr int64_t kMaxAfter = int64_t(1) << 62;
// The body of a route that carries none of the user's books: leaving, the
// login record, the version check.
constexpr std::size_t kMaxPlainBodyBytes = 1u << 20;
// What httplib reads at most of a body it takes for a route; each route
// bounds its own below this.
constexpr std::size_t kMaxAnyBodyBytes = std::max(tellane_wire::kMaxBodyBytes, kMaxUserDataUploadBytes);

std::string OverText(std::size_t maxBytes)
{
    return "the body is over " + std::to_string(maxBytes) + " bytes";
}

// Reads the whole body into `body`; false when it could not be read, with
// `over` set when it ran past maxBytes. httplib bounds only a body with
// Content-Length; a chunked one is bounded here as it arrives.
bool ReadBoundedBody(const httplib::ContentReader &reader, std::size_t maxBytes, std::string &body, bool &over)
{
    return reader([&](const char *data, std::size_t length) {
        over = body.size() + length > maxBytes;
        if (!over)
            body.append(data, length);
        return !over;
    });
}

// The body is moved in: the library's own setter copies it, and an answer
// may be a book or a backup of a hundred megabytes.
void SendBody(httplib::Response &res, int status, std::string body, const std::string &contentType)
{
    res.status = status;
    res.body = std::move(body);
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", contentType);
}

void Send(httplib::Response &res, const HttpAnswer &answer)
{
    SendBody(res, answer.status, WriteJson(answer.body), kJsonType);
}

// {"lastResult": n, "result": value}, the members in the order the JSON
// writer gives them. A written list becomes the body where it lies.
void SendCallAnswer(httplib::Response &res, CallResult &r)
{
    const std::string head = "{\"lastResult\":" + std::to_string(r.lastResult) + ",\"result\":";
    std::string body = r.writtenList.empty() ? WriteJson(r.result) : std::move(r.writtenList);
    body.insert(0, head);
    body += '}';
    SendBody(res, 200, std::move(body), kJsonType);
}

std::string ClientIdOf(const httplib::Request &req)
{
    if (!req.has_header(tellane_wire::kClientHeader))
        throw BadRequest(std::string("missing header ") + tellane_wire::kClientHeader);
    std::string id = req.get_header_value(tellane_wire::kClientHeader);
    if (id.size() != 32 || !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); }))
        throw BadRequest(std::string(tellane_wire::kClientHeader) + " must be 32 hexadecimal digits");
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    return id;
}

int64_t QueryNumber(const httplib::Request &req, const char *name, int64_t max)
{
    if (!req.has_param(name))
        return 0;
    int64_t value = 0;
    if (!ParseInt64(req.get_param_value(name), value) || value < 0)
        throw BadRequest(std::string("\"") + name + "\" must be a number from 0");
    if (value > max)
        throw BadRequest(std::string("\"") + name + "\" is too large");
    return value;
}

// Runs one handler and turns whatever it throws into an error answer, so no
// request can take the server down. Returns the log text's outcome part.
std::string Guarded(httplib::Response &res, const std::function<std::string()> &work)
{
    try {
        return work();
    } catch (const SimError &e) {
        Send(res, {e.HttpStatus(), ErrorBody(e.what())});
        return std::to_string(e.HttpStatus()) + " " + RequestLog::MaskQuoted(e.what());
    } catch (const CppSQLite3Exception &e) {
        Send(res, {500, ErrorBody(std::string("storage error: ") + e.what())});
        return std::string("500 storage error: ") + e.what();
    } catch (const std::exception &e) {
        Send(res, {500, ErrorBody(std::string("internal error: ") + e.what())});
        return std::string("500 internal error: ") + e.what();
    }
}
} // namespace

HvSimServer::HvSimServer(const SimulatorOptions &options, bool logRequests, ServerLimits limits,
                         RequestLog::Sink logSink)
    : m_sim(std::make_unique<Simulator>(options)), m_log(logRequests, std::move(logSink)),
      m_server(std::make_unique<WideQueueServer>(limits))
{
    m_server->new_task_queue = [max = limits.maxWorkers] { return new WorkerPool(max); };
    // Each route keeps its own bound (RefuseUnreadable, PostWithBody, the
    // data server's upload).
    m_server->set_payload_max_length(kMaxAnyBodyBytes);
    // One request per connection. A connection holds a worker for as long as
    // it lasts, and an answer that leaves a body unread (refused, over the
    // limit) must end it: httplib closes only a connection that is not kept
    // alive. The program's clients open one connection per exchange anyway.
    m_server->set_keep_alive_max_count(1);
    m_server->set_read_timeout(limits.ioTimeout);
    m_server->set_write_timeout(limits.ioTimeout);
    // A port another listener holds is refused (the library's default would
    // share it, and requests would go to either server); one left only with
    // connections of an earlier run in TIME_WAIT is taken again, so that
    // ./run can keep its port from one run to the next.
    m_server->set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    Routes();
}

HvSimServer::~HvSimServer()
{
    Stop();
}

void HvSimServer::Routes()
{
    // Every answer the server writes ends here: a request whose handler
    // wrote no line of its own (a page, a picture) gets one all the same.
    m_server->set_logger([this](const httplib::Request &req, const httplib::Response &res) {
        m_log.EndRequest(req.method + " " + req.path.substr(0, 100) + " -> " + std::to_string(res.status) + " " +
                         std::to_string(res.body.size()) + " bytes");
    });
    m_server->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        m_log.BeginRequest();
        if (RefuseUnreadable(req, res))
            return httplib::Server::HandlerResponse::Handled;
        if (req.path == kUserDataUploadPath)
            KeepUploadBodyRaw(const_cast<httplib::Request &>(req));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    PostWithBody(tellane_wire::kCallPath, &HvSimServer::HandleCall, tellane_wire::kMaxBodyBytes);
    m_server->Get(tellane_wire::kEventsPath, [this](const auto &req, auto &res) { HandleEvents(req, res); });
    PostWithBody(tellane_wire::kLeavePath, &HvSimServer::HandleLeave, kMaxPlainBodyBytes);
    // An admin command may hand over what a call would (a backup document).
    PostWithBody(std::string(tellane_wire::kAdminPrefix) + "(.*)", &HvSimServer::HandleAdmin,
                 tellane_wire::kMaxBodyBytes);
    // Read while a long admin command runs, without the simulator's locks.
    m_server->Get(kAdminProgressPath, [this](const httplib::Request &, httplib::Response &res) {
        Send(res, {200, m_sim->AdminProgress()});
    });
    PostWithBody(kLoginLogPath, &HvSimServer::HandleLoginLog, kMaxPlainBodyBytes);
    PostWithBody(kVersionCheckPath, &HvSimServer::HandleVersionCheck, kMaxPlainBodyBytes);
    m_server->Get(kPatchPath, [this](const auto &req, auto &res) { HandlePatch(req, res); });
    m_server->Get(kPatchSignaturePath, [this](const auto &req, auto &res) { HandlePatchSignature(req, res); });
    m_server->Post(kUserDataUploadPath, [this](const httplib::Request &req, httplib::Response &res,
                                               const httplib::ContentReader &reader) {
        HandleUserDataUpload(req, res, reader);
    });
    m_server->Post(kUserDataDownloadPath, [this](const httplib::Request &req, httplib::Response &res,
                                                 const httplib::ContentReader &) { HandleUserData(req, res, 0); });
    m_server->Get(kUserMyInfoGetPath, [this](const auto &req, auto &res) { HandleUserData(req, res, 1); });
    m_server->Get(kUserMyInfoSetPath, [this](const auto &req, auto &res) { HandleUserData(req, res, 2); });
    RegisterWebPages(*m_server);
    RegisterEmoticonPage(*m_server);
    // The picture of every multimedia message's attachment.
    m_server->Get(kMmsPicturePath, [](const httplib::Request &, httplib::Response &res) {
        res.set_content(std::string(reinterpret_cast<const char *>(kHvsimPicturePng), kHvsimPicturePngSize),
                        "image/png");
    });
    // Without a route of its own, a POST's body would be read whole before
    // the 404: answer without reading it.
    m_server->Post(".*", [](const httplib::Request &, httplib::Response &res, const httplib::ContentReader &) {
        res.status = 404;
        res.set_header("Connection", "close");
    });

    // Answers httplib makes itself (no route, body too large) get a JSON body too.
    m_server->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request &req, httplib::Response &res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            std::string message;
            if (res.status == 413)
                message = OverText(kMaxAnyBodyBytes);
            else if (res.status == 404)
                message = "no such path: " + req.method + " " + Cp949Cut(req.path, 100);
            else
                message = "request failed with HTTP " + std::to_string(res.status);
            res.set_content(WriteJson(ErrorBody(message)), kJsonType);
            m_log.Write(req.method + " " + Cp949Cut(req.path, 100) + " -> " + std::to_string(res.status) + " " +
                        RequestLog::MaskQuoted(message));
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_server->set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        Send(res, {500, ErrorBody("internal error")});
    });
}

void HvSimServer::PostWithBody(const std::string &pattern, BodyHandler handler, std::size_t maxBytes)
{
    m_server->Post(pattern, [this, handler, maxBytes](const httplib::Request &req, httplib::Response &res,
                                                      const httplib::ContentReader &reader) {
        std::string body;
        bool over = false;
        if (ReadBoundedBody(reader, maxBytes, body, over)) {
            (this->*handler)(req, body, res);
            return;
        }
        // What is left of the body is not read: the connection cannot carry another request.
        res.set_header("Connection", "close");
        const int status = over || res.status == 413 ? 413 : 400;
        const std::string message = status == 413 ? OverText(maxBytes) : std::string("the body could not be read");
        Send(res, {status, ErrorBody(message)});
        m_log.Write(req.method + " " + Cp949Cut(req.path, 100) + " -> " + std::to_string(status) + " " + message);
    });
}

bool HvSimServer::RefuseUnreadable(const httplib::Request &req, httplib::Response &res)
{
    // Every value of a header counts: which one a reader acts on is its own choice.
    const auto anyValue = [&req](const char *header, const std::function<bool(const std::string &)> &test) {
        for (auto [it, end] = req.headers.equal_range(header); it != end; ++it) {
            std::string value = it->second;
            std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
            if (test(value))
                return true;
        }
        return false;
    };
    int status = 0;
    std::string message;
    if (req.method != "GET" && req.method != "POST" && req.method != "HEAD") {
        // httplib reads the whole body of these before it looks for a route.
        status = 405;
        message = "only GET and POST are served";
    } else if (anyValue("Content-Encoding", [](const std::string &v) { return !v.empty() && v != "identity"; })) {
        // An encoded body would be inflated past every bound before it is seen.
        status = 415;
        message = "Content-Encoding is not accepted";
    } else if (req.path != kUserDataUploadPath &&
               anyValue("Content-Type", [](const std::string &v) { return v.rfind("multipart/", 0) == 0; })) {
        status = 415;
        message = "multipart bodies are not accepted";
    } else if ((req.method == "GET" || req.method == "HEAD") &&
               (anyValue("Transfer-Encoding", [](const std::string &v) { return !v.empty(); }) ||
                anyValue("Content-Length", [](const std::string &v) { return v != "0"; }))) {
        // httplib would read such a body whole, up to the data server's
        // upload bound; no GET of the wire carries one.
        status = 400;
        message = "a GET carries no body";
    } else {
        return false;
    }
    res.set_header("Connection", "close");
    Send(res, {status, ErrorBody(message)});
    m_log.Write(req.method + " " + Cp949Cut(req.path, 100) + " -> " + std::to_string(status) + " " + message);
    return true;
}

void HvSimServer::HandleCall(const httplib::Request &req, const std::string &body, httplib::Response &res)
{
    std::string client = "?";
    std::string method = "?";
    const std::string outcome = Guarded(res, [&] {
        const std::string id = ClientIdOf(req);
        client = RequestLog::ShortClient(id);
        const Json::Value request = ParseJsonBody(body);
        CallGate gate;
        {
            const std::lock_guard lock(m_gateMutex);
            gate = m_callGate;
        }
        if (gate && request.isObject() && request["method"].isString())
            gate(request["method"].asString(), request["args"]);
        CallResult answer = m_sim->Call(id, request, method);
        const std::string summary = answer.writtenList.empty() ? RequestLog::Summary(answer.result)
                                                               : "list(" + std::to_string(answer.writtenItems) + ")";
        SendCallAnswer(res, answer);
        // The answer's size, for those who measure what a call carries.
        return summary + " last=" + std::to_string(answer.lastResult) + " " + std::to_string(res.body.size()) +
               " bytes";
    });
    m_log.Write("call " + Cp949Cut(method, 64) + " client=" + client + " -> " + outcome);
}

void HvSimServer::HandleEvents(const httplib::Request &req, httplib::Response &res)
{
    std::string client = "?";
    const std::string outcome = Guarded(res, [&] {
        const std::string id = ClientIdOf(req);
        client = RequestLog::ShortClient(id);
        const int64_t after = QueryNumber(req, "after", kMaxAfter);
        // A longer wait than the wire allows is shortened, not refused.
        const int64_t wait = std::min<int64_t>(QueryNumber(req, "wait", INT64_MAX), tellane_wire::kMaxEventWaitMs);
        const HttpAnswer answer = m_sim->Events(id, after, std::chrono::milliseconds(wait));
        Send(res, answer);
        return std::to_string(answer.body["events"].size()) + " event(s) after " + std::to_string(after);
    });
    m_log.Write("events client=" + client + " -> " + outcome);
}

void HvSimServer::HandleLeave(const httplib::Request &req, const std::string &, httplib::Response &res)
{
    std::string client = "?";
    const std::string outcome = Guarded(res, [&] {
        const std::string id = ClientIdOf(req);
        client = RequestLog::ShortClient(id);
        Json::Value body(Json::objectValue);
        body["loggedOut"] = m_sim->Leave(id);
        Send(res, {200, body});
        return std::string(body["loggedOut"].asBool() ? "200 login ended" : "200 no login");
    });
    m_log.Write("leave client=" + client + " -> " + outcome);
}

void HvSimServer::HandleAdmin(const httplib::Request &req, const std::string &body, httplib::Response &res)
{
    const std::string command = req.matches.size() > 1 ? req.matches[1].str() : std::string();
    const std::string outcome = Guarded(res, [&] {
        // An empty body is an empty object: most commands' CLI form sends one.
        const Json::Value params = body.empty() ? Json::Value(Json::objectValue) : ParseJsonBody(body);
        const HttpAnswer answer = m_sim->Admin(command, params);
        Send(res, answer);
        return std::to_string(answer.status);
    });
    m_log.Write("admin " + Cp949Cut(command, 64) + " -> " + outcome);
}

void HvSimServer::HandleLoginLog(const httplib::Request &, const std::string &body, httplib::Response &res)
{
    // The record carries the user's identifier and the service key: the log
    // line names only the outcome.
    const std::string outcome = Guarded(res, [&] {
        const HttpAnswer answer = m_sim->LoginLog(ParseJsonBody(body));
        Send(res, answer);
        return std::to_string(answer.status) + " " + std::to_string(answer.body["notiCnt"].asInt()) + " notice(s)";
    });
    m_log.Write("loginLog -> " + outcome);
}

void HvSimServer::WaitUnlessStopping(int ms) const
{
    for (int waited = 0; waited < ms && !m_bStopping.load(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void HvSimServer::HandleVersionCheck(const httplib::Request &req, const std::string &body, httplib::Response &res)
{
    RawAnswer answer;
    const std::string outcome = Guarded(res, [&] {
        answer = m_sim->VersionCheck(body, req.get_header_value("Host"));
        return std::to_string(answer.status) + " " + Cp949Cut(answer.body, 200);
    });
    if (res.body.empty()) {
        WaitUnlessStopping(answer.delayMs);
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType.c_str());
    }
    m_log.Write("checkVersion -> " + outcome);
}

void HvSimServer::HandlePatch(const httplib::Request &req, httplib::Response &res)
{
    std::string query;
    for (const auto &[key, value] : req.params)
        query += (query.empty() ? "" : "&") + key + "=" + value;
    PatchAnswer answer;
    const std::string outcome = Guarded(res, [&] {
        answer = m_sim->Patch(Cp949Cut(query, 1000), Cp949Cut(req.get_header_value("Range"), 100));
        return std::to_string(answer.status) + " " + std::to_string(answer.content.size()) + " bytes";
    });
    m_log.Write("patch " + Cp949Cut(query, 200) + " -> " + outcome);
    if (!res.body.empty())
        return;
    if (answer.status != 200) {
        res.status = answer.status;
        res.set_content(answer.errorPage, "text/html");
        return;
    }
    // The server applies a Range itself and calls the provider with offsets
    // into the whole file. The "-once" faults end or stall the first
    // download halfway.
    auto content = std::make_shared<std::string>(std::move(answer.content));
    const size_t half = content->size() / 2;
    const bool cut = answer.bFirstDownload && answer.fault == VersionFault::CutOnce;
    const bool stall = answer.bFirstDownload && answer.fault == VersionFault::StallOnce;
    res.set_content_provider(content->size(), "application/octet-stream",
                             [this, content, half, cut, stall](size_t offset, size_t length, httplib::DataSink &sink) {
                                 size_t end = offset + std::min<size_t>(length, 16 * 1024);
                                 if ((cut || stall) && offset >= half) {
                                     if (stall)
                                         WaitUnlessStopping(6000);
                                     return false; // closes the connection short of the length
                                 }
                                 if (cut || stall)
                                     end = std::min(end, half);
                                 sink.write(content->data() + offset, end - offset);
                                 return true;
                             });
}

void HvSimServer::HandlePatchSignature(const httplib::Request &, httplib::Response &res)
{
    RawAnswer answer;
    const std::string outcome = Guarded(res, [&] {
        answer = m_sim->PatchSignature();
        return std::to_string(answer.status);
    });
    if (res.body.empty()) {
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType.c_str());
    }
    m_log.Write("patch signature -> " + outcome);
}

void HvSimServer::KeepUploadBodyRaw(httplib::Request &req)
{
    // httplib splits a multipart body into its parts before a handler sees
    // it, and drops what the data server must check byte by byte (the
    // boundaries, the part headers, the line ends). Under another type the
    // body arrives as it was sent; the handler reads the original type.
    // (The request is httplib's own non-const object, handed over as const.)
    const std::string type = req.get_header_value("Content-Type");
    req.headers.erase("Content-Type");
    req.headers.emplace("Content-Type", "application/octet-stream");
    req.headers.erase(kUploadTypeHeader);
    req.headers.emplace(kUploadTypeHeader, type);
}

void HvSimServer::HandleUserDataUpload(const httplib::Request &req, httplib::Response &res,
                                       const httplib::ContentReader &reader)
{
    std::string body;
    bool over = false;
    if (!ReadBoundedBody(reader, kMaxUserDataUploadBytes, body, over)) {
        res.set_header("Connection", "close");
        const int status = over || res.status == 413 ? 413 : 400;
        Send(res, {status, ErrorBody(status == 413 ? "the upload is too large" : "the body could not be read")});
        m_log.Write("userdata upload -> " + std::to_string(status));
        return;
    }
    RawAnswer answer;
    const std::string outcome = Guarded(res, [&] {
        answer = m_sim->UserDataUpload(req.get_header_value(kUploadTypeHeader), body);
        return std::to_string(answer.status) + " " + answer.body.substr(0, 60);
    });
    if (res.body.empty()) {
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType.c_str());
    }
    m_log.Write("userdata upload " + std::to_string(body.size()) + " bytes -> " + RequestLog::MaskQuoted(outcome));
}

void HvSimServer::HandleUserData(const httplib::Request &req, httplib::Response &res, int what)
{
    const size_t mark = req.target.find('?');
    const std::string query = mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
    RawAnswer answer;
    const std::string outcome = Guarded(res, [&] {
        answer = what == 0 ? m_sim->UserDataDownload(query) : m_sim->UserMyInfo(what == 2, query);
        return std::to_string(answer.status) + " " + std::to_string(answer.body.size()) + " bytes";
    });
    if (res.body.empty())
        SendBody(res, answer.status, std::move(answer.body), answer.contentType);
    static const char *const kNames[] = {"userdata download", "getUserMyInfo", "setUserMyInfo"};
    m_log.Write(std::string(kNames[what]) + " -> " + outcome);
}

void HvSimServer::SetCallGate(CallGate gate)
{
    const std::lock_guard lock(m_gateMutex);
    m_callGate = std::move(gate);
}

int HvSimServer::Start(int port)
{
    if (m_thread.joinable())
        throw std::logic_error("the simulator is serving already");
    if (port < 0 || port > 65535)
        throw std::runtime_error("port out of range: " + std::to_string(port));
    const int bound = port == 0 ? m_server->bind_to_any_port(kHost) : (m_server->bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + std::string(kHost) + ":" + std::to_string(port));
    static_cast<WideQueueServer &>(*m_server).WidenAcceptQueue();
    m_bListenEnded = false;
    m_bStopping = false;
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_bListenEnded = true;
    });
    // stop() acts only on a running listener, so Start returns once it runs;
    // it sets that flag at once, this wait is short.
    while (!m_server->is_running() && !m_bListenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_bListenEnded) {
        m_thread.join();
        throw std::runtime_error("the listener ended at once");
    }
    return bound;
}

void HvSimServer::Stop()
{
    m_bStopping = true;
    m_sim->Shutdown();
    if (!m_thread.joinable())
        return;
    // Start returned only once the listener ran, so one stop() reaches it.
    m_server->stop();
    m_thread.join();
}

std::string HvSimServer::ServeRequestBytes(std::string_view request)
{
    BytesStream stream(request);
    static_cast<WideQueueServer &>(*m_server).ServeOne(stream);
    return stream.TakeAnswer();
}

bool HvSimServer::IsServing() const
{
    return m_thread.joinable() && !m_bListenEnded;
}

} // namespace hvsim
