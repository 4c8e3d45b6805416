// A request the service takes long over (a backup document of a whole book,
// its restore, a company book, its resend, a history, a recording) holds up
// nobody: while its handler is held in the middle of that work, the service
// answers the event polls of the client that sent it and of another, that
// other client's calls and the admin commands; let go, the held request's
// answer is whole and right.
#include "DemoSeed.h"
#include "SeedTexts.h"
#include "SimTestServer.h"
#include "StepHold.h"
#include "TellaneWire.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

using namespace hvsim_test;

namespace {

// Large enough that the work is the handler's own; the hold makes it long.
constexpr int kEntries = 3000;
// The check asks for the recording under the same number with which the preparation adds it.
constexpr const char *kCallNo = "9000000101";
// 4 << 20 is 4,194,304 bytes.
constexpr std::size_t kAudioBytes = 4u << 20;

// Only references, so it must not outlive the clients of the loop that builds it. While the
// request is held, a is in use on another thread, which is why the same program's poll needs a
// client of its own.
struct Clients {
    int port;
    SimClient &admin;
    SimClient &a;     // sends the held request
    SimClient &aPoll; // the same program's event poll
    SimClient &b;     // another program of the company
};

// Builds a book in which entry n has phone item n: ad_mnumber holds the item's ap_seqno and not
// the telephone number itself.
std::string BackupDocument()
{
    std::string phones;
    std::string data;
    for (int i = 1; i <= kEntries; ++i) {
        // The number is padded to eight digits after 010: 1 gives 01000000001 and 3000 gives
        // 01000003000. It may have at most eight digits, as 8 - n.size() is unsigned and would
        // wrap to a huge length beyond that.
        const std::string n = std::to_string(i);
        phones += "<item><ap_seqno>" + n + "</ap_seqno><ap_number>010" + std::string(8 - n.size(), '0') + n +
                  "</ap_number></item>";
        // The memo depends only on the length and the entry's number, so the restore check can
        // build the expected text again instead of keeping it.
        data += "<item><ad_seqno>" + n + "</ad_seqno><ad_name>연락처 " + n + "</ad_name><ad_mnumber>" + n +
                "</ad_mnumber><ad_memo>" + hvsim::KoreanSeedText(256, i) + "</ad_memo></item>";
    }
    return "<contact><address_group/><address_phone>" + phones + "</address_phone><address_link/><address_data>" +
           data + "</address_data></contact>";
}

// Brings the client's book 6 to the state a case needs: imported only, when the backup is the held
// request, or imported and backed up, when the restore is.
void ImportAndBackUp(Clients &c, bool bBackUp)
{
    ASSERT_EQ(c.a.Call("AddressXmlImport", Args({6, BackupDocument()})).Result().asInt(), 200);
    if (bBackUp) {
        ASSERT_EQ(c.a.Call("AddressRemoteBackup", Args({6})).Result().asInt(), 200);
    }
}

// Reads the count that the service stored with the backup, so it proves what was saved and not
// just that the backup call succeeded.
void ExpectBackupOfEveryEntry(Clients &c)
{
    const Answer info = c.a.Call("AddressRemoteBackupInfo", Args({6}));
    ASSERT_EQ(info.LastResult(), 200);
    EXPECT_EQ(info.Result()["props"]["count"].asInt(), kEntries);
}

// Fills book 2, the one the other program adds an entry to while the request is held. The cases
// that use it therefore expect one entry more afterwards.
void SeedSharedBook(Clients &c)
{
    ASSERT_EQ(c.admin.Admin("seed-addresses", UserBody(hvsim::kDemoUser, {{"count", kEntries}})).status, 200);
}

// With both values 0 the path asks from the beginning and does not wait, so a slow answer would
// mean that the service is held up.
std::string EventsPath(int64_t after, int waitMs)
{
    return std::string(tellane_wire::kEventsPath) + "?after=" + std::to_string(after) +
           "&wait=" + std::to_string(waitMs);
}

// The data server's backup of the demo account, as the program uploads it:
// three files of a few megabytes.
const std::string kBoundary = "KVS99WMOH246YJCK227QSulrsEUHS317";
// Goes into the miSeqNo field and into the file names; a download must repeat it in both places to
// find what the upload stored.
const std::string kDemoSeq = "4294977297";

// A pattern that can be built again for comparison. Byte i is (i * 131 + kind * 7) % 251, so kind
// 0 starts 0, 131, 11, while kinds 1 and 2 start with 7 and 14, and swapped files show. The period
// of 251 does not divide a power-of-two block, so a misplaced block shows as well. Zero bytes and
// line ends occur in it, as in real binary data.
std::string UserDataFileBytes(int kind)
{
    std::string bytes(std::size_t(3) << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(kind) * 7) % 251);
    return bytes;
}

