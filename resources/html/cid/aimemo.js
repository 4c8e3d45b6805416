// The AI memo page (861).
function funcShow_AiMemoInfo(cidSizeFlag, isInit, alarmType, sameAlarmCount, callTime, calleePhoneNo,
                             isCallerInfoIcon, name, phoneNo, company, team, title, isCallLog_AIMemoBtn,
                             isAiMemoSyncRecord) {
    Cid.setSize(cidSizeFlag);
    if (isInit === 1)
        Cid.fillInfo(callTime, '(수신) ', calleePhoneNo, isCallerInfoIcon, name, phoneNo, company, team, title);
    if (isAiMemoSyncRecord === 1) {
        Cid.show('btnCallLogAIMemo', isCallLog_AIMemoBtn === 1);
        Cid.show('btnAiMemo', true);
        Cid.setText('aiPanelText', 'AI메모\n도착했습니다');
    }
}
