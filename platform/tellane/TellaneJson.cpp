#include "TellaneJson.h"

#include <json/json.h>

#include <memory>

bool ParseTellaneJson(std::string_view text, Json::Value &out, std::string &error)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Result objects sit three levels deep; nothing on this wire nests further.
    builder["stackLimit"] = 32;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    error.clear();
    if (HasRawControlBytes(text)) {
        error = "a control byte outside an escape";
        return false;
    }
    if (!reader->parse(text.data(), text.data() + text.size(), &out, &error)) {
        if (error.empty())
            error = "not JSON";
        return false;
    }
    return true;
}

bool HasRawControlBytes(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return true;
    }
    return false;
}

std::string WriteTellaneJson(const Json::Value &v)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, v);
}
