// A LibreOffice of the test's own: a private profile with the installed
// extension, started headless and reached over a pipe; the test drives it
// as a user would (open, select, choose an entry).
#pragma once

#include "UnoText.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

class CCalcOffice {
public:
    // Installs the extension with the program folder's VerdellRegister into
    // profile and starts the office; Ready() tells whether all went well.
    CCalcOffice(const std::filesystem::path &programFolder, const std::filesystem::path &profile);
    ~CCalcOffice();
    CCalcOffice(const CCalcOffice &) = delete;
    CCalcOffice &operator=(const CCalcOffice &) = delete;

    bool Ready() const { return m_context.is(); }
    const std::string &Failure() const { return m_failure; }
    css::uno::Reference<css::uno::XComponentContext> Context() const { return m_context; }

    css::uno::Reference<css::frame::XModel> Open(const std::filesystem::path &document);
    // Selects the ranges ("A1:A9", ...) of the first sheet as one selection.
    void Select(const css::uno::Reference<css::frame::XModel> &model, const std::vector<std::string> &ranges);
    // Runs a command in the document's frame as its menu entry does.
    void Dispatch(const css::uno::Reference<css::frame::XModel> &model, const std::string &command,
                  const css::uno::Sequence<css::beans::PropertyValue> &arguments);

private:
    bool Register(const std::filesystem::path &programFolder, const std::filesystem::path &profile);
    bool Start(const std::filesystem::path &profile);

    std::string m_failure;
    std::string m_pipeName;
    pid_t m_pid = -1;
    css::uno::Reference<css::uno::XComponentContext> m_context;
    css::uno::Reference<css::frame::XDesktop2> m_desktop;
};

// Runs a program and waits for it; its exit status, -1 when it did not run
// or end normally. Its standard output goes to outputFile when one is given.
int RunAndWait(const std::vector<std::string> &args, const std::string &outputFile = {});
// args as the owner of an office profile may run them: unopkg refuses root,
// so under root the profile goes to a plain user who runs them. Empty when
// that fails.
std::vector<std::string> AsProfileOwner(const std::filesystem::path &profile, std::vector<std::string> args);
std::string FileUrl(const std::filesystem::path &path);

// Waits for a condition without a fixed sleep; false after timeout.
bool WaitFor(const std::function<bool()> &condition, std::chrono::seconds timeout);
