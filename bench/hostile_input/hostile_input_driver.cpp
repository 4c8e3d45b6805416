// Runs one of the program's readers of outside input on one hostile input,
// so that /usr/bin/time -v can report the reader's peak memory on its own:
//   hostile_input_driver make <folder>         writes the input files
//   hostile_input_driver <case> <folder>       reads one; prints its result
// Cases: baseline (reads nothing), png-text-2gb, gif-comment-64mib,
// xlsx-1048576-rows, xlsx-zip-bomb-100mib, events-5x10mib; comma-separated
// files through the sheet reader (csv-...) and through the imports' reader
// (import-...): csv-field-60mib, csv-field-10mib, csv-100000-rows and the
// same three as import-....
#include "CTellaneEventDispatcher.h"
#include "CTellaneEventRecorder.h"
#include "CTellaneSim.h"
#include "SpreadsheetReader.h"
#include "TellaneEvents.h"
#include "TellaneJson.h"
#include "TellaneWire.h"
#include "TestZip.h"
#include "daily_log.h"
#include "memo_backup_files.h"
#include "mms_picture.h"
#include "mms_picture_codec.h"
#include "test_pictures.h"

#include <httplib.h>
#include <json/value.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Each run does one thing: it writes the input files, or it gives one input to one reader, so the
// process's peak memory belongs to that reader. The file cases read what an earlier make run left
// in the same folder; the event case needs no file and plays both server and client inside the
// process. Each case function turns its outcome into a text, and main prints that text as one
// result line. A refused input is therefore an ordinary result, not a failed run.
constexpr std::size_t kMiB = 1u << 20;

// Cell A is a shared string with index 0, so the workbook around it needs at least one entry in
// its string list. Cell B joins the digits "10" and the row number as text and adds nothing up:
// row 7 holds 107, row 1048576 holds 101048576.
std::string RowXml(std::size_t row)
{
    const std::string n = std::to_string(row);
    return "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>0</v></c><c r=\"B" + n + "\"><v>10" + n +
           "</v></c></row>";
}

// A user's address list: a heading and then rows of 10 columns.
constexpr char kCsvHeading[] = "이름,휴대폰,회사전화,집전화,팩스,회사명,부서,직책,이메일,메모\r\n";

// One field of that size after the heading, in an unquoted last column.
bool WriteCsvWithField(const fs::path &file, std::size_t nBytes)
{
    std::ofstream out(file, std::ios::binary);
    out << kCsvHeading << "홍길동,010-1234-5678,02-123-4567,,,회사,영업부,과장,hong@example.kr,";
    const std::string block(kMiB, 'x');
    // Whole blocks are written, so a size that is not a multiple of 1 MiB is rounded up; 10 * kMiB
    // gives exactly ten blocks.
    for (std::size_t written = 0; written < nBytes; written += block.size())
        out << block;
    out << "\r\n";
    // A stream that failed to open or to write stays failed, so this one test covers the writes
    // above it.
    return static_cast<bool>(out);
}

bool MakeCsvInputs(const fs::path &folder)
{
    // If the first file fails, the second is not tried, but the file of many rows below is still
    // written.
    const bool fields = WriteCsvWithField(folder / "field-60mib.csv", 60 * kMiB) &&
                        WriteCsvWithField(folder / "field-10mib.csv", 10 * kMiB);
    std::ofstream out(folder / "rows-100000.csv", std::ios::binary);
    // 100,000 lines: the heading and 99,999 rows, within the sheet's rows.
    out << kCsvHeading;
    for (int i = 1; i < 100000; ++i) {
        const std::string n = std::to_string(i);
        // i % 9000 keeps each number part at four digits: i = 8999 gives 9999 and i = 9000 starts
        // again at 1000. The last field holds a comma, so it must be quoted or the row would have
        // eleven columns instead of ten.
        out << "사람" << n << ",010-" << 1000 + i % 9000 << "-" << 1000 + i % 9000 << ",02-123-4567,,,주식회사 누리"
            << n << ",영업부,과장,person" << n << "@example.kr,\"서울시 중구 세종대로 " << n
            << ", 거래처 담당\"\r\n";
    }
    return fields && static_cast<bool>(out);
}

