// A program with the HTTP library and the early OpenSSL set-up: OpenSSL's
// error texts stay unloaded although the library asks for them as it loads,
// and OpenSSL works as before, its errors still reported by their codes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <dlfcn.h>

namespace {

TEST(TellaneHttpOpenSsl, ErrorTextsStayUnloadedAndTlsStillWorks)
{
    // The library is loaded and has run its set-up before this test.
    const httplib::Client client("127.0.0.1", 1);
    void *library = ::dlopen("libcpp-httplib.so.0.11", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    ::dlclose(library);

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
