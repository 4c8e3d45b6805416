/*
 * Holds the table of importable fields, built on first use and shared by reference. A position in
 * it serves as the field number throughout Step 1, which reaches the name, group, phones and
 * birthday type by fixed positions, so rows cannot be reordered here alone.
 */
#include "import_fields.h"

#include "import_records.h"

const std::array<ImportField, kFieldCount> &ImportFields()
{
    static const std::array<ImportField, kFieldCount> fields = {{
        {"성명", kName, 30, false},
        {"그룹", kFieldGroup, 30, false},
        {"휴대폰 전화번호", kMobile, 13, true},
        {"사무실 전화번호", kOffice, 13, true},
        {"집 전화번호", kHome, 13, true},
        {"팩스 전화번호", kFax, 13, true},
        {"회사명", kCompany, 100, false},
        {"부서", kTeam, 100, false},
        {"직책", kTitle, 50, false},
        {"담당업무", kBusiness, 100, false},
        {"우편번호", kZipCode, 6, true},
        {"주소", kAddress, 100, false},
        {"이메일", kEMail, 100, false},
        {"인물메모", kMemo, 256, false},
        {"생년월일", kBirthday, 8, true},
        {"양(1)/음(0)", kFieldBirthdayType, 0, false},
        {"인맥분류", kRelatedName, 50, false},
        {"만난상황", kHowKnow, 256, false},
        {"추천인", kRecommender, 100, false},
        {"관심사", kFavority, 256, false},
    }};
    return fields;
}

// Compares names exactly: "휴대폰 전화번호" gives 2, the same text with a trailing space gives -1.
int ImportFieldIndex(const std::string &name)
{
    for (int i = 0; i < kFieldCount; ++i)
        if (name == ImportFields()[i].name)
            return i;
    return -1;
}

bool IsUnmappedTitle(const std::string &title)
{
    return title == kNoFieldName;
}
