// libVerdell.so's click entries end to end on this machine: the main
// window's own copy-data listener and checks, the installer's registry key
// and a real launcher start.
#include "CopyData.h"
#include "CopyDataRecords.h"
#include "ExtPhoneNumInfo.h"
#include "FakeSpreadsheet.h"
#include "Registry.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "Verdell.h"
#include "VerdellTexts.h"
#include "app_titles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <stdlib.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Received {
    unsigned long dwData;
    std::vector<std::uint8_t> bytes;
};

// Points the runtime and configuration folders of the process into a temporary folder, so the
// library's real socket and registry code works there and not on the user's own data. Messages
// that reach the listener collect in m_received until a test takes them.
class VerdellLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_temp.Path().empty()); }

    // The handler captures this fixture, so the listener must not outlive it; the tests hold it in
    // a local that ends with the test body.
    std::unique_ptr<CCopyDataListener> ListenAsMainWindow()
    {
        auto listener = std::make_unique<CCopyDataListener>(
            kMainWindowTitle, MainWindowCopyDataRules(), [this](unsigned long dwData, std::vector<std::uint8_t> bytes) {
                // The sending test waits while the handler runs, so the handler is on another
                // thread and the list needs the lock.
                std::lock_guard lock(m_mutex);
                m_received.push_back({dwData, std::move(bytes)});
            });
        EXPECT_TRUE(listener->IsListening());
        return listener;
    }

    std::vector<Received> TakeReceived()
    {
        std::lock_guard lock(m_mutex);
        // Hands the list over and leaves an empty one, so a later call returns just what arrived
        // since.
        return std::exchange(m_received, {});
    }

    // The order of these members matters: both environment values are built from this folder's
    // path, so it must be constructed first, and it is then destroyed after them.
    TempFolder m_temp{"verdell-library"};
    ScopedEnv m_runtime{"XDG_RUNTIME_DIR", (m_temp.Path() / "run").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_temp.Path() / "config").string()};
    std::mutex m_mutex;
    std::vector<Received> m_received;
};

TEST_F(VerdellLibraryTest, TheMainWindowTakesTheRecordOfAMessageSelection)
{
    // The runtime folder must exist before the listener starts. Mode 0700 is what the XDG
    // convention asks of it, and chmod sets it whatever the umask is.
    fs::create_directories(m_temp.Path() / "run");
    ::chmod((m_temp.Path() / "run").c_str(), 0700);
    const auto listener = ListenAsMainWindow();
    FakeSpreadsheet host;
    host.selection = NumberColumn(20001);
    VerdellOnSendMessageClick(host);

    EXPECT_EQ(host.messages, std::vector<std::string>{kTooManyNumbersText});
    // Both sends wait for the listener's handler, so both have arrived.
    const std::vector<Received> received = TakeReceived();
    // The list is indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].dwData, UM_EXTERNAL_SHOW_NORMAL);
    EXPECT_TRUE(received[0].bytes.empty());
    EXPECT_EQ(received[1].dwData, UM_EXTERNAL_PHONE_NUMBERS);
    // Written as a plain number, so that a change to the record's layout fails here even if the
    // writer and the parser change together.
    ASSERT_EQ(received[1].bytes.size(), 280008u);
    const auto info = ParseExtPhoneNumInfo(received[1].bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->nCallType, kExtCallTypeMessage);
    ASSERT_EQ(info->phoneNumbers.size(), 20000u);
    EXPECT_EQ(info->phoneNumbers.front(), "1000000000");
    // Cell 20001 would be 1000020000; ending at 1000019999 shows that the cut dropped the end of
    // the column and not its start.
    EXPECT_EQ(info->phoneNumbers.back(), "1000019999");
}

// The listener is up and could take messages, so an empty list means that nothing was sent, not
// that nobody was there.
TEST_F(VerdellLibraryTest, DiallingTwoNumbersSendsNothing)
{
    fs::create_directories(m_temp.Path() / "run");
    ::chmod((m_temp.Path() / "run").c_str(), 0700);
    const auto listener = ListenAsMainWindow();
    FakeSpreadsheet host;
    host.selection = NumberColumn(2);
    VerdellOnMakeCallClick(host);
    EXPECT_EQ(host.messages, std::vector<std::string>{kDialManyNumbersText});
    EXPECT_TRUE(TakeReceived().empty());
}

// No listener is started, so both clicks find no main window. The first comes before the install
// key is written and must stay silent; the second must find the key, show the login message and
// start the script.
TEST_F(VerdellLibraryTest, WithoutAMainProgramTheInstalledLauncherStartsWithNoArguments)
{
    const fs::path folder = m_temp.Path() / "program";
    const fs::path marker = m_temp.Path() / "started";
    fs::create_directories(folder);
    // The script writes its argument count to a .tmp file and then renames it. The marker thus
    // appears with its content complete, and the wait below cannot catch it half written.
    std::ofstream(folder / "Ostrand") << "#!/bin/sh\necho $# > '" << marker.string() << ".tmp' && mv '"
                                      << marker.string() << ".tmp' '" << marker.string() << "'\n";
    ::chmod((folder / "Ostrand").c_str(), 0755);

    FakeSpreadsheet host;
    host.selection = NumberColumn(1);
    VerdellOnMakeCallClick(host);
    EXPECT_TRUE(host.messages.empty()) << "no install key: nothing shows";

    CRegistry registry(CRegistry::DefaultConfigHome());
    ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kInstallKeyPath, kInstallPathValue,
                                   folder.string() + "/"));
    VerdellOnMakeCallClick(host);
    EXPECT_EQ(host.messages, std::vector<std::string>{"'HV 누리벨 Plus' 프로그램을 로그인한 후에 이용 해 주십시오."});
    // The launcher runs on its own after the click returns, so the test looks for the marker every
    // 20 ms for up to 20 seconds. The steady clock keeps that limit even if the system time is
    // changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(marker));
    std::string argumentCount;
    std::ifstream(marker) >> argumentCount;
    EXPECT_EQ(argumentCount, "0");
}

} // namespace
