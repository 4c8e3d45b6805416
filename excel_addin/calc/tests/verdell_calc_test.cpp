// The extension in a real Calc: installed with VerdellRegister into a
// private profile, the fixture numbers.ods opened (made from numbers.csv:
// numbers, texts, a date, a truth value, a time), cells selected and the
// entries' commands dispatched; this test is the main window's copy-data
// listener.
#include "CVerdellContextMenu.h"
#include "CalcOffice.h"
#include "CopyData.h"
#include "CopyDataRecords.h"
#include "ExtPhoneNumInfo.h"
#include "FakeMessageBoxes.h"
#include "Registry.h"
#include "TempFolder.h"
#include "VerdellCommands.h"
#include "VerdellTexts.h"
#include "app_titles.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexContainer.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/implbase1.hxx>
#include <cppuhelper/implbase2.hxx>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <rtl/ref.hxx>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

struct Received {
    unsigned long dwData;
    std::vector<std::uint8_t> bytes;
};

// The folders and the office shared by every case of the suite: starting
// the office is the slow part.
struct Office {
    // Members are destroyed in reverse order: the document is released first, then the office, and
    // the folder that both use goes last.
    TempFolder temp{"verdell-calc"};
    std::unique_ptr<CCalcOffice> office;
    Reference<frame::XModel> document;
};
Office *g_office = nullptr;

class VerdellCalcTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_office = new Office;
        const fs::path root = g_office->temp.Path();
        ::chmod(root.c_str(), 0755);
        // The environment is set before the office is created below, so that a process started
        // from here inherits these folders instead of the user's own.
        fs::create_directories(root / "run");
        ::chmod((root / "run").c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        const fs::path program = root / "program";
        fs::create_directories(program);
        for (const char *file : {VERDELL_REGISTER_SCRIPT, VERDELL_OXT_FILE})
            fs::copy_file(file, program / fs::path(file).filename());
        // This replaces the whole mode: the package becomes readable by everyone and writable by
        // no one (0444).
        fs::permissions(program / "Verdell.oxt", fs::perms::owner_read | fs::perms::group_read |
                                                     fs::perms::others_read);
        g_office->office = std::make_unique<CCalcOffice>(program, root / "profile");
        // Without a ready office the document stays empty; SetUp then fails each case with the
        // office's own message.
        if (!g_office->office->Ready())
            return;
        try {
            // A copy of its own: the office locks what it opens, and parallel
            // runs must not find each other's lock.
            const fs::path document = root / "numbers.ods";
            fs::copy_file(VERDELL_FIXTURE_ODS, document);
            g_office->document = g_office->office->Open(document);
        } catch (const uno::Exception &e) {
            // The exception is turned into a test failure here; the document stays empty, and
            // SetUp's check of it stops the cases.
            ADD_FAILURE() << OUStringToOString(e.Message, RTL_TEXTENCODING_UTF8).getStr();
        }
    }
    static void TearDownTestSuite()
    {
        delete g_office;
        g_office = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(g_office->office->Ready()) << g_office->office->Failure();
        ASSERT_TRUE(g_office->document.is());
        // A new factory for each test, so that boxes of an earlier one are not counted.
        m_boxes = new CFakeMessageBoxes;
    }

    // Registers a listener under the main window's title, which makes the hand-off find a running
    // main program. A test that wants the launcher to start must not call it.
    void Listen()
    {
        m_listener = std::make_unique<CCopyDataListener>(
            kMainWindowTitle, MainWindowCopyDataRules(), [this](unsigned long dwData, std::vector<std::uint8_t> bytes) {
                // The callback can run while the test is polling; this lock pairs with the one in
                // ReceivedSoFar.
                std::lock_guard lock(m_mutex);
                m_received.push_back({dwData, std::move(bytes)});
            });
        ASSERT_TRUE(m_listener->IsListening());
    }

    // Selects the ranges, then dispatches the command with the fake factory as its only argument,
    // so that the extension's boxes land in m_boxes. Callers wait for the effects with WaitFor and
    // do not rely on them being there on return.
    void Click(const std::vector<std::string> &ranges, const char *command)
    {
        g_office->office->Select(g_office->document, ranges);
        uno::Sequence<beans::PropertyValue> arguments(1);
        arguments.getArray()[0].Name = OUString::createFromAscii(kMessageBoxFactoryArgument);
        arguments.getArray()[0].Value <<= Reference<awt::XMessageBoxFactory>(m_boxes.get());
        g_office->office->Dispatch(g_office->document, command, arguments);
    }

    std::vector<Received> ReceivedSoFar()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

    // Checks the captions on the way, so each poll through WaitFor repeats that check.
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const ShownBox &box : m_boxes->Shown()) {
            EXPECT_EQ(box.caption, kProductTitle);
            texts.push_back(box.text);
        }
        return texts;
    }

    rtl::Reference<CFakeMessageBoxes> m_boxes;
    std::mutex m_mutex;
    std::vector<Received> m_received;
    // Declared last and so destroyed first: its callback uses m_mutex and m_received, which must
    // outlive it.
    std::unique_ptr<CCopyDataListener> m_listener;
};

