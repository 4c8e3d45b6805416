/*
 * Holds the list of events accepted from the caller popup pages. It is built once, on the first
 * call, and later calls return a reference to the same list.
 */
#include "cid_html_events.h"

const std::vector<BridgeEventRule> &CidHtmlPageEvents()
{
    static const std::vector<BridgeEventRule> kEvents = [] {
        std::vector<BridgeEventRule> events;
        for (const char *id :
             {"btnCloseBtn", "btnCallStatus_normalBtn", "btnCallMemo_listBtn", "btnCallMemo_leftBtn",
              "btnCallMemo_rightBtn", "btnAddressBtn", "btnCallStartBtn", "btnMessageSendBtn", "btnCallMemoBtn",
              "btnMessageListBtn", "btnMessagePreviewBtn", "imgMmsIconImg", "btnRecordStartBtn", "btnCallLogRecord",
              "btnCallLogAIMemo", "btnCallLogAIMemoRow", "btnAiMemo", "btnCallExtend", "btnCallEnd"})
            events.push_back({id, false, {}});
        // Added apart from the button ids because it reports a press on the drag area; its rule
        // has the same form.
        events.push_back({kCidDragEvent, false, {}});
        return events;
    }();
    return kEvents;
}
