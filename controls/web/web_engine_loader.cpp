#include "web_engine_loader.h"

#include "IWebEngine.h"
#include "module_folder.h"
#include "web_compositing.h"

#include <dlfcn.h>

#include <iostream>
#include <string>

namespace {

std::string LastLoadError()
{
    const char *text = ::dlerror();
    return text != nullptr ? text : "";
}

IWebEngine *OpenEngine()
{
    // The engine reads its switches as it makes its first view.
    DrawWebViewsWithoutCompositing();
    ::dlerror();
    auto entry = reinterpret_cast<WebEngineEntryFn>(::dlsym(RTLD_DEFAULT, kWebEngineEntryName));
    if (entry == nullptr) {
        // An absolute path: the module beside the program, never one found
        // through the loader's search path. It stays open for the life of
        // the process (its windows and the engine's threads use it).
        const std::string path = GetModuleFolder() + kWebEngineModuleFileName;
        void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            std::cerr << "web engine module not opened: " << LastLoadError() << '\n';
            return nullptr;
        }
        entry = reinterpret_cast<WebEngineEntryFn>(::dlsym(module, kWebEngineEntryName));
        if (entry == nullptr) {
            std::cerr << "web engine module without its entry: " << LastLoadError() << '\n';
            return nullptr;
        }
    }
    return entry();
}

} // namespace

IWebEngine *WebEngine()
{
    // Kept once had; an engine that could not be had is asked for again by
    // the next web window.
    static IWebEngine *engine = nullptr;
    if (engine == nullptr)
        engine = OpenEngine();
    return engine;
}
