// A program that opens the HTTP module on first use (as the main program
// does): neither the module nor the HTTP and TLS libraries are loaded before
// the first exchange; the first exchange opens them, and OpenSSL then keeps
// its error texts unloaded although the HTTP library asks for them as it
// loads, while it still works and reports its errors by their codes.
#include "TellaneHttp.h"

#include "LoadedModules.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <chrono>

namespace {

TEST(TellaneHttpOnFirstUse, OpensTheModuleAtTheFirstExchangeWithOpenSslWithoutItsErrorTexts)
{
    EXPECT_FALSE(IsLoaded("libHalvickTellaneHttp.so"));
    EXPECT_FALSE(IsLoaded("libcpp-httplib.so"));

    TellaneHttpTarget target;
    target.host = "127.0.0.1";
    target.port = 1; // nothing listens: the exchange ends unanswered
    target.clientId = "first-use";
    target.connectTimeout = std::chrono::milliseconds(500);
    CTellaneHttpClient client(target);
    client.Abort(); // before any exchange: nothing to end, no module yet
    EXPECT_FALSE(IsLoaded("libHalvickTellaneHttp.so"));

    const TellaneHttpOutcome outcome = client.Exchange("GET", "/tellane/events", {});
    EXPECT_FALSE(outcome.answered);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_NE(outcome.error, "the HTTP module is missing");
    EXPECT_TRUE(IsLoaded("libcpp-httplib.so"));

    struct Case {
        const char *name;
        unsigned long code;
    };
    const Case cases[] = {
        {"a TLS reason", ERR_PACK(ERR_LIB_SSL, 0, SSL_R_WRONG_VERSION_NUMBER)},
        {"a TLS certificate reason", ERR_PACK(ERR_LIB_SSL, 0, SSL_R_CERTIFICATE_VERIFY_FAILED)},
        {"a general reason", ERR_PACK(ERR_LIB_X509, 0, ERR_R_MALLOC_FAILURE)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ERR_reason_error_string(c.code), nullptr) << c.name;

    SSL_CTX *context = SSL_CTX_new(TLS_client_method());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(SSL_CTX_set_default_verify_paths(context), 1);
    ERR_clear_error();
    EXPECT_EQ(SSL_CTX_use_certificate_file(context, "/nonexistent/cert.pem", SSL_FILETYPE_PEM), 0);
    EXPECT_NE(ERR_peek_last_error(), 0ul) << "the failure is still reported, by its code";
    ERR_clear_error();
    SSL_CTX_free(context);
}

} // namespace
