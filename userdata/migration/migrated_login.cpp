/*
 * Compares a migrated login with the stored one to choose what happens to it, and words the
 * question for the undecided case.
 */
#include "migrated_login.h"

#include "daily_log.h"

MigratedLoginAction DecideMigratedLogin(const std::string &strMigUserID, const std::string &strMigPassword,
                                        const std::string &strDbUserID, const std::string &strDbPassword)
{
    if (strMigUserID.empty() || strMigPassword.empty())
        return MigratedLoginAction::Keep;
    if (strDbUserID.empty())
        return MigratedLoginAction::TakeOver;
    // A different identifier matters only with a password saved beside it: "cur" without one is
    // taken over unasked, and so is the same identifier with one.
    if (!strDbPassword.empty() && strDbUserID != strMigUserID)
        return MigratedLoginAction::Ask;
    return MigratedLoginAction::TakeOver;
}

std::string MigratedLoginQuestion(const std::string &strDbUserID, const std::string &strMigUserID)
{
    return StringFormat("현재 %s 계정으로 자동로그인 설정(로그인 암호 저장)된 상태입니다.\n현재 자동로그인 설정 대신 이전 "
                        "프로그램에서 사용하던 자동로그인 %s 계정과 암호로 변경하여 로그인 하겠습니까?\n\n[예]   이전 "
                        "프로그램 계정(%s)으로 자동로그인.\n[아니오] 현재 프로그램 계정(%s)으로 자동로그인.",
                        strDbUserID.c_str(), strMigUserID.c_str(), strMigUserID.c_str(), strDbUserID.c_str());
}