Answer UserDataUpload(Clients &c)
{
    // A form written by hand: two text fields, then three files. The blank line ends each part's
    // headers, and what follows up to the next boundary is its content.
    std::string body = "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"userId\"\r\n\r\n" +
                       hvsim::kDemoUser + "\r\n--" + kBoundary +
                       "\r\nContent-Disposition: form-data; name=\"miSeqNo\"\r\n\r\n" + kDemoSeq + "\r\n";
    const char *const kinds[] = {"PriAddress", "PriCallMemo", "TodoMemo"};
    // The line break before a boundary belongs to the boundary and not to the content. The text
    // field above already ends with one, so the first file adds none; the later ones must, because
    // the bytes before them end without it. One too many would become part of the stored data.
    for (int i = 0; i < 3; ++i)
        body += std::string(i == 0 ? "" : "\r\n") + "--" + kBoundary +
                "\r\nContent-Disposition: form-data; name=\"filename" + std::to_string(i + 1) + "\"; filename=\"" +
                kDemoSeq + "_" + hvsim::kDemoUser + "_" + kinds[i] +
                ".dat\"\r\nContent-Type: audio/x-flac\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
                UserDataFileBytes(i);
    body += "\r\n--" + kBoundary + "--\r\n";
    httplib::Client http("127.0.0.1", c.port);
    // The answer comes only after the hold is let go, so the client has to wait longer than the
    // checks in between take.
    http.set_read_timeout(60);
    Answer answer;
    if (auto res = http.Post("/skylineweb/UserDataServer/fileUpload.jsp", body,
                             "multipart/form-data; boundary=" + kBoundary)) {
        answer.status = res->status;
        // The body is kept as one JSON string and not parsed. It is stored with its length, so the
        // zero bytes of a downloaded file survive until asString() gives them back.
        answer.body = res->body;
    }
    return answer;
}

Answer UserDataDownload(Clients &c, const std::string &kind)
{
    httplib::Client http("127.0.0.1", c.port);
    http.set_read_timeout(60);
    Answer answer;
    // The parameters travel in the query and the posted body is empty. The file name is put
    // together exactly as in the upload: number, user, kind, ".dat".
    if (auto res = http.Post("/skylineweb/UserDataServer/fileDownload.jsp?miSeqNo=" + kDemoSeq +
                                 "&userId=" + hvsim::kDemoUser + "&fileName=" + kDemoSeq + "_" + hvsim::kDemoUser +
                                 "_" + kind + ".dat",
                             "", "application/octet-stream")) {
        answer.status = res->status;
        answer.body = res->body;
    }
    return answer;
}

// prepare runs before the hold is set, request on a second thread while it is, and check after the
// release, when client a is free again.
struct Case {
    const char *step; // where the handler is held
    std::function<void(Clients &)> prepare;
    std::function<Answer(Clients &)> request;
    std::function<void(const Answer &, Clients &)> check;
};

