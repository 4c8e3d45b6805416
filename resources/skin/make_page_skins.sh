# The pictures of the main area's pages (call history, message history,
# call memos, to-dos, address book), of the dial pad and of the compose
# panel's tools, drawn by make_skins.sh (which sources this file after its
# helpers): "page_*.png", "dial_*.png" and "compose_tool_*.png" at the sizes
# the windows are laid out for, with the recording download window's
# "recdown_*.png" and the click-to-call announcement's "ctc_*.png". The pictures that the program's pages show
# (the recording list's icons, the caller popup's guide steps and recording
# marker) go to the sub-folder "web", which the build copies beside the
# pages.

web="$out/web"
mkdir -p "$web"

# The kind tabs over the lists: grey-blue like the band they sit on, the
# chosen tab white and joined to the list below it.
STYLE[pagetab]="#8B96A8 #74808F #FFFFFF|#9DA8BA #74808F #FFFFFF|#FFFFFF #FFFFFF #4E4DC2|#A9B0BC #98A0AD #D4D8DE"
# The small command buttons of the lists' grey band.
STYLE[pagecmd]="#FFFFFF #B4B8C6 #4A4A5A|#EFEFFF #8F8EE0 #3B3AB0|#DCDCF7 #7B7AD6 #2F2E99|#F4F4F6 #D6D6DC #B4B4BC"
# The send-message button and its blink face.
STYLE[pagesend]="#5C5BD7 #4A49B0 #FFFFFF|#7372EA #5C5BD7 #FFFFFF|#403FA6 #33328A #E8E8FF|#B4B4CF #A2A2BD #EDEDF5"
# The dial pad's keys on its purple body, and its call key.
STYLE[dialkey]="#7A58CF #5F3FB4 #FFFFFF|#9070E0 #7A58CF #FFFFFF|#4E2F9E #3F2585 #E0D8FF|#9C8CC4 #8E7EB6 #CFC8E2"
STYLE[dialcall]="#2DB84C #23963D #FFFFFF|#3FCB5E #2DB84C #FFFFFF|#1F8A38 #1B7A31 #E4FFE8|#9CC4A6 #8EB698 #D8E8DC"
STYLE[dialedit]="#4A2B9A #3A1F82 #FFFFFF|#5E3DB0 #4A2B9A #FFFFFF|#35187A #2A1066 #E0D8FF|#8C7CB4 #7E6EA6 #CFC8E2"

# Glyphs drawn in the cell's text colour (ImageMagick -draw primitives).
MAGNIFIER='fill-opacity 0 stroke-width 2 circle 10,10 10,5 stroke-width 3 line 14,14 18,18'
REFRESH='fill-opacity 0 stroke-width 2 arc 5,5 18,18 200,520 fill-opacity 1 stroke-width 1 polygon 13,3 19,6 13,10'

# ------------------------------------------------ search, refresh, tabs
strip page_btn_search.png   24 24 white 3 0 '' "$MAGNIFIER"          # 182
strip page_btn_refresh.png  24 24 white 3 0 '' "$REFRESH"            # 684
strip page_tab_all.png      61 28 pagetab 0 11 '전체'                # 208
strip page_tab_out.png      61 28 pagetab 0 11 '발신'                # 211
strip page_tab_in.png       61 28 pagetab 0 11 '수신'                # 210
strip page_tab_missed.png   61 28 pagetab 0 11 '부재중'              # 207
strip page_tab_record.png   61 28 pagetab 0 11 '레코딩'              # 603
strip page_tab_aimemo.png   61 28 pagetab 0 11 'AI메모'              # 810
strip page_tab_private.png  61 28 pagetab 0 11 '개인메모'            # 266
strip page_tab_shared.png   61 28 pagetab 0 11 '공유메모'            # 267
strip page_tab_reserved.png 61 28 pagetab 0 11 '예약발송'            # 236
strip page_tab_failed.png   61 28 pagetab 0 11 '실패'                # 235
strip page_tab_blocked.png  61 28 pagetab 0 11 '차단'                # 783

# 443: the mark beside the line filter, a handset on a purple tile.
"$CONVERT" -size 18x18 "xc:$KEY" +antialias -fill "$PURPLE" -stroke "$PURPLE" -draw 'roundrectangle 0,0 17,17 3,3' \
  -antialias -fill '#FFFFFF' -stroke '#FFFFFF' -strokewidth 1 \
  -draw 'polygon 4,5 7,3 8,7 6,8 10,12 11,10 15,11 13,14 11,15 6,12 3,8' \
  "${PNGOPTS[@]}" "PNG24:$out/page_line_pic.png"

