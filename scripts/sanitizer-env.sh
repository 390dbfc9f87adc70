# The sanitizers' run-time settings for the checking build, sourced by the scripts that run it:
# stop at the first finding with its stack, and look for leaks at exit.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
# Mesa's EGL and DRI libraries are unloaded with the last GL context, and SDL unloads the desktop
# session bus library (libdbus) when it quits; the memory they keep for themselves then reads as
# leaked from an unknown module, which no suppression can name. Loaded with each program instead,
# they stay mapped to the end, their memory is still referenced there, and LeakSanitizer reports
# only leaks of ours.
pickfall_libdir="/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)"
pickfall_preload=""
for lib in "$pickfall_libdir/libEGL_mesa.so.0" "$pickfall_libdir/dri/swrast_dri.so" \
  "$pickfall_libdir/libdbus-1.so.3"; do
  if [ -e "$lib" ]; then pickfall_preload="${pickfall_preload:+$pickfall_preload:}$lib"; fi
done
export LD_PRELOAD="$pickfall_preload"
unset pickfall_libdir pickfall_preload
