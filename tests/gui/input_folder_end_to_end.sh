#!/bin/sh
# A folder of photos in the real program under Xvfb: 30 photos in a tree
# (two sub-folders, some named .JPG, one cut short) added with Add Input
# Folder, converted into a chosen folder with their sub-folders. The
# progress window counts to 30 and ends listing the cut photo with the
# reason the command line gives, read through AT-SPI as a screen reader
# reads it; on disk every other photo has its BMP where the tree says.
# Every control of the window with its list, of the Input Files dialog and
# of the progress window's end has a name.
# Usage: input_folder_end_to_end.sh TARVIK SAMPLE_WRITER TEST_OUTPUT_FOLDER
# Exit 77 (skipped) only when no X server can be started.
set -u

TARVIK=$1
SAMPLE=$2
OUTPUT=$3
TITLE="Quorvane JPG to BMP 2.8"
HERE=$(cd "$(dirname "$0")" && pwd)
PYTHON=/usr/bin/python3

. "$HERE/../support/x_session.sh"

accessibility_session "$0" "$@"

mkdir -p "$OUTPUT"
WORK=$(mktemp -d "$OUTPUT/input-folder-e2e.XXXXXX")
private_session "$WORK"
start_xvfb "$WORK"
enable_accessibility

# The tree: 10 photos at the top, 10 in trips/, 10 in trips/winter/; every
# third one named .JPG; trips/winter/p29.jpg cut in half.
PHOTOS="$WORK/photos"
OUT="$WORK/out"
mkdir -p "$PHOTOS/trips/winter" "$OUT" "$WORK/cli"
"$SAMPLE" "$WORK/sample.jpg" || fail "cannot write the test photo"
i=0
while [ "$i" -lt 30 ]; do
    folder=""
    [ "$i" -ge 10 ] && folder="trips/"
    [ "$i" -ge 20 ] && folder="trips/winter/"
    extension=jpg
    [ $((i % 3)) -eq 0 ] && extension=JPG
    name=$(printf 'p%02d.%s' "$i" "$extension")
    cp "$WORK/sample.jpg" "$PHOTOS/$folder$name"
    echo "$folder$name" >>"$WORK/tree"
    i=$((i + 1))
done
CUT="$PHOTOS/trips/winter/p29.jpg"
head -c $(($(wc -c <"$WORK/sample.jpg") / 2)) "$WORK/sample.jpg" >"$CUT"
# The command line's reason for the cut photo.
"$TARVIK" -q -i "$CUT" -o "$WORK/cli" 2>"$WORK/cli.err"
REASON=$(sed -n 's/^Not converted: .* (\(.*\))$/\1/p' "$WORK/cli.err")
[ -n "$REASON" ] || fail "the command line gave no reason for the cut photo: $(cat "$WORK/cli.err")"

# Types a path into the file dialog's name field and chooses it. A
# completion list open under the field takes the first Return.
choose_in_dialog() {
    dialog=$(wait_window "^$1\$") || fail "the dialog '$1' did not open"
    sleep 0.5
    timeout 5 xdotool windowfocus --sync "$dialog"
    timeout 5 xdotool key --clearmodifiers ctrl+a BackSpace
    timeout 10 xdotool type --delay 5 "$2"
    sleep 0.3
    for _ in 1 2 3; do
        timeout 5 xdotool key --clearmodifiers Return
        WAIT_SECONDS=2 wait_gone "^$1\$" && return 0
    done
    fail "the dialog '$1' did not take $2"
}

"$TARVIK" &
APP_PID=$!
MAIN=$(wait_window "^$TITLE\$") || fail "the main window did not open"
sleep 0.3

press "$MAIN" ctrl+shift+d
choose_in_dialog "Select Input Folder" "$PHOTOS/"
# File > Select Output Folder...
press "$MAIN" alt+f
sleep 0.3
timeout 5 xdotool key --clearmodifiers s
choose_in_dialog "Select Output Folder" "$OUT/"
sleep 0.3
shot() { timeout 10 import -window root "$OUTPUT/$1.png"; }
shot e2e_input_folder_listed

names() {
    timeout 60 "$PYTHON" "$HERE/accessible_names.py" tarvik "$1" >"$WORK/names" 2>&1 ||
        fail "$(cat "$WORK/names")"
}
names "$TITLE"
press "$MAIN" ctrl+l
DIALOG=$(wait_window "^Input Files\$") || fail "Ctrl+L did not open the Input Files dialog"
sleep 0.3
names "Input Files"
press "$DIALOG" Escape
wait_gone "^Input Files\$" || fail "Escape did not close the Input Files dialog"

press "$MAIN" F5
# The titles the progress window goes through, until its end.
: >"$WORK/titles"
for _ in $(seq $((WAIT_SECONDS * 20))); do
    id=$(timeout 5 xdotool search --name '^(Converting|Conversion complete) \(' 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
        name=$(timeout 5 xdotool getwindowname "$id" 2>/dev/null)
        echo "$name" >>"$WORK/titles"
        case $name in "Conversion complete "*) break ;; esac
    fi
    sleep 0.05
done
END=$(tail -n 1 "$WORK/titles")
[ "$END" = "Conversion complete (30/30)" ] ||
    fail "the progress window ended as '$END' (seen: $(sort -u "$WORK/titles" | tr '\n' ' '))"
# The counts it showed never go back and never pass 30.
sed -n 's/.*(\([0-9]*\)\/30)$/\1/p' "$WORK/titles" >"$WORK/counts"
sort -n -c "$WORK/counts" || fail "the progress window counted back: $(tr '\n' ' ' <"$WORK/counts")"
[ "$(grep -vc '/30)$' "$WORK/titles")" -eq 0 ] || fail "a count not out of 30: $(cat "$WORK/titles")"
sleep 0.5
shot e2e_input_folder_end

LIST=$(timeout 30 "$PYTHON" "$HERE/accessible_text.py" tarvik "$END" "Not converted") ||
    fail "the end list cannot be read: $LIST"
names "$END"
[ "$LIST" = "$CUT: $REASON" ] || fail "the end list reads '$LIST', not '$CUT: $REASON'"

PROGRESS=$(wait_window "^Conversion complete") || fail "the progress window is gone"
press "$PROGRESS" Return
wait_gone "^Conversion complete" || fail "Return did not close the progress window"
press "$MAIN" alt+x
wait_exit "$APP_PID" "Alt+X to end the program"
[ "$STATUS" -eq 0 ] || fail "the window ended with $STATUS"

# One BMP for each photo but the cut one, in its sub-folder; nothing else.
while read -r photo; do
    bmp="$OUT/${photo%.*}.bmp"
    if [ "$PHOTOS/$photo" = "$CUT" ]; then
        [ ! -e "$bmp" ] || fail "the cut photo has a BMP"
    else
        head -c 2 "$bmp" 2>/dev/null | grep -q BM || fail "no BMP for $photo at $bmp"
    fi
done <"$WORK/tree"
[ "$(find "$OUT" -type f | wc -l)" -eq 29 ] ||
    fail "the output folder holds $(find "$OUT" -type f | wc -l) files, not 29"
cd "$OUTPUT" && rm -rf "$WORK"
echo "PASSED"
