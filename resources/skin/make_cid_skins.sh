# The native caller popup's pictures, drawn by make_skins.sh (which sources
# this file after its helpers): "cid_<resource number>.png" at the sizes the
# popup is laid out for. Sizes are indexed 1 to 3; title themes 0 to 6 share
# a picture where the popup uses one number for several themes.

# Theme colours: header, band, light, and the header's hover and pressed.
CID_HEADER=('#5C5BD7' '#D4599A' '#D4599A' '#D4599A' '#7348CC' '#33A2A5' '#1FAA50')
CID_BAND=('#4B4AC4' '#BD3F82' '#BD3F82' '#BD3F82' '#6037B6' '#1D8892' '#159448')
CID_HOVER=('#7372EA' '#E06FAE' '#E06FAE' '#E06FAE' '#8A63DE' '#4BB8BB' '#3BBF68')
CID_PRESS=('#403FA6' '#A83676' '#A83676' '#A83676' '#552DA6' '#1F7F82' '#168A3E')

CID_W=(0 272 340 440)
CID_H=(0 230 290 370)
# Top and bottom of the band behind the user's line and the button row.
CID_BAND_TOP=(0 118 149 183)
CID_BAND_BOTTOM=(0 149 188 237)

# cid_styles T: the button styles of theme T: on the header (white glyph),
# and white boxes on the band (glyph in the theme colour).
cid_styles() {
  local t=$1
  STYLE[cidhead$t]="${CID_HEADER[$t]} ${CID_HEADER[$t]} #FFFFFF|${CID_HOVER[$t]} ${CID_HOVER[$t]} #FFFFFF|${CID_PRESS[$t]} ${CID_PRESS[$t]} #E8E8FF|${CID_HEADER[$t]} ${CID_HEADER[$t]} #B8B8D8"
  STYLE[cidrow$t]="#FFFFFF ${CID_BAND[$t]} ${CID_HEADER[$t]}|#F1F1FF ${CID_HOVER[$t]} ${CID_HOVER[$t]}|#E0E0F4 ${CID_PRESS[$t]} ${CID_PRESS[$t]}|#EEEEEE #CCCCCC #AAAAAA"
}
for t in 0 1 2 3 4 5 6; do cid_styles "$t"; done
STYLE[cidword]="#FFFFFF #C9C9D6 #626262|#F3F3FA #9E9EC0 #3B3AB0|#E4E4F0 #8585A8 #2F2E99|#F4F4F6 #DDDDE2 #B4B4BC"
STYLE[cidblue]="#5C5BD7 #4B4AC4 #FFFFFF|#7372EA #5C5BD7 #FFFFFF|#403FA6 #33328A #E8E8FF|#B4B4CF #A2A2BD #EDEDF5"
STYLE[cidteal]="#33A2A5 #1D8892 #FFFFFF|#4BB8BB #33A2A5 #FFFFFF|#1F7F82 #176466 #E8FFFF|#B4CFCF #A2BDBD #EDF5F5"
STYLE[cidblack]="#2A2A2A #101010 #FFFFFF|#444444 #222222 #FFFFFF|#111111 #000000 #DDDDDD|#777777 #666666 #BBBBBB"

# ids of a row of seven themes; "1 2 3" share the pink picture when equal.
cid_each_theme() {
  local fn=$1 s=$2
  shift 2
  local -a ids=("$@")
  local t done=" "
  for t in 0 1 2 3 4 5 6; do
    case "$done" in *" ${ids[$t]} "*) continue ;; esac
    "$fn" "${ids[$t]}" "$s" "$t"
    done="$done${ids[$t]} "
  done
}

cid_background() {
  local id=$1 s=$2 t=$3
  "$CONVERT" -size "${CID_W[$s]}x${CID_H[$s]}" 'xc:#FFFFFF' +antialias -stroke none \
    -fill "${CID_HEADER[$t]}" -draw "rectangle 0,0 $((CID_W[s] - 1)),$((CID_BAND_TOP[s] - 1))" \
    -fill "${CID_BAND[$t]}" -draw "rectangle 0,${CID_BAND_TOP[$s]} $((CID_W[s] - 1)),$((CID_BAND_BOTTOM[s] - 1))" \
    "${PNGOPTS[@]}" "PNG24:$out/cid_$id.png"
}

