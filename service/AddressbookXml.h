// The backup document of the personal address book: the element `contact`
// with the lists address_data, address_phone, address_group and address_link,
// written depth first from the tree's root (the root pseudo-group itself is
// not written). Phone items are numbered from 65001, link items from 14001.
#pragma once

#include "address_records.h"

#include <string>

inline constexpr int kFirstPhoneSeqNo = 65001;
inline constexpr int kFirstLinkSeqNo = 14001;

// The document's text (UTF-8, no declaration, no white space of its own),
// written straight into strXml, which takes the document's size once. False
// when the tree is missing.
bool GetXmlFromAddressTreeInfo(const CAddressbookTreeInfo *pRoot, std::string &strXml);
