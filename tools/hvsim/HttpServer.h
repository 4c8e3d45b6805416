// The simulator's HTTP side: serves the wire of TellaneWire.h and the admin
// commands on 127.0.0.1. Start it on port 0 to get a free port (tests do).
#pragma once

#include "RequestLog.h"
#include "Simulator.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
class Request;
class Response;
class ContentReader;
} // namespace httplib

namespace hvsim {

struct ServerLimits {
    // Connections served at once; further ones wait for a worker. Well above
    // what the long polls may hold (SimulatorOptions::maxWaitingPolls).
    std::size_t maxWorkers = 128;
    // How long each read of a request may wait for the client's next bytes
    // (and each write for it to take them) before the connection is dropped.
    std::chrono::milliseconds ioTimeout{2000};
    // How long a connection may take, from the moment a worker takes it, to
    // send its request's head whole (the request line and the headers): a
    // client that sends a byte now and then, each within ioTimeout, is cut
    // off here instead of keeping its worker. Clients send a head at once.
    std::chrono::milliseconds headTimeout{5000};
    // How long a connection may take, from the same moment, to send its
    // whole request, the body too: a client that sends its head at once and
    // then its body a byte now and then is cut off here. The largest body
    // served, an upload of some 320 MB, takes a few seconds over loopback
    // even on a busy machine.
    std::chrono::milliseconds requestTimeout{30000};
};

class HvSimServer {
public:
    // Opens the simulator's database (throws CppSQLite3Exception when it
    // cannot). The request log goes to stderr unless a sink takes it.
    HvSimServer(const SimulatorOptions &options, bool logRequests, ServerLimits limits = {},
                RequestLog::Sink logSink = {});
    ~HvSimServer();
    HvSimServer(const HvSimServer &) = delete;
    HvSimServer &operator=(const HvSimServer &) = delete;

    // Binds 127.0.0.1:port (0: any free port) and serves on a thread of its
    // own. Returns the bound port; throws std::runtime_error when it cannot bind.
    int Start(int port);
    // Wakes long polls, stops accepting and waits for the serving thread.
    // Safe to call more than once.
    void Stop();
    // False once serving ended (after Stop, or when the listener failed).
    bool IsServing() const;

    Simulator &Sim() { return *m_sim; }

    // For tests: called with a call's method and arguments before the
    // simulator takes it, on the thread that serves it (a test holds a call
    // there to look at the program while it waits). Empty: none.
    using CallGate = std::function<void(const std::string &method, const Json::Value &args)>;
    void SetCallGate(CallGate gate);

    // Answers one request given as the bytes a client sends, through the
    // routes and checks of a connection but without a socket, and returns
    // the bytes of the answer. Needs no Start; after Stop nothing waits (no
    // long poll, no delayed answer), which is how the request parser's fuzz
    // target runs it.
    std::string ServeRequestBytes(std::string_view request);

private:
    using BodyHandler = void (HvSimServer::*)(const httplib::Request &, const std::string &body,
                                              httplib::Response &);
    void Routes();
    // Serves POSTs whose body the handler gets only once it is whole and
    // within maxBytes, however it was sent.
    void PostWithBody(const std::string &pattern, BodyHandler handler, std::size_t maxBytes);
    // Refuses, before any body is read, what no route would read safely.
    bool RefuseUnreadable(const httplib::Request &req, httplib::Response &res);
    void HandleCall(const httplib::Request &req, const std::string &body, httplib::Response &res);
    void HandleEvents(const httplib::Request &req, httplib::Response &res);
    void HandleLeave(const httplib::Request &req, const std::string &body, httplib::Response &res);
    void HandleAdmin(const httplib::Request &req, const std::string &body, httplib::Response &res);
    void HandleLoginLog(const httplib::Request &req, const std::string &body, httplib::Response &res);
    void HandleVersionCheck(const httplib::Request &req, const std::string &body, httplib::Response &res);
    void HandlePatch(const httplib::Request &req, httplib::Response &res);
    void HandlePatchSignature(const httplib::Request &req, httplib::Response &res);
    // The data server's upload (its own bound, multipart) and its other requests.
    void HandleUserDataUpload(const httplib::Request &req, httplib::Response &res,
                              const httplib::ContentReader &reader);
    void HandleUserData(const httplib::Request &req, httplib::Response &res, int what);
    static void KeepUploadBodyRaw(httplib::Request &req);
    // Waits up to ms, in steps, ending early when the server stops.
    void WaitUnlessStopping(int ms) const;

    std::unique_ptr<Simulator> m_sim;
    RequestLog m_log;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_bListenEnded{false};
    std::atomic<bool> m_bStopping{false};
    std::mutex m_gateMutex;
    CallGate m_callGate;
};

} // namespace hvsim
