#include "AdminCli.h"

#include "AdminCommands.h"
#include "SimError.h"
#include "TellaneWire.h"
#include "WireJson.h"

#include <httplib.h>

#include <optional>

namespace hvsim {

namespace {
const AdminParam *ParamByFlag(const AdminCommand &command, const std::string &flag)
{
    for (const AdminParam &p : command.params)
        if ("--" + FlagName(p.name) == flag)
            return &p;
    return nullptr;
}

Json::Value ValueOf(const AdminParam &p, const std::string &text)
{
    switch (p.kind) {
    case ParamKind::Text:
        return text;
    case ParamKind::Int: {
        int v = 0;
        if (!ParseInt(text, v))
            throw BadRequest("--" + FlagName(p.name) + " needs a 32-bit integer");
        return v;
    }
    case ParamKind::Int64: {
        int64_t v = 0;
        if (!ParseInt64(text, v))
            throw BadRequest("--" + FlagName(p.name) + " needs a 64-bit integer");
        return Json::Int64(v);
    }
    case ParamKind::Bool:
        if (text == "true" || text == "1")
            return true;
        if (text == "false" || text == "0")
            return false;
        throw BadRequest("--" + FlagName(p.name) + " needs true or false");
    case ParamKind::Json:
        return ParseJsonBody(text);
    }
    return Json::Value();
}
} // namespace

int RunAdminCli(const AdminCommand &command, const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::optional<int> port;
    Json::Value body(Json::objectValue);
    try {
        for (std::size_t i = 0; i < args.size(); i += 2) {
            const std::string &flag = args[i];
            if (i + 1 >= args.size())
                throw BadRequest(flag + " needs a value");
            const std::string &value = args[i + 1];
            if (flag == "--port") {
                int p = 0;
                if (!ParseInt(value, p) || p < 1 || p > 65535)
                    throw BadRequest("--port needs a number from 1 to 65535");
                port = p;
                continue;
            }
            const AdminParam *param = ParamByFlag(command, flag);
            if (!param)
                throw BadRequest(std::string(command.name) + " has no option " + flag);
            body[param->name] = ValueOf(*param, value);
        }
        if (!port)
            throw BadRequest("--port is missing");
        CheckAdminBody(command, body);
    } catch (const SimError &e) {
        err << "hvsim " << command.name << ": " << e.what() << "\n";
        return 2;
    }

    httplib::Client client("127.0.0.1", *port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    client.set_write_timeout(15);
    const std::string path = std::string(tellane_wire::kAdminPrefix) + std::string(command.name);
    const httplib::Result res = client.Post(path, WriteJson(body), "application/json");
    if (!res) {
        err << "hvsim " << command.name << ": no simulator answers on 127.0.0.1:" << *port << " ("
            << httplib::to_string(res.error()) << ")\n";
        return 1;
    }
    (res->status == 200 ? out : err) << res->body << "\n";
    return res->status == 200 ? 0 : 1;
}

void PrintAdminUsage(std::ostream &out)
{
    for (const AdminCommand &c : AdminCommands()) {
        out << "  hvsim " << c.name << " --port P";
        for (const AdminParam &p : c.params)
            out << (p.required ? " " : " [") << "--" << FlagName(p.name) << " "
                << (p.kind == ParamKind::Json ? "JSON" : "V") << (p.required ? "" : "]");
        out << "\n      " << c.help << "\n";
    }
}

} // namespace hvsim
