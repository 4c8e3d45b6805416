# The conversation window's buttons and background, drawn by make_skins.sh
# (which sources this file after its helpers): "chat_*.png" at the sizes the
# window is laid out for.
strip chat_btn_close.png    16 16 title  0 9  'X'      # 301
strip chat_btn_search.png   24 24 white  3 8  '검색'   # 182
strip chat_btn_refresh.png  24 24 white  3 8  '새로'   # 684
strip chat_btn_preview.png  18 18 white  2 7  '미'     # 254
strip chat_btn_attach.png   18 18 white  2 7  '첨'     # 607
strip chat_btn_symbol.png   18 18 white  2 7  '특'     # 255
strip chat_btn_emoticon.png 18 18 white  2 7  '이'     # 253
strip chat_btn_mymsg.png    18 18 white  2 7  '내'     # 421
strip chat_btn_send.png     84 26 purple 4 12 '전송하기' # 771
# 769: the window's face, a purple title band over a white body with the
# page's frame and the editor's box.
"$CONVERT" -size 420x555 "xc:$PURPLE" +antialias \
  -fill '#FFFFFF' -stroke none -draw 'rectangle 4,34 415,550' \
  -fill '#F2F2F8' -stroke '#B9B8E6' -draw 'rectangle 9,76 410,377' \
  -fill '#FFFFFF' -stroke '#B9B8E6' -draw 'rectangle 12,386 407,501' \
  "${PNGOPTS[@]}" "PNG24:$out/chat_bg.png"
# 604: the attachment slot's tile; 188 (the remove mark) is the combo's mark.
"$CONVERT" -size 8x17 'xc:#EFEFFF' "${PNGOPTS[@]}" "PNG24:$out/chat_attach_tile.png"
"$CONVERT" -size 13x12 "xc:$KEY" +antialias -stroke '#B04040' -strokewidth 2 \
  -draw 'line 3,2 10,9' -draw 'line 10,2 3,9' "${PNGOPTS[@]}" "PNG24:$out/chat_attach_remove.png"
