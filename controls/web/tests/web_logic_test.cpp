#include "local_picture_grants.h"
#include "page_data_offers.h"
#include "web_addresses.h"
#include "web_bridge.h"
#include "web_compositing.h"
#include "web_navigation.h"
#include "web_shim.h"
#include "web_text.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

TEST(WebText, UrlEncodeKeepsOnlyUnreservedBytes)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abcXYZ019-_.~", "abcXYZ019-_.~"},
        {"a&b=c", "a%26b%3Dc"},
        {"01.Cid 2", "01.Cid%202"},
        {"#?/+%", "%23%3F%2F%2B%25"},
        {"도", "%EB%8F%84"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
}

TEST(WebText, BrBecomesLineBreakAndOtherTagsStay)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a<br>b", "a\nb"},       {"a<br/>b<BR />c", "a\nb\nc"}, {"<br>", "\n"},
        {"a<b>b</b>", "a<b>b</b>"}, {"<bra>", "<bra>"},         {"x<br", "x<br"},
        {"<script>x</script>", "<script>x</script>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BrToLineBreaks(c.in), c.out) << c.in;
}

TEST(WebText, PageCallQuotesEveryText)
{
    struct Case {
        std::string function;
        std::vector<PageArg> args;
        std::string out;
    } cases[] = {
        {"f", {}, "f()"},
        {"funcX", {int64_t{1}, std::string("a\"b")}, "funcX(1, \"a\\\"b\")"},
        {"g", {std::string("</script><b>\\\n")}, "g(\"\\u003C/script\\u003E\\u003Cb\\u003E\\\\\\n\")"},
        {"g", {std::string("\xE2\x80\xA8")}, "g(\"\\u2028\")"},
        {"g", {int64_t{-9000000000}}, "g(-9000000000)"},
        {"alert(1);f", {}, ""},
        {"1f", {}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildPageCall(c.function, c.args), c.out) << c.function;
    EXPECT_EQ(BuildCheckedPageCall("bad name", {}), "-202");
}

TEST(WebNavigation, OnlyOurSchemeAndTheConfiguredHost)
{
    struct Case {
        std::string url;
        WebOrigin origin;
    } cases[] = {
        {"hvres://app/cid/697.html", WebOrigin::Own},
        {"hvres://app/cid/697.html?x=1#y", WebOrigin::Own},
        {"hvres://app/../secret", WebOrigin::Other},
        {"hvres://app/cid/../../x", WebOrigin::Other},
        {"hvres://app/cid/%2e%2e/x", WebOrigin::Other},
        {"hvres://other/cid/697.html", WebOrigin::Other},
        {"http://srv.example:8080/PostalSearch.htm", WebOrigin::ConfiguredHost},
        {"HTTP://SRV.example:8080/a", WebOrigin::ConfiguredHost},
        {"https://srv.example:8080/a", WebOrigin::ConfiguredHost},
        {"http://srv.example:8081/a", WebOrigin::Other},
        {"http://srv.example/a", WebOrigin::Other},
        {"http://srv.example:8080@evil.example/a", WebOrigin::Other},
        {"http://evil.example/?srv.example:8080", WebOrigin::Other},
        {"file:///etc/passwd", WebOrigin::Other},
        {"javascript:alert(1)", WebOrigin::Other},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyWebUrl(c.url, "srv.example:8080"), c.origin) << c.url;
    EXPECT_EQ(ClassifyWebUrl("http://srv.example/a", "srv.example"), WebOrigin::ConfiguredHost);
    EXPECT_EQ(ClassifyWebUrl("http://srv.example:80/a", "srv.example"), WebOrigin::ConfiguredHost);
    EXPECT_EQ(ClassifyWebUrl("http://a/b", ""), WebOrigin::Other);
    EXPECT_TRUE(IsWebNavigationAllowed("about:blank", "srv"));
    EXPECT_FALSE(IsWebNavigationAllowed("data:text/html,x", "srv"));
}

TEST(WebNavigation, OwnPagePathsAndTypes)
{
    EXPECT_EQ(OwnPagePath(OwnPageUrl("cid/701.html")), "cid/701.html");
    EXPECT_EQ(OwnPagePath("hvres://app/"), "");
    EXPECT_EQ(OwnPagePath("hvres://app//x"), "");
    EXPECT_EQ(WebMimeType("a/b.JS"), "text/javascript");
    EXPECT_EQ(WebMimeType("a/b.html"), "text/html");
    EXPECT_EQ(WebMimeType("a/b"), "application/octet-stream");
}

// A message picture's address carries its path whole, whatever its name
// holds; the scheme serves only a granted picture under exactly that path.
TEST(LocalPictures, AddressesAndGrants)
{
    const std::string paths[] = {"/home/u/그림 #1 50%.jpg", "/tmp/a?b&c=d.PNG", "/x/it's (1)!*.gif"};
    for (const std::string &path : paths) {
        const std::string url = LocalPictureUrl(path);
        EXPECT_EQ(url.find_first_of("#? "), std::string::npos) << url;
        EXPECT_EQ(LocalPicturePath(url), path);
        EXPECT_EQ(OwnPagePath(url), "") << "never one of our pages";
    }
    // As the pages' encodeURIComponent leaves some characters bare.
    EXPECT_EQ(LocalPicturePath("hvres://app/local/%2Fx%2Fit's%20(1)!*.gif"), "/x/it's (1)!*.gif");
    EXPECT_EQ(LocalPicturePath("hvres://app/local/%2Fa.jpg?t=1#top"), "/a.jpg");
    for (const char *bad : {"hvres://app/local/", "hvres://app/local/%2Fa%2", "hvres://app/local/%2Fa%zz.jpg",
                            "hvres://app/local/%2Fa%00.jpg", "hvres://app/local/a.jpg", "hvres://app/x/%2Fa.jpg",
                            "file:///a.jpg"})
        EXPECT_EQ(LocalPicturePath(bad), "") << bad;

    CLocalPictureGrants grants;
    EXPECT_TRUE(grants.Grant("/home/u/사진.JPG"));
    EXPECT_TRUE(grants.Grant("/mnt\\c\\b.png"));
    EXPECT_FALSE(grants.Grant("/home/u/.ssh/id_rsa"));
    EXPECT_FALSE(grants.Grant("relative.png"));
    EXPECT_TRUE(grants.IsGranted("/home/u/사진.JPG"));
    EXPECT_TRUE(grants.IsGranted("/mnt/c/b.png"));
    EXPECT_FALSE(grants.IsGranted("/home/u/.ssh/id_rsa"));
    EXPECT_FALSE(grants.IsGranted("/home/u/other.jpg"));
    EXPECT_EQ(WebMimeType("/home/u/사진.JPG"), "image/jpeg");
}

// A recording offered to a page is served piece by piece under its own
// address, each piece a whole number of Base64 quanta, and forgotten once
// each piece has been taken or the offer withdrawn.
TEST(PageDataOffers, PiecesAreServedUntilEachIsTaken)
{
    std::string text(kPageDataPieceBytes * 2 + kPageDataPieceBytes / 2, 'A');
    text[kPageDataPieceBytes] = 'B';
    text.back() = 'C';
    CPageDataOffers offers;
    const std::string address = offers.Offer(std::make_shared<const std::string>(text));
    ASSERT_EQ(address.rfind("hvres://app/offer/", 0), 0u);
    EXPECT_EQ(PageDataPieces(text.size()), 3u);
    EXPECT_EQ(kPageDataPieceBytes % 4, 0u);

    struct Case {
        std::string url;
        bool served;
        std::size_t offset;
        std::size_t length;
    };
    const std::string key = address.substr(std::string("hvres://app/offer/").size());
    const Case cases[] = {
        {address + "/1", true, kPageDataPieceBytes, kPageDataPieceBytes},
        {address + "/1", true, kPageDataPieceBytes, kPageDataPieceBytes}, // asked again
        {address + "/3", false, 0, 0},
        {address + "/01", false, 0, 0},
        {address + "/", false, 0, 0},
        {address + "/1/2", false, 0, 0},
        {address + "/-1", false, 0, 0},
        {address, false, 0, 0},
        {"hvres://app/offer/" + key + "0/1", false, 0, 0},
        {"hvres://app/offer/zz" + key.substr(2) + "/1", false, 0, 0},
        {"hvres://app/other/" + key + "/1", false, 0, 0},
        {address + "/0", true, 0, kPageDataPieceBytes},
        {address + "/2", true, kPageDataPieceBytes * 2, kPageDataPieceBytes / 2},
        // Each piece taken: the offer is gone.
        {address + "/0", false, 0, 0},
    };
    for (const Case &c : cases) {
        const std::optional<PageDataPiece> piece = offers.Take(c.url);
        ASSERT_EQ(piece.has_value(), c.served) << c.url;
        if (!piece)
            continue;
        EXPECT_EQ(piece->nOffset, c.offset) << c.url;
        EXPECT_EQ(piece->nLength, c.length) << c.url;
        EXPECT_EQ(piece->bytes->substr(piece->nOffset, piece->nLength), text.substr(c.offset, c.length)) << c.url;
    }
    EXPECT_EQ(offers.Count(), 0u);

    // An empty recording is one empty piece; a withdrawn offer serves nothing.
    const std::string empty = offers.Offer(std::make_shared<const std::string>());
    const std::string withdrawn = offers.Offer(std::make_shared<const std::string>(text));
    EXPECT_NE(empty, withdrawn);
    offers.Withdraw(withdrawn);
    EXPECT_FALSE(offers.Take(withdrawn + "/0").has_value());
    const std::optional<PageDataPiece> none = offers.Take(empty + "/0");
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->nLength, 0u);
    EXPECT_EQ(offers.Count(), 0u);
}

