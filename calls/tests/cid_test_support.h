// A manager with fake popup windows over a fresh database, for the
// decision tests: each fake records what the manager asked of it.
#pragma once

#include "CCidManagerCore.h"
#include "CProgramUserOptData.h"
#include "CQDBManager.h"
#include "daily_log.h"

#include <map>
#include <string>

struct FakeCidView : ICidPopupView {
    explicit FakeCidView(CidPopupData &d) : data(d) {}
    void SetCidStyle(int s, int t, int v) override
    {
        sizeIndex = s;
        titleIndex = t;
        iconVariant = v;
        ++styleCount;
    }
    // Leaves styleCount alone, so a change of size only can be told from a full restyle.
    void SetCidSize(int s) override { sizeIndex = s; }
    void LayoutCidWindow() override { ++layoutCount; }
    void ShowCidInfo() override { ++showInfoCount; }
    void ShowAt(CidPoint at, CidSize size) override
    {
        pos = at;
        this->size = size;
        visible = true;
    }
    // Records visibility only; the stacking order among views is not kept.
    void BringToTop() override { visible = true; }
    bool IsVisible() const override { return visible; }
    CidPoint GetPosition() const override { return pos; }
    void SetRecordButton(int n) override { recordButton = n; }
    void StartRecordingGif() override { marker = true; }
    void StopRecordingGif() override { marker = false; }
    void ShowCallEndNotice(int, int) override { ++endNoticeCount; }
    void SetCallEndTime(int, int) override {}
    void DisableCallExtend() override { extendDisabled = true; }
    void HideNormalStateButton() override { normalStateHidden = true; }

    CidPopupData &data;
    // The indexes start at -1, so a test can tell "never set" from a real index 0.
    int sizeIndex = -1, titleIndex = -1, iconVariant = -1, styleCount = 0, layoutCount = 0, showInfoCount = 0;
    CidPoint pos;
    CidSize size;
    bool visible = false;
    int recordButton = -1;
    bool marker = false;
    int endNoticeCount = 0;
    bool extendDisabled = false;
    bool normalStateHidden = false;
};

class FakeCidHost : public ICidManagerHost {
public:
    const CProgramUserOptData &GetOptions() const override { return options; }
    std::optional<CidLineInfo> GetUserPhoneInfo(const std::string &number) const override
    {
        // A number missing from the map gives nullopt, which is how a test presents a number that
        // is not one of the user's lines.
        const auto it = lines.find(number);
        return it == lines.end() ? std::nullopt : std::optional<CidLineInfo>(it->second);
    }
    std::unique_ptr<ICidPopupView> CreateCidPopup(CidPopupData &data) override
    {
        return std::make_unique<FakeCidView>(data);
    }
    CidRect GetWorkArea() const override { return workArea; }
    std::chrono::system_clock::time_point Now() const override { return now; }
    uint64_t GetWorkingSetSize() const override
    {
        ++workingSetReads;
        return workingSet;
    }
    void TrimWorkingSet() override { ++trims; }

    CProgramUserOptData options;
    uint64_t workingSet = 0;
    // Mutable because the read is counted inside a const method.
    mutable int workingSetReads = 0;
    int trims = 0;
    std::map<std::string, CidLineInfo> lines;
    CidRect workArea{0, 0, 1920, 1040};
    // Taken once at construction and then stands still; time passes for the manager only when a
    // test changes this field.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};
