/*
 * Runs a private office process for the tests and drives it over a named pipe. The constructor
 * installs the extension into the profile and only then starts the office on that same profile;
 * Start polls until the pipe answers and fills the context and the desktop. Open, Select and
 * Dispatch build on these, so they need a constructor that succeeded. The destructor asks the
 * office to quit, waits for it and kills it if it lingers. The free functions run helper programs
 * and wait for conditions.
 */
#include "CalcOffice.h"

#include "ProcessSpawn.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/URLTransformer.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// The start script: it sets up what the office expects and waits for it.
const char kOfficeProgram[] = "/usr/lib/libreoffice/program/soffice";
const char kFundamentalRc[] = "vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc";
// A user the office's package tool accepts when the tests run as root.
const uid_t kUnprivilegedId = 65534;

// Decodes UTF-8, so paths and names with other than ASCII letters pass through too.
OUString Ascii(const std::string &text)
{
    return OUString::fromUtf8(text.c_str());
}


} // namespace

std::string FileUrl(const std::filesystem::path &path)
{
    return "file://" + std::filesystem::absolute(path).string();
}

// args must hold at least the program's name, which posix_spawnp looks up in PATH if it has no
// slash.
int RunAndWait(const std::vector<std::string> &args, const std::string &outputFile)
{
    std::vector<char *> argv;
    // The pointers lead into args, which therefore has to stay unchanged until the spawn; the cast
    // only suits the signature.
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A program ended by a signal has no exit status and counts as -1, which can't be mistaken for
    // a real status of 0 to 255.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Changes the owner of the profile folder itself, not of anything in it, so the folder must exist
// and should be new.
std::vector<std::string> AsProfileOwner(const std::filesystem::path &profile, std::vector<std::string> args)
{
    if (::geteuid() != 0)
        return args;
    // unopkg refuses root; the profile is made over to a plain user.
    if (::chown(profile.c_str(), kUnprivilegedId, kUnprivilegedId) != 0)
        return {};
    // The ids repeat kUnprivilegedId as text and must change with it. setpriv replaces itself with
    // the command, so the exit status the caller sees is the command's own.
    std::vector<std::string> all = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// Tests the condition at least once, even with a timeout of zero, and then about every 20
// milliseconds. The steady clock keeps changes of the system time out of the deadline. A condition
// that blocks can overrun it.
bool WaitFor(const std::function<bool()> &condition, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

CCalcOffice::CCalcOffice(const std::filesystem::path &programFolder, const std::filesystem::path &profile)
{
    // The process id keeps test programs that run side by side off each other's pipes.
    m_pipeName = "hvverdell" + std::to_string(::getpid());
    if (Register(programFolder, profile))
        Start(profile);
}

CCalcOffice::~CCalcOffice()
{
    try {
        // Without a connection there is no desktop to ask, so the office is left to the wait and
        // the kill below.
        if (m_desktop.is())
            m_desktop->terminate();
    } catch (const uno::Exception &) {
        // The bridge goes down with the office.
    }
    if (m_pid > 0) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the office runs and its pid once it has ended, which
        // also reaps the process.
        const bool bEnded = WaitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; },
                                    std::chrono::seconds(20));
        // The negative pid addresses a process group, so the start script's children go too; this
        // relies on SpawnDetached making the child a group leader. The blocking waitpid then reaps
        // it.
        if (!bEnded) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
    }
}

bool CCalcOffice::Register(const std::filesystem::path &programFolder, const std::filesystem::path &profile)
{
    // The folder has to exist before AsProfileOwner can change its owner.
    std::filesystem::create_directories(profile);
    const std::vector<std::string> args = AsProfileOwner(
        profile, {(programFolder / "VerdellRegister").string(), "register", "-env:UserInstallation=" + FileUrl(profile)});
    // Empty args mean that the change of owner failed; they are tested first because RunAndWait
    // needs a program name.
    if (args.empty() || RunAndWait(args) != 0) {
        m_failure = "VerdellRegister register failed";
        return false;
    }
    return true;
}

