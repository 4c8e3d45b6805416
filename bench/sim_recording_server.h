// The simulator in-process with the demo account logged in through the
// control's stand-in and one call's recordings of a given size, for the
// recording benchmarks; Post reads a reply with plain libcurl.
#pragma once

#include "BoundedJson.h"
#include "CTellaneEventDispatcher.h"
#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "HttpServer.h"
#include "TellaneWire.h"
#include "base64_text.h"
#include "sim_state_file.h"

#include <curl/curl.h>
#include <json/json.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

// Runs a simulator inside the benchmark process, logs a client in to it and stores recordings for
// one call, so that a benchmark can fetch them over loopback. Seeding goes through Post without
// the client header; PlainRecordFile goes through Post with it and so depends on the constructor's
// login. Members are built in declaration order, and the client needs the port and the dispatcher
// before it.
struct SimRecordingServer {
    // The comma expression creates dir before the server is constructed. With recordings = 3 the
    // ids are 0, 1 and 2, all under the same callNo.
    SimRecordingServer(const char *name, const std::string &callNo, int recordings, int64_t audioBytes)
        : dir(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()))),
          simState(std::string(name) + "_sim"), server((std::filesystem::create_directories(dir),
                  hvsim::SimulatorOptions{simState.path, true, "bench"}),
                 false),
          port(server.Start(0)), sim("127.0.0.1", port, events)
    {
        sim.Login(1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword);
        for (int i = 0; i < recordings; ++i) {
            Json::Value body(Json::objectValue);
            body["user"] = hvsim::kDemoUser;
            body["callNo"] = callNo;
            body["recordingId"] = i;
            body["caller"] = "01011112222";
            body["callee"] = "0212345678";
            body["callTime"] = "2026-12-01 10:00:00";
            body["audioBytes"] = Json::Int64(audioBytes);
            Post(std::string(tellane_wire::kAdminPrefix) + "add-recording", Json::FastWriter().write(body), false);
        }
    }
    // The client stops before the server it talks to. Members are destroyed afterwards in reverse
    // order, so simState deletes its files once the server object is gone.
    ~SimRecordingServer()
    {
        sim.Stop();
        server.Stop();
        std::filesystem::remove_all(dir);
    }

    // The reply body of a POST, read with plain libcurl.
    std::string Post(const std::string &path, const std::string &body, bool asClient)
    {
        std::string reply;
        // 2 << 20 is 2,097,152 bytes. Base64 turns 3 bytes into 4 characters, so a reply with up
        // to about 1.5 MB of audio arrives without regrowing the string.
        reply.reserve(2 << 20);
        CURL *curl = curl_easy_init();
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
        curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/json");
        if (asClient)
            headers =
                curl_slist_append(headers, (std::string(tellane_wire::kClientHeader) + ": " + sim.ClientId()).c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl keeps the pointer and does not copy the body, so body must outlive
        // curl_easy_perform.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(
            curl, CURLOPT_WRITEFUNCTION, +[](char *data, size_t size, size_t n, void *out) {
                static_cast<std::string *>(out)->append(data, size * n);
                return size * n;
            });
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
        curl_easy_perform(curl);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return reply;
    }

    // A recording's bytes as plain libcurl reads the control's reply and the
    // project's decoder decodes it; nullopt when the reply holds none.
    std::optional<std::vector<uint8_t>> PlainRecordFile(const std::string &callNo, int recordingId)
    {
        // callNo goes into the JSON unescaped, so it must hold no quotes or backslashes.
        const std::string request = "{\"method\":\"GetRecordFile\",\"args\":[\"" + callNo + "\"," +
                                    std::to_string(recordingId) + "]}";
        const std::string reply = Post(tellane_wire::kCallPath, request, true);
        JsonReadRules rules;
        rules.maxBytes = kTellaneMaxReplyBytes;
        const std::optional<Json::Value> value = ReadBoundedJson(reply, rules);
        // The object test comes first because a lookup by key needs an object; a missing "result"
        // then reads as null and gives nullopt.
        if (!value || !value->isObject() || !(*value)["result"].isString())
            return std::nullopt;
        return Base64Decode((*value)["result"].asString());
    }

    std::filesystem::path dir;
    SimStateFile simState;
    hvsim::HvSimServer server;
    int port;
    CTellaneEventDispatcher events;
    CTellaneSim sim;
};
