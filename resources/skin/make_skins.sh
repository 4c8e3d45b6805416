#!/usr/bin/env bash
# Draws the program's skin bitmaps into the folder given as the only argument.
#
# Button strips hold four cells side by side, left to right: normal, hover,
# pressed (also the checked face), disabled. Magenta (255,0,255) marks the
# pixels through which the window behind a button shows; shapes are drawn
# without anti-aliasing so that no blended, pinkish fringe survives the
# colour key. Text is drawn anti-aliased: it always lies on the button's own
# fill. The window sizes and colours are those the windows are laid out for;
# the resource number of each bitmap is noted beside it (the windows' code
# and controls/skin_names.cpp know the bitmaps by these numbers).
set -euo pipefail

out=${1:?usage: make_skins.sh OUTPUT_FOLDER}
mkdir -p "$out"
CONVERT=${CONVERT:-convert}
command -v "$CONVERT" >/dev/null || { echo "make_skins.sh: ImageMagick convert not found" >&2; exit 1; }

font_file() {
  local f
  f=$(fc-match -f '%{file}' "$1")
  case "$f" in
    *Nanum*) printf '%s' "$f" ;;
    *) echo "make_skins.sh: font $1 not installed (fonts-nanum)" >&2; exit 1 ;;
  esac
}
BOLD=$(font_file 'NanumGothic:bold')
REGULAR=$(font_file 'NanumGothic')

KEY='#FF00FF'
# No time stamps inside the files: the same script draws the same bytes.
PNGOPTS=(-define png:exclude-chunks=date,time +set date:create +set date:modify)

# Colours of the windows.
PURPLE='#5C5BD7'        # login, password-change and progress frames (92,91,215)
MAIN_BG='#6762F1'       # main window body (103,98,241)
DEVICE_BG='#1F1C5E'     # device area (31,28,94)
NOTICE_BG='#EBEEEF'     # band behind the notice panel (235,238,239)

# Face sets of the button styles: "fill border text" for each of the four
# cells.
declare -A STYLE
STYLE[purple]="#5C5BD7 #4A49B0 #FFFFFF|#7372EA #5C5BD7 #FFFFFF|#403FA6 #33328A #E8E8FF|#B4B4CF #A2A2BD #EDEDF5"
STYLE[white]="#FFFFFF #B9B8E6 #4E4DC2|#EFEFFF #8F8EE0 #3B3AB0|#DCDCF7 #7B7AD6 #2F2E99|#F4F4F6 #D6D6DC #B4B4BC"
STYLE[orange]="#F5862F #D86F1C #FFFFFF|#FF9B4D #E07A26 #FFFFFF|#D26A18 #B45812 #FFF1E4|#D8CCC2 #C4B8AE #F4EFEA"
STYLE[bar]="#6762F1 #8F8BFF #FFFFFF|#817DFF #A9A6FF #FFFFFF|#4C47CF #3C38AE #E8E8FF|#8F8DC6 #A09EC8 #C9C8E2"
STYLE[title]="#5C5BD7 #5C5BD7 #FFFFFF|#7372EA #8D8CF0 #FFFFFF|#403FA6 #403FA6 #E8E8FF|#5C5BD7 #5C5BD7 #9E9DD6"
STYLE[tab]="#4E4AC8 #3A36A8 #FFFFFF|#6A66E0 #4E4AC8 #FFFFFF|#1F1C5E #1F1C5E #FFD9A8|#8E8CB8 #7E7CA8 #C8C8DC"
STYLE[link]="#FFFFFF #FFFFFF #4E4DC2|#EFEFFF #EFEFFF #3B3AB0|#DCDCF7 #DCDCF7 #2F2E99|#FFFFFF #FFFFFF #B4B4BC"
STYLE[notice]="#EBEEEF #C9CED1 #EBEEEF|#EBEEEF #B9BEC1 #EBEEEF|#E1E4E5 #A9AEB1 #E1E4E5|#F2F3F4 #D9DCDE #F2F3F4"

# face STYLE INDEX -> prints "fill border text"
face() {
  local IFS='|'
  local -a faces
  read -r -a faces <<<"${STYLE[$1]}"
  printf '%s' "${faces[$2]}"
}

