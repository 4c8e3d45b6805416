// The HTTP library sets OpenSSL up as it loads and asks for all of OpenSSL's
// error texts, some 0.7 MB that every start would then keep: no message the
// program writes uses them (libcurl's messages are its own, the HTTP
// library's errors are its own names, and neither reads OpenSSL's error
// queue into a text here). OpenSSL's set-up runs once and a first call
// decides it, so the program's own call must come before any library's set-up
// code: it runs from the executable's pre-initialisation array, which the
// dynamic loader calls before the set-up of every shared library. OpenSSL
// sets itself up on a first call whenever that comes (processor features
// included), so calling it this early is calling it as any first user would.
//
// Linked into an executable as an object (a static library's member nobody
// refers to would be left out).
#include <openssl/ssl.h>

namespace {

void SetUpOpenSslWithoutErrorTexts()
{
    OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr);
}

} // namespace

__attribute__((section(".preinit_array"), used)) static void (*const kSetUpOpenSsl)() = SetUpOpenSslWithoutErrorTexts;
