# The memo windows' buttons, drawn by make_skins.sh (which sources this file
# after its helpers): "memo_*.png" strips at the sizes the windows are laid
# out for. The to-do notes' small buttons come in the six note colours
# (background and frame of each colour index, the glyph in dark grey).
NOTE_BG=('#EEFFDF' '#FFFFD7' '#F7F7F7' '#E4FDF6' '#FFEAE4' '#F1EBFF')
NOTE_FRAME=('#C6D7B7' '#D7D7AF' '#CFCFCF' '#BCD5CE' '#D7C2BC' '#C9C3D7')
for c in 0 1 2 3 4 5; do
  STYLE[note$c]="${NOTE_BG[$c]} ${NOTE_FRAME[$c]} #575757|${NOTE_FRAME[$c]} ${NOTE_FRAME[$c]} #303030|${NOTE_FRAME[$c]} #8A8A8A #000000|${NOTE_BG[$c]} ${NOTE_FRAME[$c]} #B0B0B0"
  strip "memo_note_new_$c.png"    13 13 "note$c" 0 9 '+'
  # "특" drawn pixel by pixel: no face stays readable at 13 x 13.
  strip "memo_note_symbol_$c.png" 13 13 "note$c" 0 7 '' \
    'line 4,1 9,1 line 4,1 4,5 line 4,3 8,3 line 4,5 9,5 line 2,7 10,7 line 3,9 9,9 line 9,9 9,11'
  strip "memo_note_close_$c.png"  13 13 "note$c" 0 8 'X'
done
# 437 .. 442: the note menu's colour entries, a 13 x 13 sample of each note
# colour (its background inside a frame of its frame colour darkened, so
# that the pale colours still stand out on a white menu), by the numbers of
# the note colours 0 .. 5.
MENU_BITMAP=(439 442 438 437 440 441)
for c in 0 1 2 3 4 5; do
  "$CONVERT" -size 13x13 "xc:${NOTE_BG[$c]}" +antialias -fill none \
    -stroke "${NOTE_FRAME[$c]}" -draw "rectangle 1,1 11,11" \
    -stroke "$(printf '#%02X%02X%02X' $(( 0x${NOTE_FRAME[$c]:1:2} * 6 / 10 )) \
      $(( 0x${NOTE_FRAME[$c]:3:2} * 6 / 10 )) $(( 0x${NOTE_FRAME[$c]:5:2} * 6 / 10 )))" \
    -draw "rectangle 0,0 12,12" "${PNGOPTS[@]}" "PNG24:$out/memo_menu_colour_${MENU_BITMAP[$c]}.png"
done
strip memo_note_dial.png          35 16 white  3 9  '전화'     # 276
strip memo_note_sms.png           35 16 white  3 9  '문자'     # 279
strip memo_btn_ok.png             86 26 purple 4 12 '확인'
strip memo_btn_cancel.png         86 26 white  4 12 '취소'
strip memo_btn_class_setting.png  34 22 white  3 8  '분류'     # 1337
strip memo_btn_select_all.png     80 20 white  3 10 '모두 선택'
strip memo_btn_select_none.png    80 20 white  3 10 '선택 해제'
strip memo_btn_done.png           80 20 purple 3 10 '완료'
