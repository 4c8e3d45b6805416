# The compose panel's and the reservation window's buttons and bodies, the
# picture list's rows and the symbol window's body, drawn by make_skins.sh
# (which sources this file after its helpers) at the sizes the windows are
# laid out for.
strip compose_btn_add.png        22 22 white  3 14 '+'                 # 201
strip compose_btn_clear.png     106 20 white  3 10 '수신번호 전체삭제' # 448
strip compose_btn_send.png       69 33 orange 4 12 '전송하기'          # 203
strip compose_btn_reserve.png    69 33 purple 4 12 '예약전송'          # 202
strip compose_btn_reserve_edit.png 69 33 orange 4 12 '예약수정'        # 776
strip compose_btn_edit_cancel.png  69 33 purple 4 12 '수정취소'        # 777
# The reservation window's OK; its cancel is the progress window's (333).
strip reserve_btn_ok.png         61 21 purple 3 11 '확인'              # 772

# 145: the compose panel's body, drawn over the panel's purple (96,55,182)
# with magenta letting that purple through: the white writing area, the
# darker band of the sender and status lines and the sender line's label.
"$CONVERT" -size 170x610 "xc:$KEY" +antialias -stroke none \
  -fill '#FFFFFF' -draw 'roundrectangle 12,90 157,254 6,6' \
  -fill "$DEVICE_BG" -draw 'rectangle 0,500 169,557' \
  -antialias -fill '#C0C0EF' -font "$REGULAR" -pointsize 11 -gravity northwest -annotate +16+510 '회신번호' \
  "${PNGOPTS[@]}" "PNG24:$out/compose_bg.png"

# 604, 605, 606: the picture list's ground with one, two and three rows of
# 17 pixels, each row closed by a light rule (the list is 120 pixels wide).
for n in 1 2 3; do
  rules=()
  for ((r = 1; r <= n; ++r)); do
    rules+=(-draw "line 0,$((17 * r - 1)) 119,$((17 * r - 1))")
  done
  "$CONVERT" -size "120x$((17 * n))" 'xc:#EFEFFF' +antialias -stroke '#D9D8F2' "${rules[@]}" \
    "${PNGOPTS[@]}" "PNG24:$out/attach_rows_$n.png"
done

# 257: the reservation window's 340 x 449 body: the purple title band, a
# pale ground and a purple one-pixel frame.
"$CONVERT" -size 340x449 'xc:#ECECF8' +antialias -stroke none \
  -fill "$PURPLE" -draw 'rectangle 0,0 339,31' \
  -fill none -stroke "$PURPLE" -draw 'rectangle 0,0 339,448' \
  "${PNGOPTS[@]}" "PNG24:$out/reserve_bg.png"

# 256: the symbol window's 259 x 214 body: its title on the purple frame
# and, on the white ground, the 41 symbols it inserts, each centred in its
# 14 x 14 cell (left 28 + 17 x column, top 72 + 25 x row, 12 to a row).
SYMBOLS=(⊙ ★ ☆ ♥ ♡ ▶ ▷ ○ ◎ ● ◀ ◁
         ■ □ ◆ ◇ ▼ ▽ ▲ △ ▣ ＠ ☞ ☜
         ☎ ☏ ♨ 。 ＊ ◑ ◐ ※ § ♬ ♪ ♩
         ↔ ↓ ↑ ← →)
symbol_cells=()
for i in "${!SYMBOLS[@]}"; do
  symbol_cells+=( "(" -size 14x14 xc:none -antialias -fill '#3C3C3C' -font "$REGULAR" -pointsize 12
                  -gravity center -annotate +0+0 "${SYMBOLS[$i]}" ")"
                  -gravity northwest -geometry "+$((28 + 17 * (i % 12)))+$((72 + 25 * (i / 12)))" -composite )
done
"$CONVERT" -size 259x214 'xc:#6037B6' +antialias -stroke none \
  -fill '#FFFFFF' -draw 'rectangle 10,34 248,203' \
  -antialias -fill '#FFFFFF' -font "$BOLD" -pointsize 13 -gravity northwest -annotate +14+9 '특수문자' \
  "${symbol_cells[@]}" \
  "${PNGOPTS[@]}" "PNG24:$out/symbols_bg.png"