# ------------------------------------------------------- list commands
strip page_btn_delete.png      39 20 pagecmd 3 10 '삭제'             # 240
# 240's face at the 60 pixels the call-memo list gives its 삭제 beside its
# other 60-pixel buttons (the message list and the recording search keep 39).
strip page_btn_delete_wide.png 60 20 pagecmd 3 10 '삭제'
strip page_btn_period.png      60 20 pagecmd 3 10 '기간삭제'         # 778
strip page_btn_export.png      60 20 pagecmd 3 10 '내보내기'         # 184
strip page_btn_import.png      60 20 pagecmd 3 10 '가져오기'         # 186
strip page_btn_new.png         39 20 pagecmd 3 10 '등록'             # 275
strip page_btn_recsearch.png   65 20 pagecmd 3 10 '레코딩검색'       # 685
strip page_btn_forward.png     65 20 pagecmd 3 10 '문자전달'         # 921
strip page_btn_sms.png         65 20 pagesend 3 10 '문자발송'        # 417
strip page_btn_sms_blink.png   65 20 orange 3 10 '문자발송'          # 449
strip page_btn_recsync.png     92 26 pagesend 4 11 '수동 동기화'     # 923
strip page_btn_group_add.png   60 20 pagecmd 3 10 '그룹 추가'        # 187
strip page_btn_address_add.png 60 20 pagecmd 3 10 '주소록 추가'      # 183
strip page_btn_home.png        60 24 white 3 11 '주소록홈'           # 185

# 242: the address-book entry window's body over its purple ground: the
# title band and the white form that holds the labels and fields (the
# number labels lie on their own light brush, drawn by the window); the
# purple shows through the key around it and under the two buttons.
"$CONVERT" -size 400x595 "xc:$KEY" +antialias -stroke none \
  -fill '#5C5BD7' -draw 'rectangle 0,0 399,39' \
  -fill '#FFFFFF' -draw 'roundrectangle 14,43 389,540 6,6' \
  "${PNGOPTS[@]}" "PNG24:$out/addrinput_bg.png"
# The address-book entry window's buttons on its purple body: the group
# change, the postal search, its save (add and modify) and its cancel.
strip addrinput_btn_group.png   40 17 white 3 10 '변경'             # 244
strip addrinput_btn_postal.png 110 19 white 3 10 '우편번호 찾기'    # 247
strip addrinput_btn_add.png     86 26 white 4 12 '등록'             # 246
strip addrinput_btn_modify.png  86 26 white 4 12 '수정'             # 300
strip addrinput_btn_cancel.png  86 26 white 4 12 '취소'             # 245
# Beside each of its four numbers: the button that opens the number's
# block settings (785) and, left of the field, the mark of a number blocked
# on one of the user's lines (789), a red no-entry sign on the purple body.
strip addrinput_btn_block.png   94 19 white 3 10 '통화/문자 수신차단' # 785
"$CONVERT" -size 15x15 "xc:$KEY" +antialias -fill '#D23B3B' -stroke '#FFFFFF' -strokewidth 1 \
  -draw 'circle 7,7 7,0' -fill '#FFFFFF' -stroke none -draw 'rectangle 3,6 11,8' \
  "${PNGOPTS[@]}" "PNG24:$out/addrinput_mark_block.png"

# The manual recording sync window: its confirm (926), its cancel once
# the per-line list shows (928; before that the cancel is 259's face),
# and each line's sync (925), shown while the line syncs (927) and once it
# is done (924). The last two only ever show on a disabled button, so all
# four of their faces are alike.
STYLE[recsyncing]="#FFF4E8 #F5862F #D86F1C|#FFF4E8 #F5862F #D86F1C|#FFF4E8 #F5862F #D86F1C|#FFF4E8 #F5862F #D86F1C"
STYLE[recsyncdone]="#EAF7EC #2DB84C #1F8A38|#EAF7EC #2DB84C #1F8A38|#EAF7EC #2DB84C #1F8A38|#EAF7EC #2DB84C #1F8A38"
strip recsync_btn_ok.png       86 26 pagesend 4 12 '확인'            # 926
strip recsync_btn_close.png    86 26 pagesend 4 12 '취소'            # 928
strip recsync_line_sync.png    68 20 pagecmd 3 10 '동기화'           # 925
strip recsync_line_syncing.png 68 20 recsyncing 3 10 '동기화 중'     # 927
strip recsync_line_done.png    68 20 recsyncdone 3 10 '완료'         # 924

