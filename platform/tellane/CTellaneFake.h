// A scripted ITellane for unit tests. Each method answers from its own queue
// of scripted replies, then from its default, then with a success of its
// result kind (200, "", no data). Every call is recorded with its arguments.
// Events are raised through the dispatcher, as the simulator's would be.
//
//   CTellaneEventDispatcher events;
//   CTellaneFake fake(&events);
//   fake.Script(tellane_method::Login, TellaneValue::Number(301), 301);
//   fake.Fire<&ITellaneEvents::OnLogin>(200);
//   ... code under test calls fake.Login(...), then events.Pump(sink) ...
//   EXPECT_EQ(fake.CallsOf(tellane_method::Login).size(), 1u);
//
// Thread-safe: the code under test may call from several threads.
#pragma once

#include "CTellaneEventDispatcher.h"
#include "CTellaneInvoker.h"
#include "TellaneEvents.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CTellaneFake final : public CTellaneInvoker {
public:
    struct RecordedCall {
        std::string method;
        std::vector<TellaneArg> args;
    };

    // dispatcher may be null when the test raises no events.
    explicit CTellaneFake(CTellaneEventDispatcher *dispatcher = nullptr, TellaneLogFn log = nullptr);

    // The next call of the method answers this (queued, first in first out).
    void Script(const TellaneMethod &method, TellaneValue result, int32_t lastResult = kTellaneResultOk);
    // The next call fails as an unreachable simulator's would.
    void ScriptLinkDown(const TellaneMethod &method);
    // The next call fails with this detail (kTellaneErrBadReply: an answer
    // the control could not use).
    void ScriptFailure(const TellaneMethod &method, int32_t nDetail);
    // What the method answers when its queue is empty.
    void SetDefault(const TellaneMethod &method, TellaneValue result, int32_t lastResult = kTellaneResultOk);

    std::vector<RecordedCall> Calls() const;
    std::vector<RecordedCall> CallsOf(const TellaneMethod &method) const;
    void ClearCalls();

    void FireEvent(TellaneEvent event);
    // Fire<&ITellaneEvents::OnCID>("0101", "0102", "200", "7", "{}").
    template <auto Fn, class... A> void Fire(A &&...args) { FireEvent(MakeTellaneEvent<Fn>(std::forward<A>(args)...)); }

protected:
    TellaneReply Invoke(const TellaneMethod &method, const std::vector<TellaneArg> &args) override;

private:
    CTellaneEventDispatcher *m_dispatcher;
    mutable std::mutex m_mutex;
    std::map<std::string, std::deque<TellaneReply>, std::less<>> m_scripted;
    std::map<std::string, TellaneReply, std::less<>> m_defaults;
    std::vector<RecordedCall> m_calls;
};
