/*
 * Reads the first sheet of a workbook into a SheetGrid and returns the grid's result. The two
 * small index parts are parsed whole with pugixml to find the sheet, the shared strings and the
 * date system; the two large parts are streamed from XlsxArchive through XmlStreamParser into a
 * handler. The shared strings must be complete before the cells are read, since a cell may hold no
 * more than an index into them. A handler ends the reading by returning false, which travels back
 * through Feed and comes out of the archive as Member::Stopped.
 */
#include "SheetCellText.h"
#include "SheetGrid.h"
#include "SheetReaders.h"
#include "XlsxArchive.h"
#include "XmlStream.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Producers may put the SpreadsheetML elements under a prefix ("x:row"), so
// elements are matched by their local name.
bool IsNamed(const pugi::xml_node &node, const char *local)
{
    // pugixml gives text nodes an empty name, so the whitespace nodes kept by parse_ws_pcdata
    // match no element here.
    const char *name = node.name();
    const char *colon = std::strchr(name, ':');
    return std::strcmp(colon != nullptr ? colon + 1 : name, local) == 0;
}

// Gives the first match in document order, or a null node. pugixml lets a null node be searched
// and asked for attributes, so calls can be nested without a test at each level.
pugi::xml_node Child(const pugi::xml_node &parent, const char *local)
{
    for (pugi::xml_node node : parent.children()) {
        if (IsNamed(node, local))
            return node;
    }
    return {};
}

// The pointer leads into the given vector and holds only as long as that stays unchanged, which
// for a handler means during the StartElement call.
const std::string *Attribute(const std::vector<XmlAttribute> &attributes, std::string_view name)
{
    for (const XmlAttribute &a : attributes) {
        if (a.name == name)
            return &a.value;
    }
    return nullptr;
}

// Characters XML cannot carry (CR, other controls) are written as "_xHHHH_"
// in the text, and "_x005F_" keeps a literal underscore before such a pattern.
std::string Unescape(const std::string &text)
{
    if (text.find("_x") == std::string::npos)
        return text;
    std::string out;
    // A single pass that goes on behind each decoded pattern, so nothing is decoded twice:
    // "_x005F_x000D_" gives an underscore, then "x000D_" as plain text, and so the literal
    // "_x000D_".
    for (const char *p = text.c_str(); *p != '\0';) {
        unsigned int code = 0;
        int used = 0;
        // %4x takes at most four characters and %n tells how many were used. Demanding four also
        // keeps p[6] inside the string, at worst on its closing NUL.
        if (p[0] == '_' && p[1] == 'x' && std::sscanf(p + 2, "%4x%n", &code, &used) == 1 && used == 4 && p[6] == '_') {
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                // Four hex digits end at 0xFFFF, so three UTF-8 bytes are the longest form needed.
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            p += 7;
        } else {
            out += *p++;
        }
    }
    return out;
}

// "C12" -> column 2; a reference without letters gives npos.
std::size_t ColumnOf(const std::string &reference)
{
    std::size_t col = 0;
    std::size_t letters = 0;
    for (const char *p = reference.c_str(); *p >= 'A' && *p <= 'Z'; ++p, ++letters) {
        // Base 26 with digits 1 to 26 and no zero, hence the -1 at the end. For "AB7", A gives 1,
        // B gives 1 * 26 + 2 = 28, and the column is 27.
        col = col * 26 + static_cast<std::size_t>(*p - 'A' + 1);
        // Ends a long run of letters before col can overflow.
        if (letters > 3)
            return std::string::npos;
    }
    return letters == 0 ? std::string::npos : col - 1;
}

// Text gathered from pieces, kept to one byte past `cap` so that a text too
// long to be used is still known as too long.
void AppendCapped(std::string &text, std::string_view piece, std::size_t cap)
{
    // With a cap of 5, "abcd" and a piece "efgh" become "abcdef": six bytes, one past the cap.
    // Later pieces then add nothing, so memory stays bounded however long the text is.
    if (text.size() <= cap)
        text.append(piece.substr(0, cap + 1 - text.size()));
}

// The text of a string item (<si>, or a cell's <is>) as it streams by: its
// own <t>, or its rich-text runs' <t>s joined; phonetic hints (<rPh>) are
// not part of it. Fed with the elements inside the item.
class StringItem {
public:
    explicit StringItem(std::size_t cap) : m_nCap(cap) {}

