#!/usr/bin/env bash
# Reproduces every font file under resources/fonts/ from the package that publishes it.
#
#   Sora Light/Regular/Medium/SemiBold   npm @expo-google-fonts/sora (static TTFs, as published)
#   Archivo Regular/Medium/Italic        npm @expo-google-fonts/archivo (static TTFs, as published)
#   Archivo Expanded SemiBold            npm @fontsource-variable/archivo, latin width-axis file,
#                                        unpacked with woff2_decompress and instanced at wdth 125,
#                                        wght 600 with fontTools (no package ships this face static)
#   JetBrains Mono Regular/Medium        Debian fonts-jetbrains-mono (as installed)
#
# Needs npm, woff2 and python3-fonttools (scripts/install-dependencies.sh installs them).
# The npm packages go to a scratch folder, never into the repository. The outputs are
# committed, so a normal build never runs this script.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$repo/resources/fonts"
work="${FONTWORK:-$(mktemp -d /tmp/fontwork.XXXXXX)}"
mkdir -p "$out" "$work"

sora_version=0.4.2
archivo_version=0.4.2
archivo_variable_version=5.3.0

( cd "$work"
  [ -f package.json ] || npm init -y >/dev/null
  npm install --no-audit --no-fund --silent \
      "@expo-google-fonts/sora@$sora_version" \
      "@expo-google-fonts/archivo@$archivo_version" \
      "@fontsource-variable/archivo@$archivo_variable_version" )

modules="$work/node_modules"
sora="$modules/@expo-google-fonts/sora"
archivo="$modules/@expo-google-fonts/archivo"
archivo_variable="$modules/@fontsource-variable/archivo/files/archivo-latin-wdth-normal.woff2"
jetbrains=/usr/share/fonts/truetype/jetbrains-mono

cp "$sora/300Light/Sora_300Light.ttf"              "$out/Sora-Light.ttf"
cp "$sora/400Regular/Sora_400Regular.ttf"          "$out/Sora-Regular.ttf"
cp "$sora/500Medium/Sora_500Medium.ttf"            "$out/Sora-Medium.ttf"
cp "$sora/600SemiBold/Sora_600SemiBold.ttf"        "$out/Sora-SemiBold.ttf"
cp "$archivo/400Regular/Archivo_400Regular.ttf"    "$out/Archivo-Regular.ttf"
cp "$archivo/500Medium/Archivo_500Medium.ttf"      "$out/Archivo-Medium.ttf"
cp "$archivo/400Regular_Italic/Archivo_400Regular_Italic.ttf" "$out/Archivo-Italic.ttf"
cp "$jetbrains/JetBrainsMono-Regular.ttf"          "$out/JetBrainsMono-Regular.ttf"
cp "$jetbrains/JetBrainsMono-Medium.ttf"           "$out/JetBrainsMono-Medium.ttf"

cp "$archivo_variable" "$work/archivo-variable.woff2"
woff2_decompress "$work/archivo-variable.woff2"

/usr/bin/python3 - "$work/archivo-variable.ttf" "$out/ArchivoExpanded-SemiBold.ttf" <<'PY'
import sys
from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

source, target = sys.argv[1], sys.argv[2]
font = instancer.instantiateVariableFont(TTFont(source), {"wdth": 125, "wght": 600})

# Name the static instance the way the published static families name it, so the
# platform reports family "Archivo Expanded" and style "SemiBold".
names = font["name"]
for record in list(names.names):
    if record.nameID in (1, 2, 3, 4, 6, 16, 17, 21, 22, 25):
        names.removeNames(nameID=record.nameID)
for name_id, value in ((1, "Archivo Expanded SemiBold"), (2, "Regular"),
                       (3, "ArchivoExpanded-SemiBold"), (4, "Archivo Expanded SemiBold"),
                       (6, "ArchivoExpanded-SemiBold"), (16, "Archivo Expanded"), (17, "SemiBold")):
    names.setName(value, name_id, 3, 1, 0x409)
    names.setName(value, name_id, 1, 0, 0)

os2 = font["OS/2"]
os2.usWeightClass = 600
os2.usWidthClass = 7                     # expanded, 125 %
os2.fsSelection = (os2.fsSelection & ~0b1100001) | 0b1000000   # regular slope, not bold
font["head"].macStyle = 0
for table in ("STAT",):
    if table in font:
        del font[table]
# Keep the source's timestamp, so a rerun reproduces the file byte for byte.
font.recalcTimestamp = False
font.save(target)
PY

# The licence texts travel with the fonts. The npm packages carry the full OFL text;
# Debian's JetBrains Mono names the OFL in its name table, so its text is the same
# licence body under its own copyright line.
cp "$sora/LICENSE_FONT"    "$out/OFL-Sora.txt"
cp "$archivo/LICENSE_FONT" "$out/OFL-Archivo.txt"
{
    echo "Copyright 2020 The JetBrains Mono Project Authors (https://github.com/JetBrains/JetBrainsMono)"
    echo
    sed -n '/^This Font Software is licensed/,$p' "$archivo/LICENSE_FONT"
} > "$out/OFL-JetBrainsMono.txt"

ls -l "$out"
