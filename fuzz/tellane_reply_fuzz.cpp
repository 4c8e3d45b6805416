// The answer to a method call of the control stand-in (platform/tellane):
// read as CTellaneSim reads it, then taken by the typed methods of each
// result kind as the program calls them. The first byte picks the method,
// the rest is the answer's body.
#include "CTellaneInvoker.h"
#include "FuzzInput.h"
#include "TellaneFuzzChecks.h"
#include "TellaneReplies.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// An invoker whose every call is answered with the fuzz input.
class AnsweringInvoker final : public CTellaneInvoker {
public:
    explicit AnsweringInvoker(TellaneHttpOutcome answer)
        : CTellaneInvoker(MakeTellaneLogHook([](TellaneLogLevel, const std::string &) {})),
          m_answer(std::move(answer))
    {
    }

protected:
    TellaneReply Invoke(const TellaneMethod &method, const std::vector<TellaneArg> &) override
    {
        TellaneReply reply = DecodeTellaneCallAnswer(std::string(method.name), m_answer, LogHook());
        if (reply.delivered)
            fuzz::CheckRoundTrip(reply.result);
        return reply;
    }

private:
    TellaneHttpOutcome m_answer;
};

void ReadList(const HVDList &list)
{
    if (list)
        for (const HVDObject &object : *list)
            fuzz::ReadEveryProperty(object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputReader input(data, size);
    const uint8_t pick = input.Byte();
    TellaneHttpOutcome answer;
    answer.answered = true;
    // Mostly 200; now and then a refusal, whose body is read for its detail.
    answer.status = (pick & 0x80) ? 400 : 200;
    answer.body = std::string(input.Rest());
    AnsweringInvoker control(std::move(answer));

    switch (pick % 8) {
    case 0:
        // A status: a failed call never reads as 200.
        if (control.Login(1, "key", "user", "password") == kTellaneResultOk)
            fuzz::Require(control.GetLastResult() != kTellaneErrBadReply, "a refused answer logged in");
        break;
    case 1:
        (void)control.GetCallCount(0);
        break;
    case 2:
        (void)control.GetAddressbookAuth();
        break;
    case 3:
        (void)control.GetModulePath();
        break;
    case 4:
        ReadList(control.GetUserPhoneList());
        break;
    case 5:
        ReadList(control.GetCallList(0, 0, 100));
        break;
    case 6:
        if (const auto object = control.GetCall("1"))
            fuzz::ReadEveryProperty(*object);
        break;
    case 7:
        control.Logout();
        break;
    }
    (void)control.GetLastResult();
    return 0;
}
