#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine to a working plug-in: installs what is missing,
# builds the Linux bundle and installs it into ~/.vst3, shows what a host sees of it, and
# cross-builds the 64-bit Windows bundle beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh --windows
scripts/build.sh

bundle="build/Aurelle_artefacts/Release/VST3/Brightmere Aurelle.vst3"
[ -d "$bundle" ] || { echo "setup: the build made no bundle at $bundle" >&2; exit 1; }

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Brightmere Aurelle.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "setup: installed $HOME/.vst3/Brightmere Aurelle.vst3"

# Load the installed copy through JUCE's VST3 hosting, the way a DAW does.
xvfb-run -a build/tools/aurelle_show_plugin "$HOME/.vst3/Brightmere Aurelle.vst3"

scripts/build-windows.sh
echo "setup: the Windows bundle is build-windows/Aurelle_artefacts/Release/VST3/Brightmere Aurelle.vst3"
echo "       (copy that folder into C:\\Program Files\\Common Files\\VST3 on a Windows machine)"
