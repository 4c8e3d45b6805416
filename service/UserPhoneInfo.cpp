#include "UserPhoneInfo.h"

#include "bidi_isolate.h"
#include "daily_log.h"

#include <array>
#include <cstdint>
#include <limits>
#include <variant>

namespace {

using Text = std::string CUserPhone_Info_Data::*;
using Number = int CUserPhone_Info_Data::*;

struct Field {
    const char *name;
    std::variant<Text, Number> member;
};

// The record's fields in order; the property names are the field names.
constexpr std::array<Field, 29> kFields{{
    {"strUserPhone", &CUserPhone_Info_Data::strUserPhone},
    {"strHVPhone", &CUserPhone_Info_Data::strHVPhone},
    {"nPermitCtc", &CUserPhone_Info_Data::nPermitCtc},
    {"nPermitInterCtc", &CUserPhone_Info_Data::nPermitInterCtc},
    {"nPermitTollLineCtc", &CUserPhone_Info_Data::nPermitTollLineCtc},
    {"nPermitLocalCtc", &CUserPhone_Info_Data::nPermitLocalCtc},
    {"nPermitMobileCtc", &CUserPhone_Info_Data::nPermitMobileCtc},
    {"nPermitCid", &CUserPhone_Info_Data::nPermitCid},
    {"nPermitSmsSend", &CUserPhone_Info_Data::nPermitSmsSend},
    {"nPermitSmsRecv", &CUserPhone_Info_Data::nPermitSmsRecv},
    {"nIsMainCallerPhone", &CUserPhone_Info_Data::nIsMainCallerPhone},
    {"nUserPhoneState", &CUserPhone_Info_Data::nUserPhoneState},
    {"strForwardPhone", &CUserPhone_Info_Data::strForwardPhone},
    {"nSmsCount_SendLimit", &CUserPhone_Info_Data::nSmsCount_SendLimit},
    {"nSmsCount_Sent", &CUserPhone_Info_Data::nSmsCount_Sent},
    {"nSmsCount_FreeRemained", &CUserPhone_Info_Data::nSmsCount_FreeRemained},
    {"nRecordSvcType", &CUserPhone_Info_Data::nRecordSvcType},
    {"nRecordFlag", &CUserPhone_Info_Data::nRecordFlag},
    {"nRecordUsed", &CUserPhone_Info_Data::nRecordUsed},
    {"nRecordPermission", &CUserPhone_Info_Data::nRecordPermission},
    {"nAiRecord", &CUserPhone_Info_Data::nAiRecord},
    {"nAiMemo", &CUserPhone_Info_Data::nAiMemo},
    {"nForwardRecord", &CUserPhone_Info_Data::nForwardRecord},
    {"nCallTermEnable", &CUserPhone_Info_Data::nCallTermEnable},
    {"nCallTermEnableInc", &CUserPhone_Info_Data::nCallTermEnableInc},
    {"nCallTermEnableOut", &CUserPhone_Info_Data::nCallTermEnableOut},
    {"nCallTermExecTime", &CUserPhone_Info_Data::nCallTermExecTime},
    {"nCallTermNotiTime", &CUserPhone_Info_Data::nCallTermNotiTime},
    {"nCallTermMentTime", &CUserPhone_Info_Data::nCallTermMentTime},
}};

const char *StateLegend(int state)
{
    switch (state) {
    case 0:
        return "일반";
    case 1:
        return "착신전환";
    case 2:
        return "무응답 착신전환";
    case 3:
        return "부재중 안내";
    default:
        return "알 수 없음";
    }
}

} // namespace

CUserPhone_Info_Data ReadUserPhoneInfo(const HVDObject &line, const ServiceWarnFn &warn)
{
    CUserPhone_Info_Data rec;
    auto report = [&](const char *name, const char *problem) {
        if (warn)
            warn(std::string("WARN. 회선 정보 ") + name + ": " + problem + "; 기본값 사용");
    };
    for (const Field &f : kFields) {
        const std::optional<HVDObject::Property> p = line.Find(f.name);
        if (!p) {
            report(f.name, "missing");
            continue;
        }
        if (const Text *text = std::get_if<Text>(&f.member)) {
            if (const std::string *s = std::get_if<std::string>(&*p))
                rec.*(*text) = *s;
            else
                report(f.name, "a number where a text belongs");
            continue;
        }
        const Number number = std::get<Number>(f.member);
        const int64_t *n = std::get_if<int64_t>(&*p);
        if (!n)
            report(f.name, "a text where a number belongs");
        else if (*n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
            report(f.name, "a number beyond 32 bits");
        else
            rec.*number = static_cast<int>(*n);
    }
    return rec;
}

std::string DescribeUserPhoneInfo(const CUserPhone_Info_Data &line)
{
    std::string out;
    for (const Field &f : kFields) {
        if (!out.empty())
            out += ", ";
        out += f.name;
        out += '=';
        if (const Text *text = std::get_if<Text>(&f.member)) {
            out += line.*(*text);
            continue;
        }
        const int value = line.*std::get<Number>(f.member);
        out += std::to_string(value);
        if (std::get<Number>(f.member) == &CUserPhone_Info_Data::nUserPhoneState)
            out += std::string("(") + StateLegend(value) + ")";
    }
    return out;
}

std::string UserPhoneStatusText(const std::string &strUserName, int nCount)
{
    return strUserName.empty() ? StringFormat("%d 개 회선 사용중", nCount)
                               : StringFormat("%s님  %d 개 회선 사용중", IsolateDirection(strUserName).c_str(), nCount);
}