# strip FILE WIDTH HEIGHT STYLE RADIUS POINTSIZE TEXT [DRAW]
# One four-cell strip of WIDTH x HEIGHT cells: a rounded box of the style's
# colours, the text centred on it (a pressed cell draws it one pixel lower),
# and an optional extra ImageMagick -draw primitive in the text colour (the
# glyphs of the icon buttons).
strip() {
  local file=$1 w=$2 h=$3 style=$4 r=$5 pt=$6 text=$7 draw=${8:-}
  local -a cells=()
  local i fill border fg dy
  for i in 0 1 2 3; do
    read -r fill border fg <<<"$(face "$style" "$i")"
    dy=0
    [ "$i" -eq 2 ] && dy=1
    # ImageMagick draws no rounded rectangle of radius 0: square boxes are
    # plain rectangles.
    local box="roundrectangle 0,0 $((w - 1)),$((h - 1)) $r,$r"
    [ "$r" -eq 0 ] && box="rectangle 0,0 $((w - 1)),$((h - 1))"
    local -a args=(-size "${w}x${h}" "xc:$KEY" +antialias
                   -fill "$fill" -stroke "$border" -strokewidth 1 -draw "$box")
    if [ -n "$draw" ]; then
      args+=(-fill "$fg" -stroke "$fg" -draw "translate 0,$dy $draw")
    fi
    args+=(-antialias -stroke none)
    if [ -n "$text" ]; then
      args+=(-fill "$fg" -font "$BOLD" -pointsize "$pt" -gravity center
             -annotate "+0+$dy" "$text")
    fi
    cells+=( "(" "${args[@]}" ")" )
  done
  "$CONVERT" "${cells[@]}" +append +repage "${PNGOPTS[@]}" "PNG24:$out/$file"
}

# picture FILE WIDTH HEIGHT STYLE CELL RADIUS POINTSIZE TEXT: one face of a
# strip (cell 0 normal, 1 lit, 2 pressed, 3 disabled) as a picture of its
# own, for buttons that load one bitmap per state.
picture() {
  local file=$1 w=$2 h=$3 style=$4 cell=$5 r=$6 pt=$7 text=$8
  strip ".strip-$file" "$w" "$h" "$style" "$r" "$pt" "$text"
  "$CONVERT" "$out/.strip-$file" -crop "${w}x${h}+$((cell * w))+0" +repage "${PNGOPTS[@]}" "PNG24:$out/$file"
  rm -f "$out/.strip-$file"
}

# dot FILE COLOUR: the 21 x 16 connection-state strip, a lamp of that colour
# on the white status line.
dot() {
  local file=$1 colour=$2
  local -a cells=()
  local i ring
  for i in 0 1 2 3; do
    case $i in
      0) ring='#C9CED1' ;; 1) ring='#8F8EE0' ;; 2) ring='#5C5BD7' ;; 3) ring='#E4E6E8' ;;
    esac
    local lamp=$colour
    [ "$i" -eq 3 ] && lamp='#D6D8DA'
    cells+=( "(" -size 21x16 xc:'#FFFFFF' -antialias
             -fill '#FFFFFF' -stroke "$ring" -draw "roundrectangle 0,0 20,15 3,3"
             -fill "$lamp" -stroke '#FFFFFF' -strokewidth 1 -draw "circle 10,7 10,2" ")" )
  done
  "$CONVERT" "${cells[@]}" +append +repage "${PNGOPTS[@]}" "PNG24:$out/$file"
}

# icon FILE BADGE: the 32 x 32 program icon (alpha transparency, for the
# window and the tray); BADGE is a colour for the login-state lamp or "none".
icon() {
  local file=$1 body=$2 badge=$3
  local -a args=(-size 32x32 xc:none -antialias
                 -fill "$body" -stroke none -draw "roundrectangle 1,1 30,30 7,7"
                 -fill '#FFFFFF' -font "$BOLD" -pointsize 14 -gravity center -annotate -1-2 'HV')
  if [ "$badge" != none ]; then
    args+=(-fill "$badge" -stroke '#FFFFFF' -strokewidth 2 -draw "circle 25,25 25,20")
  fi
  "$CONVERT" "${args[@]}" "${PNGOPTS[@]}" "PNG32:$out/$file"
}

