# The options window's buttons and the kind-guide icons, drawn by
# make_skins.sh (which sources this file after its helpers). The pages'
# backgrounds are painted by the windows themselves.
strip options_tab_cid.png      145 24 tab    4 12 '알림창'            # 1057
strip options_tab_custom.png   145 24 tab    4 12 '친절 안내 설정'    # 1058
strip options_tab_datasave.png 145 24 tab    4 12 '데이터 저장'       # 1067
strip options_btn_ok.png        86 26 purple 4 12 '확인'              # 1056
strip options_btn_cancel.png    86 26 white  4 12 '취소'              # 1066
strip options_btn_close.png     20 20 title  3 12 'X'                 # 1012
strip options_btn_guide.png    110 24 orange 4 11 '친절 안내 설정'    # 1254
strip options_btn_add.png       50 20 purple 3 11 '추가'              # 1114
strip options_btn_remove.png    20 20 white  3  7 '제거'              # 1111

# guide_icon KEY COLOUR LABEL: a 60 x 60 round badge with a short label,
# one per icon key of the kind-guide items.
guide_icon() {
  local key=$1 colour=$2 label=$3
  "$CONVERT" -size 60x60 xc:'#FFFFFF' -antialias -fill "$colour" -stroke "$colour" -draw "circle 29,29 29,3" \
    -stroke none -fill '#FFFFFF' -font "$BOLD" -pointsize 13 -gravity center -annotate +0+0 "$label" \
    "${PNGOPTS[@]}" "PNG24:$out/guide_icon_$key.png"
}
guide_icon stay_step1    '#1BA9A0' '통화1'
guide_icon stay_step2    '#2F6FE0' '통화2'
guide_icon stay_step3    '#E35A9B' '통화3'
guide_icon absence_ars   '#7A5CD6' 'ARS'
guide_icon absence_call  '#F08A24' '부재!'
guide_icon absence_false '#D23B3B' '불가'
guide_icon stay_call2    '#3C9D4E' '연결→'
guide_icon stay_call3    '#5A6472' '전화'
guide_icon stay_call1    '#5C5BD7' '상담'
guide_icon stay_call4    '#E0A81B' '최고'
guide_icon sms_receive   '#28A7E0' '문자'
guide_icon warning_call  '#E8412C' '주의'