# The recording search's commands: its search (687) and the four saves of
# the checked or of every recording, as sound or as transcript.
strip page_btn_rec_find.png     93 24 pagesend 4 11 '레코딩 검색'    # 687
strip page_btn_save_sound.png   77 20 pagecmd 3 10 '선택 음성 저장'  # 688
strip page_btn_save_text.png    77 20 pagecmd 3 10 '선택 문서 저장'  # 804
strip page_btn_save_sounds.png  77 20 pagecmd 3 10 '전체 음성 저장'  # 693
strip page_btn_save_texts.png   77 20 pagecmd 3 10 '전체 문서 저장'  # 805

# 686: the recording search's 439 x 634 body: the purple frame with the
# title band, the white body, the light panel of the five filters with
# their captions left of the fields and the "~" between the two days, and
# the rule above the list's commands.
"$CONVERT" -size 439x634 "xc:$PURPLE" +antialias -stroke none \
  -fill '#FFFFFF' -draw 'rectangle 6,34 432,627' \
  -fill '#F5F5FA' -draw 'rectangle 10,46 428,187' \
  -stroke '#E0E0E0' -draw 'line 10,228 429,228' \
  -antialias -stroke none -fill '#3C3C3C' -font "$BOLD" -pointsize 12 -gravity northwest \
  -annotate +22+56 '검색 기간' -annotate +22+83 '가입 회선' -annotate +22+110 '상대 번호' \
  -annotate +22+137 '통화 메모' -annotate +22+164 '레코딩 내용' -annotate +200+55 '~' \
  "${PNGOPTS[@]}" "PNG24:$out/recsearch_bg.png"
# The delete by period window's delete, for calls (782) and, two pixels
# lower, for messages (920).
strip page_btn_period_run.png     110 26 pagesend 4 11 '삭제'        # 782
strip page_btn_period_run_sms.png 110 24 pagesend 4 11 '삭제'        # 920

# -------------------------------------------- the recording download window
# 689: its 460 x 247 body: the purple frame with the title band and a white
# ground under the list and the two buttons.
"$CONVERT" -size 460x247 "xc:$PURPLE" +antialias -stroke none \
  -fill '#FFFFFF' -draw 'rectangle 4,30 455,242' \
  -stroke '#E0E0E0' -draw 'line 10,210 449,210' \
  "${PNGOPTS[@]}" "PNG24:$out/recdown_bg.png"
strip recdown_btn_close.png  61 21 purple 3 11 '닫기'               # 690
strip recdown_btn_open.png  104 21 purple 3 10 '폴더 열기 후 닫기'  # 691
# 692: the retry mark of a failed row, a circling arrow on the list's ground
# (magenta lets the selected row's colour through).
"$CONVERT" -size 19x20 "xc:$KEY" +antialias -fill none -stroke '#E0803A' -strokewidth 2 \
  -draw 'arc 3,4 15,16 220,520' -fill '#E0803A' -stroke '#E0803A' -strokewidth 1 \
  -draw 'polygon 10,1 16,4 11,8' \
  "${PNGOPTS[@]}" "PNG24:$out/recdown_retry.png"

# ------------------------------------------ the click-to-call announcement
# 241: its 340 x 200 body on the announcement's teal: a handset and the
# status at the top, a light rule under them, and the deeper band behind
# the announcement line. The window draws its grey frame along the edges.
"$CONVERT" -size 340x200 'xc:#33A2A5' +antialias -stroke none \
  -fill '#1D8892' -draw 'rectangle 0,143 339,175' \
  -stroke '#6FC3C5' -draw 'line 10,58 329,58' -stroke none \
  -fill '#FFFFFF' -draw 'roundrectangle 12,16 35,39 5,5' \
  -fill '#33A2A5' -draw 'polygon 17,22 21,19 23,24 21,25 25,30 27,28 31,30 29,34 26,35 21,31 17,26' \
  -antialias -fill '#FFFFFF' -font "$BOLD" -pointsize 14 -gravity northwest -annotate +44+18 '전화 연결중' \
  "${PNGOPTS[@]}" "PNG24:$out/ctc_announce_bg.png"
