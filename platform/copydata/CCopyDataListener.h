// The receiving side of copy-data: what a window that holds a title does
// with WM_COPYDATA. While the object lives it owns the title's socket in the
// user's run-time folder; a sender finds it by the title alone.
//
// Each message is taken on the listener's own worker thread: the peer must
// be this user (SO_PEERCRED), the message must arrive whole within a bounded
// time, its number must be one of the copy-data records and its bytes that
// record exactly (the rules its owner gives). Only then is the handler called, on the
// worker thread, and the sender gets its acknowledgement once the handler
// has returned; anything else is dropped without one. A window hands the
// message to its own thread (wx: CallAfter) and returns.
//
// The worker follows every open connection at once, so a sender that
// connects and stalls holds up no other: messages are handed over one at a
// time, in the order they became whole, and a sender that waits for its
// acknowledgement before it sends again has its messages handed over in the
// order it sent them. At most kMaxOpenConnections wait at once; a further
// one pushes out the one open longest.
//
// One listener per title and user: a second one for a title that is held
// fails cleanly (IsListening() false). A socket file left behind by a run
// that crashed is replaced, but only when nobody answers on it.
//
// The handler must not destroy the listener (the destructor joins the
// worker thread that runs the handler).
#pragma once

#include "CopyDataInbound.h"
#include "CopyDataRecordRules.h"
#include "CopyDataWire.h"
#include "InstanceLock.h"
#include "UniqueFd.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

class CCopyDataListener {
public:
    using Handler = std::function<void(unsigned long dwData, std::vector<std::uint8_t> bytes)>;

    static constexpr std::size_t kMaxOpenConnections = 32;

    // receiveTimeout: how long a connection may take to send its message.
    CCopyDataListener(const std::string &title, CopyDataRecordRules rules, Handler handler,
                      std::chrono::milliseconds receiveTimeout = copydata::kReceiveTimeout);
    CCopyDataListener(const CCopyDataListener &) = delete;
    CCopyDataListener &operator=(const CCopyDataListener &) = delete;
    ~CCopyDataListener();

    bool IsListening() const { return m_worker.joinable(); }

private:
    bool Listen();
    void Serve();
    // Takes the connections waiting to be accepted; false when accepting
    // failed for want of resources (tried again after a pause).
    bool AcceptWaiting(std::list<CopyDataInbound> &open);
    // Hands a whole message over and acknowledges it.
    void Deliver(CopyDataInbound &inbound);

    CopyDataRecordRules m_rules;
    Handler m_handler;
    std::chrono::milliseconds m_receiveTimeout;
    // Held while the socket is ours, so that two starters never both decide
    // that a socket file is stale and replace each other's.
    CInstanceLock m_ownerLock;
    std::string m_strSocketPath;
    fileutil::UniqueFd m_listenFd;
    // Becomes readable when the worker is to stop.
    fileutil::UniqueFd m_stopFd;
    // The bound socket file, so that only ours is ever removed.
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    std::thread m_worker;
};
