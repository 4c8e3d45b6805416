/*
 * Answers Tellane calls from replies held in memory and keeps a record of the calls. Calls enter
 * through the typed methods of CTellaneInvoker, whose Send checks the arguments before it reaches
 * Invoke here, so a call refused there is not recorded and uses up no scripted reply. Scripts,
 * defaults and the record share m_mutex, while events skip it and go straight to the dispatcher.
 */
#include "CTellaneFake.h"

#include <stdexcept>

namespace {

TellaneReply SuccessOf(const TellaneMethod &method)
{
    switch (method.result) {
    case TellaneResultKind::Long:
        return {true, TellaneValue::Number(kTellaneResultOk), kTellaneResultOk};
    case TellaneResultKind::Text:
        return {true, TellaneValue::Text(""), kTellaneResultOk};
    case TellaneResultKind::List:
    case TellaneResultKind::Object:
    case TellaneResultKind::None:
        break;
    }
    // A null value with delivered set: CallList and CallObject turn it into nullopt without a
    // warning, so a test that needs an empty list must script one.
    return {true, TellaneValue(), kTellaneResultOk};
}

} // namespace

CTellaneFake::CTellaneFake(CTellaneEventDispatcher *dispatcher, TellaneLogFn log)
    : CTellaneInvoker(MakeTellaneLogHook(std::move(log))), m_dispatcher(dispatcher)
{
}

void CTellaneFake::Script(const TellaneMethod &method, TellaneValue result, int32_t lastResult)
{
    const std::lock_guard lock(m_mutex);
    m_scripted[std::string(method.name)].push_back({true, std::move(result), lastResult});
}

void CTellaneFake::ScriptLinkDown(const TellaneMethod &method)
{
    ScriptFailure(method, kTellaneErrLinkDown);
}

void CTellaneFake::ScriptFailure(const TellaneMethod &method, int32_t nDetail)
{
    const std::lock_guard lock(m_mutex);
    m_scripted[std::string(method.name)].push_back({false, TellaneValue(), nDetail});
}

void CTellaneFake::SetDefault(const TellaneMethod &method, TellaneValue result, int32_t lastResult)
{
    const std::lock_guard lock(m_mutex);
    m_defaults.insert_or_assign(std::string(method.name), TellaneReply{true, std::move(result), lastResult});
}

std::vector<CTellaneFake::RecordedCall> CTellaneFake::Calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<CTellaneFake::RecordedCall> CTellaneFake::CallsOf(const TellaneMethod &method) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<RecordedCall> calls;
    for (const RecordedCall &call : m_calls) {
        // Compares names, so a counted address list shows up under GetAddressDataList too.
        if (call.method == method.name)
            calls.push_back(call);
    }
    return calls;
}

void CTellaneFake::ClearCalls()
{
    const std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void CTellaneFake::FireEvent(TellaneEvent event)
{
    if (!m_dispatcher)
        throw std::logic_error("CTellaneFake: no dispatcher to fire events through");
    // Only queues the event; the sink sees it once the dispatcher is pumped.
    m_dispatcher->Push(std::move(event));
}

TellaneReply CTellaneFake::Invoke(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    const std::lock_guard lock(m_mutex);
    m_calls.push_back({std::string(method.name), args});
    if (const auto it = m_scripted.find(method.name); it != m_scripted.end() && !it->second.empty()) {
        // Moved out before pop_front, which destroys the queue element.
        TellaneReply reply = std::move(it->second.front());
        it->second.pop_front();
        return reply;
    }
    if (const auto it = m_defaults.find(method.name); it != m_defaults.end())
        return it->second;
    return SuccessOf(method);
}
