#include "PlainNumber.h"
#include "SerialDate.h"
#include "SheetGrid.h"
#include "SheetReaders.h"
#include "XlsxArchive.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Producers may put the SpreadsheetML elements under a prefix ("x:row"), so
// elements are matched by their local name.
bool IsNamed(const pugi::xml_node &node, const char *local)
{
    const char *name = node.name();
    const char *colon = std::strchr(name, ':');
    return std::strcmp(colon != nullptr ? colon + 1 : name, local) == 0;
}

pugi::xml_node Child(const pugi::xml_node &parent, const char *local)
{
    for (pugi::xml_node node : parent.children()) {
        if (IsNamed(node, local))
            return node;
    }
    return {};
}

// Characters XML cannot carry (CR, other controls) are written as "_xHHHH_"
// in the text, and "_x005F_" keeps a literal underscore before such a pattern.
std::string Unescape(const char *text)
{
    std::string out;
    for (const char *p = text; *p != '\0';) {
        unsigned int code = 0;
        int used = 0;
        if (p[0] == '_' && p[1] == 'x' && std::sscanf(p + 2, "%4x%n", &code, &used) == 1 && used == 4 && p[6] == '_') {
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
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

// The text of an <si> or <is>: its own <t>, or its rich-text runs' <t>s
// joined. Phonetic hints (<rPh>) are not part of the cell's text.
std::string StringItemText(const pugi::xml_node &item)
{
    std::string text;
    for (pugi::xml_node node : item.children()) {
        if (IsNamed(node, "t"))
            text += Unescape(node.text().get());
        else if (IsNamed(node, "r"))
            text += Unescape(Child(node, "t").text().get());
    }
    return text;
}

// "C12" -> column 2; a reference without letters gives npos.
std::size_t ColumnOf(const char *reference)
{
    std::size_t col = 0;
    std::size_t letters = 0;
    for (const char *p = reference; *p >= 'A' && *p <= 'Z'; ++p, ++letters) {
        col = col * 26 + static_cast<std::size_t>(*p - 'A' + 1);
        if (letters > 3)
            return std::string::npos;
    }
    return letters == 0 ? std::string::npos : col - 1;
}

class XlsxSheetParser {
public:
    XlsxSheetParser(const std::filesystem::path &file, const SpreadsheetLimits &limits)
        : m_archive(file, limits), m_grid(limits)
    {
    }

    SpreadsheetRows Run()
    {
        if (!m_archive.Error().empty()) {
            m_grid.Fail(m_archive.Error());
            return m_grid.Take();
        }
        Parts parts;
        if (FindParts(parts) && LoadSharedStrings(parts.strings) && LoadDateStyles(parts.styles))
            ReadSheet(parts.sheet);
        return m_grid.Take();
    }

private:
    XlsxArchive m_archive;
    SheetGrid m_grid;
    std::vector<std::string> m_sharedStrings;
    std::vector<SerialDateKind> m_styleDates; // by cell style index
    bool m_b1904 = false;

    struct Parts {
        std::string sheet;
        std::string strings;
        std::string styles;
    };

    static bool EndsWith(const std::string &text, const std::string &end)
    {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    bool Load(const std::string &member, pugi::xml_document &doc, bool required)
    {
        std::string contents;
        switch (m_archive.Read(member, contents)) {
        case XlsxArchive::Member::Missing:
            return required ? m_grid.Fail("the workbook has no " + member) : true;
        case XlsxArchive::Member::Failed:
            return m_grid.Fail(m_archive.Error());
        case XlsxArchive::Member::Read:
            break;
        }
        // No DTD is processed, so entities from outside never come in.
        const pugi::xml_parse_result parsed =
            doc.load_buffer(contents.data(), contents.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        return parsed ? true : m_grid.Fail(member + " is not well-formed XML: " + parsed.description());
    }

    static std::string PartPath(const std::string &target)
    {
        if (!target.empty() && target.front() == '/')
            return target.substr(1);
        return "xl/" + target;
    }

    bool FindParts(Parts &parts)
    {
        pugi::xml_document workbook;
        pugi::xml_document rels;
        if (!Load("xl/workbook.xml", workbook, true) || !Load("xl/_rels/workbook.xml.rels", rels, true))
            return false;
        const pugi::xml_node firstSheet = Child(Child(workbook.first_child(), "sheets"), "sheet");
        m_b1904 = Child(workbook.first_child(), "workbookPr").attribute("date1904").as_bool();
        std::string sheetId;
        for (pugi::xml_attribute attr : firstSheet.attributes()) {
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
            if (sheetId == rel.attribute("Id").value())
                parts.sheet = target;
            else if (EndsWith(type, "/sharedStrings"))
                parts.strings = target;
            else if (EndsWith(type, "/styles"))
                parts.styles = target;
        }
        return parts.sheet.empty() ? m_grid.Fail("the first sheet's part is not listed") : true;
    }

    bool LoadSharedStrings(const std::string &path)
    {
        if (path.empty())
            return true;
        pugi::xml_document doc;
        if (!Load(path, doc, false))
            return false;
        for (pugi::xml_node item : doc.first_child().children()) {
            if (IsNamed(item, "si"))
                m_sharedStrings.push_back(StringItemText(item));
        }
        return true;
    }

    // Which cell styles show their number as a date or a time.
    bool LoadDateStyles(const std::string &path)
    {
        if (path.empty())
            return true;
        pugi::xml_document doc;
        if (!Load(path, doc, false))
            return false;
        std::vector<std::pair<unsigned, std::string>> codes;
        for (pugi::xml_node format : Child(doc.first_child(), "numFmts").children()) {
            if (IsNamed(format, "numFmt"))
                codes.emplace_back(format.attribute("numFmtId").as_uint(), format.attribute("formatCode").value());
        }
        for (pugi::xml_node xf : Child(doc.first_child(), "cellXfs").children()) {
            if (!IsNamed(xf, "xf"))
                continue;
            const unsigned id = xf.attribute("numFmtId").as_uint();
            std::string code;
            for (const auto &[codeId, text] : codes) {
                if (codeId == id)
                    code = text;
            }
            m_styleDates.push_back(SerialDateKindOfFormat(id, code));
        }
        return true;
    }

    SerialDateKind DateKindOf(const pugi::xml_node &cell) const
    {
        const pugi::xml_attribute style = cell.attribute("s");
        const unsigned index = style.as_uint();
        return style && index < m_styleDates.size() ? m_styleDates[index] : SerialDateKind::None;
    }

    bool CellText(const pugi::xml_node &cell, std::string &text)
    {
        const std::string type = cell.attribute("t").value();
        const char *value = Child(cell, "v").text().get();
        if (type == "s") {
            char *end = nullptr;
            const unsigned long index = std::strtoul(value, &end, 10);
            if (end == value || *end != '\0' || index >= m_sharedStrings.size())
                return m_grid.Fail("a cell refers to a shared string that does not exist");
            text = m_sharedStrings[index];
        } else if (type == "inlineStr") {
            text = StringItemText(Child(cell, "is"));
        } else if (type == "b") {
            text = std::strcmp(value, "1") == 0 ? "TRUE" : "FALSE";
        } else if (type == "str" || type == "e" || type == "d" || *value == '\0') {
            text = value;
        } else {
            char *end = nullptr;
            const double number = std::strtod(value, &end);
            if (end == value || *end != '\0') {
                text = value;
                return true;
            }
            text = SerialDateText(number, DateKindOf(cell), m_b1904);
            if (text.empty())
                text = PlainNumber(number);
        }
        return true;
    }

    void ReadSheet(const std::string &path)
    {
        pugi::xml_document doc;
        if (!Load(path, doc, true))
            return;
        std::size_t row = 0;
        bool first = true;
        for (pugi::xml_node rowNode : Child(doc.first_child(), "sheetData").children()) {
            if (!IsNamed(rowNode, "row"))
                continue;
            const unsigned long long number = rowNode.attribute("r").as_ullong(0);
            row = number > 0 ? number - 1 : (first ? 0 : row + 1);
            first = false;
            std::size_t col = std::string::npos;
            for (pugi::xml_node cell : rowNode.children()) {
                if (!IsNamed(cell, "c"))
                    continue;
                const pugi::xml_attribute ref = cell.attribute("r");
                col = ref ? ColumnOf(ref.value()) : col + 1;
                if (col == std::string::npos)
                    col = 0;
                std::string text;
                if (!CellText(cell, text))
                    return;
                // A cell that only carries formatting widens nothing.
                if (!text.empty() && !m_grid.Put(row, col, std::move(text)))
                    return;
            }
        }
    }
};

} // namespace

SpreadsheetRows ReadXlsxSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    return XlsxSheetParser(file, limits).Run();
}
