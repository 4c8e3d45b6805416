/*
 * Maps each backup result to the kind of box and its text, leaving the showing to the caller.
 */
#include "backup_now_reaction.h"

BackupNowReaction ReactToBackupNow(int nResult)
{
    using Kind = BackupNowReaction::Kind;
    switch (nResult) {
    case 0:
        return {Kind::Inform, "서버에 저장하였습니다.\n(저장된 데이터는 '가져오기'를 이용하여 다시 불러올 수 있습니다)"};
    case 1:
        return {Kind::AskToConsent,
                "서버에 '데이터 자동 저장' 동의한 경우에만 이 메뉴를 사용할 수 있습니다.\n'데이터 자동 저장' 동의는 "
                "'옵션' 메뉴에서 설정할 수 있습니다.\n\n'데이터 자동 저장' 동의를 설정하겠습니까?"};
    case 2:
        return {Kind::Inform, "현재, 서비스 사용량 증가로 이 메뉴를 잠시 사용할 수 없습니다.\n사용을 원하시면 잠시 후에 "
                              "다시 로그인하여 사용하십시오.\n불편을 드려 죄송합니다."};
    case 11:
        return {Kind::Inform, "데이터 변경이 없거나 이미 서버에 저장된 상태입니다."};
    default:
        // Failures and unlisted codes land here; the default kind, Nothing, keeps the window
        // silent.
        return {};
    }
}
