/*
 * Feeds XML to XmlStreamParser in pieces and checks what it reports to its handler. Recorder turns
 * the calls into lines of text, which Parse returns, or the single line "failed" if the parser
 * refused the input. The tests cover three things: the calls do not depend on where the pieces
 * break, malformed or oversized input ends with a reason, and a handler can stop the reading.
 */
#include "XmlStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the parser reported, as one line of text per call.
class Recorder : public IXmlStreamHandler {
public:
    bool StartElement(std::string_view name, const std::vector<XmlAttribute> &attributes) override
    {
        std::string line = "<" + std::string(name);
        for (const XmlAttribute &a : attributes)
            line += " " + a.name + "=" + a.value;
        // Text collected so far came before this tag, so it has to be listed first.
        Flush();
        calls.push_back(line + ">");
        return true;
    }
    bool EndElement(std::string_view name) override
    {
        Flush();
        calls.push_back("</" + std::string(name) + ">");
        return true;
    }
    bool Text(std::string_view text) override
    {
        // One run of text may arrive in several calls, depending on how the input was cut. Joining
        // them here is what lets results for different piece sizes be compared.
        m_text += text;
        return true;
    }
    void Flush()
    {
        if (!m_text.empty())
            calls.push_back(m_text);
        m_text.clear();
    }
    std::vector<std::string> calls;

private:
    std::string m_text;
};

// The calls for a text fed in pieces of `piece` bytes, or the error.
std::vector<std::string> Parse(const std::string &xml, std::size_t piece, std::string *error = nullptr)
{
    Recorder recorder;
    XmlStreamParser parser(recorder);
    bool ok = true;
    // The loop ends at the first refused piece, and substr shortens the last one to what is left.
    // A piece size of 0 would never advance.
    for (std::size_t at = 0; ok && at < xml.size(); at += piece)
        ok = parser.Feed(std::string_view(xml).substr(at, piece));
    // Finish is called only after every piece was accepted; it is where input that ends too early,
    // such as an unclosed element, can be noticed.
    ok = ok && parser.Finish();
    recorder.Flush();
    if (error != nullptr)
        *error = parser.Error();
    return ok ? recorder.calls : std::vector<std::string>{"failed"};
}

std::string Repeat(const std::string &piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(XmlStreamTest, TheSameCallsWhereverThePiecesBreak)
{
    // Packs many forms into one document. The prefix goes from x:a, leaving a, and xmlns:x is
    // reported as x. The references &lt;, &#x41; and &#66; become <, A and B, while &unknown; and
    // the unfinished &amp stay as written. The CDATA contents come through unchanged and join the
    // text around them.
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- <not> -->"
        "<x:a xmlns:x='u' r=\"1&amp;2\"><b/><c t = 's'>t&lt;&#x41;&#66;&unknown; &amp<![CDATA[<&>]]>"
        "</c></x:a>\n";
    const std::vector<std::string> expected = {"<a x=u r=1&2>",         "<b>",  "</b>", "<c t=s>",
                                               "t<AB&unknown; &amp<&>", "</c>", "</a>"};
    // Pieces of one byte split every mark, reference and multi-byte character; the last size feeds
    // the whole text at once.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, xml.size()})
        EXPECT_EQ(Parse(xml, piece), expected) << "pieces of " << piece;
}

TEST(XmlStreamTest, MalformedOrUnboundedTextIsAnError)
{
    struct Case {
        const char *label;
        std::string xml;
        const char *reason;
    };
    // The reason is only a fragment of the message. The nested case leaves its elements open too,
    // but the depth error must come first, and an overlong comment is reported under the same
    // bound as a tag.
    const Case cases[] = {
        {"unclosed element", "<a><b></b>", "not closed"},
        {"crossed tags", "<a><b></a></b>", "closes no open element"},
        {"end inside a tag", "<a><b", "ends inside a tag"},
        {"two roots", "<a/><b/>", "second root"},
        {"text outside", "x<a/>", "text before"},
        {"nothing", "  ", "no element"},
        {"doctype", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", "document type"},
        {"attribute without quotes", "<a b=c/>", "without quotes"},
        {"attribute not closed", "<a b='c/>", "ends inside a tag"},
        {"a tag past the bound", "<a " + std::string(2 * kMaxXmlTagBytes, ' ') + "/>", "a tag longer"},
        {"nesting past the bound", Repeat("<a>", kMaxXmlDepth + 1), "nested deeper"},
        {"a comment past the bound", "<a><!--" + std::string(2 * kMaxXmlTagBytes, '-') + "x--></a>", "a tag longer"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_EQ(Parse(c.xml, 4096, &error), std::vector<std::string>{"failed"}) << c.label;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
    }
}

TEST(XmlStreamTest, AHandlerStopsTheReading)
{
    struct Stopper : Recorder {
        bool StartElement(std::string_view name, const std::vector<XmlAttribute> &attributes) override
        {
            // Recorded before refusing, so the stopping element is still in the list.
            Recorder::StartElement(name, attributes);
            return name != "stop";
        }
    } stopper;
    XmlStreamParser parser(stopper);
    EXPECT_FALSE(parser.Feed("<a><b/><stop/><c/></a>"));
    // An empty error tells a stop asked for by the handler from malformed input.
    EXPECT_TRUE(parser.Error().empty());
    EXPECT_EQ(stopper.calls, (std::vector<std::string>{"<a>", "<b>", "</b>", "<stop>"}));
    // The stop is final: a later piece is refused as well.
    EXPECT_FALSE(parser.Feed("<d/>"));
}
