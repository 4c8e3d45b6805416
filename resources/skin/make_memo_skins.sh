# The memo windows' buttons, drawn by make_skins.sh (which sources this file
# after its helpers): "memo_*.png" strips at the sizes the windows are laid
# out for. The to-do notes' small buttons come in the six note colours
# (background and frame of each colour index, the glyph in dark grey).
NOTE_BG=('#EEFFDF' '#FFFFD7' '#F7F7F7' '#E4FDF6' '#FFEAE4' '#F1EBFF')
NOTE_FRAME=('#C6D7B7' '#D7D7AF' '#CFCFCF' '#BCD5CE' '#D7C2BC' '#C9C3D7')
for c in 0 1 2 3 4 5; do
  STYLE[note$c]="${NOTE_BG[$c]} ${NOTE_FRAME[$c]} #575757|${NOTE_FRAME[$c]} ${NOTE_FRAME[$c]} #303030|${NOTE_FRAME[$c]} #8A8A8A #000000|${NOTE_BG[$c]} ${NOTE_FRAME[$c]} #B0B0B0"
  strip "memo_note_new_$c.png"    13 13 "note$c" 0 9 '+'
  strip "memo_note_symbol_$c.png" 13 13 "note$c" 0 7 '특'
  strip "memo_note_close_$c.png"  13 13 "note$c" 0 8 'X'
done
strip memo_note_dial.png          35 16 white  3 9  '전화'     # 276
strip memo_note_sms.png           35 16 white  3 9  '문자'     # 279
strip memo_btn_ok.png             86 26 purple 4 12 '확인'
strip memo_btn_cancel.png         86 26 white  4 12 '취소'
strip memo_btn_class_setting.png  34 22 white  3 8  '분류'     # 1337
strip memo_btn_select_all.png     80 20 white  3 10 '모두 선택'
strip memo_btn_select_none.png    80 20 white  3 10 '선택 해제'
strip memo_btn_done.png           80 20 purple 3 10 '완료'