# 557: its close button, a white cross on the teal.
STYLE[ctcclose]="#33A2A5 #33A2A5 #FFFFFF|#4BB8BB #4BB8BB #FFFFFF|#1F7F82 #1F7F82 #E8FFFF|#33A2A5 #33A2A5 #9FD2D3"
strip ctc_btn_close.png 18 18 ctcclose 3 0 '' 'stroke-width 2 line 5,5 12,12 line 12,5 5,12'

# ------------------------------------------------------- the page bar
# 229: a page number's button (the number is the button's caption, drawn
# over the face; the pressed face marks the page shown); 232 "<<", 231 "<",
# 230 ">", 233 ">>" as small arrows on the list's white ground.
STYLE[pageno]="#FFFFFF #FFFFFF #575757|#EFEFFF #C9C8F0 #3B3AB0|#5C5BD7 #4A49B0 #FFFFFF|#FFFFFF #FFFFFF #B4B4BC"
STYLE[pagearrow]="#FFFFFF #FFFFFF #7A7A88|#FFFFFF #FFFFFF #5C5BD7|#FFFFFF #FFFFFF #33328A|#FFFFFF #FFFFFF #D0D0D8"
strip page_no.png          26 16 pageno 3 0 ''                                        # 229
strip page_first.png       13  8 pagearrow 0 0 '' 'polygon 6,0 6,7 2,3 polygon 11,0 11,7 7,3'   # 232
strip page_prev.png        11  8 pagearrow 0 0 '' 'polygon 7,0 7,7 3,3'                        # 231
strip page_next.png        11  8 pagearrow 0 0 '' 'polygon 3,0 3,7 7,3'                        # 230
strip page_last.png        13  8 pagearrow 0 0 '' 'polygon 1,0 1,7 5,3 polygon 6,0 6,7 10,3'   # 233

