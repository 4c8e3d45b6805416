// A full backup of 20,000 address-book entries, 10,000 call memos and 1,000
// to-dos to the simulator: the client's upload of the three encrypted files
// against the same multipart body posted with plain libcurl, the two in
// turns. The whole backup run (texts, encryption, upload) is timed
// alongside, without a target.
#include "CCurlUserDataTransport.h"
#include "CUserDataServerManager.h"
#include "CalderSettings.h"
#include "HttpServer.h"
#include "UserDataBackupProcess.h"
#include "bench_database.h"
#include "daily_log.h"
#include "paired_timing.h"
#include "sim_state_file.h"

#include <curl/curl.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

// 2^32 + 10001: cut to 32 bits it would become 10001, so it needs a 64-bit type wherever it
// passes.
constexpr int64_t kDemoSeq = 4294977297LL;

// Members are destroyed in reverse order of declaration, so the manager goes before the transport
// it was built on, and both go before the server, the database and the log.
struct Setup {
    Setup() : data("userdata_backup_bench", "demo01")
    {
        hvsim::SimulatorOptions options;
        options.dbPath = simState.path;
        server = std::make_unique<hvsim::HvSimServer>(options, false);
        port = server->Start(0);
        base = "http://127.0.0.1:" + std::to_string(port);
        Fill();
        // The three encrypted files and the body the client would send.
        transport = std::make_unique<CCurlUserDataTransport>(base);
        manager = std::make_unique<CUserDataServerManager>(*transport, Settings(), log);
        int detail = 0;
        manager->Init(kDemoSeq, "demo01", detail);
        // Encrypted once here, ahead of the timed uploads, which send these same three files each
        // time. k is both the kind written and the file's place in the upload call.
        for (int k = 0; k < 3; ++k) {
            const std::string csv = manager->NewTempFile(".csv.dat");
            WriteUserDataKind(data.db, k, csv, log);
            enc[k] = csv + ".enc";
            CryptFile_Enc(manager->Owner(), csv, enc[k], log);
        }
        // A second manager with the same settings and user makes the same upload into memory.
        // Header and body come from one upload because the boundary named in the header has to
        // match the body's.
        CapturingTransport capture;
        CUserDataServerManager recorder(capture, Settings(), log);
        recorder.Init(kDemoSeq, "demo01", detail);
        recorder.FileUpload_BackupFiles(enc[0], enc[1], enc[2]);
        body = capture.body;
        header = capture.header;
    }
    UserDataClientSettings Settings() const
    {
        return {false, false, data.dir.string(), std::string(kDefaultCipherIdentifier)};
    }
    void Fill()
    {
        CQDBManager &db = data.db;
        db.BeginTransaction("bench");
        for (int i = 1; i <= 20000; ++i) {
            CAddressTbData e;
            e.m_strUserID = "demo01";
            e.m_nAgType = 1;
            e.m_llArNo = i;
            e.m_strArName = "홍길동" + std::to_string(i);
            // Eleven digits for each i: 1 gives 01010000001 and 20000 gives 01010020000. The
            // memos' numbers start at 01020000001, so the two ranges don't meet.
            e.m_strMobilePhone = "010" + std::to_string(10000000 + i);
            e.m_strCompany = "누리벨";
            e.m_strAddress = "서울시 중구 " + std::to_string(i);
            db.Address_Add(e);
        }
        for (int i = 1; i <= 10000; ++i) {
            CCallMemoTbData m;
            m.m_strUserID = "demo01";
            m.m_nMemoType = 1;
            m.m_strPeerPhone = "010" + std::to_string(20000000 + i);
            m.m_strMemoTitle = "메모 " + std::to_string(i);
            m.m_strMemo = "통화 내용 메모, \"따옴표\"와 쉼표 " + std::to_string(i);
            db.CallMemo_AddPrivate(m);
        }
        for (int i = 1; i <= 1000; ++i) {
            CTodoMemoTbData t;
            t.m_strUserID = "demo01";
            t.m_strTodoMemo = "할 일 " + std::to_string(i);
            db.TodoMemo_Add(&t);
        }
        (void)db.CommitTransaction("bench");
    }

