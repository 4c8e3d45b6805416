// The preparation's codec over the project's own readers: the picture is
// decoded straight at the size it is sent at (picture_reader.h) and encoded
// with libjpeg. No wx here.
#pragma once

#include "mms_picture.h"
#include "picture_input.h"
#include "picture_reader.h"

#include <memory>
#include <optional>

class MmsPictureCodec : public IMmsPictureCodec {
public:
    // scratchFolder takes the decoder's working file where it needs one (the
    // preparation gives its own folder of prepared pictures).
    explicit MmsPictureCodec(std::string scratchFolder);

    bool Load(const std::string &path, const PictureLayout &layout) override;
    PictureSize Size() const override;
    MmsDecodeResult Decode(PictureSize size) override;
    std::optional<std::string> EncodeJpeg(int quality) override;
    std::string Failure() const override { return m_strFailure; }

private:
    std::string m_strScratch;
    std::unique_ptr<PictureInput> m_input;
    std::unique_ptr<PictureReader> m_reader;
    std::optional<RgbPicture> m_picture;
    PictureSize m_size;
    std::string m_strFailure;
};
