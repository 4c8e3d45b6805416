// The received message page (703).
function funcShow_MessageInfo(cidSizeFlag, messageTime, message, calleePhoneNo, name, phoneNo, company, team,
                              title) {
    Cid.setSize(cidSizeFlag);
    Cid.fillInfo(messageTime, '(수신) ', calleePhoneNo, 0, name, phoneNo, company, team, title);
    Cid.setText('messageText', message);
}

function funcShowMmsIcon() { Cid.show('imgMmsIconImg', true); }
