// One guide item of the kind-guide page: its situation title, phrase and
// icon, the cue texts it shows while empty, the phrase's byte limit and how
// it writes itself into the options record.
#pragma once

#include <string>

class CProgramUserOptData;
class IOptionsPrompt;

// A box's text and whether it shows the example (cue) in place of the user's.
struct CueText {
    std::string text;
    bool cue = false;
};

class GuideItemModel {
public:
    static constexpr int kSituationLimit = 20;
    static constexpr int kGreetingPhraseLimit = 60;
    static constexpr int kPhraseLimit = 100;

    GuideItemModel(int index, bool isNew) : m_nIndex(index), m_bNew(isNew) {}

    // Fills the boxes from the record's entry of this index, or the cues.
    void LoadFromOptData(const CProgramUserOptData &record);

    int Index() const { return m_nIndex; }
    void DecrementIndex() { --m_nIndex; }
    bool IsNew() const { return m_bNew; }

    // -1 until the first value; true when the value changed.
    bool SetEnabled(int enabled);
    int Enabled() const { return m_nEnabled; }
    bool IsEnabled() const { return m_nEnabled == 1; }
    bool HasSituationBox() const { return m_nIndex > 0; }
    bool HasIntervalList() const { return m_nIndex == 1; }
    bool HasRemoveButton() const { return m_nIndex > 3; }

    const CueText &Situation() const { return m_situation; }
    const CueText &Phrase() const { return m_phrase; }
    const std::string &IconKey() const { return m_strIconKey; }
    void SetIconKey(const std::string &key) { m_strIconKey = key; }
    std::string SituationCueText() const;
    std::string PhraseCueText() const;
    int PhraseLimit() const { return m_nIndex == 0 ? kGreetingPhraseLimit : kPhraseLimit; }

    // Typing. The phrase comes back as the box must show it: the last text
    // within the limit when the new one is too long.
    void OnSituationChanged(const std::string &text);
    std::string OnPhraseChanged(const std::string &text);
    // Focus: a box that shows its cue is emptied; a box left empty shows
    // its cue again.
    void OnSituationFocus();
    void OnPhraseFocus();
    void OnSituationBlur(const std::string &text);
    void OnPhraseBlur(const std::string &text);
    // The phrase as the box displays it, line by line.
    void SetDisplayedPhrase(const std::string &text);

    // 0, 1, 2 for 3, 4, 5 seconds; -1 for none.
    int IntervalSelection() const { return m_nIntervalSel; }
    void SetIntervalSelection(int selection) { m_nIntervalSel = selection; }

    // False, with the message shown, while a needed box shows its cue.
    bool SaveToOptData(CProgramUserOptData &record, IOptionsPrompt &prompt) const;

private:
    int m_nIndex;
    bool m_bNew;
    int m_nEnabled = -1;
    CueText m_situation;
    CueText m_phrase;
    std::string m_strLastPhrase;
    std::string m_strIconKey;
    int m_nIntervalSel = -1;
};
