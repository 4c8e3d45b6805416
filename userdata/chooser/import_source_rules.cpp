/*
 * Decides whether the server may be chosen and words the refusal. Consent is tested before the
 * service, so a user without it is asked to agree even while the service is off.
 */
#include "import_source_rules.h"

ServerChoice OnServerChoice(const ImportSourceState &state)
{
    if (state.nUseUserDataBackup != 1)
        return ServerChoice::AskConsent;
    return state.bBackupServiceOn ? ServerChoice::Stands : ServerChoice::ServiceBusy;
}

std::string ServerChoiceMessage(ServerChoice choice)
{
    switch (choice) {
    case ServerChoice::ServiceBusy:
        return "현재, 서비스 사용량 증가로 '서버에서 가져오기' 기능을 잠시 사용할 수 없습니다.\n사용을 원하시면 잠시 "
               "후에 다시 로그인하여 사용하십시오.\n불편을 드려 죄송합니다.";
    case ServerChoice::AskConsent:
        return "서버에 '데이터 자동 저장' 동의한 경우에만 가져오기가 가능합니다.\n'데이터 자동 저장' 동의는 '옵션' "
               "메뉴에서 설정할 수 있습니다.\n\n'데이터 자동 저장' 동의를 설정하겠습니까?";
    case ServerChoice::Stands:
        // Nothing to tell: the text stays empty.
        break;
    }
    return {};
}
