# lay_out_program_folder <build folder> <program folder> <scratch folder>:
# lays out a program folder from a build as `cmake --install` does, but
# leaves the build folder as it was: `cmake --install` writes its list of
# installed files (install_manifest.txt) into the build folder, where it
# would replace the list of the developer's own install. The top install
# script is run from a copy whose list goes into the scratch folder.
lay_out_program_folder() {
  local build=$1 prefix=$2 scratch=$3 script
  script="$scratch/cmake_install.cmake"
  sed "s|file(WRITE \"$build/\${CMAKE_INSTALL_MANIFEST}\"|file(WRITE \"$scratch/\${CMAKE_INSTALL_MANIFEST}\"|" \
    "$build/cmake_install.cmake" >"$script"
  if ! grep -qF "file(WRITE \"$scratch/" "$script"; then
    echo "lay_out_program_folder: the install script of $build has no list to move" >&2
    return 1
  fi
  cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$script" >/dev/null
}
