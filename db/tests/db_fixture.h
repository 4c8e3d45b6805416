// A fresh program folder with the delivered database files, per test.
#pragma once

#include "CQDBManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Waits for what another thread makes true, within a bound that only a
// stuck test reaches.
template <class Condition> bool WaitFor(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class DbFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens "Halvick.dat" of the folder; fails the test when it cannot.
    void OpenDelivered(CQDBManager& db);
    // Opens it upgraded to the current layout, logged in as user.
    void OpenCurrent(CQDBManager& db, const std::string& user);
    std::string ReadLogFile() const;
    std::vector<std::string> Columns(CQDBManager& db, const std::string& table);
    // Every table and index with its stored definition, to compare layouts.
    std::string SchemaDump(CQDBManager& db);
    int RowCount(CQDBManager& db, const std::string& table);

    std::filesystem::path m_dir;
    std::string m_folder;  // ends with "/"
};
