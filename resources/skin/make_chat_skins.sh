# The conversation window's buttons and background, drawn by make_skins.sh
# (which sources this file after its helpers): "chat_*.png" at the sizes the
# window is laid out for. Its search and refresh buttons and its tools show
# the pictures of the same numbers that make_page_skins.sh draws (182, 684,
# 254, 607, 255, 253, 421).
# 301 on a purple title band: the close cross of the conversation and
# recording-search windows.
strip title_btn_close.png   16 16 title  0 0  '' 'stroke-width 2 line 4,4 11,11 line 11,4 4,11'  # 301
strip chat_btn_send.png     84 26 purple 4 12 '전송하기' # 771
# 769: the window's face, a purple title band over a white body with the
# page's frame and the editor's box.
"$CONVERT" -size 420x555 "xc:$PURPLE" +antialias \
  -fill '#FFFFFF' -stroke none -draw 'rectangle 4,34 415,550' \
  -fill '#F2F2F8' -stroke '#B9B8E6' -draw 'rectangle 9,76 410,377' \
  -fill '#FFFFFF' -stroke '#B9B8E6' -draw 'rectangle 12,386 410,501' \
  "${PNGOPTS[@]}" "PNG24:$out/chat_bg.png"
# The attachment slots show 604, the compose panel's one-row picture list
# ground; 188 (the remove mark) is the combo's mark.
"$CONVERT" -size 13x12 "xc:$KEY" +antialias -stroke '#B04040' -strokewidth 2 \
  -draw 'line 3,2 10,9' -draw 'line 10,2 3,9' "${PNGOPTS[@]}" "PNG24:$out/chat_attach_remove.png"