# --------------------------------------------------------- list rows
# The kind icons at the left of a row, 20 x 20 on the row's white ground: a
# round badge in the kind's colour with its sign in white.
# row_icon ID COLOUR DRAW [TEXT]
row_icon() {
  local id=$1 colour=$2 draw=$3 text=${4:-}
  local -a args=(-size 20x20 xc:'#FFFFFF' -antialias -fill "$colour" -stroke none -draw 'circle 9.5,9.5 9.5,0.5'
                 -fill '#FFFFFF' -stroke '#FFFFFF' -strokewidth 1.6)
  [ -n "$draw" ] && args+=(-draw "$draw")
  [ -n "$text" ] && args+=(-stroke none -font "$BOLD" -pointsize 8 -gravity center -annotate +0+0 "$text")
  "$CONVERT" "${args[@]}" "${PNGOPTS[@]}" "PNG24:$out/row_$id.png"
}
ARROW_OUT='line 6,13 13,6 fill-opacity 1 stroke-width 1 polygon 8.5,5 14,5 14,10.5'
ARROW_IN='line 13,6 6,13 fill-opacity 1 stroke-width 1 polygon 5,8.5 5,14 10.5,14'
CROSS='line 6,6 13,13 line 13,6 6,13'
BANG='line 9.5,5 9.5,11 stroke-width 1 circle 9.5,14 9.5,13.2'
HANDSET='fill-opacity 0 stroke-width 1.2 roundrectangle 6.5,4.5 12.5,15.5 1,1 line 8.5,13.5 10.5,13.5'
ENVELOPE='fill-opacity 0 stroke-width 1.1 rectangle 4.5,6.5 14.5,13.5 line 4.5,6.5 9.5,10.5 line 9.5,10.5 14.5,6.5'
PICTURE='fill-opacity 0 stroke-width 1.1 rectangle 4.5,5.5 14.5,14.5 fill-opacity 1 stroke-width 0.5 polygon 5,14 8,10 10,12 12,9.5 14,14'
CLOCK='fill-opacity 0 stroke-width 1.2 circle 9.5,9.5 9.5,4.5 line 9.5,6.5 9.5,9.5 line 9.5,9.5 12,11'
BLOCK='fill-opacity 0 stroke-width 1.6 circle 9.5,9.5 9.5,4.5 line 6,13 13,6'
NOTE='fill-opacity 0 stroke-width 1.1 rectangle 5.5,4.5 13.5,14.5 line 7.5,7.5 11.5,7.5 line 7.5,10 11.5,10 line 7.5,12.5 10,12.5'
TODO='fill-opacity 0 stroke-width 1.1 rectangle 4.5,4.5 14.5,14.5 stroke-width 1.6 line 6.5,9.5 9,12 line 9,12 13,6.5'
row_icon 219 '#3CA85A' "$ARROW_OUT"      # outgoing call
row_icon 357 '#2F6FE0' "$ARROW_IN"       # incoming call, connected
row_icon 354 '#8E9AAE' "$ARROW_IN"       # incoming call, not connected
row_icon 355 '#E04848' "$CROSS"          # missed call (202)
row_icon 356 '#E04848' "$ARROW_IN"       # missed call (other results)
row_icon 228 '#9A9AA4' "$BANG"           # failed call
row_icon 217 '#7A5CD6' "$HANDSET"        # mobile call
row_icon 842 '#5C5BD7' '' 'AI'           # incoming call with an AI memo
row_icon 843 '#E0803A' '' 'AI'           # the same with a recording
row_icon 227 '#3CA85A' "$ENVELOPE"       # short message sent
row_icon 225 '#2F6FE0' "$ENVELOPE"       # short message received
row_icon 224 '#9A9AA4' "$ENVELOPE"       # short message failed
row_icon 226 '#F08A24' "$CLOCK"          # short message reserved
row_icon 786 '#D23B3B' "$BLOCK"          # short message blocked
row_icon 575 '#3CA85A' "$ENVELOPE"       # long message sent
row_icon 610 '#3CA85A' "$PICTURE"        # picture message sent
row_icon 573 '#2F6FE0' "$ENVELOPE"       # long message received
row_icon 609 '#2F6FE0' "$PICTURE"        # picture message received
row_icon 572 '#9A9AA4' "$ENVELOPE"       # long message failed
row_icon 611 '#9A9AA4' "$PICTURE"        # picture message failed
row_icon 574 '#F08A24' "$CLOCK"          # long or picture message reserved
row_icon 787 '#D23B3B' "$BLOCK"          # long message blocked
row_icon 788 '#D23B3B' "$PICTURE"        # picture message blocked
row_icon 269 '#5C5BD7' "$NOTE"           # private call memo
row_icon 268 '#1BA9A0' "$NOTE"           # shared call memo
row_icon 215 '#E0A81B' "$TODO"           # to-do memo
# 220: the small memo mark of a call, 13 x 13.
"$CONVERT" -size 13x13 xc:'#FFFFFF' -antialias -fill '#FFE98A' -stroke '#C8A33C' -strokewidth 1 \
  -draw 'rectangle 0.5,0.5 12.5,12.5' -stroke '#A07E20' -draw 'line 3,4 10,4 line 3,6.5 10,6.5 line 3,9 8,9' \
  "${PNGOPTS[@]}" "PNG24:$out/row_220.png"
