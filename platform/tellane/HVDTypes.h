// The typed views of a result object, named after the interfaces through
// which the program reads the control's answers. They add nothing to
// HVDObject but the type name; HVDAs<T> is "ask the element for the typed
// interface of its kind", and gives nothing when the element is of another
// kind (the caller then leaves the element out).
#pragma once

#include "HVDObject.h"

#include <optional>
#include <string_view>
#include <utility>

#define HALVICK_HVD_TYPE(Name)                                                                                         \
    class Name : public HVDObject {                                                                                    \
    public:                                                                                                            \
        static constexpr std::string_view kTypeName = #Name;                                                           \
        Name() : HVDObject(std::string(kTypeName)) {}                                                                  \
        explicit Name(const HVDObject &obj) : HVDObject(obj) {}                                                        \
        explicit Name(HVDObject &&obj) : HVDObject(std::move(obj)) {}                                                  \
    }

HALVICK_HVD_TYPE(HVDUserPhoneData);
HALVICK_HVD_TYPE(HVDCallData);
HALVICK_HVD_TYPE(HVDSmsData);
HALVICK_HVD_TYPE(HVDAddressData);
HALVICK_HVD_TYPE(HVDAddressGroupData);
HALVICK_HVD_TYPE(HVDCallMemoData);
HALVICK_HVD_TYPE(HVDMmsData);
HALVICK_HVD_TYPE(HVDRecordData);
HALVICK_HVD_TYPE(HVDRecordTextData);
HALVICK_HVD_TYPE(HVDRTSummary);
HALVICK_HVD_TYPE(HVDRecvPhoneData);
HALVICK_HVD_TYPE(HVDValueData);

#undef HALVICK_HVD_TYPE

template <class T> std::optional<T> HVDAs(const HVDObject &obj)
{
    if (obj.TypeName() != T::kTypeName)
        return std::nullopt;
    return T(obj);
}