const Case kCases[] = {
    {"AddressXmlImport", [](Clients &) {},
     [](Clients &c) {
         return c.a.Call("AddressXmlImport", Args({6, BackupDocument()}));
     },
     [](const Answer &answer, Clients &c) {
         EXPECT_EQ(answer.Result().asInt(), 200);
         // The import answers only a result, so a backup is made afterwards to count what arrived.
         EXPECT_EQ(c.a.Call("AddressRemoteBackup", Args({6})).Result().asInt(), 200);
         ExpectBackupOfEveryEntry(c);
     }},
    {"AddressRemoteBackup", [](Clients &c) { ImportAndBackUp(c, false); },
     [](Clients &c) { return c.a.Call("AddressRemoteBackup", Args({6})); },
     [](const Answer &answer, Clients &c) {
         EXPECT_EQ(answer.Result().asInt(), 200);
         ExpectBackupOfEveryEntry(c);
     }},
    {"AddressRemoteRecover", [](Clients &c) { ImportAndBackUp(c, true); },
     [](Clients &c) {
         // The restore takes the backup's description as the service gave it. Asking for it is not
         // the held step, so the request passes here and stops in the restore.
         const Answer info = c.a.Call("AddressRemoteBackupInfo", Args({6}));
         return c.a.Call("AddressRemoteRecover", Args({6, info.Result()}));
     },
     [](const Answer &answer, Clients &c) {
         EXPECT_EQ(answer.LastResult(), 200);
         const Json::Value book = c.a.Call("GetAddressDataList", Args({6, "0"})).Result();
         ASSERT_EQ(book.size(), static_cast<unsigned>(kEntries));
         // Looks at the last entry, at index 2999, because a restore that was cut short or mixed
         // up would show there first.
         EXPECT_EQ(book[kEntries - 1]["props"]["ad_name"].asString(), "연락처 " + std::to_string(kEntries));
         EXPECT_EQ(book[kEntries - 1]["props"]["ad_memo"].asString(), hvsim::KoreanSeedText(256, kEntries));
     }},
    {"GetAddressDataList", SeedSharedBook,
     [](Clients &c) {
         return c.a.Call("GetAddressDataList", Args({2, "0"}));
     },
     [](const Answer &answer, Clients &c) {
         // The book as it was when asked for: the other program's entry came later.
         ASSERT_EQ(answer.Result().size(), static_cast<unsigned>(kEntries));
         EXPECT_EQ(answer.Result()[kEntries - 1]["props"]["ad_name"].asString(), "연락처 " + std::to_string(kEntries));
         // A second reading, after the release, includes the entry added meanwhile: 3001.
         EXPECT_EQ(c.a.Call("GetAddressDataList", Args({2, "0"})).Result().size(), static_cast<unsigned>(kEntries + 1));
     }},
    {"ReSyncAddress", SeedSharedBook, [](Clients &c) { return c.a.Call("ReSyncAddress", Args({2})); },
     [](const Answer &answer, Clients &c) {
         EXPECT_EQ(answer.Result().asInt(), 200);
         // The whole book as it is, the other program's entry with it, once.
         std::vector<std::string> added;
         // A poll may bring only part of the events, so it is repeated without waiting until one
         // comes back empty. Of the SyncAddressData events, those with 0 as first argument are
         // counted, and the fifth argument is the name.
         for (Json::Value events = c.aPoll.Events(0); !events.empty(); events = c.aPoll.Events(0))
             for (const Json::Value &e : events)
                 if (e["name"].asString() == "SyncAddressData" && e["args"][0].asInt() == 0)
                     added.push_back(e["args"][4].asString());
         ASSERT_EQ(added.size(), static_cast<std::size_t>(kEntries + 1));
         EXPECT_EQ(added.front(), "연락처 1");
         EXPECT_EQ(added.back(), "동시 변경");
     }},
    {"GetSmsList",
     [](Clients &c) {
         // No calls are seeded, only messages, and the request asks for just as many as there are.
         ASSERT_EQ(
             c.admin.Admin("seed-history", UserBody(hvsim::kDemoUser, {{"calls", 0}, {"messages", kEntries}})).status,
             200);
     },
     [](Clients &c) {
         return c.a.Call("GetSmsList", Args({1, 0, kEntries}));
     },
     [](const Answer &answer, Clients &) { EXPECT_EQ(answer.Result().size(), static_cast<unsigned>(kEntries)); }},
    {"GetRecordFile",
     [](Clients &c) {
         ASSERT_EQ(c.admin
                       .Admin("add-recording", UserBody(hvsim::kDemoUser, {{"callNo", kCallNo},
                                                                           {"caller", "01011112222"},
                                                                           {"callee", "0212345678"},
                                                                           {"callTime", "2026-12-01 10:00:00"},
                                                                           {"audioBytes", Json::Int64(kAudioBytes)}}))
                       .status,
                   200);
     },
     [](Clients &c) {
         return c.a.Call("GetRecordFile", Args({kCallNo, 0}));
     },
     [](const Answer &answer, Clients &) {
         EXPECT_EQ(answer.LastResult(), 200);
         // The audio comes as text, four characters for three bytes. 4,194,304 / 3 * 4 in whole
         // numbers is 5,592,404, a lower bound that leaves room for the characters of the last,
         // incomplete group.
         EXPECT_GE(answer.Result().asString().size(), kAudioBytes / 3 * 4);
     }},
    {"userdata store", [](Clients &) {}, UserDataUpload,
     [](const Answer &answer, Clients &c) {
         EXPECT_EQ(answer.body.asString(), "RESULT=0\n");
         // The middle file has a boundary on both sides, so reading it back whole shows that the
         // parts were cut at the right places.
         EXPECT_EQ(UserDataDownload(c, "PriCallMemo").body.asString(), UserDataFileBytes(1));
     }},
    {"userdata download", [](Clients &c) { ASSERT_EQ(UserDataUpload(c).body.asString(), "RESULT=0\n"); },
     [](Clients &c) { return UserDataDownload(c, "TodoMemo"); },
     [](const Answer &answer, Clients &) { EXPECT_EQ(answer.body.asString(), UserDataFileBytes(2)); }},
};

} // namespace