bool MakeInputs(const fs::path &folder)
{
    fs::create_directories(folder);
    test_pictures::PngWithTextClaiming2Gb(folder / "text-2gb.png");
    test_pictures::GifWithComment(folder / "comment-64mib.gif", 64 * kMiB);
    // The single string entry here is what index 0 in the rows' A cells refers to.
    const auto workbook = TestWorkbook(RowXml(1), "<si><t>홍길동</t></si>");
    const bool rows = WriteTestZip(folder / "rows.xlsx", workbook,
                                   {"xl/worksheets/sheet1.xml", [](const TestZipEmit &emit) {
                                        emit("<worksheet><sheetData>");
                                        // The rows are emitted one by one, so this callback never
                                        // builds the whole sheet as one string. 1048576 is the
                                        // largest number of rows an xlsx sheet can have.
                                        for (std::size_t row = 1; row <= 1048576; ++row)
                                            emit(RowXml(row));
                                        emit("</sheetData></worksheet>");
                                    }});
    // One cell of 100 MiB that packs to a few hundred KiB.
    const bool bomb = WriteTestZip(folder / "bomb.xlsx", workbook,
                                   {"xl/worksheets/sheet1.xml", [](const TestZipEmit &emit) {
                                        // An inline string keeps the text in the sheet itself
                                        // instead of in the shared string list. The 1 MiB block is
                                        // emitted 100 times inside this one cell.
                                        emit(R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)");
                                        const std::string text(kMiB, 'x');
                                        for (int i = 0; i < 100; ++i)
                                            emit(text);
                                        emit("</t></is></c></row></sheetData></worksheet>");
                                    }});
    const bool csv = MakeCsvInputs(folder);
    // fs::file_size throws when a file does not exist, so a missing picture also ends the run
    // here, although the picture writers add nothing to the returned value.
    for (const char *name : {"text-2gb.png", "comment-64mib.gif", "rows.xlsx", "bomb.xlsx", "field-60mib.csv",
                             "field-10mib.csv", "rows-100000.csv"})
        std::cout << name << ": " << fs::file_size(folder / name) << " bytes\n";
    return rows && bomb && csv;
}

// The codec and the preparer are given the same MMS folder below the input folder. preparedPath is
// read only when there is no error; otherwise the error text becomes the result.
std::string PreparePicture(const fs::path &source, const fs::path &folder)
{
    const std::string mms = (folder / "MMS").string();
    MmsPictureCodec codec(mms);
    MmsPicturePreparer preparer(codec, mms);
    const MmsPrepareResult result = preparer.Prepare(source.string());
    if (result.error == MmsPrepareError::None)
        return "attached (" + std::to_string(fs::file_size(result.preparedPath)) + " bytes of JPEG)";
    return "refused: " + MmsPrepareErrorText(result, source.filename().string());
}

std::string ReadSheet(const fs::path &file)
{
    const SpreadsheetRows read = ReadSpreadsheet(file);
    if (!read.Ok())
        return "refused: " + read.strError;
    return "read: " + std::to_string(read.rows.size()) + " rows";
}

// The imports' reader, as the address-book import reads a file the user
// picked.
std::string ImportCsv(const fs::path &file)
{
    CDailyLog log("", "bench");
    ImportRows rows;
    std::string reason;
    // A return value other than 0 means refused, and it is printed with the reason; only on 0 are
    // the rows counted.
    const int nRet = LoadFromCsv_Memo(file.string(), 20, rows, log, {}, &reason);
    if (nRet != 0)
        return "refused (" + std::to_string(nRet) + "): " + reason;
    return "read: " + std::to_string(rows.size()) + " rows";
}

