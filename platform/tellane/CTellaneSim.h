// The operator control played by the simulator (tools/hvsim) over loopback;
// the wire is TellaneWire.h.
//
// Calls are synchronous HTTP exchanges on the caller's thread; each call has
// its own HTTP client and connection, so the main thread and the download
// thread may call at once. A worker thread long-polls the simulator's event stream,
// decodes each event and pushes it into the dispatcher, which hands it to the
// main thread; while the main thread has a backlog of events to take, the
// worker holds its next poll (kTellaneEventBacklog).
//
// When the simulator cannot be reached, calls fail with kTellaneErrLinkDown
// and the client reports the lost link once through a Connect event (0 after
// the link was up, 2 when it never came up); when the simulator answers again
// it reports Connect 1.
//
// Like the control it plays, it shows its user what the service tells it
// (ITellaneUi) when a UI is set: the reason of a refused login, its own
// windows for sign-up, password recovery and line subscription, and its
// window of the user's own information (ShowMyInfo, which returns only when
// the user has closed it).
//
// A login belongs to the instance's client id, which nothing can use once
// the instance is gone: its destructor tells the simulator so (a request of
// at most kTellaneLeaveTimeout for connecting and as much for the answer), so
// the next start of the program is not asked to push out its own old login.
//
// The attachments of a multimedia message name their pictures by their paths
// on the service; the client reports each as a file of the user's own
// instead (TellanePictureStore.h), an empty path when the picture cannot be
// had. The event worker fetches the pictures of a received message before it
// hands the message's event on, so the main thread finds them stored.
// Beside the pictures it keeps each message's list of attachments
// (TellaneMmsListStore.h): while the simulator does not answer, GetMmsData
// answers with the list kept for the message, each picture's path the file
// stored for it or empty when that is gone; a message without a kept list
// gets no answer, as before.
#pragma once

#include "CTellaneEventDispatcher.h"
#include "CTellaneInvoker.h"
#include "CTellaneLinkState.h"
#include "ITellaneUi.h"
#include "TellaneHttp.h"
#include "TellaneLog.h"
#include "TellaneMmsListStore.h"
#include "TellanePictureStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct TellaneSimOptions {
    std::chrono::milliseconds connectTimeout{3000};
    // For a call's answer; the event poll waits eventWait longer.
    std::chrono::milliseconds readTimeout{5000};
    // For the answer of a bulk call (TellaneMethods.h): the service goes over
    // a whole book or history before it sends the first byte. hvsim prepares
    // the largest (a company book of 50000 entries with every text at its
    // limit) in about 3 seconds beside other work on the machine; twenty
    // times that leaves room for a machine under heavy load.
    std::chrono::milliseconds bulkReadTimeout{60000};
    // How long one event poll may wait on the simulator. It also bounds how
    // long Stop can take, so keep it short.
    std::chrono::milliseconds eventWait{1000};
    // Pause after a failed poll before the next try.
    std::chrono::milliseconds retryDelay{500};
    TellaneLogFn log;
    // The control's own folder (its data files); empty: the stand-in keeps no
    // data file of its own.
    std::string controlFolder;
    // Where the received pictures are kept (made private); empty: none is
    // fetched and every attachment's path is reported empty.
    std::string pictureFolder;
    std::size_t maxPictureBytes = kTellaneMaxPictureBytes;
};

inline constexpr std::chrono::milliseconds kTellaneLeaveTimeout{1000};
// The events the main thread may have still to take before the worker holds
// its next poll, and the longest it holds it at a time: the simulator ends a
// login that neither calls nor polls for a minute. A poll brings some 1,700
// entries of a book's stream at most; a quarter of the largest book (some
// 50 MB decoded) lets the worker keep ahead of the main thread, and read
// ahead while the main thread counts the book, without holding the whole
// stream twice over.
inline constexpr std::size_t kTellaneEventBacklog = 12000;
inline constexpr std::chrono::milliseconds kTellaneBacklogHold{10000};

class CTellaneSim final : public CTellaneInvoker {
public:
    // Starts the event worker at once. dispatcher outlives this object.
    CTellaneSim(std::string host, int port, CTellaneEventDispatcher &dispatcher,
                TellaneSimOptions options = TellaneSimOptions());
    ~CTellaneSim() override;

    CTellaneSim(const CTellaneSim &) = delete;
    CTellaneSim &operator=(const CTellaneSim &) = delete;