    void Start(std::string_view name)
    {
        // Counted rather than flagged, so that a <t> is taken again only when every open <rPh> has
        // ended.
        if (name == "rPh")
            ++m_nPhonetic;
        else if (name == "t" && m_nPhonetic == 0)
            m_bInText = true;
    }
    void End(std::string_view name)
    {
        if (name == "rPh" && m_nPhonetic > 0)
            --m_nPhonetic;
        else if (name == "t")
            m_bInText = false;
    }
    void Text(std::string_view piece)
    {
        if (m_bInText)
            AppendCapped(m_text, piece, m_nCap);
    }
    // Ends one item and leaves the object ready for the next. Unescaping waits until here because
    // a pattern such as "_x000D_" may arrive split over two pieces; the cap therefore applies to
    // the text as it was before unescaping.
    std::string Take()
    {
        std::string text = Unescape(m_text);
        m_text.clear();
        m_nPhonetic = 0;
        m_bInText = false;
        return text;
    }

private:
    std::size_t m_nCap;
    std::string m_text;
    int m_nPhonetic = 0;
    bool m_bInText = false;
};

// The shared strings kept as one block of text with the items' offsets, not
// one string object each.
class SharedStrings : public IXmlStreamHandler {
public:
    // The limits are held by reference and must outlive this object; nMaxCellBytes caps each
    // single item, nMaxTextBytes the block of all of them.
    SharedStrings(const SpreadsheetLimits &limits) : m_limits(limits), m_item(limits.nMaxCellBytes) {}

    std::size_t Count() const { return m_offsets.size(); }
    // index must be below Count(), which is not checked here. An item ends where the next begins,
    // the last one at the end of the block: "ab", "" and "cde" have the offsets 0, 2, 2, so item 1
    // is empty and item 2 covers bytes 2 to 5.
    std::string At(std::size_t index) const
    {
        const std::size_t begin = m_offsets[index];
        const std::size_t end = index + 1 < m_offsets.size() ? m_offsets[index + 1] : m_pool.size();
        return m_pool.substr(begin, end - begin);
    }
    std::size_t Bytes() const { return m_pool.size(); }
    const std::string &Refusal() const { return m_strRefusal; }

    bool StartElement(std::string_view name, const std::vector<XmlAttribute> &) override
    {
        if (m_bInItem)
            m_item.Start(name);
        else if (name == "si")
            m_bInItem = true;
        return true;
    }
    // Adds the finished item to the block. An empty <si/> is added as well, because cells refer to
    // strings by position and a skipped item would shift all that follow.
    bool EndElement(std::string_view name) override
    {
        if (!m_bInItem)
            return true;
        if (name != "si") {
            m_item.End(name);
            return true;
        }
        m_bInItem = false;
        const std::string text = m_item.Take();
        // Both limits are tested before anything is added, so the item that would cross one is not
        // stored.
        if (m_offsets.size() >= m_limits.nMaxCells)
            return Refuse("more shared strings than " + std::to_string(m_limits.nMaxCells));
        if (m_pool.size() + text.size() > m_limits.nMaxTextBytes)
            return Refuse("shared strings larger than " + std::to_string(m_limits.nMaxTextBytes) + " bytes");
        // The offset goes in before the text is appended, since it is the start of this item.
        m_offsets.push_back(m_pool.size());
        m_pool += text;
        return true;
    }
    bool Text(std::string_view text) override
    {
        if (m_bInItem)
            m_item.Text(text);
        return true;
    }

private:
    // Returning false stops the parser without an error of its own; StreamPart then fetches the
    // reason through Refusal().
    bool Refuse(std::string reason)
    {
        m_strRefusal = std::move(reason);
        return false;
    }

    const SpreadsheetLimits &m_limits;
    std::string m_pool;
    std::vector<std::size_t> m_offsets;
    StringItem m_item;
    bool m_bInItem = false;
    std::string m_strRefusal;
};

