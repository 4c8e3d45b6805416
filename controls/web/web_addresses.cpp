/*
 * Builds http addresses by joining strings. The page builders insert the authority as it stands,
 * while the menu texts pass through UrlEncode, so an & inside one cannot start another parameter.
 */
#include "web_addresses.h"

#include "web_text.h"

std::string ServerAuthority(const std::string &host, int port)
{
    return port == 80 ? host : host + ":" + std::to_string(port);
}

std::string HelpPageUrl(const std::string &authority, const std::string &menu1, const std::string &menu2,
                        const std::string &menu3)
{
    return "http://" + authority + "/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Main/index.jsp?menu1=" +
           UrlEncode(menu1) + "&menu2=" + UrlEncode(menu2) + "&menu3=" + UrlEncode(menu3);
}

std::string PostalSearchUrl(const std::string &authority)
{
    return "http://" + authority + "/PostalSearch.htm";
}
