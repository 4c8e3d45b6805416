/*
 * Holds the state of one guide item between its boxes and the options record. LoadFromOptData
 * fills it, the change, focus and blur handlers keep text and cue flag in step with typing, and
 * SaveToOptData checks and writes it. The cue flag, not the text, decides whether the user has
 * entered something. Index 0 is the greeting, without a situation, and index 1 also carries the
 * call-step interval.
 */
#include "guide_item_model.h"

#include "CProgramUserOptData.h"
#include "IOptionsHost.h"
#include "cp949.h"
#include "guide_icons.h"

#include <memory>
#include <vector>

namespace {

using List = std::unique_ptr<std::vector<std::string>>;

// The entry of the index, when it is there and not empty.
const std::string *Entry(const List &list, int index)
{
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size() || (*list)[index].empty())
        return nullptr;
    return &(*list)[index];
}

// An index past the end is appended without padding, so the text lands at its index only when the
// entries before it exist; saving the items in ascending order from 0 ensures that.
void SetEntry(List &list, int index, const std::string &text)
{
    if (!list)
        list = std::make_unique<std::vector<std::string>>();
    if (static_cast<size_t>(index) < list->size())
        (*list)[index] = text;
    else
        list->push_back(text);
}

const char *kIncomplete = "상황 혹은 멘트를 모두 입력해 주세요.";

} // namespace

std::string GuideItemModel::SituationCueText() const
{
    return m_nIndex == 0 ? "" : "상황을 입력해주세요.";
}

std::string GuideItemModel::PhraseCueText() const
{
    return m_nIndex == 0 ? "인사멘트를 입력해주세요.\t(최대 60byte/한글 30자)"
                         : "상황별 안내멘트를\r\n입력해 주세요.\r\n(최대 100byte/한글 50자)";
}

void GuideItemModel::LoadFromOptData(const CProgramUserOptData &record)
{
    const std::string *situation = m_bNew ? nullptr : Entry(record.m_pArrCustomGuide, m_nIndex);
    m_situation = situation ? CueText{*situation, false} : CueText{SituationCueText(), true};
    const std::string *phrase = m_bNew ? nullptr : Entry(record.m_pArrCustomMent, m_nIndex);
    m_phrase = phrase ? CueText{*phrase, false} : CueText{PhraseCueText(), true};
    // With a cue shown the fallback is empty, so a first input that is too long does not bring the
    // example back as the user's text.
    m_strLastPhrase = m_phrase.cue ? "" : m_phrase.text;
    const std::string *icon = m_bNew ? nullptr : Entry(record.m_pArrCustomImage, m_nIndex);
    m_strIconKey = icon ? *icon : std::string(kDefaultGuideIconKey);
    if (HasIntervalList()) {
        // Stored 3, 4 or 5 becomes selection 0, 1 or 2; a stored 7 gives 4, which is out of range
        // and selects nothing.
        const int sel = record.m_nCallStepInterval - 3;
        m_nIntervalSel = sel >= 0 && sel <= 2 ? sel : -1;
    }
}

bool GuideItemModel::SetEnabled(int enabled)
{
    if (enabled == m_nEnabled)
        return false;
    m_nEnabled = enabled;
    return true;
}

void GuideItemModel::OnSituationChanged(const std::string &text)
{
    m_situation = {text, false};
}

std::string GuideItemModel::OnPhraseChanged(const std::string &text)
{
    m_phrase.cue = false;
    // The limit counts CP949 bytes, where a Hangul syllable takes two: 30 syllables just fill the
    // greeting's 60.
    if (Cp949ByteLength(text) > static_cast<size_t>(PhraseLimit())) {
        m_phrase.text = m_strLastPhrase;
        return m_strLastPhrase;
    }
    m_phrase.text = text;
    m_strLastPhrase = text;
    return text;
}

void GuideItemModel::OnSituationFocus()
{
    // The cue flag stays set until something is typed, so a box that was only focused still counts
    // as not filled in.
    if (m_situation.cue)
        m_situation.text.clear();
}

void GuideItemModel::OnPhraseFocus()
{
    if (m_phrase.cue)
        m_phrase.text.clear();
}

void GuideItemModel::OnSituationBlur(const std::string &text)
{
    m_situation = text.empty() ? CueText{SituationCueText(), true} : CueText{text, m_situation.cue};
}

void GuideItemModel::OnPhraseBlur(const std::string &text)
{
    if (text.empty())
        m_phrase = {PhraseCueText(), true};
}

void GuideItemModel::SetDisplayedPhrase(const std::string &text)
{
    // Without this check the displayed example would be taken over as the user's phrase.
    if (m_phrase.cue)
        return;
    m_phrase.text = text;
    m_strLastPhrase = text;
}

bool GuideItemModel::SaveToOptData(CProgramUserOptData &record, IOptionsPrompt &prompt) const
{
    if (IsEnabled()) {
        if (m_nIndex > 0 && m_situation.cue) {
            prompt.Info(kIncomplete);
            return false;
        }
        if (m_phrase.cue) {
            prompt.Info(m_nIndex == 0 ? "인사멘트를 입력해 주세요." : kIncomplete);
            return false;
        }
        // The greeting has no situation, but its empty entry keeps the three lists aligned by
        // index.
        SetEntry(record.m_pArrCustomGuide, m_nIndex, m_nIndex == 0 ? std::string() : m_situation.text);
        SetEntry(record.m_pArrCustomMent, m_nIndex, m_phrase.text);
        SetEntry(record.m_pArrCustomImage, m_nIndex, m_strIconKey);
    }
    // Written even when the item is disabled; a selection of -1 leaves the record's interval as it
    // was.
    if (HasIntervalList() && m_nIntervalSel >= 0 && m_nIntervalSel <= 2)
        record.m_nCallStepInterval = m_nIntervalSel + 3;
    return true;
}