// The cells of <sheetData> as they stream by, each placed in the grid as
// soon as its element ends, so a sheet past a limit stops there.
class SheetCells : public IXmlStreamHandler {
public:
    // Grid, strings and limits are references and must outlive the handler. The strings have to be
    // loaded in full before the first cell arrives.
    SheetCells(SheetGrid &grid, const SharedStrings &strings, const SpreadsheetLimits &limits, bool b1904)
        : m_grid(grid), m_strings(strings), m_limits(limits), m_b1904(b1904), m_inline(limits.nMaxCellBytes)
    {
    }

    // False once the grid or a cell refused; the grid holds the reason.
    bool Refused() const { return m_bRefused; }

    bool StartElement(std::string_view name, const std::vector<XmlAttribute> &attributes) override
    {
        if (!m_bInSheetData) {
            m_bInSheetData = name == "sheetData";
            return true;
        }
        // Inside a cell only <is> and <v> open a text. Others, such as a formula's <f>, are passed
        // over, so a formula cell shows the value stored beside the formula.
        if (m_bInCell) {
            if (m_bInInline)
                m_inline.Start(name);
            else if (name == "is")
                m_bInInline = true;
            else if (name == "v")
                m_bInValue = true;
            return true;
        }
        if (name == "row") {
            const std::string *r = Attribute(attributes, "r");
            const unsigned long long number = r != nullptr ? std::strtoull(r->c_str(), nullptr, 10) : 0;
            // A row's number is 1-based and may be left out; zero or unreadable counts as left
            // out. Rows with r="3", then none, then r="7" land on 2, 3 and 6. m_bFirstRow makes a
            // first row without a number land on 0 instead of 1.
            m_nRow = number > 0 ? number - 1 : (m_bFirstRow ? 0 : m_nRow + 1);
            m_bFirstRow = false;
            // The largest value, so that the + 1 for a first cell without a reference wraps round
            // to column 0.
            m_nCol = std::string::npos;
        } else if (name == "c") {
            const std::string *r = Attribute(attributes, "r");
            // A cell without a reference follows the one before it: after "B2", column 1, it takes
            // column 2. A reference that has no usable letters ends up in column 0.
            m_nCol = r != nullptr ? ColumnOf(*r) : m_nCol + 1;
            if (m_nCol == std::string::npos)
                m_nCol = 0;
            const std::string *t = Attribute(attributes, "t");
            m_strType = t != nullptr ? *t : std::string();
            // Needed for a cell without <v>, which would otherwise show the value of the cell
            // before it.
            m_value.clear();
            m_bInCell = true;
        }
        return true;
    }

    bool EndElement(std::string_view name) override
    {
        if (!m_bInSheetData)
            return true;
        if (!m_bInCell) {
            if (name == "sheetData")
                m_bInSheetData = false;
            return true;
        }
        // Until </is>, each end tag belongs to the inline text, so a <v> or <c> found in there
        // could not end the cell.
        if (m_bInInline) {
            if (name == "is")
                m_bInInline = false;
            else
                m_inline.End(name);
            return true;
        }
        if (name == "v") {
            m_bInValue = false;
            return true;
        }
        if (name != "c")
            return true;
        m_bInCell = false;
        std::string text;
        // CellText fails only for a bad shared-string index, and has by then given the grid the
        // reason and set m_bRefused.
        if (!CellText(text))
            return false;
        // A cell that only carries formatting widens nothing.
        if (!text.empty() && !m_grid.Put(m_nRow, m_nCol, std::move(text))) {
            m_bRefused = true;
            return false;
        }
        return true;
    }