namespace {

const std::vector<BridgeEventRule> kTable = {
    {"btnCloseBtn", false, {}},
    {"ButtonOK", true, {{"callbackText", BridgeValueKind::Digits, 4}}},
    {"Button_UserHelp", true, {{"menu1", BridgeValueKind::Text, 8}}},
    {"selectCall", false, {{"index", BridgeValueKind::Index, 0, 0, 9}}},
};

} // namespace

TEST(WebBridge, TableDecidesWhatAPageMayAsk)
{
    struct Case {
        std::string message;
        WebOrigin origin;
        bool accepted;
        std::string valueName, value;
    } cases[] = {
        {R"({"id":"btnCloseBtn"})", WebOrigin::Own, true, "", ""},
        {R"({"id":"btnCloseBtn"})", WebOrigin::ConfiguredHost, false, "", ""},
        {R"({"id":"btnCloseBtn"})", WebOrigin::Other, false, "", ""},
        {R"({"id":"unknown"})", WebOrigin::Own, false, "", ""},
        {R"({"id":"ButtonOK","values":{"callbackText":" 7일 "}})", WebOrigin::ConfiguredHost, true, "callbackText",
         "7"},
        {R"({"id":"ButtonOK","values":{"callbackText":"123456"}})", WebOrigin::ConfiguredHost, false, "", ""},
        {R"({"id":"ButtonOK"})", WebOrigin::ConfiguredHost, true, "callbackText", ""},
        {R"({"id":"Button_UserHelp","values":{"menu1":"01.Cid\u0001xxxxxxxx"}})", WebOrigin::ConfiguredHost, true,
         "menu1", "01.Cidxx"},
        {R"({"id":"Button_UserHelp","values":{"menu1":"가나다"}})", WebOrigin::ConfiguredHost, true, "menu1",
         "가나"},
        {R"({"id":"selectCall","values":{"index":"3"}})", WebOrigin::Own, true, "index", "3"},
        {R"({"id":"selectCall","values":{"index":10}})", WebOrigin::Own, false, "", ""},
        {R"({"id":"selectCall","values":{"index":"-1"}})", WebOrigin::Own, false, "", ""},
        {R"({"id":"selectCall","values":{"index":"2x"}})", WebOrigin::Own, false, "", ""},
        {R"({"id":"selectCall"})", WebOrigin::Own, false, "", ""},
        {R"({"id":"selectCall","values":{"index":[1]}})", WebOrigin::Own, false, "", ""},
        {R"({"id":"btnCloseBtn","values":"x"})", WebOrigin::Own, false, "", ""},
        {"not json", WebOrigin::Own, false, "", ""},
        {R"([1,2])", WebOrigin::Own, false, "", ""},
    };
    for (const Case &c : cases) {
        const auto request = ParseBridgeMessage(c.message, c.origin, kTable);
        ASSERT_EQ(request.has_value(), c.accepted) << c.message;
        if (request && !c.valueName.empty()) {
            EXPECT_EQ(request->values.at(c.valueName), c.value) << c.message;
        }
    }
}