# The row's round buttons, 25 x 25 strips: play (578), play past retention
# (579), AI memo (790), start (780) and stop (781) recording; 791, the play
# button of an AI recording, 28 x 29.
STYLE[rowplay]="#FFFFFF #2F8FE0 #2F8FE0|#EAF4FF #2F8FE0 #1F6FC0|#D4E8FF #1F6FC0 #1F6FC0|#F4F4F6 #C8C8D0 #C8C8D0"
STYLE[rowexpired]="#FFFFFF #B0B0B8 #B0B0B8|#F4F4F6 #A0A0A8 #A0A0A8|#EAEAEE #909098 #909098|#F4F4F6 #D0D0D6 #D0D0D6"
STYLE[rowai]="#FFFFFF #7850C8 #7850C8|#F3EEFF #7850C8 #5C38A8|#E6DCFF #5C38A8 #5C38A8|#F4F4F6 #C8C8D0 #C8C8D0"
STYLE[rowrec]="#FFFFFF #DC3C3C #DC3C3C|#FFF0F0 #DC3C3C #B82828|#FFE0E0 #B82828 #B82828|#F4F4F6 #C8C8D0 #C8C8D0"
# round_strip FILE SIZE-W SIZE-H STYLE DRAW: four round faces on magenta.
round_strip() {
  local file=$1 w=$2 h=$3 style=$4 draw=$5
  local -a cells=()
  local i fill border fg
  for i in 0 1 2 3; do
    read -r fill border fg <<<"$(face "$style" "$i")"
    cells+=( "(" -size "${w}x${h}" "xc:$KEY" +antialias -fill "$fill" -stroke "$border" -strokewidth 1
             -draw "circle $(( (w - 1) / 2 )),$(( (h - 1) / 2 )) $(( (w - 1) / 2 )),0"
             -fill "$fg" -stroke "$fg" -draw "$draw" ")" )
  done
  "$CONVERT" "${cells[@]}" +append +repage "${PNGOPTS[@]}" "PNG24:$out/$file"
}
PLAY='polygon 9,6 9,18 18,12'
round_strip row_578.png 25 25 rowplay "$PLAY"
round_strip row_579.png 25 25 rowexpired "$PLAY"
round_strip row_790.png 25 25 rowai 'rectangle 7,7 17,17 fill #FFFFFF stroke #FFFFFF line 9,10 15,10 line 9,14 15,14'
round_strip row_780.png 25 25 rowrec 'circle 12,12 12,7'
round_strip row_781.png 25 25 rowrec 'rectangle 8,8 16,16'
round_strip row_791.png 28 29 rowai 'polygon 10,7 10,21 21,14'

# A call memo's small buttons at the row's right edge, 13 x 13 strips:
# delete (221) a cross, edit (222) a pencil. 223, the row's third small
# button, has no place in any row and is not drawn.
STYLE[rowsmall]="#FFFFFF #B4B8C6 #7A7A88|#EFEFFF #8F8EE0 #3B3AB0|#DCDCF7 #7B7AD6 #2F2E99|#F4F4F6 #D6D6DC #C8C8D0"
strip row_221.png 13 13 rowsmall 2 0 '' 'stroke-width 1 line 4,4 8,8 line 8,4 4,8'                          # 221
strip row_222.png 13 13 rowsmall 2 0 '' 'stroke-width 1 line 3,9 8,4 line 4,10 9,5 line 3,10 3,9 line 8,4 9,5'  # 222
# A message's buttons under its time: the conversation (608), a reserved
# message's edit (775) and cancel (774), a failed message's reuse (922).
strip row_608.png 66 14 pagecmd 2 9 '대화 보기'       # 608
strip row_775.png 32 14 pagecmd 2 9 '수정'            # 775
strip row_774.png 32 14 pagecmd 2 9 '취소'            # 774
strip row_922.png 47 14 orange 2 9 '재전송'           # 922
# 612: a multimedia message's picture mark, 62 x 20: a small landscape
# picture and the word 이미지 on a pale tile.
mark_cells=()
for i in 0 1 2 3; do
  read -r fill border fg <<<"$(face pagecmd "$i")"
  dy=0
  [ "$i" -eq 2 ] && dy=1
  mark_cells+=( "(" -size 62x20 "xc:$KEY" +antialias -fill "$fill" -stroke "$border" -strokewidth 1
                -draw 'roundrectangle 0,0 61,19 3,3'
                -fill none -stroke "$fg" -draw "translate 0,$dy rectangle 5,5 18,14"
                -fill "$fg" -stroke none -draw "translate 0,$dy polygon 6,14 10,9 13,12 15,10 18,14"
                -antialias -fill "$fg" -font "$BOLD" -pointsize 10 -gravity west -annotate "+23+$dy" '이미지' ")" )
done
"$CONVERT" "${mark_cells[@]}" +append +repage "${PNGOPTS[@]}" "PNG24:$out/row_612.png"

# ------------------------------------------------------------ dial pad
# 144: the pad's 170 x 610 body: a title, the white panel behind the number
# box, the darker plate under the keys and the caller line's label.
"$CONVERT" -size 170x610 'xc:#6037B6' +antialias \
  -fill '#522CA6' -stroke none -draw 'rectangle 0,0 169,34' \
  -fill '#FFFFFF' -stroke '#4A2B9A' -draw 'roundrectangle 20,114 151,232 6,6' \
  -fill '#4F2AA0' -stroke '#4A2696' -draw 'roundrectangle 10,281 161,479 6,6' \
  -antialias -stroke none -fill '#FFFFFF' -font "$BOLD" -pointsize 12 -gravity northwest -annotate +14+10 '전화걸기' \
  -fill '#D8CCF5' -font "$REGULAR" -pointsize 11 -annotate +22+92 '상대방 전화번호' \
  -annotate +18+490 '발신번호 선택' \
  "${PNGOPTS[@]}" "PNG24:$out/dial_bg.png"
