# The address-book import wizard's pictures, drawn by make_skins.sh (which
# sources this file after its helpers).

# 4036: the group selection tree's images, a strip of 21 images of 16 x 16
# pixels on the magenta key: 0 an entry without a preferred phone (a dotted
# line), 1 to 7 line pieces and plus/minus boxes, then per book (personal
# orange, shared blue, company green) its root folder with the book's mark
# (a person, a link, a star), a closed and an open folder, and 17 to 20 the
# preferred phone's mobile, office, house and fax.
sorrel_tree_images() {
  local -a draw=()
  # cell N: its primitives, shifted to the cell.
  cell() { local n=$1; shift; draw+=(-draw "translate $((n * 16)),0 $*"); }
  local line='#A0A0A0' box='#7A7A88'
  cell 0 "fill $line stroke none point 0,8 point 2,8 point 4,8 point 6,8 point 8,8 point 10,8 point 12,8 point 14,8"
  cell 1 "stroke $line fill none line 8,0 8,15"
  cell 2 "stroke $line fill none line 8,0 8,15 line 8,8 15,8"
  cell 3 "stroke $line fill none line 8,0 8,8 line 8,8 15,8"
  local plus='stroke #7A7A88 fill #FFFFFF rectangle 4,4 12,12 stroke #303040 line 6,8 10,8 line 8,6 8,10'
  local minus='stroke #7A7A88 fill #FFFFFF rectangle 4,4 12,12 stroke #303040 line 6,8 10,8'
  cell 4 "$plus"
  cell 5 "$minus"
  cell 6 "stroke $line fill none line 8,0 8,3 line 8,13 8,15 line 13,8 15,8 $plus"
  cell 7 "stroke $line fill none line 8,0 8,3 line 8,13 8,15 line 13,8 15,8 $minus"
  local i colour dark light
  local -a colours=('#F09A2E' '#3C7DD9' '#3FA34D') darks=('#A8620F' '#24549A' '#266B31') lights=('#F8C684' '#8DB6EE' '#8FD29A')
  local -a marks=('fill #FFFFFF stroke none circle 8,8 8,6 rectangle 6,11 10,12'
                  'stroke #FFFFFF fill none circle 5,9 5,7 circle 10,9 10,7 line 7,9 8,9'
                  'fill #FFFFFF stroke none polygon 8,5 9,8 12,8 10,10 11,13 8,11 5,13 6,10 4,8 7,8')
  for i in 0 1 2; do
    colour=${colours[$i]} dark=${darks[$i]} light=${lights[$i]}
    local folder="stroke $dark fill $colour rectangle 1,2 6,4 rectangle 1,4 14,13"
    cell $((8 + 3 * i)) "$folder ${marks[$i]}"
    cell $((9 + 3 * i)) "$folder"
    cell $((10 + 3 * i)) "$folder stroke $dark fill $light polygon 3,7 14,7 12,13 1,13"
  done
  local ink='#444444' body='#666699'
  cell 17 "stroke $ink fill $body roundrectangle 5,1 11,14 1,1 fill #FFFFFF rectangle 6,3 10,9"
  cell 18 "stroke $ink fill $body rectangle 3,2 12,14 stroke #FFFFFF line 5,5 10,5 line 5,8 10,8 line 5,11 10,11"
  cell 19 "stroke $ink fill $body polygon 1,8 8,2 15,8 rectangle 3,8 12,14"
  cell 20 "stroke $ink fill $body rectangle 1,7 14,13 fill #FFFFFF rectangle 4,2 11,7"
  "$CONVERT" -size 336x16 "xc:$KEY" +antialias -strokewidth 1 "${draw[@]}" \
    "${PNGOPTS[@]}" "PNG24:$out/sorrel_tree_images.png"
}
sorrel_tree_images

# 154: the address book's own tree strip, the same 21 pictures in cells of
# 15 x 16 pixels (each cell of the wizard's strip without its last column,
# which only the unused line pieces reach).
addressbook_tree_images() {
  "$CONVERT" "$out/sorrel_tree_images.png" -crop 16x16 +repage -crop 15x16+0+0 +repage +append \
    "${PNGOPTS[@]}" "PNG24:$out/addressbook_tree_images.png"
}
addressbook_tree_images