bool CCalcOffice::Start(const std::filesystem::path &profile)
{
    // The pipe name must match the one in the resolver's URL below, and the profile the one
    // Register used, or the office would lack the extension.
    const auto pid = SpawnDetached(kOfficeProgram, {"--headless", "--invisible", "--norestore", "--nologo",
                                                    "--nodefault", "--nolockcheck",
                                                    "--accept=pipe,name=" + m_pipeName + ";urp;",
                                                    "-env:UserInstallation=" + FileUrl(profile)});
    if (!pid) {
        m_failure = "the office did not start";
        return false;
    }
    // Stored before the connection is tried, so that the destructor ends the office even if
    // connecting fails.
    m_pid = *pid;
    try {
        ::setenv("URE_BOOTSTRAP", kFundamentalRc, 1);
        // The bootstrap reads URE_BOOTSTRAP, so the variable has to be set before this call.
        const Reference<uno::XComponentContext> local = cppu::defaultBootstrap_InitialComponentContext();
        const Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
        const OUString url = Ascii("uno:pipe,name=" + m_pipeName + ";urp;StarOffice.ComponentContext");
        // Until the office listens on the pipe, resolve throws NoConnectException, which just
        // means another try. Other exceptions leave the loop for the outer catch. The result of
        // WaitFor is not needed because m_context shows the outcome.
        WaitFor(
            [&] {
                try {
                    m_context.set(resolver->resolve(url), UNO_QUERY);
                } catch (const connection::NoConnectException &) {
                }
                return m_context.is();
            },
            std::chrono::seconds(60));
        if (!m_context.is()) {
            m_failure = "no connection to the office";
            return false;
        }
        m_desktop = frame::Desktop::create(m_context);
        return true;
    } catch (const uno::Exception &e) {
        m_failure = OUStringToOString(e.Message, RTL_TEXTENCODING_UTF8).getStr();
        // Ready looks only at m_context, which may already be set when creating the desktop fails.
        m_context.clear();
        return false;
    }
}

// Loads the document hidden in a frame of its own; the result is null if nothing was loaded or it
// has no model.
Reference<frame::XModel> CCalcOffice::Open(const std::filesystem::path &document)
{
    uno::Sequence<beans::PropertyValue> arguments(1);
    arguments.getArray()[0].Name = "Hidden";
    arguments.getArray()[0].Value <<= true;
    const Reference<lang::XComponent> component =
        m_desktop->loadComponentFromURL(Ascii(FileUrl(document)), "_blank", 0, arguments);
    return Reference<frame::XModel>(component, UNO_QUERY);
}

void CCalcOffice::Select(const Reference<frame::XModel> &model, const std::vector<std::string> &ranges)
{
    Reference<sheet::XSpreadsheetDocument> document(model, UNO_QUERY_THROW);
    Reference<table::XCellRange> sheet(Reference<container::XIndexAccess>(document->getSheets(), UNO_QUERY_THROW)->getByIndex(0), UNO_QUERY_THROW);
    Reference<view::XSelectionSupplier> selection(model->getCurrentController(), UNO_QUERY_THROW);
    // A single range is selected directly, so the controller reports a plain range and not a
    // container, as FromModel distinguishes.
    if (ranges.size() == 1) {
        selection->select(uno::Any(sheet->getCellRangeByName(Ascii(ranges.front()))));
        return;
    }
    Reference<lang::XMultiServiceFactory> factory(model, UNO_QUERY_THROW);
    Reference<sheet::XSheetCellRangeContainer> container(
        factory->createInstance("com.sun.star.sheet.SheetCellRanges"), UNO_QUERY_THROW);
    for (const std::string &range : ranges) {
        Reference<sheet::XCellRangeAddressable> area(sheet->getCellRangeByName(Ascii(range)), UNO_QUERY_THROW);
        // false keeps adjacent ranges apart: A1:A3 and A4:A6 stay two areas and do not merge into
        // A1:A6.
        container->addRangeAddress(area->getRangeAddress(), false);
    }
    selection->select(uno::Any(container));
}

void CCalcOffice::Dispatch(const Reference<frame::XModel> &model, const std::string &command,
                           const uno::Sequence<beans::PropertyValue> &arguments)
{
    util::URL url;
    url.Complete = Ascii(command);
    // Splits Complete into its parts, such as protocol vnd.halvick.verdell: and path SendMessage;
    // without this only Complete would be set.
    util::URLTransformer::create(m_context)->parseStrict(url);
    Reference<frame::XDispatchProvider> provider(model->getCurrentController()->getFrame(), UNO_QUERY_THROW);
    const Reference<frame::XDispatch> dispatch = provider->queryDispatch(url, "", 0);
    // Throws when nothing handles the command, so a missing extension doesn't pass for a click
    // without effect.
    if (!dispatch.is())
        throw uno::RuntimeException(OUString("no dispatch for ") + url.Complete);
    dispatch->dispatch(url, arguments);
}
