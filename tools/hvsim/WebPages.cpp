/*
 * Registers GET handlers that answer with small fixed HTML pages, built anew for each request with
 * no state kept between them. Page and NoticePage put their texts into the markup without
 * escaping, so each handler first narrows what comes from the request: the notice id by its route
 * pattern, myInfoOpt by DigitsOnly and the chapter names by a filter of their own. A new request
 * value shown on a page needs such a step too.
 */
#include "WebPages.h"

#include <httplib.h>

#include <cctype>
#include <string>

namespace {

// Ends inside the open title element, which Page closes.
const char kHead[] = "<!DOCTYPE html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>";

std::string Page(const std::string &title, const std::string &body)
{
    return kHead + title + "</title></head><body style=\"font-family:NanumGothic,sans-serif;font-size:13px\">" +
           body + "</body></html>";
}

// A notice: suppress for the days in "callbackText", or act. myInfoOpt
// (digits, or empty for none) is the page of the user's own information
// window that "내 정보" asks for.
std::string NoticePage(const std::string &id, const std::string &myInfoOpt)
{
    // Without an option the element is left out altogether, not sent empty.
    const std::string opt = myInfoOpt.empty() ? "" : "<span id=\"SetMyInfoOpt\" hidden>" + myInfoOpt + "</span>";
    return Page("공지 " + id,
                "<h3>공지사항 " + id + "</h3><p>시뮬레이터의 공지입니다.</p>"
                "<p><span id=\"callbackText\">7</span>일 동안 보지 않기</p>"
                "<span id=\"menu1\" hidden>01.Cid</span><span id=\"menu2\" hidden>03.Thanks_set</span>"
                "<span id=\"menu3\" hidden></span><span id=\"textParameter1\" hidden>15881234</span>" +
                    opt +
                    "<button id=\"ButtonOK\">확인</button> <button id=\"ButtonCancel\">닫기</button> "
                    "<button id=\"Button_UserHelp\">도움말</button> <button id=\"Button_Call\">전화하기</button> "
                    "<button id=\"Button_Call_Close\">전화하고 닫기</button><br>"
                    "<button id=\"Button_SetMyInfo\">내 정보</button> "
                    "<button id=\"Button_SetMyInfo_Close\">내 정보 후 닫기</button> "
                    "<button id=\"Button_Cid_Opt\">팝업 설정</button> "
                    "<button id=\"Button_UserDataBackup_Opt\">백업 설정</button>");
}

// Drops everything but digits first and then keeps six at most: "12a-3456789" gives "123456", and
// a text without digits gives an empty one.
std::string DigitsOnly(const std::string &text)
{
    std::string digits;
    for (const char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    return digits.substr(0, 6);
}

} // namespace

void RegisterWebPages(httplib::Server &server)
{
    // The pattern must match the whole path, so an id with other characters or over 32 long does
    // not reach this handler. A missing myInfoOpt reads as empty.
    server.Get(R"(/notice/([A-Za-z0-9_-]{1,32})\.htm)", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(NoticePage(req.matches[1], DigitsOnly(req.get_param_value("myInfoOpt"))),
                        "text/html; charset=utf-8");
    });
    // The "#" links keep a click on this page, so the element ids are what a click can be told by.
    server.Get("/ad/banner.htm", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(Page("광고", "<div>레코딩 서비스에 가입하세요 "
                                     "<a id=\"Button_Recording_Join\" href=\"#\">가입</a> "
                                     "<a id=\"Button_Call_ServiceCenter\" href=\"#\">고객센터</a></div>"),
                        "text/html; charset=utf-8");
    });
    server.Get("/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Main/index.jsp",
               [](const httplib::Request &req, httplib::Response &res) {
                   // The chapter names are shown as text only.
                   std::string menus;
                   // Each chapter gets its span even when the parameter is missing; it is then
                   // empty.
                   for (const char *name : {"menu1", "menu2", "menu3"}) {
                       std::string value = req.get_param_value(name);
                       std::string safe;
                       // Keeps the dot and the underscore because chapter names such as
                       // "03.Thanks_set" need them; "01.<b>Cid" comes out as "01.bCid".
                       for (const char c : value)
                           if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')
                               safe += c;
                       menus += std::string(" <span id=\"") + name + "\">" + safe + "</span>";
                   }
                   res.set_content(Page("도움말", "<h3>사용자 도움말</h3><p>장:" + menus +
                                                     "</p><button id=\"ButtonOK\">확인</button>"),
                                   "text/html; charset=utf-8");
               });
    // The result is the same whatever was searched for. The button calls SearchEnd on
    // window.external, so picking works only inside a window that provides that object.
    server.Get("/PostalSearch.htm", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(Page("우편번호 검색",
                             "<p>검색 결과</p><ul><li><span id=\"zoneCodeText\">06236</span> "
                             "<span id=\"addressText\">서울특별시 강남구 테헤란로 152</span></li></ul>"
                             "<button id=\"pick\" onclick=\"window.external.SearchEnd()\">선택</button>"),
                        "text/html; charset=utf-8");
    });
}
