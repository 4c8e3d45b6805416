#include "web_engine_loader.h"

#include "IWebEngine.h"
#include "module_entry.h"
#include "web_compositing.h"

namespace {

IWebEngine *OpenEngine()
{
    // The engine reads its switches as it makes its first view.
    DrawWebViewsWithoutCompositing();
    // Its windows and the engine's threads use the module for the life of
    // the process.
    auto entry = reinterpret_cast<WebEngineEntryFn>(
        FindModuleEntry(kWebEngineEntryName, kWebEngineModuleFileName, "web engine module"));
    return entry != nullptr ? entry() : nullptr;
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
