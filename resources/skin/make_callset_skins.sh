# The call-settings windows' buttons, drawn by make_skins.sh (which sources
# this file after its helpers): the settings page's tabs and row buttons,
# the block window's and the call-class editor's buttons, the call-end
# windows' cancel button and the eight call-class colour markers.
strip callset_tab_lines.png    140 24 tab    4 12 '통화설정'            # 414
strip callset_tab_numbers.png  140 24 tab    4 12 '착신전환번호 등록'   # 415
strip callset_btn_state.png    180 20 purple 3 0  ''                    # 434
strip callset_btn_save.png     130 20 purple 3 0  ''                    # 435
strip callset_btn_store.png     86 26 purple 4 12 '저장'                # 447
strip callset_btn_check_all.png 60 20 white  3 10 '전체선택'            # 239
strip callset_btn_uncheck_all.png 60 20 white 3 10 '선택해제'           # 238
strip callset_btn_cancel.png    86 26 white  4 12 '취소'
i=0
for colour in '#FFD02D' '#00C505' '#26A6FF' '#C322FF' '#FF25A5' '#FF0303' '#9E9E9E' '#000000'; do
  "$CONVERT" -size 10x10 "xc:$colour" "${PNGOPTS[@]}" "PNG24:$out/callclass_mark_$((851 + i)).png"   # 851 .. 858
  i=$((i + 1))
done