TEST(HvsimLongRequest, PollsCallsAndAdminCommandsAreAnsweredWhileAHandlerIsAtWork)
{
    for (const Case &tc : kCases) {
        SCOPED_TRACE(tc.step);
        // Each case has its own folder and server, so the entry and the link state changed in one
        // do not reach the next.
        TempFolder folder;
        SimTestServer server{folder.Path()};
        SimClient admin{server.Port(), "00000000000000000000000000000000"};
        SimClient a{server.Port(), kClientA};
        // The same client key as a, so the service sees one program, but a separate object,
        // because a is busy on the other thread.
        SimClient aPoll{server.Port(), kClientA};
        SimClient b{server.Port(), kClientB};
        Clients clients{server.Port(), admin, a, aPoll, b};
        ASSERT_EQ(admin.Admin("add-account", UserBody("demo02", {{"password", "demo1234!"}})).status, 200);
        ASSERT_EQ(a.LoginDemo(), 200);
        ASSERT_EQ(b.Login("demo02", "demo1234!"), 200);
        // Takes the events of the two logins, so that later polls bring only what the case itself
        // caused.
        aPoll.Events(0);
        b.Events(0);
        // A fatal failure inside a preparation returns only from that function; this stops the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(tc.prepare(clients));

        // Declared before the hold, so that on an early return the hold is destroyed first. The
        // future of std::async waits in its destructor for the thread, which could not end while
        // its handler was still held.
        std::future<Answer> held;
        // Set before the request starts; otherwise the handler could pass the step before anything
        // held it.
        StepHold hold{server.Server(), tc.step};
        held = std::async(std::launch::async, [&] { return tc.request(clients); });
        // From here on the handler is known to stand in the middle of its work, so the answers
        // below are given beside it and not before it.
        ASSERT_TRUE(hold.WaitReached()) << "the handler never reached its work";

        EXPECT_EQ(aPoll.Get(EventsPath(0, 0)).status, 200) << "the poll of the program whose request is at work";
        // This is the entry that the checks of book 2 look for. The held handler must neither
        // block it nor lose it.
        const Answer change = b.Call("NewAddressData", NewAddressArgs(2, "0", "동시 변경"));
        ASSERT_EQ(change.status, 200) << "another program's call";
        EXPECT_EQ(change.LastResult(), 200);
        ASSERT_EQ(admin.Admin("link-state", UserBody("demo02", {{"state", 2}})).status, 200) << "an admin command";
        EXPECT_EQ(b.Get(EventsPath(0, 0)).status, 200) << "another program's poll";
        const Json::Value bEvents = WithoutSeq(b.Events(0));
        // The last event is the link state just set by the admin command, so the command did take
        // effect and was not merely answered.
        EXPECT_EQ(bEvents[bEvents.size() - 1], Event("Connect", 1, 2));
        // Asked with no waiting time, and before the release: a timeout proves that the answers
        // above came while the request was unfinished.
        EXPECT_EQ(held.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
            << "the held request was still at work";

        hold.Release();
        // Waits for the thread to end, after which the check may use client a again.
        const Answer answer = held.get();
        ASSERT_EQ(answer.status, 200);
        tc.check(answer, clients);
    }
}
