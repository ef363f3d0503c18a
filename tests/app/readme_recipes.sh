#!/usr/bin/env bash
# Runs the README's recipes for a picture of the demonstration without a screen, installing into
# ~/.local, turning the update check off for good and uninstalling, exactly as the README writes them (read from it, not restated), as a new account
# would: a HOME with nothing in it (CTest gives every test its own). The system-wide installation the
# update-check recipe copies from is staged in a throw-away folder standing for /usr. The user's
# build/install_manifest.txt, which the README's install line rewrites, is put back afterwards.
#   readme_recipes.sh <source dir> <build dir> <application id>
set -euo pipefail
source_dir=$1
build=$2
app_id=$3
readme=$source_dir/README.md
work=$(mktemp -d)
manifest=$build/install_manifest.txt
saved=$work/install_manifest.saved
[ -f "$manifest" ] && cp -p "$manifest" "$saved"
restore() {
  if [ -f "$saved" ]; then cp -p "$saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT

# The indented command lines under one heading of the README.
recipe() {
  awk -v heading="$1" '/^#/ { inside = ($0 == heading); next } inside && /^    / { sub(/^    /, ""); print }' "$readme"
}
run() { # runs one line as the README gives it, from a folder whose build/ is this build
  echo "\$ $1"
  (cd "$work/checkout" && HOME=$2 bash -euo pipefail -c "$1") || { echo "the line above failed (status $?)"; exit 1; }
}
mkdir -p "$work/checkout"
ln -s "$build" "$work/checkout/build"

mapfile -t folder < <(recipe "### Into a folder of your own")
mapfile -t update_off < <(recipe "## Turning the update check off")
mapfile -t picture < <(recipe "## Launch options")
[ ${#folder[@]} -eq 2 ] || { echo "expected an install and an uninstall line: ${folder[*]}"; exit 1; }
[ ${#update_off[@]} -ge 2 ] || { echo "no update-check recipe found"; exit 1; }
sed_line=${update_off[-1]}
[[ $sed_line == sed\ * ]] || { echo "the update-check recipe does not end with its sed line: $sed_line"; exit 1; }

# A new account, from the sources' folder: the picture of the demonstration, written where it says.
[ ${#picture[@]} -eq 1 ] || { echo "expected one command under the launch options: ${picture[*]}"; exit 1; }
home=$work/home-picture
mkdir -m 700 "$home"
out=$(run "${picture[0]}" "$home") || { echo "$out"; exit 1; }
echo "$out"
image=$(sed -n 's/^Ombrevalte snapshot: //p' <<<"$out")
[ -n "$image" ] || { echo "the program did not say where it wrote the picture"; exit 1; }
image=$(cd "$work/checkout" && realpath -m -- "$image")
[ "$(head -c 8 "$image" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "no PNG picture at $image"; exit 1; }
rm -f "$image"

check_entry() {
  desktop-file-validate "$1"
  grep -qx 'Exec=ombrevalte --no-update-check' "$1" || { echo "$1 still starts the check:"; grep '^Exec=' "$1"; exit 1; }
}

# A new account, the package installed system-wide: the whole recipe.
home=$work/home-package
mkdir -m 700 "$home"
cmake --install "$build" --prefix "$work/usr" --component ombrevalte >/dev/null
for line in "${update_off[@]}"; do
  run "${line//\/usr\/share\//$work/usr/share/}" "$home"
done
check_entry "$home/.local/share/applications/$app_id.desktop"

# A new account installing into ~/.local: install, the sed line alone, then uninstall leaves no file.
home=$work/home-local
mkdir -m 700 "$home"
run "${folder[0]}" "$home"
[ -x "$home/.local/bin/ombrevalte" ] || { echo "nothing installed in ~/.local/bin"; exit 1; }
run "$sed_line" "$home"
check_entry "$home/.local/share/applications/$app_id.desktop"
run "${folder[1]}" "$home"
left=$(find "$home" -type f)
[ -z "$left" ] || { echo "left after uninstalling:"; echo "$left"; exit 1; }
echo "the README's recipes run as written"