# Title icons: a word for the theme's kind in white on the header colour;
# the caller-information variant adds a ring, the service's mark.
CID_ICON_W=(0 40 60 80)
CID_ICON_H=(0 22 27 38)
CID_ICON_PT=(0 9 11 15)
cid_icon_word() {
  case $1 in
    0|5) printf '전화' ;; 1) printf '부재' ;; 2) printf '통화!' ;; 3) printf '전화?' ;; 4) printf '문자' ;; 6) printf 'AI' ;;
  esac
}
cid_icon() {
  local id=$1 s=$2 t=$3 logo=${4:-0}
  local w=${CID_ICON_W[$s]} h=${CID_ICON_H[$s]}
  local -a args=(-size "${w}x${h}" "xc:${CID_HEADER[$t]}" -antialias)
  if [ "$logo" = 1 ]; then
    args+=(-fill none -stroke '#FFFFFF' -strokewidth 1 -draw "roundrectangle 1,1 $((w - 2)),$((h - 2)) 6,6")
  fi
  args+=(-stroke none -fill '#FFFFFF' -font "$BOLD" -pointsize "${CID_ICON_PT[$s]}" -gravity center
         -annotate +0+0 "$(cid_icon_word "$t")")
  "$CONVERT" "${args[@]}" "${PNGOPTS[@]}" "PNG24:$out/cid_$id.png"
}
cid_icon_logo() { cid_icon "$1" "$2" "$3" 1; }

CID_X=(0 14 14 18)
CID_ROW=(0 24 30 39)
CID_ROW_PT=(0 7 8 11)
cid_close() {
  local id=$1 s=$2 t=$3 c=${CID_X[$s]}
  strip "cid_$id.png" "$c" "$c" "cidhead$t" 0 0 '' \
    "stroke-width 2 line 3,3 $((c - 4)),$((c - 4)) line $((c - 4)),3 3,$((c - 4))"
}
cid_row_button() {
  local id=$1 s=$2 t=$3 word=$4
  strip "cid_$id.png" "${CID_ROW[$s]}" "${CID_ROW[$s]}" "cidrow$t" 3 "${CID_ROW_PT[$s]}" "$word"
}
cid_address() { cid_row_button "$1" "$2" "$3" '주소'; }
cid_call() { cid_row_button "$1" "$2" "$3" '전화'; }
cid_message() { cid_row_button "$1" "$2" "$3" '문자'; }

# Each size, the word buttons and the small pictures are drawn side by side.
cid_jobs=()
for s in 1 2 3; do
  (
  case $s in
    1) bg=(451 450 450 450 452 453 811); ic=(468 462 463 464 470 466 829); lg=(469 465 465 465 471 467 830)
       xb=(510 497 497 497 516 505 817); ab=(508 495 495 495 514 503 815); cb=(509 496 496 496 515 504 816)
       mb=(511 499 499 499 517 506 818) ;;
    2) bg=(455 454 454 454 456 457 812); ic=(478 472 474 475 480 476 831); lg=(479 473 473 473 481 477 832)
       xb=(536 523 523 523 542 531 822); ab=(534 521 521 521 540 529 820); cb=(535 522 522 522 541 530 821)
       mb=(537 525 525 525 543 532 823) ;;
    3) bg=(459 458 458 458 460 461 813); ic=(488 482 484 485 490 486 833); lg=(489 483 483 483 491 487 834)
       xb=(562 549 549 549 568 557 827); ab=(560 547 547 547 566 555 825); cb=(561 548 548 548 567 556 826)
       mb=(563 551 551 551 569 558 828) ;;
  esac
  cid_each_theme cid_background "$s" "${bg[@]}"
  cid_each_theme cid_icon "$s" "${ic[@]}"
  cid_each_theme cid_icon_logo "$s" "${lg[@]}"
  cid_each_theme cid_close "$s" "${xb[@]}"
  cid_each_theme cid_address "$s" "${ab[@]}"
  cid_each_theme cid_call "$s" "${cb[@]}"
  cid_each_theme cid_message "$s" "${mb[@]}"
  ) &
  cid_jobs+=($!)
done

