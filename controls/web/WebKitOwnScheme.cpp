/*
 * Answers WebKit's requests for one scheme from bytes held in memory. Registration stores the
 * answer function and gives WebKit its address; OnRequest() then calls it with each requested
 * address and streams back the slice it names, or reports an error. The bytes are shared rather
 * than copied, so a reference to them travels with the stream. If a needed function is not found,
 * nothing is registered and the caller gets false.
 */
#include "WebKitOwnScheme.h"

#ifdef __WXGTK__
#include "gtk_symbols.h"

#include <cstdint>

namespace {

using gtk_symbols::Lookup;

using Callback = void (*)(void *request, void *data);
using DestroyFn = void (*)(void *data);
using ContextFn = void *(*)();
using RegisterFn = void (*)(void *context, const char *scheme, Callback callback, void *data, DestroyFn destroy);
using UriFn = const char *(*)(void *request);
using FinishFn = void (*)(void *request, void *stream, int64_t length, const char *mime);
using FinishErrorFn = void (*)(void *request, void *error);
using QuarkFn = uint32_t (*)();
using NewErrorFn = void *(*)(uint32_t domain, int code, const char *message);
using FreeFn = void (*)(void *object);
using NewBytesFn = void *(*)(const void *data, std::size_t size, DestroyFn free, void *data2);
using StreamFn = void *(*)(void *bytes);

// WebKitNetworkError's "file does not exist".
constexpr int kFileDoesNotExist = 303;

struct WebKitFunctions {
    ContextFn defaultContext = Lookup<ContextFn>("webkit_web_context_get_default");
    RegisterFn registerScheme = Lookup<RegisterFn>("webkit_web_context_register_uri_scheme");
    UriFn uriOf = Lookup<UriFn>("webkit_uri_scheme_request_get_uri");
    FinishFn finish = Lookup<FinishFn>("webkit_uri_scheme_request_finish");
    FinishErrorFn finishError = Lookup<FinishErrorFn>("webkit_uri_scheme_request_finish_error");
    QuarkFn networkError = Lookup<QuarkFn>("webkit_network_error_quark");
    NewErrorFn newError = Lookup<NewErrorFn>("g_error_new_literal");
    FreeFn freeError = Lookup<FreeFn>("g_error_free");
    NewBytesFn newBytes = Lookup<NewBytesFn>("g_bytes_new_with_free_func");
    FreeFn unrefBytes = Lookup<FreeFn>("g_bytes_unref");
    StreamFn streamOf = Lookup<StreamFn>("g_memory_input_stream_new_from_bytes");
    FreeFn unref = Lookup<FreeFn>("g_object_unref");

    // Checked before any of the pointers is used, so the request callback needs no null tests of
    // its own.
    bool Complete() const
    {
        return defaultContext && registerScheme && uriOf && finish && finishError && networkError && newError &&
               freeError && newBytes && unrefBytes && streamOf && unref;
    }
};

const WebKitFunctions &Functions()
{
    static const WebKitFunctions functions;
    return functions;
}

// The answered bytes stay alive while WebKit reads them.
void ReleaseBytes(void *holder)
{
    // Drops one reference only; the string itself goes when no one else shares it.
    delete static_cast<std::shared_ptr<const std::string> *>(holder);
}

void OnRequest(void *request, void *data)
{
    const WebKitFunctions &f = Functions();
    const auto &answerOf = *static_cast<OwnSchemeAnswerFn *>(data);
    const char *uri = f.uriOf(request);
    const std::optional<OwnSchemeAnswer> answer = uri ? answerOf(uri) : std::nullopt;
    // The slice may end exactly at the end of the bytes: with 10 bytes, offset 4 and length 6
    // pass, length 7 is refused.
    if (!answer || !answer->bytes || answer->nOffset + answer->nLength > answer->bytes->size()) {
        void *error = f.newError(f.networkError(), kFileDoesNotExist, "not found");
        f.finishError(request, error);
        // WebKit does not take over the error, so it is freed here.
        f.freeError(error);
        return;
    }
    // A shared_ptr of its own on the heap, because answer ends with this function while WebKit may
    // read later. ReleaseBytes() deletes it.
    auto *holder = new std::shared_ptr<const std::string>(answer->bytes);
    void *bytes = f.newBytes((*holder)->data() + answer->nOffset, answer->nLength, &ReleaseBytes, holder);
    void *stream = f.streamOf(bytes);
    // The stream holds its own reference to the bytes, and the request one to the stream, so both
    // local references are dropped. ReleaseBytes() runs once the last reference to the bytes is
    // gone.
    f.unrefBytes(bytes);
    f.finish(request, stream, static_cast<int64_t>(answer->nLength), answer->mime.c_str());
    f.unref(stream);
}

} // namespace

bool RegisterOwnSchemeWithWebKit(const char *scheme, OwnSchemeAnswerFn answer)
{
    const WebKitFunctions &f = Functions();
    void *context = f.Complete() ? f.defaultContext() : nullptr;
    if (context == nullptr)
        return false;
    // Kept for the life of the process, as WebKit keeps the registration.
    static OwnSchemeAnswerFn kept;
    // Set before registering, so a request never meets an empty function. There is one slot:
    // another successful call replaces the function for earlier registrations too.
    kept = std::move(answer);
    f.registerScheme(context, scheme, &OnRequest, &kept, nullptr);
    return true;
}

#else

bool RegisterOwnSchemeWithWebKit(const char *, OwnSchemeAnswerFn)
{
    // Tells the caller to register the scheme another way.
    return false;
}

#endif
