# The options window's buttons, drawn by make_skins.sh (which sources this
# file after its helpers); the kind-guide icons are drawn with the caller
# popup's guide steps (make_page_skins.sh). The pages' backgrounds are
# painted by the windows themselves.
strip options_tab_cid.png      145 24 tab    4 12 '알림창'            # 1057
strip options_tab_custom.png   145 24 tab    4 12 '친절 안내 설정'    # 1058
strip options_tab_datasave.png 145 24 tab    4 12 '데이터 저장'       # 1067
strip options_btn_ok.png        86 26 purple 4 12 '확인'              # 1056
strip options_btn_cancel.png    86 26 white  4 12 '취소'              # 1066
strip options_btn_close.png     20 20 title  3 12 'X'                 # 1012
strip options_btn_guide.png    110 24 orange 4 11 '친절 안내 설정'    # 1254
strip options_btn_add.png       50 20 purple 3 11 '추가'              # 1114
strip options_btn_remove.png    20 20 white  3  7 '제거'              # 1111