    // Ends the event worker; calls still work afterwards. Idempotent; call it
    // from the owning thread.
    void Stop();

    // 32 hex digits, made at construction.
    const std::string &ClientId() const { return m_target.clientId; }

    // What the control shows its user; null (the default) shows nothing. Set
    // it on the thread that makes the calls below, before them; ui outlives
    // its use here.
    void SetUi(ITellaneUi *ui) { m_ui = ui; }
    // Called about every kTellaneWaitHookInterval while a call made on the
    // thread that sets it waits for its answer (the main thread's windows
    // repaint meanwhile), and while a bulk call's request is written and its
    // answer read (on a thread of their own meanwhile); empty (the default)
    // calls nothing. Set it before the calls; the hook must not call the
    // control.
    void SetWaitHook(std::function<void()> hook);

    int32_t Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                  const std::string &strUserPassword) override;
    int32_t LineJoin(const std::string &strAuthKey) override;
    void FindPasswdEx(int32_t nType) override;
    void UserJoinEx(int32_t nType) override;
    // The simulator first accepts the request (a logged-in client); the
    // window then opens and the flags are its answer. Without a UI, or when
    // the request was not accepted, nothing opens and nothing changed.
    int32_t ShowMyInfo(int32_t nPage, int32_t nReserved) override;
    // Each attachment's "Path" is the local file of its picture.
    HVDList GetMmsData(const std::string &strSmsLogNo) override;

protected:
    TellaneReply Invoke(const TellaneMethod &method, const std::vector<TellaneArg> &args) override;
    TellaneReply InvokeCounting(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                                const std::string &strType) override;

private:
    // The user's department as the service reports it, into the control's
    // data file (TellaneDataFile.h).
    void RefreshDataFile();
    void Leave();
    void PollLoop();
    void PollOnce();
    // Worker only: stores the pictures of a received multimedia message
    // whose event is about to be handed on.
    void FetchPicturesOf(const TellaneEvent &event);
    // The attachments with their local paths; the pictures not stored yet
    // come through fetch.
    HVDList MmsDataWithLocalPaths(const std::string &strSmsLogNo, const CTellanePictureStore::Fetch &fetch);
    // The attachments kept for the message with the pictures stored for
    // them; no list when none is kept.
    HVDList KeptMmsData(const std::string &strSmsLogNo);
    bool OnWorker() const { return std::this_thread::get_id() == m_workerId.load(); }
    bool OnWaitHookThread() const { return m_waitHook && std::this_thread::get_id() == m_waitHookThread; }
    void WaitBeforeRetry();
    // Holds the next poll while the main thread has a backlog of events to
    // take, within kTellaneBacklogHold.
    void HoldWhileBacklogged();
    uint64_t LinkTicket();
    void ReportAnswer(uint64_t ticket);
    void ReportNoAnswer(uint64_t ticket, const std::string &why);

    // Invoke's exchange; countType: InvokeCounting's.
    TellaneReply CallSimulator(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                          const std::string *countType);
    // Shows a window when the call went through.
    void ShowWindowIfAccepted(ITellaneUi::Window window);

    // The target of a call of this method made on the calling thread.
    TellaneHttpTarget CallTarget(const TellaneMethod &method) const;

    CTellaneEventDispatcher &m_dispatcher;
    ITellaneUi *m_ui = nullptr;
    std::function<void()> m_waitHook;
    std::thread::id m_waitHookThread;
    TellaneSimOptions m_options;
    TellaneHttpTarget m_target;

    std::mutex m_linkMutex;
    CTellaneLinkState m_link;

    // The worker's, for its polls and its calls; Stop aborts its exchange in
    // progress.
    std::unique_ptr<CTellaneHttpClient> m_pollClient;
    // The worker's, for the pictures it fetches; Stop aborts it too.
    std::unique_ptr<CTellaneHttpClient> m_pictureClient;
    TellaneHttpTarget m_pictureTarget;
    // Both null without a picture folder.
    std::unique_ptr<CTellanePictureStore> m_pictures;
    std::unique_ptr<CTellaneMmsListStore> m_mmsLists;
    std::atomic<std::thread::id> m_workerId;
    // Worker only: the highest event seq delivered.
    int64_t m_lastSeq = 0;

    std::atomic<bool> m_stop{false};
    std::mutex m_waitMutex;
    std::condition_variable m_waitCv;
    std::thread m_worker;
};

// 32 random hex digits.
std::string MakeTellaneClientId();
