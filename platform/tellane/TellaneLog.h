// How the operator control's stand-in reports what it could not use: a wire
// value of the wrong shape, an event it drops, a lost link. The program routes
// these lines into its daily log; tests collect them. The hook is called from
// the event worker thread as well as from callers' threads, so it must be
// thread-safe (CDailyLog::Write is).
#pragma once

#include <functional>
#include <memory>
#include <string>

enum class TellaneLogLevel { Info, Warn };

using TellaneLogFn = std::function<void(TellaneLogLevel, const std::string &)>;

// Shared by the values a client makes, so that a result object read long after
// the call still reports a missing property to the same log.
using TellaneLogHook = std::shared_ptr<const TellaneLogFn>;

inline TellaneLogHook MakeTellaneLogHook(TellaneLogFn fn)
{
    if (!fn)
        return nullptr;
    return std::make_shared<const TellaneLogFn>(std::move(fn));
}

inline void TellaneLog(const TellaneLogHook &hook, TellaneLogLevel level, const std::string &text)
{
    if (hook && *hook)
        (*hook)(level, text);
}

inline void TellaneWarn(const TellaneLogHook &hook, const std::string &text)
{
    TellaneLog(hook, TellaneLogLevel::Warn, text);
}
