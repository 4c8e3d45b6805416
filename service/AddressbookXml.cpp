#include "AddressbookXml.h"

#include "text_util.h"

#include <pugixml.hpp>

#include <sstream>

namespace {
struct Lists {
    pugi::xml_node data;
    pugi::xml_node phone;
    pugi::xml_node group;
    pugi::xml_node link;
};

void AppendXmlTextElement(pugi::xml_node parent, const char *name, const std::string &text)
{
    pugi::xml_node element = parent.append_child(name);
    if (!text.empty())
        element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void WriteEntry(const CAddressTbData &e, int64_t llGroupNo, int &nPhone, int &nLink, Lists &lists)
{
    pugi::xml_node item = lists.data.append_child("item");
    AppendXmlTextElement(item, "ad_seqno", Int64ToString(e.m_llArNo));
    const struct {
        const char *element;
        const char *kind;
        const std::string &number;
    } numbers[] = {{"ad_mnumber", "m", e.m_strMobilePhone},
                   {"ad_onumber", "o", e.m_strOfficePhone},
                   {"ad_hnumber", "h", e.m_strHomePhone},
                   {"ad_fnumber", "f", e.m_strFaxPhone}};
    for (const auto &n : numbers) {
        if (n.number.empty()) {
            AppendXmlTextElement(item, n.element, "");
            continue;
        }
        pugi::xml_node phone = lists.phone.append_child("item");
        AppendXmlTextElement(phone, "ad_seqno", Int64ToString(e.m_llArNo));
        AppendXmlTextElement(phone, "ap_seqno", IntToString(nPhone));
        AppendXmlTextElement(phone, "ap_number_kind", n.kind);
        AppendXmlTextElement(phone, "ap_number", n.number);
        AppendXmlTextElement(phone, "ap_idate", e.m_strInsTime);
        AppendXmlTextElement(phone, "ap_udate", e.m_strModTime);
        AppendXmlTextElement(item, n.element, IntToString(nPhone));
        ++nPhone;
    }
    AppendXmlTextElement(item, "ad_name", e.m_strArName);
    AppendXmlTextElement(item, "ng_name", e.m_strRelatedName);
    AppendXmlTextElement(item, "ad_email", e.m_strEMail);
    AppendXmlTextElement(item, "ad_company", e.m_strCompany);
    AppendXmlTextElement(item, "ad_team", e.m_strTeam);
    AppendXmlTextElement(item, "ad_title", e.m_strTitle);
    AppendXmlTextElement(item, "ad_business", e.m_strBusiness);
    AppendXmlTextElement(item, "ad_zipcode", e.m_strZipCode);
    AppendXmlTextElement(item, "ad_address", e.m_strAddress);
    AppendXmlTextElement(item, "ad_memo", e.m_strMemo);
    AppendXmlTextElement(item, "ad_birthday", e.m_strBirthday);
    AppendXmlTextElement(item, "ad_birth_type", IntToString(e.m_nBirthdayType));
    AppendXmlTextElement(item, "ad_met_chance", e.m_strHowKnow);
    AppendXmlTextElement(item, "ad_keyman", e.m_strRecommender);
    AppendXmlTextElement(item, "ad_favorite", e.m_strFavority);
    AppendXmlTextElement(item, "ad_idate", e.m_strInsTime);
    AppendXmlTextElement(item, "ad_udate", e.m_strModTime);

    pugi::xml_node link = lists.link.append_child("item");
    AppendXmlTextElement(link, "al_seqno", IntToString(nLink));
    AppendXmlTextElement(link, "ag_seqno", Int64ToString(llGroupNo));
    AppendXmlTextElement(link, "ad_seqno", Int64ToString(e.m_llArNo));
    AppendXmlTextElement(link, "ap_number", "");
    AppendXmlTextElement(link, "al_idate", e.m_strInsTime);
    AppendXmlTextElement(link, "al_udate", e.m_strModTime);
    ++nLink;
}

void WriteNode(const CAddressbookTreeInfo &node, int &nPhone, int &nLink, Lists &lists)
{
    const int64_t llGroupNo = node.m_pGroup ? node.m_pGroup->m_llAgNo : 0;
    if (node.m_pGroup && llGroupNo >= 1) {
        const CAddressGroupTbData &g = *node.m_pGroup;
        pugi::xml_node item = lists.group.append_child("item");
        AppendXmlTextElement(item, "ag_seqno", Int64ToString(g.m_llAgNo));
        AppendXmlTextElement(item, "ag_parent", Int64ToString(g.m_llAgParentNo));
        AppendXmlTextElement(item, "ag_name", g.m_strAgName);
        AppendXmlTextElement(item, "ag_idate", g.m_strInsTime);
        AppendXmlTextElement(item, "ag_udate", g.m_strModTime);
    }
    if (node.m_pAddressList)
        for (const auto &e : node.m_pAddressList->m_listData)
            WriteEntry(*e, llGroupNo, nPhone, nLink, lists);
    for (const auto &child : node.m_listChild)
        WriteNode(*child, nPhone, nLink, lists);
}
} // namespace

bool GetXmlFromAddressTreeInfo(const CAddressbookTreeInfo *pRoot, std::string &strXml)
{
    strXml.clear();
    if (!pRoot)
        return false;
    pugi::xml_document doc;
    pugi::xml_node contact = doc.append_child("contact");
    Lists lists{contact.append_child("address_data"), contact.append_child("address_phone"),
                contact.append_child("address_group"), contact.append_child("address_link")};
    int nPhone = kFirstPhoneSeqNo;
    int nLink = kFirstLinkSeqNo;
    WriteNode(*pRoot, nPhone, nLink, lists);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    strXml = out.str();
    return true;
}
