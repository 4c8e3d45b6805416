/*
 * Holds one constant table that ties a skin's resource number to its file name, and looks rows up
 * by either. LoadSkinBitmap turns a number into a name through here and then loads the file by
 * that name. Both lookups walk the table from the top and return a pointer to the first matching
 * row, or null. The table lives as long as the program, so these pointers and the span from
 * AllSkins stay valid, and callers own nothing.
 */
#include "skin_names.h"

#include <array>

namespace {

// The lookups use a row's number and file name. A number of 0 marks a picture that has no resource
// number, such as pwchange_bg_form.png, and several rows may share it; any other number, and each
// name, should stand once, since a lookup stops at its first match and would not reach a second
// row. The array takes its length from the rows, so a new row needs no count changed, but it must
// be written as a SkinInfo like the others for the element type to be deduced.
constexpr std::array kSkins{
    SkinInfo{IDB_LOGIN_BACKGROUND, "login_bg.png", 328, 260, 1},
    SkinInfo{IDB_LOGIN_BTN_LOGIN, "login_btn_login.png", 70, 43, 4},
    SkinInfo{IDB_LOGIN_BTN_JOIN, "login_btn_join.png", 84, 21, 4},
    SkinInfo{IDB_LOGIN_BTN_FIND_PASSWORD, "login_btn_findpw.png", 84, 21, 4},
    SkinInfo{IDB_LOGIN_BTN_HELP, "login_btn_help.png", 44, 21, 4},
    SkinInfo{IDB_LOGIN_BTN_LINE_JOIN, "login_btn_linejoin.png", 51, 16, 4},
    SkinInfo{IDB_LOGIN_BTN_CLOSE, "login_btn_close.png", 16, 16, 4},
    SkinInfo{0, "pwchange_bg_notice.png", 300, 240, 1},
    SkinInfo{0, "pwchange_bg_form.png", 300, 320, 1},
    SkinInfo{IDB_PWCHANGE_BTN_NOW, "pwchange_btn_now.png", 100, 26, 4},
    SkinInfo{IDB_PWCHANGE_BTN_LATER, "pwchange_btn_later.png", 100, 26, 4},
    SkinInfo{IDB_PWCHANGE_BTN_OK, "pwchange_btn_ok.png", 88, 26, 4},
    SkinInfo{IDB_PWCHANGE_BTN_BACK, "pwchange_btn_back.png", 88, 26, 4},
    SkinInfo{IDB_PROGRESS_BACKGROUND, "progress_bg.png", 287, 114, 1},
    SkinInfo{IDB_PROGRESS_BTN_CANCEL, "progress_btn_cancel.png", 61, 21, 4},
    SkinInfo{IDB_PROGRESS_BTN_CLOSE, "progress_btn_close.png", 61, 21, 4},
    SkinInfo{IDB_MAIN_GRIP, "main_grip.png", 20, 20, 1},
    SkinInfo{IDB_MAIN_BTN_HELP, "main_btn_help.png", 55, 20, 4},
    SkinInfo{IDB_MAIN_BTN_OPTIONS, "main_btn_options.png", 40, 20, 4},
    SkinInfo{IDB_MAIN_BTN_LOGOUT, "main_btn_logout.png", 56, 20, 4},
    SkinInfo{IDB_MAIN_BTN_MINIMODE, "main_btn_minimode.png", 20, 20, 4},
    SkinInfo{IDB_MAIN_BTN_MINIMIZE, "main_btn_minimize.png", 20, 20, 4},
    SkinInfo{IDB_MAIN_BTN_CLOSE, "main_btn_close.png", 20, 20, 4},
    SkinInfo{IDB_MAIN_BTN_DIALPAD, "main_btn_dialpad.png", 46, 71, 4},
    SkinInfo{IDB_MAIN_BTN_SMS, "main_btn_sms.png", 46, 70, 4},
    SkinInfo{IDB_MAIN_NOTICE_FRAME, "main_notice_frame.png", 420, 100, 4},
    SkinInfo{IDB_MAIN_BTN_CUSTOMER, "main_btn_customer.png", 132, 16, 4},
    SkinInfo{IDB_MAIN_CONNECT_NOT_IN_USE, "main_connect_notinuse.png", 21, 16, 4},
    SkinInfo{IDB_MAIN_CONNECT_CONNECTED, "main_connect_connected.png", 21, 16, 4},
    SkinInfo{IDB_MAIN_CONNECT_DISCONNECTED, "main_connect_disconnected.png", 21, 16, 4},
    SkinInfo{IDB_MAINAREA_TAB_ADDRESSBOOK, "mainarea_tab_addressbook.png", 69, 64, 4},
    SkinInfo{IDB_MAINAREA_TAB_CALLLOG, "mainarea_tab_calllog.png", 69, 64, 4},
    SkinInfo{IDB_MAINAREA_TAB_SMSLOG, "mainarea_tab_smslog.png", 69, 64, 4},
    SkinInfo{IDB_MAINAREA_TAB_CALLMEMO, "mainarea_tab_callmemo.png", 69, 64, 4},
    SkinInfo{IDB_MAINAREA_TAB_TODOMEMO, "mainarea_tab_todomemo.png", 69, 64, 4},
    SkinInfo{IDB_MAINAREA_BTN_SETTINGS, "mainarea_btn_settings.png", 69, 32, 4},
    SkinInfo{IDB_MAINAREA_BTN_LINESTATE, "mainarea_btn_linestate.png", 69, 32, 4},
    SkinInfo{IDB_MINI_BACKGROUND, "mini_bg.png", 654, 37, 1},
    SkinInfo{IDB_MINI_BTN_PHONE, "mini_btn_phone.png", 62, 17, 4},
    SkinInfo{IDB_MINI_BTN_SMS, "mini_btn_sms.png", 62, 17, 4},
    SkinInfo{IDB_MINI_BTN_ADDRESSBOOK, "mini_btn_addressbook.png", 62, 17, 4},
    SkinInfo{IDB_MINI_BTN_CALLLOG, "mini_btn_calllog.png", 62, 17, 4},
    SkinInfo{IDB_MINI_BTN_SMSLOG, "mini_btn_smslog.png", 62, 17, 4},
    SkinInfo{IDB_MINI_BTN_CALLMEMO, "mini_btn_callmemo.png", 62, 17, 4},
    SkinInfo{IDB_MINI_BTN_TODOMEMO, "mini_btn_todomemo.png", 75, 17, 4},
    SkinInfo{IDB_MINI_BTN_PINNED, "mini_btn_pinned.png", 16, 17, 4},
    SkinInfo{IDB_MINI_BTN_UNPINNED, "mini_btn_unpinned.png", 16, 17, 4},
    SkinInfo{IDB_MINI_BTN_NORMAL, "mini_btn_normal.png", 16, 17, 4},
    SkinInfo{IDB_MINI_BTN_CLOSE, "mini_btn_close.png", 16, 17, 4},
    SkinInfo{IDB_HELP_BTN_CLOSE, "help_btn_close.png", 16, 16, 4},
    SkinInfo{IDB_LAUNCHER_BACKGROUND, "launcher_bg.png", 324, 206, 1},
    SkinInfo{IDB_LAUNCHER_BTN_CANCEL, "launcher_btn_cancel.png", 58, 21, 1},
    SkinInfo{IDB_LAUNCHER_BTN_CANCEL_DOWN, "launcher_btn_cancel_down.png", 58, 21, 1},
    SkinInfo{IDB_LAUNCHER_BTN_CANCEL_FOCUS, "launcher_btn_cancel_focus.png", 58, 21, 1},
    SkinInfo{IDB_HEADER_BG_LEFT, "header_bg_left.png", 36, 21, 1},
    SkinInfo{IDB_HEADER_BG_MIDDLE, "header_bg_middle.png", 10, 21, 1},
    SkinInfo{IDB_HEADER_BG_RIGHT, "header_bg_right.png", 36, 21, 1},
    SkinInfo{IDB_COMBO_MARK_LINE, "combo_mark_line.png", 2, 8, 1},
    SkinInfo{IDB_COMBO_MARK_STATE, "combo_mark_state.png", 26, 12, 1},
    SkinInfo{IDI_MAIN_ICON, "app_icon.png", 32, 32, 1},
    SkinInfo{IDI_TRAY_LOGIN, "tray_login.png", 32, 32, 1},
    SkinInfo{IDI_TRAY_LOGOUT, "tray_logout.png", 32, 32, 1},
    SkinInfo{IDI_LAUNCHER_ICON, "launcher_icon.png", 32, 32, 1},
    SkinInfo{IDB_CALLSET_TAB_LINES, "callset_tab_lines.png", 140, 24, 4},
    SkinInfo{IDB_CALLSET_TAB_NUMBERS, "callset_tab_numbers.png", 140, 24, 4},
    SkinInfo{IDB_CALLSET_BTN_STATE, "callset_btn_state.png", 180, 20, 4},
    SkinInfo{IDB_CALLSET_BTN_SAVE, "callset_btn_save.png", 130, 20, 4},
    SkinInfo{IDB_CALLSET_BTN_STORE, "callset_btn_store.png", 86, 26, 4},
    SkinInfo{IDB_CALLSET_BTN_CHECK_ALL, "callset_btn_check_all.png", 60, 20, 4},
    SkinInfo{IDB_CALLSET_BTN_UNCHECK_ALL, "callset_btn_uncheck_all.png", 60, 20, 4},
    SkinInfo{0, "callset_btn_cancel.png", 86, 26, 4},
    SkinInfo{851, "callclass_mark_851.png", 10, 10, 1},
    SkinInfo{852, "callclass_mark_852.png", 10, 10, 1},
    SkinInfo{853, "callclass_mark_853.png", 10, 10, 1},
    SkinInfo{854, "callclass_mark_854.png", 10, 10, 1},
    SkinInfo{855, "callclass_mark_855.png", 10, 10, 1},
    SkinInfo{856, "callclass_mark_856.png", 10, 10, 1},
    SkinInfo{857, "callclass_mark_857.png", 10, 10, 1},
    SkinInfo{858, "callclass_mark_858.png", 10, 10, 1},
};

} // namespace

std::span<const SkinInfo> AllSkins()
{
    // The span refers to the table itself, without a copy: rows come in the order written above,
    // those numbered 0 included.
    return kSkins;
}

const SkinInfo *FindSkin(unsigned id)
{
    // Without this test, 0 would match the first row that has no number, and the caller would get
    // pwchange_bg_notice.png for a number that names no picture.
    if (id == 0)
        return nullptr;
    // Walks by reference because the address of the row is returned; the address of a loop copy
    // would dangle. For 852 the walk passes the row of 851 and returns the one named
    // callclass_mark_852.png.
    for (const SkinInfo &skin : kSkins) {
        if (skin.id == id)
            return &skin;
    }
    // An unknown number is an ordinary result: LoadSkinBitmap tests for null before it reads the
    // name, and answers with an invalid bitmap.
    return nullptr;
}

// The only lookup that reaches the rows numbered 0. The name must match in full, case and
// extension included: "login_bg.png" finds the first row, while "login_bg" or a path that ends in
// the file name gives null.
const SkinInfo *FindSkin(std::string_view name)
{
    for (const SkinInfo &skin : kSkins) {
        if (skin.name == name)
            return &skin;
    }
    return nullptr;
}
