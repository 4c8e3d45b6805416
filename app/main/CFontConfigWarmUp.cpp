#include "CFontConfigWarmUp.h"

#include <dlfcn.h>

namespace {

using FcInitFn = int (*)();

} // namespace

CFontConfigWarmUp::CFontConfigWarmUp()
{
    // The fontconfig the toolkit has loaded (the program does not link it
    // itself); its set-up is safe to run beside the toolkit's own, which
    // then finds it done.
    const auto init = reinterpret_cast<FcInitFn>(::dlsym(RTLD_DEFAULT, "FcInit"));
    if (init == nullptr)
        return;
    m_thread = std::thread([init] { init(); });
}

CFontConfigWarmUp::~CFontConfigWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}
