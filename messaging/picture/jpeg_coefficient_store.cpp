#include "jpeg_coefficient_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <jerror.h>

struct JpegCoefficientStore::Array {
    JDIMENSION blocksPerRow = 0;
    JDIMENSION rows = 0;
    JDIMENSION maxAccess = 0;
    std::uint64_t offset = 0; // where its first row lies in the file
    // maxAccess rows of blocks, 64 coefficients each.
    std::vector<JCOEF> coefficients;
    JBLOCK *Window() { return reinterpret_cast<JBLOCK *>(coefficients.data()); }
    std::vector<JBLOCKROW> rowPointers;
    std::vector<JCOEF> averages; // one row's first coefficients on their way to or from the file
    JDIMENSION windowStart = 0;
    JDIMENSION windowRows = 0;
    bool dirty = false;
};

namespace {

constexpr std::size_t kBlockBytes = sizeof(JBLOCK);

// Runs a positioned read or write until all n bytes have gone through it.
template <class Io> bool Whole(std::size_t n, std::uint64_t at, const Io &io)
{
    for (std::size_t done = 0; done < n;) {
        const ssize_t moved = io(done, n - done, static_cast<off_t>(at + done));
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

bool WriteAll(int fd, const void *data, std::size_t n, std::uint64_t at)
{
    const auto *p = static_cast<const char *>(data);
    return Whole(n, at, [&](std::size_t done, std::size_t left, off_t to) { return ::pwrite(fd, p + done, left, to); });
}

bool ReadAll(int fd, void *data, std::size_t n, std::uint64_t at)
{
    auto *p = static_cast<char *>(data);
    return Whole(n, at,
                 [&](std::size_t done, std::size_t left, off_t from) { return ::pread(fd, p + done, left, from); });
}

JpegCoefficientStore *StoreOf(j_common_ptr cinfo)
{
    return static_cast<JpegCoefficientStore *>(cinfo->client_data);
}

} // namespace

JpegCoefficientStore::JpegCoefficientStore(std::string scratchFolder) : m_strFolder(std::move(scratchFolder)) {}

JpegCoefficientStore::~JpegCoefficientStore() = default;

void JpegCoefficientStore::Attach(j_decompress_ptr cinfo, bool averagesOnly)
{
    m_bAveragesOnly = averagesOnly;
    cinfo->client_data = this;
    m_libraryRealize = cinfo->mem->realize_virt_arrays;
    cinfo->mem->request_virt_barray = &JpegCoefficientStore::Request;
    cinfo->mem->realize_virt_arrays = &JpegCoefficientStore::Realize;
    cinfo->mem->access_virt_barray = &JpegCoefficientStore::Access;
}

// The callbacks below end in the library's error exit, which jumps out of
// them: they own nothing that needs destroying when they call it.
jvirt_barray_ptr JpegCoefficientStore::Request(j_common_ptr cinfo, int, boolean, JDIMENSION blocksPerRow,
                                               JDIMENSION rows, JDIMENSION maxAccess)
{
    JpegCoefficientStore *store = StoreOf(cinfo);
    if (blocksPerRow == 0 || rows == 0 || maxAccess == 0)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    store->m_arrays.push_back(std::make_unique<Array>());
    Array &array = *store->m_arrays.back();
    array.blocksPerRow = blocksPerRow;
    array.rows = rows;
    // The decoder asks for room to look a few rows around; a short picture
    // has fewer.
    array.maxAccess = std::min(maxAccess, rows);
    return reinterpret_cast<jvirt_barray_ptr>(&array);
}

void JpegCoefficientStore::Realize(j_common_ptr cinfo)
{
    JpegCoefficientStore *store = StoreOf(cinfo);
    // Arrays of samples, should the library ask for any, stay its own.
    store->m_libraryRealize(cinfo);
    if (store->m_arrays.empty() || store->Fd() >= 0)
        return;
    const std::uint64_t perBlock = store->m_bAveragesOnly ? sizeof(JCOEF) : kBlockBytes;
    std::uint64_t bytes = 0;
    for (const std::unique_ptr<Array> &a : store->m_arrays) {
        a->offset = bytes;
        bytes += std::uint64_t{a->blocksPerRow} * a->rows * perBlock;
        // The rows the decoder works on at once: a few block rows, whatever the picture's height.
        a->coefficients.resize(std::size_t{a->blocksPerRow} * a->maxAccess * DCTSIZE2);
        a->rowPointers.resize(a->maxAccess);
        if (store->m_bAveragesOnly)
            a->averages.resize(a->blocksPerRow);
    }
    store->m_nFileBytes = bytes;
    if (!store->Open())
        ERREXIT(cinfo, JERR_TFILE_CREATE);
}

bool JpegCoefficientStore::Open()
{
    // A file without a name, which goes with its descriptor however the
    // program ends; where the file system has none, one whose name goes at
    // once.
    int fd = ::open(m_strFolder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string name = m_strFolder + "/.decode-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        ::unlink(name.c_str());
    }
    m_file.emplace(fd);
    // Unwritten parts read as zeros, as the library's own arrays start.
    return ::ftruncate(fd, static_cast<off_t>(m_nFileBytes)) == 0;
}

bool JpegCoefficientStore::WriteBack(Array &array)
{
    if (!array.dirty)
        return true;
    array.dirty = false;
    const std::size_t rowBlocks = array.blocksPerRow;
    for (JDIMENSION r = 0; r < array.windowRows; ++r) {
        const JBLOCK *blocks = array.Window() + std::size_t{r} * rowBlocks;
        const std::uint64_t row = array.windowStart + r;
        if (m_bAveragesOnly) {
            for (std::size_t b = 0; b < rowBlocks; ++b)
                array.averages[b] = blocks[b][0];
            if (!WriteAll(Fd(), array.averages.data(), rowBlocks * sizeof(JCOEF),
                          array.offset + row * rowBlocks * sizeof(JCOEF)))
                return false;
        } else if (!WriteAll(Fd(), blocks, rowBlocks * kBlockBytes, array.offset + row * rowBlocks * kBlockBytes)) {
            return false;
        }
    }
    return true;
}

bool JpegCoefficientStore::Load(Array &array, JDIMENSION startRow, JDIMENSION rows)
{
    const std::size_t rowBlocks = array.blocksPerRow;
    array.windowStart = startRow;
    array.windowRows = rows;
    if (!m_bAveragesOnly)
        return ReadAll(Fd(), array.Window(), rows * rowBlocks * kBlockBytes,
                       array.offset + std::uint64_t{startRow} * rowBlocks * kBlockBytes);
    std::memset(static_cast<void *>(array.Window()), 0, rows * rowBlocks * kBlockBytes);
    for (JDIMENSION r = 0; r < rows; ++r) {
        if (!ReadAll(Fd(), array.averages.data(), rowBlocks * sizeof(JCOEF),
                     array.offset + (std::uint64_t{startRow} + r) * rowBlocks * sizeof(JCOEF)))
            return false;
        JBLOCK *blocks = array.Window() + std::size_t{r} * rowBlocks;
        for (std::size_t b = 0; b < rowBlocks; ++b)
            blocks[b][0] = array.averages[b];
    }
    return true;
}

JBLOCKARRAY JpegCoefficientStore::Access(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION startRow,
                                         JDIMENSION rows, boolean writable)
{
    JpegCoefficientStore *store = StoreOf(cinfo);
    Array &array = *reinterpret_cast<Array *>(handle);
    if (store->Fd() < 0 || rows == 0 || rows > array.maxAccess || startRow > array.rows - rows)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    // Where only the averages are kept, a scan of the other coefficients is
    // decoded into a window that goes nowhere: the file is neither read nor
    // written for it, and the window holds nothing of the file afterwards.
    const bool discarded = store->m_bAveragesOnly && writable && reinterpret_cast<j_decompress_ptr>(cinfo)->Ss > 0;
    if (discarded) {
        if (!store->WriteBack(array))
            ERREXIT(cinfo, JERR_TFILE_WRITE);
        array.windowRows = 0;
    } else if (startRow != array.windowStart || rows != array.windowRows) {
        if (!store->WriteBack(array))
            ERREXIT(cinfo, JERR_TFILE_WRITE);
        if (!store->Load(array, startRow, rows))
            ERREXIT(cinfo, JERR_TFILE_READ);
    }
    if (writable && !discarded)
        array.dirty = true;
    for (JDIMENSION r = 0; r < rows; ++r)
        array.rowPointers[r] = array.Window() + std::size_t{r} * array.blocksPerRow;
    return array.rowPointers.data();
}