// Five poll answers of one 10 MiB event each, made while they are sent, then
// an ordinary event; the poll must drop the five and deliver the last.
std::string PollHugeEvents()
{
    constexpr int kHuge = 5;
    // The marker holds the place of the huge text in a small encoded event. It has no character
    // that JSON escapes, so it can be found again in the written text and the event split around
    // it.
    const std::string marker = "@@text@@";
    std::mutex mutex;
    int polls = 0;
    httplib::Server server;
    server.Get(tellane_wire::kEventsPath, [&](const httplib::Request &req, httplib::Response &res) {
        int poll = 0;
        {
            // The server may run handlers on several threads, so the poll is numbered under the
            // lock. The lock is released before the answer is built.
            const std::lock_guard lock(mutex);
            poll = ++polls;
        }
        if (poll <= kHuge) {
            const std::string event = WriteTellaneJson(
                EncodeTellaneEvent(MakeTellaneEvent<&ITellaneEvents::OnChangePasswd>(marker), poll));
            const std::string head = R"({"events":[)" + event.substr(0, event.find(marker));
            const std::string tail = event.substr(event.find(marker) + marker.size()) + "]}";
            // The announced length must match what the provider sends byte for byte: the JSON
            // before the text, 10,485,760 filler bytes, and the JSON after it.
            const std::size_t total = head.size() + 10 * kMiB + tail.size();
            // The provider is called after this handler has returned, so it captures copies;
            // references to these locals would dangle.
            res.set_content_provider(total, "application/json",
                                     [head, tail, total, poll](std::size_t offset, std::size_t length,
                                                               httplib::DataSink &sink) {
                                         std::string piece;
                                         // One call sends at most 64 KiB, and the library calls
                                         // again with a later offset until total is reached. The
                                         // 10 MiB text therefore never exists as a whole on the
                                         // sending side, where it would count towards the measured
                                         // peak.
                                         const std::size_t end = offset + std::min<std::size_t>(length, 64 << 10);
                                         for (std::size_t at = offset; at < end; ++at) {
                                             if (at < head.size())
                                                 piece += head[at];
                                             else if (at >= total - tail.size())
                                                 piece += tail[at - (total - tail.size())];
                                             else
                                                 piece += char('a' + poll - 1);
                                         }
                                         return sink.write(piece.data(), piece.size());
                                     });
            return;
        }
        Json::Value reply(Json::objectValue);
        Json::Value &events = reply["events"] = Json::Value(Json::arrayValue);
        // The huge events are numbered 1 to 5 and the ordinary one 6. A client that reports any
        // number below 6 gets event 6, whether or not it counted the dropped ones; from 6 on it
        // gets an empty list.
        if (std::stoll(req.get_param_value("after")) < kHuge + 1)
            events.append(EncodeTellaneEvent(MakeTellaneEvent<&ITellaneEvents::OnLogin>(200), kHuge + 1));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the poll's own wait, shortened
        res.set_content(WriteTellaneJson(reply), "application/json");
    });
    // The port is bound before the thread starts, so the client can be given its number, and the
    // early return below leaves no running thread behind.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return "no port for the stand-in server";
    std::thread serving([&server] { server.listen_after_bind(); });

    CTellaneEventDispatcher dispatcher;
    std::condition_variable woken;
    // Taking the mutex keeps a notification from falling between the waiting loop's check of
    // Pending and its sleep.
    dispatcher.SetWakeup([&] {
        const std::lock_guard lock(mutex);
        woken.notify_all();
    });
    CTellaneEventRecorder sink;
    std::atomic<int> warnings{0};
    std::string outcome = "no event within a minute";
    {
        TellaneSimOptions options;
        options.eventWait = std::chrono::milliseconds(100);
        options.retryDelay = std::chrono::milliseconds(20);
        options.log = [&warnings](TellaneLogLevel level, const std::string &) {
            if (level == TellaneLogLevel::Warn)
                ++warnings;
        };
        // The client lives only in this block, so it is destroyed while the server, the dispatcher
        // and the warning counter it uses still exist.
        CTellaneSim tellane("127.0.0.1", port, dispatcher, options);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (sink.Events().empty() && std::chrono::steady_clock::now() < deadline) {
            std::unique_lock lock(mutex);
            // Each wait ends after a second at the latest, and the loop then pumps anyway and
            // checks the one-minute deadline again.
            woken.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(1)),
                             [&] { return dispatcher.Pending() > 0; });
            // Pump runs without the mutex, so the wakeup and the server's handler, which both lock
            // it, are not held up while events are delivered.
            lock.unlock();
            dispatcher.Pump(sink);
        }
        // The number in the text counts log lines at warning level, whatever they say.
        if (!sink.Events().empty())
            outcome = "dropped " + std::to_string(warnings.load()) + " answers with a warning, then delivered " +
                      (sink.Events().front() == MakeTellaneEvent<&ITellaneEvents::OnLogin>(200) ? "the next event"
                                                                                          : "another event");
    }
    // The wakeup uses woken, which is declared after the dispatcher and so destroyed before it; it
    // is removed first. Stopping the server lets listen_after_bind return, and the thread must be
    // joined before its destructor runs, or the program would terminate.
    dispatcher.SetWakeup(nullptr);
    server.stop();
    serving.join();
    return outcome;
}

} // namespace

// Exit status 0 means the case ran, even if the reader refused the input; 1 means make could not
// write its files, and 2 means wrong arguments or an unknown case.
int main(int argc, char **argv)
{
    // The folder is required for every case, including the baseline and the events, which do not
    // use it.
    if (argc != 3) {
        std::cerr << "usage: hostile_input_driver make|<case> <folder>\n";
        return 2;
    }
    const std::string what = argv[1];
    const fs::path folder = argv[2];
    if (what == "make")
        return MakeInputs(folder) ? 0 : 1;
    std::string result;
    if (what == "baseline")
        result = "nothing read";
    else if (what == "png-text-2gb")
        result = PreparePicture(folder / "text-2gb.png", folder);
    else if (what == "gif-comment-64mib")
        result = PreparePicture(folder / "comment-64mib.gif", folder);
    else if (what == "xlsx-1048576-rows")
        result = ReadSheet(folder / "rows.xlsx");
    else if (what == "xlsx-zip-bomb-100mib")
        result = ReadSheet(folder / "bomb.xlsx");
    else if (what == "events-5x10mib")
        result = PollHugeEvents();
    else if (what == "csv-field-60mib")
        result = ReadSheet(folder / "field-60mib.csv");
    else if (what == "csv-field-10mib")
        result = ReadSheet(folder / "field-10mib.csv");
    else if (what == "csv-100000-rows")
        result = ReadSheet(folder / "rows-100000.csv");
    else if (what == "import-field-60mib")
        result = ImportCsv(folder / "field-60mib.csv");
    else if (what == "import-field-10mib")
        result = ImportCsv(folder / "field-10mib.csv");
    else if (what == "import-100000-rows")
        result = ImportCsv(folder / "rows-100000.csv");
    else {
        std::cerr << "hostile_input_driver: no case \"" << what << "\"\n";
        return 2;
    }
    // One line per case: a box's line breaks are shown as " / ".
    for (std::size_t at = result.find('\n'); at != std::string::npos; at = result.find('\n', at))
        result.replace(at, 1, " / ");
    std::cout << "result: " << result << "\n";
    return 0;
}
