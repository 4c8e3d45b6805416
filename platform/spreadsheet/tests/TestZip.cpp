/*
 * Writes zip archives through minizip and builds the parts of a small workbook to put in them.
 * Members held in memory are deflated here and stored raw, which lets their headers declare a size
 * of the caller's choosing. A produced member is instead compressed by minizip as its pieces
 * arrive, in a second pass over the archive that the first overload has already written and
 * closed.
 */
#include "TestZip.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <memory>

namespace {

// Closes the archive on the early returns. The normal end releases the pointer and calls zipClose
// itself, so that its result is checked and the archive is not closed twice.
struct ZipCloser {
    void operator()(void *zip) const { zipClose(zip, nullptr); }
};

std::string RawDeflate(const std::string &data)
{
    z_stream stream{};
    // Negative window bits give a bare deflate stream without the zlib header and checksum, which
    // is the form a zip member holds.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream;
    // total_out then gives the real length.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

bool WriteTestZip(const std::filesystem::path &file, const std::vector<TestZipMember> &members)
{
    std::unique_ptr<void, ZipCloser> zip(zipOpen64(file.c_str(), APPEND_STATUS_CREATE));
    if (!zip)
        return false;
    for (const TestZipMember &member : members) {
        const std::string packed = RawDeflate(member.data);
        zip_fileinfo info{};
        // The last argument, 1, selects raw mode: minizip stores the bytes as given and takes the
        // uncompressed size and CRC from the closing call.
        if (zipOpenNewFileInZip2(zip.get(), member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_BEST_COMPRESSION, 1) != ZIP_OK ||
            zipWriteInFileInZip(zip.get(), packed.data(), static_cast<unsigned>(packed.size())) != ZIP_OK)
            return false;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(member.data.data()), member.data.size());
        // Only the size can be false; the CRC is that of the real data.
        if (zipCloseFileInZipRaw(zip.get(), member.declaredSize.value_or(member.data.size()), crc) != ZIP_OK)
            return false;
    }
    return zipClose(zip.release(), nullptr) == ZIP_OK;
}

bool WriteTestZip(const std::filesystem::path &file, const std::vector<TestZipMember> &members,
                  const TestZipProducedMember &produced)
{
    std::vector<TestZipMember> others;
    // A member with the produced one's name is left out beforehand, since the second pass can only
    // append and the archive would hold the name twice.
    for (const TestZipMember &member : members) {
        if (member.name != produced.name)
            others.push_back(member);
    }
    if (!WriteTestZip(file, others))
        return false;
    std::unique_ptr<void, ZipCloser> zip(zipOpen64(file.c_str(), APPEND_STATUS_ADDINZIP));
    zip_fileinfo info{};
    if (!zip || zipOpenNewFileInZip(zip.get(), produced.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_BEST_SPEED) != ZIP_OK)
        return false;
    bool written = true;
    std::string pending;
    // After a failed write, nothing more is written but pending is still cleared, so memory stays
    // bounded while produce runs to its end.
    const auto flush = [&] {
        written =
            written && zipWriteInFileInZip(zip.get(), pending.data(), static_cast<unsigned>(pending.size())) == ZIP_OK;
        pending.clear();
    };
    produced.produce([&](std::string_view piece) {
        pending.append(piece);
        // Small pieces are gathered into about 1 MiB before each write; pending exceeds that by
        // less than the last piece.
        if (pending.size() >= (1u << 20))
            flush();
    });
    // Writes what remained below the threshold.
    flush();
    // The member must be closed before the archive. If an earlier step fails, release is not
    // reached and ZipCloser closes the archive.
    return written && zipCloseFileInZip(zip.get()) == ZIP_OK && zipClose(zip.release(), nullptr) == ZIP_OK;
}

// The arguments are placed in the XML unescaped, so they must be well-formed fragments: rows for
// the sheet, items for the strings. An empty optional argument leaves out both the part and its
// relationship.
std::vector<TestZipMember> TestWorkbook(const std::string &sheetData, const std::string &sharedStrings,
                                        const std::string &styles)
{
    // Starts with a space so that it can follow a tag name directly.
    const std::string ns = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
                           R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // rId1 must match the r:id of the sheet in xl/workbook.xml below. Targets without a leading
    // slash are relative to xl/, while the shared strings' target is given from the package root.
    std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                       R"(<Relationship Id="rId1" Type=")" +
                       rel + R"(worksheet" Target="worksheets/sheet1.xml"/>)";
    if (!sharedStrings.empty())
        rels += R"(<Relationship Id="rId2" Type=")" + rel + R"(sharedStrings" Target="/xl/sharedStrings.xml"/>)";
    if (!styles.empty())
        rels += R"(<Relationship Id="rId3" Type=")" + rel + R"(styles" Target="styles.xml"/>)";
    rels += "</Relationships>";
    std::vector<TestZipMember> members = {
        {"xl/workbook.xml",
         "<workbook" + ns + R"(><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)",
         {}},
        {"xl/_rels/workbook.xml.rels", rels, {}},
        {"xl/worksheets/sheet1.xml", "<worksheet" + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>", {}},
    };
    if (!sharedStrings.empty())
        members.push_back({"xl/sharedStrings.xml", "<sst" + ns + ">" + sharedStrings + "</sst>", {}});
    if (!styles.empty())
        members.push_back({"xl/styles.xml", "<styleSheet" + ns + ">" + styles + "</styleSheet>", {}});
    return members;
}