# Word buttons by size: "id cell-width cell-height style point-size text".
(
while read -r id w h style pt text; do
  [ -z "$id" ] && continue
  strip "cid_$id.png" "$w" "$h" "$style" 3 "$pt" "${text//_/ }"
done <<'LIST'
498 69 16 cidword 8 정상통화변경
524 78 17 cidword 9 정상통화변경
550 100 21 cidword 11 정상통화변경
580 67 15 cidblue 8 레코딩_시작
581 75 18 cidblue 9 레코딩_시작
582 93 22 cidblue 11 레코딩_시작
586 69 16 cidteal 8 레코딩_시작
587 78 17 cidteal 9 레코딩_시작
588 100 21 cidteal 11 레코딩_시작
583 67 15 cidblue 8 레코딩_종료
584 75 18 cidblue 9 레코딩_종료
585 93 22 cidblue 11 레코딩_종료
589 69 16 cidteal 8 레코딩_종료
590 78 17 cidteal 9 레코딩_종료
591 100 21 cidteal 11 레코딩_종료
501 54 14 cidword 8 전체메모
527 58 17 cidword 9 전체메모
553 74 21 cidword 11 전체메모
500 54 14 cidword 8 메모하기
526 58 17 cidword 9 메모하기
552 74 21 cidword 11 메모하기
512 54 14 cidword 8 전체문자
538 58 17 cidword 9 전체문자
564 74 21 cidword 11 전체문자
676 66 14 cidword 8 자세히보기
677 66 17 cidword 9 자세히보기
678 86 21 cidword 11 자세히보기
679 62 20 cidword 8 ▣_Image
680 62 20 cidword 8 ▣_Image
681 74 26 cidword 10 ▣_Image
839 54 14 cidword 8 메모확인
840 58 17 cidword 9 메모확인
841 74 21 cidword 11 메모확인
864 57 15 cidblack 8 통화_연장
867 65 18 cidblack 9 통화_연장
870 80 22 cidblack 11 통화_연장
936 57 15 cidblack 8 통화_연장
938 65 18 cidblack 9 통화_연장
940 80 22 cidblack 11 통화_연장
863 57 15 cidblack 8 강제_종료
866 65 18 cidblack 9 강제_종료
869 80 22 cidblack 11 강제_종료
935 57 15 cidblack 8 강제_종료
937 65 18 cidblack 9 강제_종료
939 80 22 cidblack 11 강제_종료
806 24 24 cidrow0 7 녹음
807 30 30 cidrow0 8 녹음
808 39 39 cidrow0 11 녹음
915 24 24 cidrow5 7 녹음
916 30 30 cidrow5 8 녹음
917 39 39 cidrow5 11 녹음
LIST
) &
cid_jobs+=($!)
(

# Memo pager arrows.
for entry in '492 11 <' '493 11 >' '518 13 <' '519 13 >' '544 18 <' '545 18 >'; do
  read -r id c dir <<<"$entry"
  if [ "$dir" = '<' ]; then
    glyph="polygon $((c - 3)),2 2,$((c / 2)) $((c - 3)),$((c - 3))"
  else
    glyph="polygon 2,2 $((c - 3)),$((c / 2)) 2,$((c - 3))"
  fi
  strip "cid_$id.png" "$c" "$c" cidword 2 0 '' "$glyph"
done

# Recording markers: a white dot on a pink disc.
for entry in '876 15' '906 15' '884 18' '910 18' '892 22' '914 22'; do
  read -r id c <<<"$entry"
  "$CONVERT" -size "${c}x${c}" "xc:$KEY" +antialias -stroke none -fill '#E8457F' \
    -draw "circle $((c / 2)),$((c / 2)) $((c / 2)),0" -fill '#FFFFFF' \
    -draw "circle $((c / 2)),$((c / 2)) $((c / 2)),$((c / 2 - c / 5))" \
    "${PNGOPTS[@]}" "PNG24:$out/cid_$id.png"
done

# State badges: the state's word on its colour; states 0 to 11.
CID_BADGE_WORDS=('연결중' '통화중' '통화종료' '부재중' '통화중전화' '문자수신' 'AI메모' 'ARS' '착신전환' '연결중' '통화중' '통화종료')
CID_BADGE_COLOURS=('#3A39B0' '#3A39B0' '#3A39B0' '#A83676' '#A83676' '#552DA6' '#168A3E' '#3A39B0' '#3A39B0' '#1F7F82' '#1F7F82' '#1F7F82')
cid_badges() {
  local w=$1 h=$2 pt=$3
  shift 3
  local i=0 id
  for id in "$@"; do
    "$CONVERT" -size "${w}x${h}" "xc:$KEY" +antialias -stroke none -fill "${CID_BADGE_COLOURS[$i]}" \
      -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) 4,4" -antialias \
      -fill '#FFFFFF' -font "$BOLD" -pointsize "$pt" -gravity center -annotate +0+0 "${CID_BADGE_WORDS[$i]}" \
      "${PNGOPTS[@]}" "PNG24:$out/cid_$id.png"
    i=$((i + 1))
  done
}
cid_badges 50 16 8 874 872 873 877 878 875 871 895 896 905 903 904
cid_badges 55 17 9 882 880 881 885 886 883 879 897 898 909 907 908
cid_badges 62 20 10 890 888 889 893 894 891 887 899 900 913 911 912
) &
cid_jobs+=($!)
# A failed job fails the drawing.
for job in "${cid_jobs[@]}"; do wait "$job"; done