// Writes count numbers from 1000000000 upward into one column of the first sheet in a single call.
// The range must be one column wide and exactly count rows high, because setDataArray refuses data
// of another shape.
void FillNumberColumn(const Reference<frame::XModel> &model, const char *range, int count)
{
    Reference<sheet::XSpreadsheetDocument> document(model, UNO_QUERY_THROW);
    Reference<table::XCellRange> sheet(Reference<container::XIndexAccess>(document->getSheets(), UNO_QUERY_THROW)->getByIndex(0), UNO_QUERY_THROW);
    Reference<sheet::XCellRangeData> data(sheet->getCellRangeByName(OUString::createFromAscii(range)),
                                          UNO_QUERY_THROW);
    uno::Sequence<uno::Sequence<uno::Any>> rows(count);
    for (int i = 0; i < count; ++i) {
        uno::Sequence<uno::Any> row(1);
        // A double, the type a numeric cell holds; whole numbers of this size are exact in it.
        row.getArray()[0] <<= 1000000000.0 + i;
        rows.getArray()[i] = row;
    }
    data->setDataArray(rows);
}

TEST_F(VerdellCalcTest, ASelectionReachesTheMainWindowAsTheRecord)
{
    // One number more than a record takes: the cells run from 1000000000 to 1000020000, and the
    // last one must be missing from the record, which ends at 1000019999.
    FillNumberColumn(g_office->document, "E1:E20001", 20001);
    std::vector<std::string> first20000;
    for (int i = 0; i < 20000; ++i)
        first20000.push_back(std::to_string(1000000000 + i));

    // One click and what it should cause: the box texts and the message numbers in order, and the
    // phone numbers in the last message. An empty numbers list means that no record is expected,
    // so none is parsed.
    struct Case {
        const char *name;
        std::vector<std::string> ranges;
        const char *command;
        std::vector<std::string> boxes;
        std::vector<unsigned long> sent;
        std::vector<std::string> numbers;
    };
    const unsigned long kShow = UM_EXTERNAL_SHOW_NORMAL;
    const unsigned long kNumbers = UM_EXTERNAL_PHONE_NUMBERS;
    // The expectations follow SendSelectionToMain: a selection without numbers sends only the show
    // message, two numbers to dial end in a box before anything is sent, and a record comes after
    // a show message. In the case of several areas A1 gives 1012345678 and A6 gives 13, while
    // B1:B2 adds nothing.
    const Case cases[] = {
        {"numbers and texts for messages; dates, times and truth values add nothing",
         {"A1:A9"},
         kSendMessageCommand,
         {},
         {kShow, kNumbers},
         {"1012345678", "01022223333", "13", "8210123456789", "01022223333"}},
        {"a whole column: only its used part is read",
         {"A1:A1048576"},
         kSendMessageCommand,
         {},
         {kShow, kNumbers},
         {"1012345678", "01022223333", "13", "8210123456789", "01022223333"}},
        {"empty cells beyond the used area", {"H100:J200"}, kSendMessageCommand, {}, {kShow}, {}},
        {"two numbers to dial", {"B1:B2"}, kMakeCallCommand, {kDialManyNumbersText}, {}, {}},
        {"one number among empty cells to dial", {"C1:C3"}, kMakeCallCommand, {}, {kShow, kNumbers},
         {"01055556666"}},
        {"only a date, a truth value and a time", {"A3:A5"}, kSendMessageCommand, {}, {kShow}, {}},
        {"single cells of several areas; an area of several cells is passed over",
         {"A1", "A6", "B1:B2"},
         kSendMessageCommand,
         {},
         {kShow, kNumbers},
         {"1012345678", "13"}},
        {"more than 20000 numbers", {"E1:E20001"}, kSendMessageCommand, {kTooManyNumbersText}, {kShow, kNumbers},
         first20000},
    };
    Listen();
    for (const Case &c : cases) {
        // One listener serves all cases, so boxes and messages are both reset before each click;
        // otherwise the counts below would include those of the previous case.
        m_boxes = new CFakeMessageBoxes;
        {
            std::lock_guard lock(m_mutex);
            m_received.clear();
        }
        Click(c.ranges, c.command);
        // The wait asks for at least the expected counts: a surplus ends it too and then fails the
        // exact comparisons below. Both lists are polled because a case may expect only a box, as
        // the dialling of two numbers does.
        ASSERT_TRUE(WaitFor([&] { return ReceivedSoFar().size() >= c.sent.size() && BoxTexts().size() >= c.boxes.size(); },
                            std::chrono::seconds(60)))
            << c.name;
        EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
        const std::vector<Received> received = ReceivedSoFar();
        std::vector<unsigned long> sent;
        for (const Received &r : received)
            sent.push_back(r.dwData);
        // Has to stop the test on a difference: the cases with numbers expect two messages, and
        // only then is received.back() below valid.
        ASSERT_EQ(sent, c.sent) << c.name;
        if (c.numbers.empty())
            continue;
        // The record has one fixed size: a single number takes as many bytes as 20000 do.
        ASSERT_EQ(received.back().bytes.size(), 280008u) << c.name;
        const auto info = ParseExtPhoneNumInfo(received.back().bytes);
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->nCallType, c.command == kMakeCallCommand ? kExtCallTypeDial : kExtCallTypeMessage) << c.name;
        EXPECT_EQ(info->phoneNumbers, c.numbers) << c.name;
    }
}

