// XML read as it arrives, piece by piece (as a zip member inflates), for the
// parts of a workbook that may be far too large to hold as a tree: the
// sheet and its shared strings. Elements and text go to a handler as they
// are read, elements by their local name (a prefix such as "x:" dropped).
//
// What a workbook's parts use is read: elements, attributes, the five
// predefined entities and character references, CDATA sections, comments and
// processing instructions. A document type declaration is refused, so no
// entity of its own can come in. Memory stays bounded whatever the input: a
// tag (or comment) is refused once more than kMaxXmlTagBytes of it wait for
// their end, nesting goes at most kMaxXmlDepth deep, and text is handed on in
// pieces as it comes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMaxXmlTagBytes = 1u << 20;
inline constexpr std::size_t kMaxXmlDepth = 256;

struct XmlAttribute {
    std::string name; // local name
    std::string value;
};

class IXmlStreamHandler {
public:
    virtual ~IXmlStreamHandler() = default;
    // Each returns false to stop the reading (the handler knows why).
    virtual bool StartElement(std::string_view localName, const std::vector<XmlAttribute> &attributes) = 0;
    virtual bool EndElement(std::string_view localName) = 0;
    // Character data inside the root element; one text node may arrive in
    // several pieces.
    virtual bool Text(std::string_view text) = 0;
};

class XmlStreamParser {
public:
    explicit XmlStreamParser(IXmlStreamHandler &handler) : m_handler(handler) {}

    // False once the text is not well-formed, a bound is broken or the
    // handler stopped; Error() then says why (empty when the handler stopped).
    bool Feed(std::string_view piece);
    // The end of the text: false when it ends inside a tag or an element, or
    // holds no element.
    bool Finish();

    const std::string &Error() const { return m_strError; }

private:
    enum class Step { Done, NeedMore, Failed };

    bool Drain(bool final);
    Step Markup(std::size_t at, bool final, std::size_t &next);
    Step StartTag(std::size_t at, std::size_t end);
    Step EndTag(std::size_t at, std::size_t end);
    bool CharacterData(std::string_view raw, bool cdata);
    bool Fail(std::string reason);

    IXmlStreamHandler &m_handler;
    std::string m_buffer;
    std::vector<std::string> m_open; // qualified names of the open elements
    std::vector<XmlAttribute> m_attributes;
    std::string m_text;
    bool m_bRootSeen = false;
    bool m_bStarted = false;
    bool m_bFailed = false;
    std::string m_strError;
};