    // Stands in for the network. The header is replaced but the body grows with each upload, so
    // one object serves one upload.
    struct CapturingTransport : IUserDataTransport {
        UserDataHttpResult Download(const std::string &, const std::string &) override { return {}; }
        UserDataHttpResult Upload(const std::string &, const std::string &h,
                                  const std::vector<UserDataUploadPiece> &pieces) override
        {
            header = h;
            for (const auto &p : pieces) {
                // A piece without a path carries its text itself; otherwise its content is the
                // file's bytes, read in binary so that nothing is converted.
                if (p.strFilePath.empty()) {
                    body += p.strText;
                    continue;
                }
                std::ifstream in(p.strFilePath, std::ios::binary);
                body.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            return {true, 200, "RESULT=0", ""};
        }
        UserDataHttpResult Get(const std::string &, const std::string &, size_t) override { return {}; }
        std::string header, body;
    };

    CDailyLog log{"", "UserDataBench"};
    BenchDatabase data;
    SimStateFile simState{"userdata_backup_bench_sim"};
    std::unique_ptr<hvsim::HvSimServer> server;
    int port = 0;
    std::string base;
    std::unique_ptr<CCurlUserDataTransport> transport;
    std::unique_ptr<CUserDataServerManager> manager;
    std::string enc[3];
    std::string body, header;
};

// The setup runs on the first call; both benchmarks make that call ahead of their timed part, so
// filling and encrypting stay out of the figures.
Setup &Shared()
{
    static Setup setup;
    return setup;
}

// libcurl ends the transfer with an error if the return value differs from the byte count it
// passed. The data has no closing null, hence the append by length.
size_t Collect(char *data, size_t size, size_t count, void *out)
{
    static_cast<std::string *>(out)->append(data, size * count);
    return size * count;
}

bool PlainCurlUpload(const Setup &s, const std::string &url)
{
    CURL *c = curl_easy_init();
    curl_slist *headers = curl_slist_append(nullptr, s.header.c_str());
    // An empty value removes the header; otherwise libcurl may send Expect: 100-continue with a
    // large post and wait for an answer before the body.
    headers = curl_slist_append(headers, "Expect:");
    std::string reply;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying, so the body has to outlive the transfer. Without
    // the explicit size it would use strlen and stop at the first null byte of the encrypted data.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, s.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    // CURLE_OK also comes back for an HTTP error status, so the reply's text decides whether the
    // upload was accepted.
    const bool ok = curl_easy_perform(c) == CURLE_OK && reply.find("RESULT=0") != std::string::npos;
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    return ok;
}

// Both sides post to the same simulator, in turns, so that both meet the
// same load on its threads (and the same disk under its stored files).
void BM_Backup_ClientAndCurl(benchmark::State &state)
{
    Setup &s = Shared();
    const std::string url = s.base + "/skylineweb/UserDataServer/fileUpload.jsp";
    bool ok = true;
    // ok stands last in each expression so that the upload still runs after a failure, and one
    // failure keeps it false to the end.
    TimeSidesInTurns(state,
                     {"client", [&] { ok = s.manager->FileUpload_BackupFiles(s.enc[0], s.enc[1], s.enc[2]) == 0 && ok; }},
                     {"curl", [&] { ok = PlainCurlUpload(s, url) && ok; }});
    if (!ok)
        state.SkipWithError("upload refused");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.body.size()));
}
BENCHMARK(BM_Backup_ClientAndCurl)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_Backup_WholeRun(benchmark::State &state)
{
    Setup &s = Shared();
    for (auto _ : state) {
        // The values are matched by position, so they have to follow the order of the struct's
        // members.
        UserDataBackupDeps deps{s.data.db, *s.transport, s.log, s.Settings(), "demo01", kDemoSeq, 1, true, nullptr,
                                nullptr};
        deps.writeKind = [&s](int kind, const std::string &path) {
            return WriteUserDataKind(s.data.db, kind, path, s.log);
        };
        if (RunUserDataBackup(deps, true, false, false) != 0)
            state.SkipWithError("backup failed");
    }
}
BENCHMARK(BM_Backup_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Writing to a socket the other end has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // Comes before the first Shared(), whose constructor makes the curl transport and starts the
    // server.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("backup upload (3 files)", "BM_Backup_ClientAndCurl", "plain libcurl", 1.5);
    // The setup is a static that lives until after main returns, so the server is stopped
    // explicitly here.
    Shared().server->Stop();
    curl_global_cleanup();
    return 0;
}