// No listener is opened here, so the hand-off finds no main window and goes to StartLauncher
// without reading the selected cells. The registry value leads to a folder whose program is a
// script that leaves a marker file.
TEST_F(VerdellCalcTest, WithoutAMainWindowTheLauncherStarts)
{
    const fs::path folder = g_office->temp.Path() / "installed";
    const fs::path marker = g_office->temp.Path() / "launcher-started";
    fs::create_directories(folder);
    // The name has to match kLauncherProgramFileName, and the mode 0755 set below passes
    // IsTrustedLauncherFile, which refuses write access for group and others.
    std::ofstream(folder / "Ostrand") << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    ::chmod((folder / "Ostrand").c_str(), 0755);
    CRegistry registry(CRegistry::DefaultConfigHome());
    ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kInstallKeyPath, kInstallPathValue,
                                   folder.string() + "/"));

    Click({"C1:C3"}, kMakeCallCommand);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(marker); }, std::chrono::seconds(60)));
    // No further wait is needed: StartLauncher shows the box before it starts the program, so the
    // box is recorded by the time the marker exists.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"'HV 누리벨 Plus' 프로그램을 로그인한 후에 이용 해 주십시오."});
    // The value is stored outside the fixture object and would still be there for a later test.
    registry.DeleteValue(RegistryRoot::HKEY_CURRENT_USER, kInstallKeyPath, kInstallPathValue);
}

// A context menu as the office hands it to an interceptor: a container of
// entries that also creates them.
class CFakeMenuEntry : public cppu::WeakImplHelper1<beans::XPropertySet> {
public:
    explicit CFakeMenuEntry(OUString kind) : m_kind(std::move(kind)) {}
    // The service name the entry was created with; the test uses it to recognise the separator.
    const OUString &Kind() const { return m_kind; }
    Reference<beans::XPropertySetInfo> SAL_CALL getPropertySetInfo() override { return nullptr; }
    void SAL_CALL setPropertyValue(const OUString &name, const uno::Any &value) override { m_values[name] = value; }
    // Reading a name that was never set gives an empty Any, which Utf8 turns into an empty text,
    // so a property the interceptor forgot shows up as a failed comparison.
    uno::Any SAL_CALL getPropertyValue(const OUString &name) override { return m_values[name]; }
    void SAL_CALL addPropertyChangeListener(const OUString &, const Reference<beans::XPropertyChangeListener> &) override {}
    void SAL_CALL removePropertyChangeListener(const OUString &, const Reference<beans::XPropertyChangeListener> &) override {}
    void SAL_CALL addVetoableChangeListener(const OUString &, const Reference<beans::XVetoableChangeListener> &) override {}
    void SAL_CALL removeVetoableChangeListener(const OUString &, const Reference<beans::XVetoableChangeListener> &) override {}

private:
    OUString m_kind;
    std::map<OUString, uno::Any> m_values;
};

class CFakeMenu : public cppu::WeakImplHelper2<container::XIndexContainer, lang::XMultiServiceFactory> {
public:
    void SAL_CALL insertByIndex(sal_Int32 index, const uno::Any &element) override
    {
        // Valid indexes run from 0 to the count; an index equal to the count appends.
        m_entries.insert(m_entries.begin() + index, element);
    }
    void SAL_CALL removeByIndex(sal_Int32 index) override { m_entries.erase(m_entries.begin() + index); }
    void SAL_CALL replaceByIndex(sal_Int32 index, const uno::Any &element) override { m_entries[index] = element; }
    sal_Int32 SAL_CALL getCount() override { return static_cast<sal_Int32>(m_entries.size()); }
    uno::Any SAL_CALL getByIndex(sal_Int32 index) override { return m_entries.at(index); }
    uno::Type SAL_CALL getElementType() override { return cppu::UnoType<beans::XPropertySet>::get(); }
    sal_Bool SAL_CALL hasElements() override { return !m_entries.empty(); }
    Reference<uno::XInterface> SAL_CALL createInstance(const OUString &kind) override
    {
        // The cast picks one base: the entry inherits XInterface along several paths, so a direct
        // conversion would be ambiguous.
        return static_cast<cppu::OWeakObject *>(new CFakeMenuEntry(kind));
    }
    Reference<uno::XInterface> SAL_CALL createInstanceWithArguments(const OUString &kind,
                                                                    const uno::Sequence<uno::Any> &) override
    {
        return createInstance(kind);
    }
    uno::Sequence<OUString> SAL_CALL getAvailableServiceNames() override { return {}; }