    bool Text(std::string_view text) override
    {
        // Text outside <is> and <v>, such as the whitespace between elements, is dropped.
        if (m_bInInline)
            m_inline.Text(text);
        else if (m_bInValue)
            AppendCapped(m_value, text, m_limits.nMaxCellBytes);
        return true;
    }

private:
    // Turns the gathered raw value into the cell's text by the type in its t attribute. A value
    // that cannot be read as its type leaves the cell blank; a bad shared-string index instead
    // fails the sheet, since it means that the parts do not fit together.
    bool CellText(std::string &text)
    {
        const std::string &type = m_strType;
        if (type == "s") {
            char *end = nullptr;
            const unsigned long index = std::strtoul(m_value.c_str(), &end, 10);
            // The whole value must be digits that strtoul consumes: an empty value, "12x" and an
            // index equal to Count() are refused alike. This test is what makes the call to At
            // below valid.
            if (end == m_value.c_str() || *end != '\0' || index >= m_strings.Count()) {
                m_bRefused = true;
                return m_grid.Fail("a cell refers to a shared string that does not exist");
            }
            text = SheetTextCell(m_strings.At(index));
        } else if (type == "inlineStr") {
            text = SheetTextCell(m_inline.Take());
        } else if (type == "str") {
            text = SheetTextCell(Unescape(m_value));
        } else if (type == "d") {
            const std::optional<double> serial = SerialOfDateText(m_value, m_b1904);
            text = serial ? SheetNumberText(*serial) : std::string();
        } else if (type == "b" || type == "e" || m_value.empty()) {
            // Booleans, error values and cells without a value all come out blank.
            text.clear();
        } else {
            char *end = nullptr;
            const double number = std::strtod(m_value.c_str(), &end);
            // The number must fill the whole value: "1.5E3" passes on 1500, while "1.5 kg" leaves
            // the cell blank. A type not named above is read as a number too.
            text = end != m_value.c_str() && *end == '\0' ? SheetNumberText(number) : std::string();
        }
        // Clears inline text from a cell whose type is not inlineStr, which would otherwise run
        // into the next inline cell. After an inlineStr cell it finds nothing left to clear.
        m_inline.Take();
        return true;
    }

    SheetGrid &m_grid;
    const SharedStrings &m_strings;
    const SpreadsheetLimits &m_limits;
    const bool m_b1904;
    StringItem m_inline;
    bool m_bInSheetData = false;
    bool m_bInCell = false;
    bool m_bInValue = false;
    bool m_bInInline = false;
    bool m_bFirstRow = true;
    bool m_bRefused = false;
    std::size_t m_nRow = 0;
    std::size_t m_nCol = std::string::npos;
    std::string m_strType;
    std::string m_value;
};

// Runs the steps from archive to rows for one file, holding what they share: the archive with its
// budget, the grid that gathers cells and failure reasons, the strings, and the date system. Each
// step returns false once it has failed, and the next one is then not started.
class XlsxSheetParser {
public:
    XlsxSheetParser(const std::filesystem::path &file, const SpreadsheetLimits &limits)
        : m_archive(file, limits), m_grid(limits), m_limits(limits), m_strings(limits)
    {
    }

    // Meant for one call per object, since the grid's result is taken out at the end. The
    // constructor cannot report a failed opening, so that is checked here first.
    SpreadsheetRows Run()
    {
        if (!m_archive.Error().empty()) {
            m_grid.Fail(m_archive.Error());
            return m_grid.Take();
        }
        Parts parts;
        if (FindParts(parts) && LoadSharedStrings(parts.strings))
            ReadSheet(parts.sheet);
        return m_grid.Take();
    }

private:
    // Declared before the grid and the strings, so the archive is opened first; nothing is read
    // from it until Run.
    XlsxArchive m_archive;
    SheetGrid m_grid;
    const SpreadsheetLimits &m_limits;
    SharedStrings m_strings;
    bool m_b1904 = false;

    struct Parts {
        std::string sheet;
        std::string strings;
    };