TEST(WebBridge, AMessageMayBeAsLongAsTheValuesItsOriginMaySend)
{
    // A page's corrections may be long; the shim writes them with
    // JSON.stringify, which doubles every quote of a JSON text.
    const std::vector<BridgeEventRule> table = {
        {"modify", false, {{"json", BridgeValueKind::Text, 256 * 1024}}},
        {"menu", true, {{"menu1", BridgeValueKind::Text, 64}}},
    };
    const auto messageOf = [](const std::string &id, const std::string &name, const std::string &value,
                              size_t padding) {
        Json::Value message;
        message["id"] = id;
        message["values"][name] = value;
        if (padding)
            message["pad"] = std::string(padding, 'x');
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = true;
        return Json::writeString(builder, message);
    };
    std::string corrections = "[";
    while (corrections.size() < 250 * 1024)
        corrections += R"({"i":12,"text":"고친 \"줄\""},)";
    corrections += "{}]";
    struct Case {
        const char *name;
        std::string message;
        WebOrigin origin;
        bool accepted;
    } cases[] = {
        {"corrections near their bound", messageOf("modify", "json", corrections, 0), WebOrigin::Own, true},
        {"a message past what its values can make", messageOf("modify", "json", "[]", 600 * 1024), WebOrigin::Own,
         false},
        {"a remote page's message counts only what it may send", messageOf("menu", "menu1", "01.Cid", 100 * 1024),
         WebOrigin::ConfiguredHost, false},
        {"a remote page's message within its bound", messageOf("menu", "menu1", "01.Cid", 60 * 1024),
         WebOrigin::ConfiguredHost, true},
    };
    for (const Case &c : cases) {
        const auto request = ParseBridgeMessage(c.message, c.origin, table);
        ASSERT_EQ(request.has_value(), c.accepted) << c.name;
        if (request && request->id == "modify") {
            EXPECT_EQ(request->values.at("json"), corrections) << c.name;
        }
    }
}

