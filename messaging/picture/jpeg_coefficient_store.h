// Where a JPEG of several scans (progressive, or one scan a component) keeps
// its coefficients until the last scan has come: libjpeg holds them all in
// memory, two bytes for every sample of the picture at its full size (a
// 12000 by 9000 photo: over 300 MB). The store keeps them in a scratch file
// instead, with only the rows the decoder works on in memory, and keeps only
// each block's first coefficient (its average) when the picture is decoded
// at an eighth of its size, where the others are never used (a scan of only
// the others then neither reads nor writes the file).
// No wx here.
#pragma once

#include "UniqueFd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

class JpegCoefficientStore {
public:
    // The scratch file is made in this folder, unnamed, so it goes with the
    // store whatever happens.
    explicit JpegCoefficientStore(std::string scratchFolder);
    JpegCoefficientStore(const JpegCoefficientStore &) = delete;
    JpegCoefficientStore &operator=(const JpegCoefficientStore &) = delete;
    ~JpegCoefficientStore();

    // Becomes the keeper of the decompressor's whole-picture coefficient
    // arrays (through its memory manager and client_data); before
    // jpeg_start_decompress.
    void Attach(j_decompress_ptr cinfo, bool averagesOnly);

    // Bytes of the scratch file, for the tests.
    std::uint64_t FileBytes() const { return m_nFileBytes; }

private:
    struct Array;

    static jvirt_barray_ptr Request(j_common_ptr cinfo, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION maxAccess);
    static void Realize(j_common_ptr cinfo);
    static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rows,
                              boolean writable);

    bool Open();
    bool WriteBack(Array &array);
    bool Load(Array &array, JDIMENSION startRow, JDIMENSION rows);

    std::string m_strFolder;
    std::optional<fileutil::UniqueFd> m_file;
    int Fd() const { return m_file ? m_file->get() : -1; }
    bool m_bAveragesOnly = false;
    std::uint64_t m_nFileBytes = 0;
    std::vector<std::unique_ptr<Array>> m_arrays;
    void (*m_libraryRealize)(j_common_ptr) = nullptr;
};
