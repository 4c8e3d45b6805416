#include "TellaneHttp.h"

#include "TellaneHttpModule.h"
#include "module_entry.h"

#include <openssl/ssl.h>

#include <dlfcn.h>

#include <utility>

namespace {

// The HTTP library sets OpenSSL up as it loads and asks for all of OpenSSL's
// error texts, some 0.7 MB that the program would then keep: no message it
// writes uses them (the HTTP library's errors are its own names, and nothing
// reads OpenSSL's error queue into a text here). OpenSSL's set-up runs once
// and its first call decides it, so it is called here, before the module
// and the library load. OpenSSL's own library file (the one the build's
// headers belong to) is opened for it and stays loaded, as the module would
// keep it.
void SetUpOpenSslWithoutErrorTexts()
{
    // Only OpenSSL's declarations are used: the program does not link it.
    void *library = ::dlopen("libssl.so." OPENSSL_MSTR(OPENSSL_SHLIB_VERSION), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return;
    if (const auto init = reinterpret_cast<decltype(&OPENSSL_init_ssl)>(::dlsym(library, "OPENSSL_init_ssl")))
        init(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr);
}

TellaneHttpModuleEntryFn Module()
{
    // Several controls' threads may exchange first at once.
    static std::mutex mutex;
    static TellaneHttpModuleEntryFn entry = nullptr;
    const std::lock_guard lock(mutex);
    if (entry == nullptr) {
        if (::dlsym(RTLD_DEFAULT, kTellaneHttpModuleEntryName) == nullptr)
            SetUpOpenSslWithoutErrorTexts();
        entry = reinterpret_cast<TellaneHttpModuleEntryFn>(
            FindModuleEntry(kTellaneHttpModuleEntryName, kTellaneHttpModuleFileName, "HTTP module"));
    }
    return entry;
}

} // namespace

CTellaneHttpClient::CTellaneHttpClient(const TellaneHttpTarget &target) : m_target(target) {}

CTellaneHttpClient::~CTellaneHttpClient() = default;

void CTellaneHttpClient::Abort()
{
    const std::lock_guard lock(m_mutex);
    if (m_exchange)
        m_exchange->Abort();
    else if (m_bOpening)
        m_bAbortWhileOpening = true;
}

TellaneHttpOutcome CTellaneHttpClient::Exchange(const std::string &method, const std::string &path,
                                                const std::string &body)
{
    ITellaneHttpExchange *exchange = nullptr;
    bool bAborted = false;
    {
        std::unique_lock lock(m_mutex);
        if (!m_exchange) {
            // The module may take a moment to open the first time: an Abort
            // meanwhile ends this exchange as it would have ended it begun.
            m_bOpening = true;
            lock.unlock();
            const TellaneHttpModuleEntryFn open = Module();
            std::unique_ptr<ITellaneHttpExchange> made(open != nullptr ? open(m_target) : nullptr);
            lock.lock();
            m_exchange = std::move(made);
            m_bOpening = false;
            bAborted = std::exchange(m_bAbortWhileOpening, false);
        }
        exchange = m_exchange.get();
    }
    TellaneHttpOutcome outcome;
    if (exchange == nullptr)
        outcome.error = "the HTTP module is missing";
    else if (bAborted)
        outcome.error = "aborted";
    else
        outcome = exchange->Exchange(method, path, body);
    return outcome;
}
