#!/bin/sh
# Saves, exports and records onto a file system that is really full: a
# 64 KiB tmpfs with the rest filled by a file of zeros. Every write must fail
# with "No space left on device", every older file must stay byte for byte,
# and nothing half-written may remain.
#
# Mounting needs a mount namespace of our own (root, or a user namespace);
# where there is none the test is skipped with exit status 77.
# Usage: full_disk.sh LATTIRUNE-BATCH
set -u
batch=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

if [ -z "${LATTIRUNE_FULL_DISK_INSIDE:-}" ]; then
    export LATTIRUNE_FULL_DISK_INSIDE=1
    if unshare -m true 2>/dev/null; then
        exec unshare -m sh "$0" "$batch"
    elif unshare -m -r true 2>/dev/null; then
        exec unshare -m -r sh "$0" "$batch"
    fi
    echo "skipped: no mount namespace can be made here (unshare -m is not permitted), so no small file system"
    exit 77
fi

fail() {
    echo "FAILED: $*"
    failed=1
}
failed=0

# Nothing mounted here reaches the rest of the system.
mount --make-rprivate / 2>/dev/null
outside=$(mktemp -d) || exit 1
disk="$outside/disk"
mkdir "$disk"
trap 'cd /; umount "$disk" 2>/dev/null; rm -rf "$outside"' EXIT
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>"$outside/mount.err"; then
    echo "skipped: a tmpfs cannot be mounted here: $(cat "$outside/mount.err")"
    exit 77
fi
cd "$disk" || exit 1

run() {  # run SCRIPT-TEXT: output and exit status into $outside/out, $status
    printf '%s\n' "$1" > "$outside/script.lrs"
    "$batch" "$outside/script.lrs" > "$outside/out" 2> "$outside/err"
    status=$?
}

# A good state file of 3 points (61 bytes), an older export of each kind,
# the frame folder; then the disk is filled to the last byte.
run 'type Edit21 3
click WriteAll1'
[ "$(wc -c < data.cfg)" -eq 61 ] || fail "the state file to keep is not 61 bytes"
printf 'site,y\n0,1\n' > old.csv
printf 'an older picture' > old.png
mkdir video
cp data.cfg old.csv old.png "$outside/"
dd if=/dev/zero of=filler bs=1k 2>/dev/null
before=$(ls -A | sort | tr '\n' ' ')

run 'click WriteAll1'
grep -q '^message: Write All: The settings could not be saved to .*data.cfg: No space left on device. The file keeps what it held before.$' "$outside/out" ||
    fail "Write All: $(cat "$outside/out")"
[ "$status" -eq 0 ] || fail "Write All ended with status $status"

for command in "export-profile old.csv" "export-sums old.csv" "spacetime old.png" "screenshot old.png"; do
    run "$command"
    expected=2
    [ "${command%% *}" = screenshot ] && expected=1
    [ "$status" -eq "$expected" ] || fail "$command ended with status $status, not $expected"
    case "$command" in
    screenshot*) ;;
    *) grep -q "No space left on device" "$outside/err" || fail "$command: $(cat "$outside/err")" ;;
    esac
done

run 'click Record2
timer Timer2 1
print recordTick Timer2.enabled'
grep -q '^message: Record: Frame 0 could not be written to .*file0000.bmp: No space left on device. The recording has stopped.$' "$outside/out" ||
    fail "Record: $(cat "$outside/out")"
grep -q '^recordTick = 0$' "$outside/out" || fail "a frame was counted"
[ -z "$(ls -A video)" ] || fail "a frame was left behind: $(ls -A video)"

# A figure leaves the older picture as it was, a new one leaves nothing.
for command in "export-view square old.png" "export-view square new.svg" "export-view chart new.pdf"; do
    run "$command"
    [ "$status" -eq 2 ] || fail "$command ended with status $status, not 2"
    grep -q "No space left on device" "$outside/err" || fail "$command: $(cat "$outside/err")"
done

# A film that finds no room for its bytes stops (or never starts) with a
# message, its file goes, and the run goes on.
run 'select RadioGroup5 6
tick
click Button7
record-video film.mp4
tick 40
stop-video
tick 2
print tickCount Timer1.enabled'
[ "$status" -eq 0 ] || fail "the film ended the script with status $status"
[ "$(grep -Ec '^message: (Record video|Stop recording video): The video could not be written to .*film.mp4: No space left on device' "$outside/out")" -eq 1 ] ||
    fail "record-video: $(cat "$outside/out")"
grep -q '^Timer1.enabled = 1$' "$outside/out" || fail "the run stopped: $(cat "$outside/out")"

for file in data.cfg old.csv old.png; do
    cmp -s "$file" "$outside/$file" || fail "$file changed"
done
after=$(ls -A | sort | tr '\n' ' ')
[ "$before" = "$after" ] || fail "the folder holds '$after' instead of '$before'"

# The file kept is still a good one.
run 'click ReadAll1
print pointCount'
grep -q '^pointCount = 3$' "$outside/out" || fail "Read All after the full disk: $(cat "$outside/out")"

[ "$failed" -eq 0 ] && echo "passed: nothing lost on a full disk"
exit "$failed"
