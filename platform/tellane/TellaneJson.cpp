/*
 * These thin wrappers fix the wire's settings for the bounded reader and the JSON library's
 * writer, so callers choose only the byte limit of what they read.
 */
#include "TellaneJson.h"

#include "BoundedJson.h"

#include <json/json.h>

bool ParseTellaneJson(std::string_view text, Json::Value &out, std::string &error, std::size_t maxBytes)
{
    JsonReadRules rules;
    rules.maxBytes = maxBytes;
    rules.maxDepth = kTellaneMaxJsonDepth;
    rules.dialect = JsonDialect::Strict;
    return ReadBoundedJson(text, rules, out, error);
}

std::string WriteTellaneJson(const Json::Value &v)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, v);
}
