// The batch of the download window on a thread of its own: each item is
// fetched, decoded and written in turn, paced by a pause between items, and
// stops at its pause points while paused or once cancelled. It never
// touches a window: what it has to show goes to a sink, which the window
// hands on to its own thread.
#pragma once

#include "record_download_item.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Called on the worker thread.
class IRecordDownloadSink {
public:
    virtual ~IRecordDownloadSink() = default;
    // "레코딩 파일 저장 (nShown/nTotal)".
    virtual void OnTitle(int nShown, int nTotal) = 0;
    virtual void OnRowState(int nIndex, RecordRowState state) = 0;
    // Row nRow should be visible.
    virtual void OnScrollTo(int nRow) = 0;
    virtual void OnLog(const std::string &text) = 0;
    // 0 ran to the end, 1 cancelled.
    virtual void OnFinished(int nResult) = 0;
};

class CRecordDownloadWorker {
public:
    struct Options {
        std::chrono::milliseconds pauseBetweenItems{600};
        // How long the end waits for a cancelled worker before it lets it
        // finish on its own.
        std::chrono::milliseconds stopBound{500};
    };

    CRecordDownloadWorker(std::vector<RecordDownloadItem> items, std::filesystem::path folder, RecordFileFetch fetch,
                          std::shared_ptr<IRecordDownloadSink> sink, Options options);
    // Cancels and waits for the worker as Stop does.
    ~CRecordDownloadWorker();
    CRecordDownloadWorker(const CRecordDownloadWorker &) = delete;
    CRecordDownloadWorker &operator=(const CRecordDownloadWorker &) = delete;

    // False when the thread could not be made.
    bool Start();
    bool IsRunning() const;
    // The worker waits at its next pause point until Resume or Cancel.
    void Pause();
    void Resume();
    // The worker ends at its next pause point; returns at once.
    void RequestCancel();
    // Cancels and waits at most the bound. True when the worker has ended
    // (and is joined); otherwise it ends on its own at its next pause point,
    // with its sink detached, and nothing it does reaches the window.
    bool Stop();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

std::string RecordDownloadTitle(int nShown, int nTotal);
