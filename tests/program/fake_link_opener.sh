#!/bin/sh
# Runs the program headless with a stand-in xdg-open first on PATH that writes down its arguments,
# and checks that the privacy link reached it as one argument.
# Usage: fake_link_opener.sh <program> <script> <data folder> <work folder>
set -eu
program=$1 script=$2 data=$3 work=$4
rm -rf "$work"
mkdir -p "$work/bin"
cat > "$work/bin/xdg-open" <<STANDIN
#!/bin/sh
{ echo "\$#"; for a in "\$@"; do echo "\$a"; done; } >> "$work/opened.txt"
STANDIN
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH" "$program" --headless --script "$script" --data "$data" --storage "$work/storage" --seed 1
# The program does not wait for the opener.
i=0
while [ ! -s "$work/opened.txt" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
expected=$(printf '1\nhttps://www.example.org/privacypolicy.php')
if [ "$(cat "$work/opened.txt" 2>/dev/null)" != "$expected" ]; then
    echo "xdg-open got:"; cat "$work/opened.txt" 2>/dev/null || echo "(nothing)"
    exit 1
fi
echo "xdg-open got the privacy link"