    // Public so that the test can put an entry in beforehand and inspect the order afterwards.
    std::vector<uno::Any> m_entries;
};

// A selection fixed at construction: select changes nothing and returns false, and listeners are
// ignored because no change ever happens.
class CFakeSelection : public cppu::WeakImplHelper1<view::XSelectionSupplier> {
public:
    explicit CFakeSelection(uno::Any selected) : m_selected(std::move(selected)) {}
    sal_Bool SAL_CALL select(const uno::Any &) override { return false; }
    uno::Any SAL_CALL getSelection() override { return m_selected; }
    void SAL_CALL addSelectionChangeListener(const Reference<view::XSelectionChangeListener> &) override {}
    void SAL_CALL removeSelectionChangeListener(const Reference<view::XSelectionChangeListener> &) override {}

private:
    uno::Any m_selected;
};

// An Any that holds no string leaves text empty, so the result is then an empty string and not an
// error.
std::string Utf8(const uno::Any &value)
{
    OUString text;
    value >>= text;
    return OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

// Calls the interceptor directly with an event built here, without opening a menu in the office;
// only the cell range comes from the real document.
TEST_F(VerdellCalcTest, TheCellMenuGainsBothEntriesAfterASeparator)
{
    Reference<sheet::XSpreadsheetDocument> document(g_office->document, UNO_QUERY_THROW);
    Reference<table::XCellRange> sheet(Reference<container::XIndexAccess>(document->getSheets(), UNO_QUERY_THROW)->getByIndex(0), UNO_QUERY_THROW);
    struct Case {
        const char *name;
        uno::Any selected;
        ui::ContextMenuInterceptorAction expected;
        std::size_t entries;
    };
    // The menu starts with one entry. A cell range adds a separator and two commands, 1 + 3 = 4;
    // an empty Any is a selection without cells and must leave the menu at 1.
    const Case cases[] = {
        {"a range of cells", uno::Any(sheet->getCellRangeByName("A1:B3")),
         ui::ContextMenuInterceptorAction_CONTINUE_MODIFIED, 4},
        {"no cells (a drawing object)", uno::Any(), ui::ContextMenuInterceptorAction_IGNORED, 1},
    };
    for (const Case &c : cases) {
        rtl::Reference<CFakeMenu> menu = new CFakeMenu;
        menu->m_entries.push_back(uno::Any(Reference<beans::XPropertySet>(new CFakeMenuEntry("existing"))));
        ui::ContextMenuExecuteEvent event;
        event.ActionTriggerContainer = menu.get();
        event.Selection = new CFakeSelection(c.selected);
        rtl::Reference<CVerdellContextMenu> interceptor = new CVerdellContextMenu;
        EXPECT_EQ(interceptor->notifyContextMenuExecute(event), c.expected) << c.name;
        // Has to stop here on a wrong count, because the indexes 1 to 3 below are used without a
        // check.
        ASSERT_EQ(menu->m_entries.size(), c.entries) << c.name;
        if (c.entries == 1)
            continue;
        const auto entry = [&](std::size_t i) {
            // The downcast relies on each entry being a CFakeMenuEntry, which is what the menu's
            // createInstance makes. The temporary reference is gone after this line, but the menu
            // still holds the entry, so the pointer stays valid.
            return static_cast<CFakeMenuEntry *>(Reference<beans::XPropertySet>(menu->m_entries[i], UNO_QUERY).get());
        };
        EXPECT_EQ(entry(1)->Kind(), "com.sun.star.ui.ActionTriggerSeparator");
        EXPECT_EQ(Utf8(entry(2)->getPropertyValue("Text")), kSendMessageCaption);
        EXPECT_EQ(Utf8(entry(2)->getPropertyValue("CommandURL")), kSendMessageCommand);
        EXPECT_EQ(Utf8(entry(3)->getPropertyValue("Text")), kMakeCallCaption);
        EXPECT_EQ(Utf8(entry(3)->getPropertyValue("CommandURL")), kMakeCallCommand);
    }
}

} // namespace
