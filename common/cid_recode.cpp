/*
 * Reads the recording details out of event text within fixed size and depth limits, starting from
 * the defaults and overwriting only what has the expected kind.
 */
#include "cid_recode.h"

#include "BoundedJson.h"

#include <json/json.h>

CidRecode ParseCidRecode(const std::string &strEventData)
{
    CidRecode recode;
    if (strEventData.empty())
        return recode;
    JsonReadRules rules;
    rules.maxBytes = 64 * 1024;
    rules.maxDepth = 8;
    rules.dialect = JsonDialect::Lenient;
    const std::optional<Json::Value> read = ReadBoundedJson(strEventData, rules);
    if (!read || !read->isObject())
        return recode;
    // Through a const reference a missing member reads as null and is not inserted, so the kind
    // checks cover absence too.
    const Json::Value &root = *read;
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
