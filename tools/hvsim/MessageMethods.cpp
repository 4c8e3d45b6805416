/*
 * Answers the calls that read messages, pages and reservations and those that cancel or change a
 * reservation. A handler first finds the account of the session, then runs one store operation and
 * pairs its answer with a result code. The reservation reads and the cancels pass one more step,
 * where a failure set by the operator can take the place of the outcome. No state is kept here
 * between calls; the messages live in the context's database.
 */
#include "MessageMethods.h"

#include "MessageHistory.h"
#include "MethodTable.h"
#include "RequestFaults.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "WireJson.h"

namespace hvsim {

namespace {

// Given when a cancel or change touched no row; the reads do not use it.
constexpr int kNoSuchMessage = 404;

// Text that cannot be read as a number becomes -1. Stored message numbers are above 0, so such an
// argument finds no message and the call ends as it does for an unknown one.
int64_t NumberArg(const CallRequest &req, unsigned index)
{
    int64_t no = 0;
    return ParseInt64(req.Text(index), no) ? no : -1;
}

// Without an account fn is not run and the caller's value for nothing is the answer: null for a
// read, the code itself for a change. The store is passed by value but holds only a reference to
// the database, so a copy works on the same rows.
template <class Fn> CallResult WithAccount(SimContext &ctx, const CallRequest &req, Json::Value nothing, Fn fn)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {nothing, kNotLoggedIn};
    return fn(MessageHistoryStore(ctx.storage.Db()), *account);
}

// The code goes out twice, as the answer and as lastResult: a cancel that removed three rows gives
// kResultOk in both, one that removed none gives 404 in both.
CallResult Changed(int rows)
{
    const int result = rows > 0 ? kResultOk : kNoSuchMessage;
    return {result, result};
}

// A reservation method of the account, unless the operator made it fail:
// a read then answers nothing, a cancel the failure, both with the failure
// as lastResult.
template <class Fn>
CallResult Reservation(SimContext &ctx, const CallRequest &req, const char *method, bool read, Fn fn)
{
    return WithAccount(ctx, req, read ? Json::Value() : Json::Value(kNotLoggedIn),
                       [&](MessageHistoryStore s, const std::string &a) {
                           // This comes after the account is known and before fn, so a cancel made
                           // to fail leaves the messages as they were.
                           if (const std::optional<int> fault = RequestFaults(ctx.storage.Db()).Take(a, method))
                               return read ? CallResult{Json::Value(), *fault} : CallResult{*fault, *fault};
                           return fn(s, a);
                       });
}

} // namespace

void RegisterMessageMethods(MethodTable &table)
{
    using K = ArgKind;
    // The handlers copy these values because the locals end with this function. The inner lambdas
    // can hold references, since WithAccount runs them before it returns.
    const Json::Value null;
    const Json::Value notLoggedIn(kNotLoggedIn);
    table.Add({"GetRecvPhone", 13, {}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [](MessageHistoryStore s, const std::string &a) {
                       return CallResult{OrNull(s.LastSendNumbers(a)), kResultOk};
                   });
               }});
    // The first argument is the sending line or a recipient, the second the group number, not a
    // message number.
    table.Add({"CancelReserveSMS", 23, {K::Text, K::Text}, [](SimContext &ctx, const CallRequest &req) {
                   return Reservation(ctx, req, "CancelReserveSMS", false,
                                      [&req](MessageHistoryStore s, const std::string &a) {
                                          return Changed(s.CancelGroup(a, req.Text(0), NumberArg(req, 1)));
                                      });
               }});
    // A page may hold a whole history of 30000 long messages.
    table.Add({"GetSmsList", 35, {K::Short, K::Long, K::Long}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [&](MessageHistoryStore, const std::string &a) {
                       // The store from WithAccount is left unused; the page is read through a
                       // second store on the database that ReadUnlocked passes in. The arguments
                       // are the kind, the first row and the row count.
                       return ReadUnlocked(ctx, "GetSmsList", [&](CppSQLite3DB &db) {
                           return CallResult{
                               OrNull(MessageHistoryStore(db).MessagePage(a, req.Long(0), req.Long(1), req.Long(2))),
                               kResultOk};
                       });
                   });
               }});
    // An unknown number answers null with kResultOk, where a cancel or change would give 404.
    table.Add({"GetSms", 39, {K::Text}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [&req](MessageHistoryStore s, const std::string &a) {
                       return CallResult{s.One(a, NumberArg(req, 0)).value_or(Json::Value()), kResultOk};
                   });
               }});
    table.Add({"GetMmsData", 88, {K::Text}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [&req](MessageHistoryStore s, const std::string &a) {
                       return CallResult{OrNull(s.Attachments(a, NumberArg(req, 0))), kResultOk};
                   });
               }});
    // Takes the number of one message and answers its whole group. The Group property of those
    // rows is the number that CancelReserveSMS and EditReserveExSMS expect.
    table.Add({"GetReserveSMS", 97, {K::Text}, [](SimContext &ctx, const CallRequest &req) {
                   return Reservation(ctx, req, "GetReserveSMS", true,
                                      [&req](MessageHistoryStore s, const std::string &a) {
                                          return CallResult{OrNull(s.Reserved(a, NumberArg(req, 0), true)), kResultOk};
                                      });
               }});
    // The arguments are the sending line, the message number, the new text and the new sending
    // time. A recipient in place of the line matches no row and gives 404.
    table.Add({"EditReserveLMS",
               111,
               {K::Text, K::Text, K::Text, K::Text},
               [notLoggedIn](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, notLoggedIn, [&req](MessageHistoryStore s, const std::string &a) {
                       return Changed(s.EditOne(a, req.Text(0), NumberArg(req, 1), req.Text(2), req.Text(3)));
                   });
               }});
    // Here the second argument is the message's own number, and the number of a short message
    // gives 404.
    table.Add({"CancelReserveLMS", 112, {K::Text, K::Text}, [](SimContext &ctx, const CallRequest &req) {
                   return Reservation(ctx, req, "CancelReserveLMS", false,
                                      [&req](MessageHistoryStore s, const std::string &a) {
                                          return Changed(s.CancelOne(a, req.Text(0), NumberArg(req, 1)));
                                      });
               }});
    // Passing false limits the answer to the asked message, even when it carries a group number.
    table.Add({"GetReserveLMS", 113, {K::Text}, [](SimContext &ctx, const CallRequest &req) {
                   return Reservation(ctx, req, "GetReserveLMS", true,
                                      [&req](MessageHistoryStore s, const std::string &a) {
                                          return CallResult{OrNull(s.Reserved(a, NumberArg(req, 0), false)), kResultOk};
                                      });
               }});
    // The arguments are as in EditReserveLMS, except that the second is the group number and the
    // new text and time go to all rows of the group.
    table.Add({"EditReserveExSMS",
               114,
               {K::Text, K::Text, K::Text, K::Text},
               [notLoggedIn](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, notLoggedIn, [&req](MessageHistoryStore s, const std::string &a) {
                       return Changed(s.EditGroup(a, req.Text(0), NumberArg(req, 1), req.Text(2), req.Text(3)));
                   });
               }});
}

} // namespace hvsim
