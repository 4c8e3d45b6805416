# The compose panel's and the reservation window's buttons, drawn by
# make_skins.sh (which sources this file after its helpers): "compose_*.png"
# strips at the sizes the windows are laid out for.
strip compose_btn_add.png        22 22 white  3 14 '+'                 # 201
strip compose_btn_clear.png     106 20 white  3 10 '수신번호 전체삭제' # 448
strip compose_btn_preview.png    18 18 white  2 9  '미'                # 254
strip compose_btn_attach.png     18 18 white  2 9  '그'                # 607
strip compose_btn_special.png    18 18 white  2 9  '특'                # 255
strip compose_btn_emoticon.png   18 18 white  2 9  '^'                 # 253
strip compose_btn_mylms.png      18 18 white  2 9  '내'                # 421
strip compose_btn_send.png       69 33 orange 4 12 '전송하기'          # 203
strip compose_btn_reserve.png    69 33 purple 4 12 '예약전송'          # 202
strip compose_btn_reserve_edit.png 69 33 orange 4 12 '예약수정'        # 776
strip compose_btn_edit_cancel.png  69 33 purple 4 12 '수정취소'        # 777
strip reserve_btn_ok.png         61 21 purple 3 11 '확인'              # 772
strip reserve_btn_cancel.png     61 21 white  3 11 '취소'              # 333
