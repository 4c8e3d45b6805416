// The personal book's backup document, written straight into its text: an
// XML reader reads back every value as it was, and an XML writer writes the
// very same bytes for what it read (the service's reader sees the document
// the document tree used to write).
#include "AddressbookXml.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// Sets one phone at most, the mobile one, so the phone list of the document holds nothing from the
// other number fields.
CAddressTbData Entry(int64_t llArNo, const std::string &name, const std::string &mobile, const std::string &memo)
{
    CAddressTbData e;
    e.m_llArNo = llArNo;
    e.m_strArName = name;
    e.m_strMobilePhone = mobile;
    e.m_strMemo = memo;
    e.m_strInsTime = e.m_strModTime = "2026-12-01 10:00:00";
    return e;
}

// Both the group and the address list are allocated, the list empty, so the tests can append
// through m_pAddressList at once. The node owns them, and a child is moved into its parent's list.
std::unique_ptr<CAddressbookTreeInfo> Node(int64_t llAgNo, const std::string &name)
{
    auto node = std::make_unique<CAddressbookTreeInfo>();
    node->m_pGroup = std::make_unique<CAddressGroupTbData>();
    node->m_pGroup->m_llAgNo = llAgNo;
    node->m_pGroup->m_strAgName = name;
    node->m_pAddressList = std::make_unique<CAddressTbDataList>();
    return node;
}

TEST(AddressbookXml, AnXmlReaderReadsEveryValueBackAndAnXmlWriterWritesTheSameBytes)
{
    // Mixes what a text writer can get wrong: the five markup characters, tab, line feed and
    // carriage return, two control characters, text outside ASCII, and a space at both ends.
    const std::string awkward = std::string("a&b<c>d\"e'f\tg\nh\ri") + '\x01' + '\x1f' + " 홍길동 ";
    auto root = Node(0, "루트");
    const CAddressTbData first = Entry(100001, awkward, "01012345678", "");
    // The length 8 counts the four letters, the zero byte and the three letters after it. Without
    // it the string would end at the zero byte and the cut would not be tested.
    const CAddressTbData second = Entry(100002, "  ", "", std::string("memo\0cut", 8));
    root->m_pAddressList->AddTail_Copy(&first);
    auto group = Node(1001, "<그룹&>");
    group->m_pAddressList->AddTail_Copy(&second);
    root->m_listChild.push_back(std::move(group));

    std::string xml;
    ASSERT_TRUE(GetXmlFromAddressTreeInfo(root.get(), xml));

    pugi::xml_document doc;
    // parse_ws_pcdata keeps text made only of spaces, which the second entry's name needs, and
    // parse_escapes turns references back into characters. Line-end conversion is not asked for,
    // so a carriage return is not turned into a line feed by the reader.
    ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size(), pugi::parse_minimal | pugi::parse_escapes | pugi::parse_ws_pcdata,
                                pugi::encoding_utf8));
    const pugi::xml_node contact = doc.child("contact");
    const pugi::xml_node data = contact.child("address_data");
    const pugi::xml_node firstItem = data.first_child();
    EXPECT_EQ(std::string(firstItem.child("ad_name").text().get()), awkward);
    // The entry holds the sequence number of its phone and not the phone itself. The digits are in
    // the address_phone list, checked below.
    EXPECT_EQ(std::string(firstItem.child("ad_mnumber").text().get()), std::to_string(kFirstPhoneSeqNo));
    const pugi::xml_node secondItem = firstItem.next_sibling();
    EXPECT_EQ(std::string(secondItem.child("ad_name").text().get()), "  ");
    // The value ends at its zero byte, so the three letters after it are not written.
    EXPECT_EQ(std::string(secondItem.child("ad_memo").text().get()), "memo");
    EXPECT_EQ(std::string(contact.child("address_phone").first_child().child("ap_number").text().get()),
              "01012345678");
    // The first group listed is the child 1001, not the root node, although the root has a name
    // too.
    EXPECT_EQ(std::string(contact.child("address_group").first_child().child("ag_name").text().get()), "<그룹&>");
    const pugi::xml_node link = contact.child("address_link").first_child();
    EXPECT_EQ(std::string(link.child("al_seqno").text().get()), std::to_string(kFirstLinkSeqNo));
    // Links follow the entries: the first is for the root's entry, the second for the entry inside
    // group 1001.
    EXPECT_EQ(std::string(link.next_sibling().child("ag_seqno").text().get()), "1001");

    std::ostringstream again;
    // Raw format adds no indentation or line breaks, and the declaration is left out. Either one
    // would make the bytes differ from the text written directly.
    doc.save(again, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    EXPECT_EQ(again.str(), xml);
}

TEST(AddressbookXml, ABookWithoutEntriesHasItsFourListsEmpty)
{
    auto root = Node(0, "루트");
    std::string xml;
    ASSERT_TRUE(GetXmlFromAddressTreeInfo(root.get(), xml));
    EXPECT_EQ(xml, "<contact><address_data/><address_phone/><address_group/><address_link/></contact>");
    // xml still holds the document from the call above, so the check after this one proves that a
    // null root also empties the output.
    EXPECT_FALSE(GetXmlFromAddressTreeInfo(nullptr, xml));
    EXPECT_TRUE(xml.empty());
}

} // namespace