# ---------------------------------------------------------------- login
# 164: the login window's background, 328 x 260: title bar, white body with
# the product name, the identifier and password rows, the mini-mode row and
# the version band at the bottom.
"$CONVERT" -size 328x260 "xc:$PURPLE" \
  -antialias -fill '#FFFFFF' -stroke '#4A49B0' -strokewidth 1 -draw 'rectangle 8,30 319,231' \
  -stroke none -fill '#FFFFFF' -font "$BOLD" -pointsize 12 -gravity northwest -annotate +12+9 'HV 누리벨 Plus' \
  -fill "$PURPLE" -font "$BOLD" -pointsize 26 -gravity north -annotate +0+46 '누리벨 Plus' \
  -fill '#8A8AA8' -font "$REGULAR" -pointsize 11 -annotate +0+82 '기업용 전화 · 문자 서비스' \
  -fill "$PURPLE" -font "$BOLD" -pointsize 11 -gravity northwest -annotate +22+115 'ID' -annotate +22+138 'PW' \
  +antialias -fill none -stroke '#B9B8E6' -draw 'rectangle 52,111 200,132' -draw 'rectangle 52,134 200,155' \
  -stroke '#E4E4F0' -draw 'line 20,193 307,193' \
  "${PNGOPTS[@]}" "PNG24:$out/login_bg.png"

strip login_btn_login.png     70 43 orange 5 15 'LOGIN'            # 160
strip login_btn_join.png      84 21 white  3 11 '회원 가입'        # 163
strip login_btn_findpw.png    84 21 white  3 11 '비밀번호 찾기'    # 158
strip login_btn_help.png      44 21 white  3 11 '도움말'           # 162
strip login_btn_linejoin.png  51 16 title  3 10 '회선청약'         # 159
strip login_btn_close.png     16 16 title  3 0  '' 'stroke-width 2 line 4,4 11,11 line 11,4 4,11'   # 161

# ------------------------------------------------------- password change
# The window paints its own background (frame colour, white or grey body);
# these two pictures show the same at the window's two sizes for owners that
# rather draw a bitmap.
"$CONVERT" -size 300x240 "xc:$PURPLE" +antialias -fill '#FFFFFF' -stroke none \
  -draw 'rectangle 10,34 289,229' "${PNGOPTS[@]}" "PNG24:$out/pwchange_bg_notice.png"
"$CONVERT" -size 300x320 "xc:$PURPLE" +antialias -stroke none \
  -fill '#F0F0F0' -draw 'rectangle 10,34 289,309' -fill '#FFFFFF' -draw 'rectangle 10,140 289,309' \
  "${PNGOPTS[@]}" "PNG24:$out/pwchange_bg_form.png"

strip pwchange_btn_now.png    100 26 purple 4 12 '지금 변경하기'   # 930
strip pwchange_btn_later.png  100 26 white  4 12 '다음에 변경하기' # 929
strip pwchange_btn_ok.png      88 26 purple 4 12 '확인'            # 260
strip pwchange_btn_back.png    88 26 white  4 12 '이전'            # 259

# --------------------------------------------------------------- progress
# 348: stretched over the whole 287 x 114 progress window.
"$CONVERT" -size 287x114 "xc:$PURPLE" +antialias -fill '#FFFFFF' -stroke '#4A49B0' -strokewidth 1 \
  -draw 'rectangle 4,4 282,109' "${PNGOPTS[@]}" "PNG24:$out/progress_bg.png"
strip progress_btn_cancel.png  61 21 purple 3 11 '취소'            # 333
strip progress_btn_close.png   61 21 purple 3 11 '닫기'            # 332

# ------------------------------------------------------------ main window
# The body is painted in code (RGB 103,98,241); 131 is the resize grip drawn
# at its bottom-right corner.
"$CONVERT" -size 20x20 "xc:$KEY" +antialias -stroke '#D8D7FF' -strokewidth 1 \
  -draw 'line 18,8 8,18' -draw 'line 18,12 12,18' -draw 'line 18,16 16,18' \
  "${PNGOPTS[@]}" "PNG24:$out/main_grip.png"

