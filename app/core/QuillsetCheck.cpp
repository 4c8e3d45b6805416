/*
 * Loads the helper library, looks up its verify function and runs it on the two data files. A
 * failed step returns early with the loader's text, and the handle closes the library on every way
 * out.
 */
#include "QuillsetCheck.h"

#include "Quillset.h"

#include <dlfcn.h>

#include <memory>

namespace {

// unique_ptr skips its deleter for a null handle, so a failed dlopen leads to no dlclose.
struct LibraryCloser {
    void operator()(void *handle) const { ::dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

std::string LastLoadError()
{
    const char *text = ::dlerror();
    return text != nullptr ? text : "";
}

} // namespace

QuillsetCheckResult RunQuillsetDataFileCheck(const std::string &programFolder)
{
    QuillsetCheckResult result;
    const std::string folder = programFolder + kQuillsetFolderName;
    const std::string path = folder + "/" + kQuillsetLibraryName;

    // An absolute path: the library is the one beside the program, never one
    // found through the loader's search path.
    LibraryHandle library(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        result.outcome = QuillsetCheckResult::Outcome::NoLibrary;
        result.strLoadError = LastLoadError();
        return result;
    }
    ::dlerror();
    // The dlerror() call above drops older text, so a failed lookup reports its own error.
    auto verify = reinterpret_cast<DBVerifyFn>(::dlsym(library.get(), kQuillsetVerifyExport));
    if (verify == nullptr) {
        result.outcome = QuillsetCheckResult::Outcome::NoExport;
        result.strLoadError = LastLoadError();
        return result;
    }
    result.outcome = QuillsetCheckResult::Outcome::Verified;
    result.nResultA = verify(folder.c_str(), kPeltaFileA);
    result.nResultD = verify(folder.c_str(), kPeltaFileD);
    return result;
}
