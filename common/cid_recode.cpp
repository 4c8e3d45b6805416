#include "cid_recode.h"

#include <json/json.h>

#include <memory>

CidRecode ParseCidRecode(const std::string &strEventData)
{
    CidRecode recode;
    if (strEventData.empty())
        return recode;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (!reader->parse(strEventData.data(), strEventData.data() + strEventData.size(), &root, nullptr) ||
        !root.isObject())
        return recode;
    const Json::Value &rec = root["recode"];
    if (!rec.isObject())
        return recode;
    recode.bPresent = true;
    if (rec["call_id"].isString())
        recode.strCallId = rec["call_id"].asString();
    if (rec["flag"].isInt())
        recode.nFlag = rec["flag"].asInt();
    if (rec["used"].isInt())
        recode.nUsed = rec["used"].asInt();
    return recode;
}
