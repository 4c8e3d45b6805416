/*
 * Serves a fixed HTML page of read-only text areas, built anew for each request, whose script
 * copies a clicked emoticon into a hidden text area.
 */
#include "EmoticonPage.h"

#include <httplib.h>

#include <string>

namespace {

// These strings enter the markup unescaped, so a new entry containing < or & must be written with
// HTML entities; \n shows as a line break.
const char *const kEmoticons[] = {
    "(^_^)", "(^o^)/", "(T_T)", "♥(´▽`)♥", "☆*:.｡.o(≧▽≦)o.｡.:*☆",
    "생일 축하합니다!\n♪ (^▽^) ♪", "감사합니다\n(_ _)", "화이팅!\n٩(ˊᗜˋ*)و",
};

std::string EmoticonPage()
{
    std::string body;
    for (const char *emoticon : kEmoticons)
        body += "<textarea readonly rows=\"3\" cols=\"18\">" + std::string(emoticon) + "</textarea>\n";
    // One listener on the document serves all the text areas; the id test keeps the hidden one
    // from being taken as a source.
    return "<!DOCTYPE html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>이모티콘</title></head>"
           "<body style=\"font-family:NanumGothic,sans-serif;font-size:13px\">" +
           body +
           "<textarea id=\"selectedEmoticonText\" hidden></textarea>"
           "<button id=\"ButtonOK\">확인</button> <button id=\"ButtonCancel\">닫기</button>"
           "<script>document.addEventListener('click',function(e){var t=e.target;"
           "if(t.tagName==='TEXTAREA'&&t.id!=='selectedEmoticonText')"
           "document.getElementById('selectedEmoticonText').value=t.value;},true);</script>"
           "</body></html>";
}

} // namespace

void RegisterEmoticonPage(httplib::Server &server)
{
    server.Get("/emoticon/emoticon1_1.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(EmoticonPage(), "text/html; charset=utf-8");
    });
}
