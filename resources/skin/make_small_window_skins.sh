# The small purple windows' bodies and buttons, drawn by make_skins.sh (which
# sources this file after its helpers): the address-book export window, the
# number blocking window and the import-source chooser.

# 243: the export window's 286 x 102 body on the window's violet
# (96,55,182): the title and the white ground under the two choices and the
# buttons. The title is written on the violet itself: anti-aliased over the
# magenta key its edges would keep a pink fringe.
"$CONVERT" -size 286x102 'xc:#6037B6' +antialias -stroke none \
  -fill '#FFFFFF' -draw 'rectangle 8,36 277,93' \
  -antialias -fill '#FFFFFF' -font "$BOLD" -pointsize 13 -gravity northwest -annotate +12+10 '주소록 내보내기' \
  "${PNGOPTS[@]}" "PNG24:$out/addrexport_bg.png"
strip addrexport_btn_export.png  61 21 purple 3 11 '내보내기'        # 249
strip addrexport_btn_cancel.png  61 21 white  3 11 '취소'            # 248

# 784: the blocking window's 340 x 332 body: the purple frame (92,91,215)
# with its title band and the white ground inset 10 pixels, 38 at the top,
# edged by a light purple rule as the white buttons are.
"$CONVERT" -size 340x332 "xc:$PURPLE" +antialias \
  -fill '#FFFFFF' -stroke '#B9B8E6' -strokewidth 1 -draw 'rectangle 10,38 329,321' \
  "${PNGOPTS[@]}" "PNG24:$out/block_bg.png"

# 433: the import-source chooser's Next, beside its Cancel (333).
strip importfrom_btn_next.png    61 21 purple 3 11 '다음'            # 433
