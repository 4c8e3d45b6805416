// The state menu of one line on the call-settings page: which forwarding
// targets it offers, its items and sub-menus with their command ids, and
// what a chosen command asks for.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kRegisteredForwardSlots = 10;
using RegisteredForwardNumbers = std::array<std::string, kRegisteredForwardSlots>;

// Commands of the menu: the five main items from 32816, the forwarding
// sub-menu from 32826 and the unanswered one from 32836, ten ids each.
inline constexpr unsigned kCallSettingCmdFirst = 32816;
inline constexpr unsigned kCallSettingCmdForwardFirst = 32826;
inline constexpr unsigned kCallSettingCmdUnansweredFirst = 32836;
// At most this many targets, so the sub-menus' ids never reach the next range.
inline constexpr int kCallSettingMaxTargets = 10;

struct CallSettingMenuItem {
    std::string text;
    unsigned id = 0; // 0: the item opens `sub`
    bool checked = false;
    std::vector<CallSettingMenuItem> sub;
};

struct CallSettingMenu {
    // Digits of the offered targets, the line's own target first.
    std::vector<std::string> targets;
    std::vector<CallSettingMenuItem> items;
};

// lineForward: the line's forwarding number (any form); lineState its state.
CallSettingMenu BuildCallSettingMenu(const std::string &lineForward, int lineState,
                                     const RegisteredForwardNumbers &registered);

enum class CallSettingAction {
    SetState,    // request `state` with `forward`
    AiMemo,      // only the message that AI memo is set elsewhere
    NoTarget,    // the target is not among the offered ones
};

struct CallSettingChoice {
    CallSettingAction action = CallSettingAction::SetState;
    int state = 0;
    int targetIndex = -1; // -1: the line's current forwarding number
    std::string forward;  // the number to send
};

// What a command of the menu asks for; nullopt outside 32816..33000.
std::optional<CallSettingChoice> DecodeCallSettingCommand(unsigned id, const std::vector<std::string> &targets,
                                                          const std::string &lineForward);

// The caption of a line row's button for its state.
std::string CallSettingStateCaption(int state, const std::string &forward);

// Texts of the page's messages; the line in display form.
std::string CallSettingAiMemoText();
std::string CallSettingNoTargetText(const std::string &lineDisplay);
std::string CallSettingFailureText(const std::string &lineDisplay, int nRet, int nDetail);
// The service accepted the request but the line read again differs: its
// state (stateDiffers) or, for the forwarding states, its target.
std::string CallSettingMismatchText(const std::string &lineDisplay, int requestedState, bool stateDiffers);
