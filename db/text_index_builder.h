// Builds the missing text indexes a few rows at a time, so that a file
// with a long history gets them without holding up the program: while an
// index is being filled, the searches use LIKE as they do without it, and
// they use the index once it is whole.
//
// An index being filled has its table and triggers of its own (the rows
// added meanwhile get their entries at once; a row changed or deleted
// meanwhile loses its entry only if it has one). Each step fills the next
// rows in a transaction of its own; the last step puts the index's lasting
// triggers in the same transaction, which is what makes it whole
// (HasTextIndex). An end of the program in between leaves the rows filled
// so far, and the next start goes on from there.
#pragma once

#include "text_index.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class CQDBManager;

class CTextIndexBuilder {
public:
    // nRowsPerStep: how many stored rows one step reads at most.
    CTextIndexBuilder(CQDBManager& db, int nRowsPerStep);

    // Whether every index is whole (or its build failed this run: that
    // table is searched by LIKE, and the next start tries again). Each
    // index is looked at when the steps reach it, in a step of its own: a
    // look given up (the step giving way) is looked at again by the next,
    // and never taken for a missing index, which would be built anew.
    bool Done() const { return m_next >= m_layouts.size(); }
    // Fills the next rows; true while work remains. Nothing happens inside
    // a transaction of the program's: a step never joins (and never goes
    // back with) someone else's batch.
    bool Step();
    // Asked when a step failed: true when it was stopped from outside (a
    // write of the program's came first, or the program ends). Such a step
    // is undone and tried again by the next; no index is given up for it.
    void SetStopped(std::function<bool()> stopped) { m_stopped = std::move(stopped); }
    // How many stored rows the next steps read at most (at least one).
    void SetRowsPerStep(int nRowsPerStep) { m_nRowsPerStep = nRowsPerStep > 0 ? nRowsPerStep : 1; }

private:
    // Passes over the whole indexes up to the next missing one; false when
    // a look failed.
    bool PassWholeIndexes();
    bool Begin(const TextIndexLayout& layout);
    bool Fill(const TextIndexLayout& layout, bool* pbLast);
    void Failed(const TextIndexLayout& layout);
    bool WasStopped() const { return m_stopped && m_stopped(); }

    CQDBManager& m_db;
    int m_nRowsPerStep;
    std::vector<TextIndexLayout> m_layouts;  // every index, in the build's order
    size_t m_next = 0;                       // the one being built
    bool m_bBegun = false;
    int64_t m_nCursor = 0;  // the last rowid filled
    std::chrono::steady_clock::time_point m_started;
    std::function<bool()> m_stopped;
};

// How many builds of the table's index began in this process (a build an
// earlier run began and this one took up counts too): the work a step
// asked the build for.
int64_t TextIndexBuildsBegun(TextIndexTable table);
