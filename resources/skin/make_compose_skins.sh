# The compose panel's and the reservation window's buttons, drawn by
# make_skins.sh (which sources this file after its helpers): "compose_*.png"
# strips at the sizes the windows are laid out for.
strip compose_btn_add.png        22 22 white  3 14 '+'                 # 201
strip compose_btn_clear.png     106 20 white  3 10 '수신번호 전체삭제' # 448
strip compose_btn_send.png       69 33 orange 4 12 '전송하기'          # 203
strip compose_btn_reserve.png    69 33 purple 4 12 '예약전송'          # 202
strip compose_btn_reserve_edit.png 69 33 orange 4 12 '예약수정'        # 776
strip compose_btn_edit_cancel.png  69 33 purple 4 12 '수정취소'        # 777
strip reserve_btn_ok.png         61 21 purple 3 11 '확인'              # 772
strip reserve_btn_cancel.png     61 21 white  3 11 '취소'              # 333
