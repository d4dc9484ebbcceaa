#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine to a working plug-in: installs what is missing,
# builds the Linux bundle and installs it into ~/.vst3, shows what a host sees of it, and
# cross-builds the 64-bit Windows bundle beside it. It builds nothing else: the tests are
# scripts/run-tests.sh's, in folders of their own (build-tests/) or, for Windows, in the same
# folder with the same options, so nothing is compiled twice. Prints one line per stage with
# its time; each stage's output goes to a log file under build/logs/ or build-windows/logs/,
# whose path is printed when a stage fails (AURELLE_VERBOSE=1 shows the output as it comes).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh

started=$SECONDS
quiet_stage setup "dependencies" build/logs/dependencies.log scripts/install-dependencies.sh --windows
scripts/build.sh build Aurelle_VST3 aurelle_show_plugin

bundle="build/Aurelle_artefacts/Release/VST3/Brightmere Aurelle.vst3"
[ -d "$bundle" ] || { echo "setup: the build made no bundle at $bundle" >&2; exit 1; }

install_bundle() {
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/Brightmere Aurelle.vst3"
    cp -R "$bundle" "$HOME/.vst3/"
}
quiet_stage setup "install into ~/.vst3" build/logs/install.log install_bundle

# Load the installed copy through JUCE's VST3 hosting, the way a DAW does.
quiet_stage setup "hosted check" build/logs/hosted-check.log \
    xvfb-run -a build/tools/aurelle_show_plugin "$HOME/.vst3/Brightmere Aurelle.vst3"

scripts/build-windows.sh Aurelle_VST3

echo
echo "setup: done in $((SECONDS - started)) s"
echo "setup: installed $HOME/.vst3/Brightmere Aurelle.vst3; what a host sees of it:"
cat build/logs/hosted-check.log
echo "setup: the Windows bundle is build-windows/Aurelle_artefacts/Release/VST3/Brightmere Aurelle.vst3"
echo "       (copy that folder into C:\\Program Files\\Common Files\\VST3 on a Windows machine)"
echo "setup: logs of every stage are in build/logs/ and build-windows/logs/"
