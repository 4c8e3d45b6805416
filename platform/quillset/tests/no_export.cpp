// A shared library that loads but does not offer DBVerify.
extern "C" __attribute__((visibility("default"))) int NotTheVerifier()
{
    return 0;
}