strip main_btn_help.png      55 20 bar 3 11 '도움말'               # 412
strip main_btn_options.png   40 20 bar 3 11 '옵션'                 # 375
strip main_btn_logout.png    56 20 bar 3 11 '로그아웃'             # 198
strip main_btn_minimode.png  20 20 bar 3 0 '' 'fill-opacity 0 stroke-width 1 rectangle 5,7 14,13 line 5,9 14,9'   # 200
strip main_btn_minimize.png  20 20 bar 3 0 '' 'stroke-width 2 line 6,13 13,13'                                  # 199
strip main_btn_close.png     20 20 bar 3 0 '' 'stroke-width 2 line 6,6 13,13 line 13,6 6,13'                    # 197
strip main_btn_dialpad.png   46 71 tab 5 12 $'키\n패\n드'          # 142
strip main_btn_sms.png       46 70 tab 5 12 $'문\n자'              # 143
strip main_notice_frame.png 420 100 notice 0 0 ''                  # 205
strip main_btn_customer.png 132 16 link 2 10 '고객센터 안내'       # 358
dot main_connect_notinuse.png     '#A8ABAE'                        # 570
dot main_connect_connected.png    '#2DB84C'                        # 206
dot main_connect_disconnected.png '#E2403A'                        # 204

# The main area's five tabs and its two buttons of the lines' call state.
strip mainarea_tab_addressbook.png 69 64 tab 5 12 '주소록'          # 147
strip mainarea_tab_calllog.png     69 64 tab 5 12 '통화내역'        # 148
strip mainarea_tab_smslog.png      69 64 tab 5 12 '문자내역'        # 151
strip mainarea_tab_callmemo.png    69 64 tab 5 12 '통화메모'        # 149
strip mainarea_tab_todomemo.png    69 64 tab 5 12 '할일메모'        # 152
strip mainarea_btn_settings.png    69 32 tab 5 11 '설정'            # 196
strip mainarea_btn_linestate.png   69 32 tab 5 11 '회선상태'        # 195

# The mini mode bar: its 654 x 37 background (280) and its buttons.
"$CONVERT" -size 654x37 "xc:$PURPLE" +antialias -fill '#FFFFFF' -stroke none -draw 'rectangle 2,2 651,34' \
  -antialias -fill "$PURPLE" -font "$BOLD" -pointsize 11 -gravity west -annotate +12+0 'HV 누리벨 Plus' \
  "${PNGOPTS[@]}" "PNG24:$out/mini_bg.png"
strip mini_btn_phone.png     62 17 white 3 10 '전화'               # 288
strip mini_btn_sms.png       62 17 white 3 10 '문자'               # 289
strip mini_btn_addressbook.png 62 17 white 3 10 '주소록'           # 281
strip mini_btn_calllog.png   62 17 white 3 10 '통화내역'           # 282
strip mini_btn_smslog.png    62 17 white 3 10 '문자내역'           # 290
strip mini_btn_callmemo.png  62 17 white 3 10 '통화메모'           # 283
strip mini_btn_todomemo.png  75 17 white 3 10 'Todo메모'           # 291
strip mini_btn_pinned.png    16 17 white 3 0 '' 'stroke-width 2 line 8,3 8,13 line 4,13 12,13'   # 285
strip mini_btn_unpinned.png  16 17 white 3 0 '' 'stroke-width 1 line 8,3 8,13 line 4,8 12,8'    # 286
strip mini_btn_normal.png    16 17 white 3 0 '' 'fill-opacity 0 stroke-width 1 rectangle 3,4 12,13' # 287
strip mini_btn_close.png     16 17 white 3 0 '' 'stroke-width 2 line 4,5 11,12 line 11,5 4,12'   # 284

# The close button of the help window (301).
strip help_btn_close.png     16 16 bar 3 0 '' 'stroke-width 2 line 4,4 11,11 line 11,4 4,11'

# --------------------------------------------------------------- launcher
# 129: the launcher window's background, 324 x 206: a white title band with
# the product name, and the light grey-green body (235,238,229) behind the
# download texts.
"$CONVERT" -size 324x206 'xc:#EBEEE5' +antialias -fill '#FFFFFF' -stroke none -draw 'rectangle 0,0 323,23' \
  -stroke '#D5D9CE' -draw 'line 0,24 323,24' \
  -antialias -stroke none -fill '#3C5A3C' -font "$BOLD" -pointsize 11 -gravity northwest -annotate +10+5 'HV 누리벨 Plus' \
  "${PNGOPTS[@]}" "PNG24:$out/launcher_bg.png"
