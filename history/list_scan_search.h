// A paged list's search that the text index cannot serve (one character;
// two that are emoji, kana or accented letters; any text while the index
// is being built) reads the whole table once. That read runs on the scan
// worker's connection, the window's thread goes on answering, and the list
// is shown once the window's connection holds the rows found. A newer list
// of the same window, Cancel (the page left, the end) or the object's end
// stops the scan under way, and its list is never shown; leaving the
// page stops it until the page is shown again.
#pragma once

#include "text_index.h"
#include "text_scan_worker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CQDBManager;

class CListScanSearch {
public:
    using Post = std::function<void(std::function<void()>)>;

    // db: the window's connection, outlives this. post: runs a function on
    // the window's thread later (it is called from the worker's thread).
    CListScanSearch(CQDBManager &db, Post post);
    ~CListScanSearch();
    CListScanSearch(const CListScanSearch &) = delete;
    CListScanSearch &operator=(const CListScanSearch &) = delete;

    // Shows a list whose search for text may scan table. Without a scan,
    // show runs at once; with one, count runs on the worker's connection
    // (the list's count there, which scans) and show runs on the window's
    // thread once the rows are kept. True when show waits.
    bool Show(TextIndexTable table, const std::string &text, CTextScanWorker::Job count, std::function<void()> show);
    // Forgets the list that waits, if any: its show never runs.
    void Cancel();
    // The page left: the scan under way stops, and is made again on Resume
    // (the page shown again), whose list then shows.
    void Pause();
    void Resume();
    bool Waiting() const { return m_nWaiting != 0 || m_bPaused; }

private:
    void Begin();
    void Arrive(uint64_t nScan, std::vector<KeptTextScan> scans);
    int64_t ChangesOfConnection() const;

    CQDBManager &m_db;
    Post m_post;
    std::unique_ptr<CTextScanWorker> m_worker;
    std::string m_strWorkerUser;
    CTextScanWorker::Job m_count;
    std::function<void()> m_show;
    uint64_t m_nWaiting = 0;
    int64_t m_nChangesAtStart = 0;
    int m_nTries = 0;
    bool m_bPaused = false;
    // Told to posted arrivals that this object has gone.
    std::shared_ptr<CListScanSearch *> m_self;
};
