// The web engine behind the web windows, as the program sees it. The engine
// (WebKitGTK and the many libraries it brings: JavaScriptCore, GStreamer,
// libsoup ...) lives in a module of its own that the program opens the
// first time a web window is needed: a start that shows none never loads
// it. Both sides build from this header with the same compiler and share
// wx's libraries, so the interface is plain C++.
#pragma once

#include "web_bridge.h"
#include "web_text.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

struct WebWindowPolicy {
    std::string serverHost;               // "host[:port]" that remote pages may come from
    std::vector<BridgeEventRule> events;  // what pages may ask of the window
    std::vector<std::string> methods;     // ids pages call as window.external.<id>()
};

// One web view inside a web window (see CWebWindow for what each call does).
class IWebPageView {
public:
    using CallDone = std::function<void(int nResult)>;
    struct Handlers {
        std::function<void(const std::string &url)> onLoaded;
        std::function<void(const BridgeRequest &request)> onRequest;
        // The page itself (not a picture of it) could not be loaded.
        std::function<void()> onLoadFailed;
        // Brackets a script call that waits for the page inside the
        // toolkit's own loop: the program must not end windows meanwhile.
        std::function<void()> onScriptWaitBegins;
        std::function<void()> onScriptWaitEnds;
    };

    virtual ~IWebPageView() = default;

    // The view itself, a child of the window it was made for.
    virtual wxWindow *Window() const = 0;
    virtual bool LoadUrl(const std::string &url) = 0;
    virtual int CallPageFunction(const std::string &function, const std::vector<PageArg> &args) = 0;
    virtual void CallPageFunctionAsync(const std::string &function, const std::vector<PageArg> &args,
                                       CallDone done) = 0;
    virtual size_t PendingPageCalls() const = 0;
    virtual bool RunPageScript(const std::string &script, std::string *result) = 0;
    virtual void CallWhenNoScriptRuns(std::function<void()> fn) = 0;
    virtual bool IsRunningScript() const = 0;
    virtual std::string CurrentUrl() const = 0;
    virtual std::string CurrentTitle() const = 0;
    virtual bool IsPageLoaded() const = 0;
    virtual bool IsLoadFailed() const = 0;
};

class IWebEngine {
public:
    // A view filling parent, showing nothing yet.
    virtual std::unique_ptr<IWebPageView> NewPageView(wxWindow &parent, const WebWindowPolicy &policy,
                                                      IWebPageView::Handlers handlers) = 0;
    // Lets our pages show a picture file (see CLocalPictureGrants).
    virtual bool GrantLocalPicture(const std::string &path) = 0;
    virtual bool IsLocalPictureGranted(const std::string &path) const = 0;
    // Offers data to our pages under an address of our scheme (see
    // CPageDataOffers); Withdraw forgets an offer not fetched whole.
    virtual std::string OfferPageData(std::shared_ptr<const std::string> bytes) = 0;
    virtual void WithdrawPageData(const std::string &address) = 0;

protected:
    ~IWebEngine() = default;
};

// The module's one exported function: its engine, made on the first call
// and kept for the life of the process.
using WebEngineEntryFn = IWebEngine *(*)();
inline constexpr char kWebEngineEntryName[] = "HalvickWebEngine";
// The module's file in the program folder.
inline constexpr char kWebEngineModuleFileName[] = "libHalvickWeb.so";
