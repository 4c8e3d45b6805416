/*
 * Turns the XML text of an address-book backup into a SimBook, or refuses it whole with a reason.
 * Forbidden declarations are looked for in the raw text first, then come well-formedness, the root
 * name and the bounds of the tree, and only then the values. Phone numbers and group links sit in
 * lists of their own, so they are gathered first and joined to the entries by number. One flag
 * collects bad numbers and references and is judged at the end.
 */
#include "AddressXml.h"

#include "WireJson.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

namespace hvsim {

namespace {
// The document node, contact, a list, an item, a value and its text.
constexpr int kMaxDepth = 5;

// Searched in place: a backup document is tens of megabytes.
bool HasDeclarations(const std::string &xml)
{
    // toupper is undefined for a negative char, and the bytes of Korean UTF-8 text are negative
    // where char is signed, hence the casts.
    const auto sameLetter = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    // The raw text is searched, so a match inside a CDATA section or an XML comment refuses the
    // document too.
    for (const std::string_view declaration : {"<!DOCTYPE", "<!ENTITY"})
        if (std::search(xml.begin(), xml.end(), declaration.begin(), declaration.end(), sameLetter) != xml.end())
            return true;
    return false;
}

// Depth, attributes and value sizes over the whole tree, iteratively so that
// a deep document cannot exhaust the stack.
bool WithinBounds(const pugi::xml_node &root, std::string &why)
{
    // Depth counts from the document node: contact is 1, address_data 2, an item 3, ad_name 4 and
    // its text 5. Text inside a further element would be at 6 and is refused.
    std::vector<std::pair<pugi::xml_node, int>> stack{{root, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxDepth) {
            why = "nesting too deep";
            return false;
        }
        // A leading XML declaration with its version and encoding does not trip this: under
        // parse_default pugixml leaves it out of the tree.
        if (node.first_attribute()) {
            why = "attributes are not part of the document";
            return false;
        }
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            // Counted in bytes of the decoded text: 4096 bytes hold 1365 Hangul syllables of three
            // bytes each. Exactly 4096 still passes.
            if (std::string_view(node.value()).size() > kMaxXmlValueBytes) {
                why = "a value is too long";
                return false;
            }
        }
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            stack.emplace_back(child, depth + 1);
    }
    return true;
}

// A missing or empty element reads as 0 and is no error here. Malformed text clears ok, which is
// never set back to true, so one flag serves the whole document.
int64_t Number(const pugi::xml_node &item, const char *name, bool &ok)
{
    const std::string text = item.child(name).text().as_string();
    int64_t n = 0;
    if (text.empty())
        return 0;
    if (!ParseInt64(text, n))
        ok = false;
    return n;
}

std::string Text(const pugi::xml_node &item, const char *name)
{
    return item.child(name).text().as_string();
}
} // namespace

std::optional<SimBook> ParseBackupXml(const std::string &xml, std::string &why)
{
    if (HasDeclarations(xml)) {
        why = "declarations are not accepted";
        return std::nullopt;
    }
    pugi::xml_document doc;
    // Neither DOCTYPE nor entities beyond the five predefined ones are read.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        why = std::string("not well-formed: ") + parsed.description();
        return std::nullopt;
    }
    const pugi::xml_node contact = doc.document_element();
    if (std::string_view(contact.name()) != "contact") {
        why = "the document element is not contact";
        return std::nullopt;
    }
    if (!WithinBounds(doc, why))
        return std::nullopt;

    bool ok = true;
    SimBook book;
    // A repeated ap_seqno keeps the last number. An item without one lands under 0, which the
    // phone lookup never reaches.
    std::map<int64_t, std::string> phones;
    for (pugi::xml_node item : contact.child("address_phone").children("item"))
        phones[Number(item, "ap_seqno", ok)] = Text(item, "ap_number");
    std::map<int64_t, int64_t> groupOfEntry;
    for (pugi::xml_node item : contact.child("address_link").children("item"))
        groupOfEntry[Number(item, "ad_seqno", ok)] = Number(item, "ag_seqno", ok);
    for (pugi::xml_node item : contact.child("address_group").children("item"))
        book.groups.push_back({Number(item, "ag_seqno", ok), Number(item, "ag_parent", ok), Text(item, "ag_name"),
                               Text(item, "ag_idate"), Text(item, "ag_udate")});

    // Reference 0 or a missing element means the entry has no such phone. Any other value, say 7,
    // needs an item with ap_seqno 7, or the document is refused.
    const auto phone = [&](const pugi::xml_node &item, const char *name) -> std::string {
        const int64_t ref = Number(item, name, ok);
        if (ref == 0)
            return {};
        const auto it = phones.find(ref);
        if (it == phones.end()) {
            ok = false;
            return {};
        }
        return it->second;
    };
    for (pugi::xml_node item : contact.child("address_data").children("item")) {
        SimAddressEntry e;
        e.no = Number(item, "ad_seqno", ok);
        e.group = groupOfEntry.count(e.no) ? groupOfEntry[e.no] : 0;
        TellaneAddressFields &f = e.fields;
        f.szMobilePhone = phone(item, "ad_mnumber");
        f.szOfficePhone = phone(item, "ad_onumber");
        f.szHomePhone = phone(item, "ad_hnumber");
        f.szFaxPhone = phone(item, "ad_fnumber");
        f.szArName = Text(item, "ad_name");
        f.szRelatedName = Text(item, "ng_name");
        f.szEMail = Text(item, "ad_email");
        f.szCompany = Text(item, "ad_company");
        f.szTeam = Text(item, "ad_team");
        f.szTitle = Text(item, "ad_title");
        f.szBusiness = Text(item, "ad_business");
        f.szZipCode = Text(item, "ad_zipcode");
        f.szAddress = Text(item, "ad_address");
        f.szMemo = Text(item, "ad_memo");
        f.szBirthday = Text(item, "ad_birthday");
        f.nBirthdayType = static_cast<int16_t>(Number(item, "ad_birth_type", ok));
        f.szHowKnow = Text(item, "ad_met_chance");
        f.szRecommender = Text(item, "ad_keyman");
        f.szFavority = Text(item, "ad_favorite");
        e.idate = Text(item, "ad_idate");
        e.udate = Text(item, "ad_udate");
        book.entries.push_back(std::move(e));
    }
    // Group references are checked only now because a group may stand before its parent in the
    // document.
    std::set<int64_t> groupNumbers;
    for (const SimAddressGroup &g : book.groups)
        groupNumbers.insert(g.no);
    const auto knownGroup = [&](int64_t no) { return no == 0 || groupNumbers.count(no) > 0; };
    // A group without ag_seqno has read as 0 and fails here: 0 stands for no group and cannot be a
    // group's own number.
    for (const SimAddressGroup &g : book.groups)
        ok = ok && g.no > 0 && knownGroup(g.parent);
    for (const SimAddressEntry &e : book.entries)
        ok = ok && e.no > 0 && knownGroup(e.group);
    if (!ok) {
        why = "a number is malformed or refers to nothing in the document";
        return std::nullopt;
    }
    return book;
}

} // namespace hvsim
