#include "AddressbookXml.h"

#include "text_util.h"

#include <string_view>

namespace {

// The document is written in two passes through one of these: the first
// counts its bytes, the second writes them into a text of that size, so that
// a document of a hundred megabytes and more is held once.
struct ByteCounter {
    std::size_t bytes = 0;
    void Put(std::string_view text) { bytes += text.size(); }
};

struct TextSink {
    std::string &out;
    void Put(std::string_view text) { out.append(text); }
};

// The four lists follow one another in the document, each over the whole
// tree; each pass numbers the phones and links from the start again, in the
// same order, so that every list names the same numbers.
enum class List { Data, Phone, Group, Link };

struct Counters {
    int nPhone = kFirstPhoneSeqNo;
    int nLink = kFirstLinkSeqNo;
};

// As an XML writer escapes character data: the markup characters as
// entities, the control characters other than tab and line ends as
// character references. A text ends at a NUL byte, which XML cannot carry.
template <class Sink> void PutEscaped(Sink &sink, std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
        if (c != '&' && c != '<' && c != '>' && !control)
            continue;
        sink.Put(text.substr(plain, i - plain));
        plain = i + 1;
        if (c == '&') {
            sink.Put("&amp;");
        } else if (c == '<') {
            sink.Put("&lt;");
        } else if (c == '>') {
            sink.Put("&gt;");
        } else {
            const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
            sink.Put(std::string_view(reference, sizeof reference));
        }
    }
    sink.Put(text.substr(plain));
}

// <name>text</name>, or <name/> for an empty text.
template <class Sink> void PutElement(Sink &sink, std::string_view name, std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    sink.Put("<");
    sink.Put(name);
    if (text.empty()) {
        sink.Put("/>");
        return;
    }
    sink.Put(">");
    PutEscaped(sink, text);
    sink.Put("</");
    sink.Put(name);
    sink.Put(">");
}

template <class Sink> void PutEntry(Sink &sink, List list, const CAddressTbData &e, int64_t llGroupNo, Counters &n)
{
    const std::string strArNo = Int64ToString(e.m_llArNo);
    const struct {
        const char *element;
        const char *kind;
        const std::string &number;
    } numbers[] = {{"ad_mnumber", "m", e.m_strMobilePhone},
                   {"ad_onumber", "o", e.m_strOfficePhone},
                   {"ad_hnumber", "h", e.m_strHomePhone},
                   {"ad_fnumber", "f", e.m_strFaxPhone}};
    if (list == List::Data) {
        sink.Put("<item>");
        PutElement(sink, "ad_seqno", strArNo);
        for (const auto &number : numbers)
            PutElement(sink, number.element, number.number.empty() ? std::string() : IntToString(n.nPhone++));
        const struct {
            const char *element;
            const std::string &text;
        } texts[] = {{"ad_name", e.m_strArName},       {"ng_name", e.m_strRelatedName}, {"ad_email", e.m_strEMail},
                     {"ad_company", e.m_strCompany},   {"ad_team", e.m_strTeam},        {"ad_title", e.m_strTitle},
                     {"ad_business", e.m_strBusiness}, {"ad_zipcode", e.m_strZipCode}, {"ad_address", e.m_strAddress},
                     {"ad_memo", e.m_strMemo},         {"ad_birthday", e.m_strBirthday}};
        for (const auto &text : texts)
            PutElement(sink, text.element, text.text);
        PutElement(sink, "ad_birth_type", IntToString(e.m_nBirthdayType));
        PutElement(sink, "ad_met_chance", e.m_strHowKnow);
        PutElement(sink, "ad_keyman", e.m_strRecommender);
        PutElement(sink, "ad_favorite", e.m_strFavority);
        PutElement(sink, "ad_idate", e.m_strInsTime);
        PutElement(sink, "ad_udate", e.m_strModTime);
        sink.Put("</item>");
    } else if (list == List::Phone) {
        for (const auto &number : numbers) {
            if (number.number.empty())
                continue;
            sink.Put("<item>");
            PutElement(sink, "ad_seqno", strArNo);
            PutElement(sink, "ap_seqno", IntToString(n.nPhone++));
            PutElement(sink, "ap_number_kind", number.kind);
            PutElement(sink, "ap_number", number.number);
            PutElement(sink, "ap_idate", e.m_strInsTime);
            PutElement(sink, "ap_udate", e.m_strModTime);
            sink.Put("</item>");
        }
    } else if (list == List::Link) {
        sink.Put("<item>");
        PutElement(sink, "al_seqno", IntToString(n.nLink++));
        PutElement(sink, "ag_seqno", Int64ToString(llGroupNo));
        PutElement(sink, "ad_seqno", strArNo);
        PutElement(sink, "ap_number", "");
        PutElement(sink, "al_idate", e.m_strInsTime);
        PutElement(sink, "al_udate", e.m_strModTime);
        sink.Put("</item>");
    }
}

template <class Sink> void PutNode(Sink &sink, List list, const CAddressbookTreeInfo &node, Counters &n)
{
    const int64_t llGroupNo = node.m_pGroup ? node.m_pGroup->m_llAgNo : 0;
    if (list == List::Group && node.m_pGroup && llGroupNo >= 1) {
        const CAddressGroupTbData &g = *node.m_pGroup;
        sink.Put("<item>");
        PutElement(sink, "ag_seqno", Int64ToString(g.m_llAgNo));
        PutElement(sink, "ag_parent", Int64ToString(g.m_llAgParentNo));
        PutElement(sink, "ag_name", g.m_strAgName);
        PutElement(sink, "ag_idate", g.m_strInsTime);
        PutElement(sink, "ag_udate", g.m_strModTime);
        sink.Put("</item>");
    }
    if (list != List::Group && node.m_pAddressList)
        for (const auto &e : node.m_pAddressList->m_listData)
            PutEntry(sink, list, *e, llGroupNo, n);
    for (const auto &child : node.m_listChild)
        PutNode(sink, list, *child, n);
}

constexpr struct {
    List list;
    const char *element;
} kLists[] = {{List::Data, "address_data"},
              {List::Phone, "address_phone"},
              {List::Group, "address_group"},
              {List::Link, "address_link"}};
constexpr std::size_t kListCount = sizeof kLists / sizeof kLists[0];

} // namespace

bool GetXmlFromAddressTreeInfo(const CAddressbookTreeInfo *pRoot, std::string &strXml)
{
    strXml.clear();
    if (!pRoot)
        return false;
    std::size_t itemBytes[kListCount] = {};
    std::size_t nBytes = 0;
    for (std::size_t i = 0; i < kListCount; ++i) {
        ByteCounter counter;
        Counters n;
        PutNode(counter, kLists[i].list, *pRoot, n);
        itemBytes[i] = counter.bytes;
        nBytes += counter.bytes + 2 * std::string_view(kLists[i].element).size() + 5;
    }
    strXml.reserve(nBytes + std::string_view("<contact></contact>").size());
    TextSink sink{strXml};
    sink.Put("<contact>");
    for (std::size_t i = 0; i < kListCount; ++i) {
        const std::string_view name = kLists[i].element;
        // A list without items is an empty element, as the writer of a
        // document tree writes it.
        if (itemBytes[i] == 0) {
            PutElement(sink, name, "");
            continue;
        }
        sink.Put("<");
        sink.Put(name);
        sink.Put(">");
        Counters n;
        PutNode(sink, kLists[i].list, *pRoot, n);
        sink.Put("</");
        sink.Put(name);
        sink.Put(">");
    }
    sink.Put("</contact>");
    return true;
}