TEST(WebShim, NamesOnlyTheTablesIdsAndQuotesThem)
{
    const std::string shim = BuildBridgeShim("hv", kTable, {"SearchEnd"});
    EXPECT_NE(shim.find("\"ButtonOK\":[\"callbackText\"]"), std::string::npos);
    EXPECT_NE(shim.find("[\"SearchEnd\"]"), std::string::npos);
    EXPECT_NE(shim.find("messageHandlers[handler]"), std::string::npos);
}

TEST(WebAddresses, HelpAndPostalPagesOnTheServerHost)
{
    EXPECT_EQ(ServerAuthority("h.example", 80), "h.example");
    EXPECT_EQ(ServerAuthority("127.0.0.1", 8080), "127.0.0.1:8080");
    EXPECT_EQ(HelpPageUrl("h.example", "01.Cid", "03.Thanks_set", ""),
              "http://h.example/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Main/index.jsp?menu1=01.Cid"
              "&menu2=03.Thanks_set&menu3=");
    EXPECT_EQ(HelpPageUrl("h", "a&menu3=x", "#", "가"),
              "http://h/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Main/index.jsp?menu1=a%26menu3%3Dx"
              "&menu2=%23&menu3=%EA%B0%80");
    EXPECT_EQ(PostalSearchUrl("h:1"), "http://h:1/PostalSearch.htm");
}

TEST(WebCompositing, ViewsDrawWithoutCompositingUnlessTheUserChose)
{
    const char *const name = "WEBKIT_DISABLE_COMPOSITING_MODE";
    const char *const was = std::getenv(name);
    const std::string kept = was ? was : "";
    struct Case {
        const char *before; // null: not set
        const char *after;
    };
    const Case cases[] = {{nullptr, "1"}, {"0", "0"}, {"1", "1"}};
    for (const Case &c : cases) {
        if (c.before)
            ::setenv(name, c.before, 1);
        else
            ::unsetenv(name);
        EXPECT_TRUE(DrawWebViewsWithoutCompositing());
        const char *now = std::getenv(name);
        ASSERT_NE(now, nullptr) << (c.before ? c.before : "(unset)");
        EXPECT_STREQ(now, c.after) << (c.before ? c.before : "(unset)");
    }
    if (was)
        ::setenv(name, kept.c_str(), 1);
    else
        ::unsetenv(name);
}
