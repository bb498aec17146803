# install_records.sh -- sourced by the tests that install the build into a temporary place: the
# build tree's records of real installs (what `make uninstall` reads) are kept aside while the test
# installs, and put back when it ends. The tests set work (their scratch folder) and build; the two
# must not run at once (CTest's RESOURCE_LOCK install_records).

# keep_install_records: moves the records into $work.
keep_install_records() {
  for record in install_manifest.txt install_folders.txt install-records; do
    [ -e "$build/$record" ] && mv "$build/$record" "$work/$record.kept"
  done
}

# restore_install_records: drops the test's own records and puts the kept ones back.
restore_install_records() {
  for record in install_manifest.txt install_folders.txt install-records; do
    rm -rf "$build/$record"
    [ -e "$work/$record.kept" ] && mv "$work/$record.kept" "$build/$record"
  done
}