    static bool EndsWith(const std::string &text, const std::string &end)
    {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // Reads a small part whole and parses it into doc. doc is usable only on true; otherwise the
    // grid holds the reason.
    bool Load(const std::string &member, pugi::xml_document &doc)
    {
        std::string contents;
        switch (m_archive.Read(member, contents)) {
        case XlsxArchive::Member::Missing:
            return m_grid.Fail("the workbook has no " + member);
        case XlsxArchive::Member::Failed:
        case XlsxArchive::Member::Stopped:
            return m_grid.Fail(m_archive.Error());
        case XlsxArchive::Member::Read:
            break;
        }
        // No DTD is processed, so entities from outside never come in.
        const pugi::xml_parse_result parsed =
            doc.load_buffer(contents.data(), contents.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        return parsed ? true : m_grid.Fail(member + " is not well-formed XML: " + parsed.description());
    }

    // Streams a part through a handler; a missing optional part reads as empty.
    bool StreamPart(const std::string &member, IXmlStreamHandler &handler, bool required,
                    const std::function<std::string()> &refusal)
    {
        XmlStreamParser parser(handler);
        switch (m_archive.Stream(member, [&parser](std::string_view piece) { return parser.Feed(piece); })) {
        case XlsxArchive::Member::Missing:
            return required ? m_grid.Fail("the workbook has no " + member) : true;
        case XlsxArchive::Member::Failed:
            return m_grid.Fail(m_archive.Error());
        case XlsxArchive::Member::Stopped:
            // Both malformed XML and a handler's refusal arrive as Stopped. An empty parser error
            // marks the refusal, and without a refusal function the false goes back with no new
            // reason, so that the one already in the grid is kept.
            if (!parser.Error().empty())
                return m_grid.Fail(member + " is not well-formed XML: " + parser.Error());
            return refusal ? m_grid.Fail(refusal()) : false;
        case XlsxArchive::Member::Read:
            break;
        }
        // The last piece may leave text pending or elements open. Finish delivers the rest to the
        // handler, which can still refuse it, so the same distinction is made again.
        if (!parser.Finish())
            return parser.Error().empty() ? (refusal ? m_grid.Fail(refusal()) : false)
                                          : m_grid.Fail(member + " is not well-formed XML: " + parser.Error());
        return true;
    }

    // A relationship target is relative to the folder of workbook.xml unless it starts with a
    // slash: "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
    // "xl/worksheets/sheet1.xml", the form in which zip members are named.
    static std::string PartPath(const std::string &target)
    {
        if (!target.empty() && target.front() == '/')
            return target.substr(1);
        return "xl/" + target;
    }

    // Goes from the first <sheet> to its relationship id and from there, through the relationships
    // part, to the member's path. The shared strings are found by type instead, and parts.strings
    // stays empty if there are none.
    bool FindParts(Parts &parts)
    {
        pugi::xml_document workbook;
        pugi::xml_document rels;
        if (!Load("xl/workbook.xml", workbook) || !Load("xl/_rels/workbook.xml.rels", rels))
            return false;
        // parse_default makes no nodes for the XML declaration or for comments, so the document's
        // first child is the root element.
        const pugi::xml_node firstSheet = Child(Child(workbook.first_child(), "sheets"), "sheet");
        // Without a <workbookPr> or its date1904 attribute this gives false. It must be set before
        // ReadSheet, which passes it on for cells of type "d".
        m_b1904 = Child(workbook.first_child(), "workbookPr").attribute("date1904").as_bool();
        std::string sheetId;
        for (pugi::xml_attribute attr : firstSheet.attributes()) {
            // The id is looked for under any prefix, usually "r:id". The colon is required, so
            // that plain attributes such as sheetId are not taken for it.
            const char *colon = std::strchr(attr.name(), ':');
            if (colon != nullptr && std::strcmp(colon + 1, "id") == 0)
                sheetId = attr.value();
        }
        if (sheetId.empty())
            return m_grid.Fail("the workbook names no sheet");
        for (pugi::xml_node rel : rels.first_child().children()) {
            if (!IsNamed(rel, "Relationship"))
                continue;
            const std::string type = rel.attribute("Type").value();
            const std::string target = PartPath(rel.attribute("Target").value());
            // Several relationships can be listed; the sheet is settled by its id alone, whatever
            // type is given.
            if (sheetId == rel.attribute("Id").value())
                parts.sheet = target;
            else if (EndsWith(type, "/sharedStrings"))
                parts.strings = target;
        }
        return parts.sheet.empty() ? m_grid.Fail("the first sheet's part is not listed") : true;
    }

    bool LoadSharedStrings(const std::string &path)
    {
        // A workbook without shared strings is valid. Count() then stays 0, and a cell that refers
        // to one is refused later.
        if (path.empty())
            return true;
        return StreamPart(path, m_strings, false, [this] { return m_strings.Refusal(); });
    }

    void ReadSheet(const std::string &path)
    {
        SheetCells cells(m_grid, m_strings, m_limits, m_b1904);
        // A refusal by the grid carries its own reason already.
        StreamPart(path, cells, true, nullptr);
    }
};

} // namespace

SpreadsheetRows ReadXlsxSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    return XlsxSheetParser(file, limits).Run();
}