DIAL_KEYS=(0 1 2 3 4 5 6 7 8 9)
for d in "${DIAL_KEYS[@]}"; do
  case $d in
    3 | 6 | 9) w=48 ;;
    *) w=46 ;;
  esac
  h=36
  [ "$d" -eq 0 ] && h=37
  strip "dial_key_$d.png" "$w" "$h" dialkey 4 16 "$d"                # 167 (0), 168 .. 176 (1 .. 9)
done
strip dial_key_star.png   46 37 dialkey 4 20 '*'                     # 177
strip dial_key_hash.png   48 36 dialkey 4 18 '#'                     # 178
strip dial_btn_call.png   46 38 dialcall 4 12 '통화'                 # 181
strip dial_btn_cancel.png 46 38 dialedit 4 12 '취소'                 # 180
strip dial_btn_erase.png  48 38 dialedit 4 12 '지움'                 # 179

# ------------------------------------------------ compose panel's tools
strip compose_tool_preview.png  18 18 white 2 0 '' 'fill-opacity 0 stroke-width 1 rectangle 4,2 13,15 line 6,5 11,5 line 6,8 11,8 line 6,11 9,11'  # 254
strip compose_tool_attach.png   18 18 white 2 0 '' 'fill-opacity 0 stroke-width 1 rectangle 2,4 15,13 fill-opacity 1 polygon 3,12 7,7 10,10 12,8 14,12 circle 11,6 11,5'  # 607
strip compose_tool_special.png  18 18 white 2 14 '※'                                                                                  # 255
strip compose_tool_emoticon.png 18 18 white 2 0 '' 'fill-opacity 0 stroke-width 1 circle 8,8 8,2 fill-opacity 1 point 6,6 point 10,6 fill-opacity 0 arc 5,7 11,12 20,160'  # 253
strip compose_tool_mymsg.png    18 18 white 2 0 '' 'fill-opacity 0 stroke-width 1 rectangle 2,4 15,13 line 2,4 8,9 line 8,9 15,4'  # 421

# The saved messages' items: save the editor's text, hand the saved text
# to the editor (the item's main command, in the send colour).
strip mymsg_btn_save.png   40 20 pagecmd 3 10 '저장'                 # 419
strip mymsg_btn_select.png 40 20 pagesend 3 10 '선택'                # 420
# 418: an item's 140 x 190 ground on the window's white panel: a rounded
# frame, the editor's box under the kind label and counter, and a rule
# above the preview, save and select buttons; magenta outside the corners.
"$CONVERT" -size 140x190 "xc:$KEY" +antialias -strokewidth 1 \
  -fill '#FFFFFF' -stroke '#C8C8D7' -draw 'roundrectangle 0,0 139,189 6,6' \
  -fill none -stroke '#E4E4EE' -draw 'rectangle 8,21 135,142' -draw 'line 5,165 134,165' \
  "${PNGOPTS[@]}" "PNG24:$out/mymsg_item_bg.png"
# 446: the "+" mark over an empty item's editor, 40 x 40 on the magenta key.
"$CONVERT" -size 40x40 "xc:$KEY" +antialias -stroke none -fill '#BEBEBE' \
  -draw 'rectangle 18,8 21,31' -draw 'rectangle 8,18 31,21' \
  "${PNGOPTS[@]}" "PNG24:$out/mymsg_item_plus.png"

# -------------------------------------------------- the pages' pictures
# The recording list: 629 the playing mark, 631 close, 848/847 download
# (normal, hover), 795/794 AI transcript (normal, hover).
"$CONVERT" -size 12x12 xc:none -antialias -fill "$PURPLE" -stroke none -draw 'polygon 2,1 11,6 2,11' \
  "${PNGOPTS[@]}" "PNG32:$web/rec_playing.png"
"$CONVERT" -size 16x16 xc:none -antialias -stroke '#FFFFFF' -strokewidth 2 -draw 'line 4,4 11,11' -draw 'line 11,4 4,11' \
  "${PNGOPTS[@]}" "PNG32:$web/rec_close.png"
