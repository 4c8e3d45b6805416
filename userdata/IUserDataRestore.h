// The restore of one kind of backed-up data from its decrypted file into
// the local tables. Each returns 0 on success or a small negative code for
// the step that failed.
#pragma once

#include <string>

class IUserDataRestore {
public:
    virtual ~IUserDataRestore() = default;
    virtual int Import_PriAddress(const std::string &strUserId, const std::string &path) = 0;
    virtual int Import_PriCallMemo(const std::string &path) = 0;
    virtual int Import_TodoMemo(const std::string &path) = 0;
};
