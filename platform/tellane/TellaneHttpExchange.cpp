// The HTTP module's exchange over the HTTP library, and the module's entry.
// The module exports nothing else (tellane_http_module.map).
#include "TellaneHttpModule.h"
#include "TellaneWire.h"

#include <httplib.h>

#include <memory>

namespace {

// Runs exchanges through one httplib client made for the target. The client id and the cap are
// copied, as the target itself is not kept.
class CTellaneHttpExchange final : public ITellaneHttpExchange {
public:
    explicit CTellaneHttpExchange(const TellaneHttpTarget &target);
    TellaneHttpOutcome Exchange(const std::string &method, const std::string &path, const std::string &body) override;
    // Meant to be called while another thread is inside Exchange, whose send then fails and
    // reports no answer.
    void Abort() override { m_client->stop(); }

private:
    std::string m_strClientId;
    std::size_t m_nMaxReplyBytes;
    std::unique_ptr<httplib::Client> m_client;
};

CTellaneHttpExchange::CTellaneHttpExchange(const TellaneHttpTarget &target)
    : m_strClientId(target.clientId), m_nMaxReplyBytes(target.maxReplyBytes),
      m_client(std::make_unique<httplib::Client>(target.host, target.port))
{
    m_client->set_connection_timeout(target.connectTimeout);
    m_client->set_read_timeout(target.readTimeout);
    // The target has one timeout for both directions, so sending uses the read timeout.
    m_client->set_write_timeout(target.readTimeout);
    m_client->set_keep_alive(false);
}

TellaneHttpOutcome CTellaneHttpExchange::Exchange(const std::string &method, const std::string &path,
                                                  const std::string &body)
{
    TellaneHttpOutcome outcome;
    httplib::Request req;
    req.method = method;
    req.path = path;
    req.headers.emplace(tellane_wire::kClientHeader, m_strClientId);
    // For other methods the body argument is ignored.
    if (method == "POST") {
        req.headers.emplace("Content-Type", "application/json");
        req.body = body;
    }
    const std::size_t cap = m_nMaxReplyBytes;
    // Gets the body piece by piece. It refers to the local outcome, which is fine because send has
    // finished with it before Exchange returns.
    req.content_receiver = [&outcome, cap](const char *data, size_t length, uint64_t offset, uint64_t total) {
        // A large reply (a recording) is received into one buffer, not grown
        // step by step.
        if (offset == 0 && total > 0 && total <= cap)
            outcome.body.reserve(static_cast<size_t>(total));
        // Tested before appending, so the body stays within the cap. Returning false makes the
        // library give up the transfer.
        if (outcome.body.size() + length > cap) {
            outcome.tooLarge = true;
            return false;
        }
        outcome.body.append(data, length);
        return true;
    };

    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool sent = m_client->send(req, res, error);
    // Must come before the test of sent: stopping at the cap makes send fail too, yet it counts as
    // an answer with a status.
    if (outcome.tooLarge) {
        outcome.answered = true;
        outcome.status = res.status;
        outcome.error = "reply larger than " + std::to_string(cap) + " bytes";
        outcome.body.clear();
        return outcome;
    }
    if (!sent) {
        outcome.error = httplib::to_string(error);
        // Drops what had arrived before the failure, so a partial body is not taken for a reply.
        outcome.body.clear();
        return outcome;
    }
    outcome.answered = true;
    outcome.status = res.status;
    return outcome;
}

} // namespace

// C linkage keeps the name unmangled, so that it matches kTellaneHttpModuleEntryName, and default
// visibility lets it be found from outside the module.
extern "C" __attribute__((visibility("default"))) ITellaneHttpExchange *
HalvickTellaneHttpOpen(const TellaneHttpTarget &target)
{
    return new CTellaneHttpExchange(target);
}