# web_icon FILE FILL GLYPH-COLOUR DRAW: a 18 x 18 round button with a glyph.
web_icon() {
  "$CONVERT" -size 18x18 xc:none -antialias -fill "$2" -stroke none -draw 'roundrectangle 0,0 17,17 4,4' \
    -fill "$3" -stroke "$3" -strokewidth 1 -draw "$4" "${PNGOPTS[@]}" "PNG32:$web/$1"
}
DOWNLOAD='line 9,3 9,11 polygon 5,8 13,8 9,13 line 4,14 14,14'
web_icon rec_download.png       '#EFEFFF' "$PURPLE" "$DOWNLOAD"
web_icon rec_download_hover.png "$PURPLE" '#FFFFFF' "$DOWNLOAD"
TRANSCRIPT='fill-opacity 0 rectangle 4,3 13,14 line 6,6 11,6 line 6,9 11,9 line 6,12 9,12'
web_icon rec_script.png         '#EFEFFF' "$PURPLE" "$TRANSCRIPT"
web_icon rec_script_hover.png   "$PURPLE" '#FFFFFF' "$TRANSCRIPT"

# The caller popup's recording marker: a red lamp that glows in and out,
# with the word REC beside it (an animated picture of eight frames).
# Its ground is the popup's state panel (#EEF2FB): a picture of this kind
# has no partial transparency.
marker_frames=()
for opacity in 1.0 0.8 0.6 0.4 0.25 0.4 0.6 0.8; do
  marker_frames+=( "(" -size 46x16 xc:'#EEF2FB' -antialias -stroke none
                   -draw "fill #D62020 fill-opacity $opacity circle 7,8 7,3"
                   -fill '#D62020' -font "$BOLD" -pointsize 10 -gravity west -annotate +15+0 'REC' ")" )
done
"$CONVERT" -delay 25 -loop 0 -dispose background "${marker_frames[@]}" "$web/record_marker.gif"

# The kind-guide pictures, one per icon key: a round badge with a short
# label. The options window shows it still, 60 x 60 (guide_icon_<key>.png);
# the caller popup's guide steps show it 40 x 40 on the popup's state panel
# as an animated picture whose badge pulses (web/guide_<key>.gif).
# guide_picture KEY COLOUR LABEL
guide_picture() {
  local key=$1 colour=$2 label=$3 frames=() r
  badge() {
    printf '%s\n' -size 60x60 "xc:${2:-#FFFFFF}" -antialias -fill "$colour" -stroke "$colour" -draw "circle 29,29 29,$((29 - $1))" \
      -stroke none -fill '#FFFFFF' -font "$BOLD" -pointsize 13 -gravity center -annotate +0+0 "$label"
  }
  local -a still=()
  mapfile -t still < <(badge 26)
  "$CONVERT" "${still[@]}" "${PNGOPTS[@]}" "PNG24:$out/guide_icon_$key.png"
  for r in 26 25 23 25; do
    local -a one=()
    mapfile -t one < <(badge "$r" '#EEF2FB')
    frames+=( "(" "${one[@]}" -resize 40x40 ")" )
  done
  "$CONVERT" -delay 30 -loop 0 "${frames[@]}" "$web/guide_$key.gif"
}
guide_picture absence_ars     '#7A5CD6' 'ARS'      # 717
guide_picture absence_call    '#F08A24' '부재!'    # 718
guide_picture absence_connect '#2E9BC9' '연결중'   # 719
guide_picture absence_false   '#D23B3B' '불가'     # 720
guide_picture sms_receive     '#28A7E0' '문자'     # 721
guide_picture stay_call1      '#5C5BD7' '상담'     # 722
guide_picture stay_call2      '#3C9D4E' '연결→'    # 723
guide_picture stay_call3      '#5A6472' '전화'     # 724
guide_picture stay_call4      '#E0A81B' '최고'     # 725
guide_picture stay_step1      '#1BA9A0' '통화1'    # 726
guide_picture stay_step2      '#2F6FE0' '통화2'    # 727
guide_picture stay_step3      '#E35A9B' '통화3'    # 728
guide_picture stay_step4      '#8A5FD0' '통화4'    # 729
guide_picture warning_call    '#E8412C' '주의'     # 730
