// The wx application of the window tests. A failed wx assertion fails the
// test that runs: the toolkit's own assertion box would wait for a click
// that never comes, and the run would hang until its watchdog ends it. One
// that fails outside any test (while wx cleans up after the last test) is
// written to stderr and noted in the flag the test's main reads.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>

#include <atomic>
#include <cstdio>
#include <string>

class CAssertingTestApp : public wxApp {
public:
    explicit CAssertingTestApp(std::atomic<bool> &failedOutsideTests) : m_failedOutsideTests(failedOutsideTests) {}

    void OnAssertFailure(const wxChar *file, int line, const wxChar *, const wxChar *cond, const wxChar *msg) override
    {
        // The program's menu commands keep their historical numbers, above
        // the 16-bit range wx checks for other platforms' sake; wx takes them
        // as they are here. Only that check is let through.
        if (wxString(msg) == "invalid itemid value" && wxString(file).EndsWith("menucmn.cpp"))
            return;
        const std::string text = "wx assertion " + wxString(cond).utf8_string() + " " + wxString(msg).utf8_string() +
                                 " at " + wxString(file).utf8_string() + ":" + std::to_string(line);
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
            ADD_FAILURE() << text;
            return;
        }
        std::fprintf(stderr, "%s (outside any test)\n", text.c_str());
        m_failedOutsideTests = true;
    }

private:
    std::atomic<bool> &m_failedOutsideTests;
};