picture launcher_btn_cancel.png        58 21 orange 0 3 11 '취소'  # 135: normal and disabled
picture launcher_btn_cancel_down.png   58 21 orange 2 3 11 '취소'  # 133: pressed
picture launcher_btn_cancel_focus.png  58 21 orange 1 3 11 '취소'  # 134: under the mouse

# ------------------------------------------------------------------ icons
icon app_icon.png     "$PURPLE" none       # 130: the window icon
icon tray_login.png   "$PURPLE" '#2DB84C'  # 292: logged in
icon tray_logout.png  '#8E8DA8' '#A8ABAE'  # 293: logged out
icon launcher_icon.png "$PURPLE" none       # 128: the launcher window's icon

# ------------------------------------------------------- list header
# The check list's header over three pieces: 352 the left cap, 351 the
# middle (stretched), 350 the right cap, 21 pixels high: a light blue band
# that darkens towards its foot, a white line at the top and the shadow
# blue (56,100,169) along the bottom and at each outer edge.
header_piece() {
  local file=$1 w=$2 edge=$3
  local -a args=(-size "${w}x21" 'gradient:#EEF4FD-#C8DCFA' +antialias
                 -stroke '#FFFFFF' -draw "line 0,0 $((w - 1)),0"
                 -stroke '#3864A9' -draw "line 0,20 $((w - 1)),20")
  case $edge in
    left)  args+=(-draw 'line 0,0 0,20' -stroke '#FFFFFF' -draw 'line 1,1 1,19') ;;
    right) args+=(-draw "line $((w - 1)),0 $((w - 1)),20" -stroke '#9DB4DA' -draw "line $((w - 2)),3 $((w - 2)),17") ;;
  esac
  "$CONVERT" "${args[@]}" "${PNGOPTS[@]}" "PNG24:$out/$file"
}
header_piece header_bg_left.png   36 left    # 352
header_piece header_bg_middle.png 10 none    # 351
header_piece header_bg_right.png  36 right   # 350

# --------------------------------------------------- image combo boxes
# 445: two 1 x 8 images side by side, a see-through one (the filters' items,
# which otherwise show a stray bar after their text) and a thin blue mark;
# 188: two 13 x 12 images, an empty and a ticked round mark. Magenta is the
# transparent colour.
"$CONVERT" -size 2x8 "xc:$KEY" +antialias \
  -fill "$PURPLE" -draw 'rectangle 1,0 1,7' "${PNGOPTS[@]}" "PNG24:$out/combo_mark_line.png"
"$CONVERT" -size 26x12 "xc:$KEY" +antialias \
  -fill '#FFFFFF' -stroke '#9A9A9A' -draw 'circle 6,6 6,1' \
  -fill "$PURPLE" -stroke "$PURPLE" -draw 'circle 19,6 19,1' \
  -stroke '#FFFFFF' -strokewidth 2 -draw 'line 16,6 18,8' -draw 'line 18,8 22,4' \
  "${PNGOPTS[@]}" "PNG24:$out/combo_mark_state.png"
# The native caller popup.
# shellcheck source=make_cid_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_cid_skins.sh"
# The call-settings windows.
# shellcheck source=make_callset_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_callset_skins.sh"
# The memo windows.
# shellcheck source=make_memo_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_memo_skins.sh"

# shellcheck source=make_options_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_options_skins.sh"
# The compose panel and the reservation window.
# shellcheck source=make_compose_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_compose_skins.sh"
# The conversation window.
# shellcheck source=make_chat_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_chat_skins.sh"
# The main area's pages, the dial pad, the compose tools and the pictures of
# the program's own pages.
# shellcheck source=make_page_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_page_skins.sh"
# The export, blocking and import-source windows.
# shellcheck source=make_small_window_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_small_window_skins.sh"
# The import wizard's group tree.
# shellcheck source=make_sorrel_skins.sh
source "$(dirname "${BASH_SOURCE[0]}")/make_sorrel_skins.sh"
