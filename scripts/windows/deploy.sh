# deploy_dlls STAGE DIR...: copies beside the programs every DLL that a program or plugin in STAGE
# imports (read from their PE import tables, then from those DLLs' own, until nothing is new) and
# that one of the DIRs holds, the way Qt's deployment tool would. The remaining imports must be
# Windows' own: each is looked for in Wine's system32 (API sets, api-ms-win-*, are names the
# loader resolves, not files), and one found nowhere stops the script.
# Sourced by scripts/windows.sh.
pe_imports() {
  find "$1" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 |
    xargs -0 -r x86_64-w64-mingw32-objdump -p | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u
}

deploy_dlls() {
  local stage=$1; shift
  local changed=1 dll dir
  while [ $changed -eq 1 ]; do
    changed=0
    while read -r dll; do
      [ -e "$stage/$dll" ] && continue
      for dir in "$@"; do
        if [ -f "$dir/$dll" ]; then
          cp "$dir/$dll" "$stage/"
          changed=1
          break
        fi
      done
    done < <(pe_imports "$stage")
  done
  local system32=$WINEPREFIX_DIR/drive_c/windows/system32 missing=()
  if [ -d "$system32" ]; then
    while read -r dll; do
      [ -e "$stage/$dll" ] && continue
      case ${dll,,} in api-ms-win-*|ext-ms-win-*) continue ;; esac
      [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] || missing+=("$dll")
    done < <(pe_imports "$stage")
    if [ ${#missing[@]} -gt 0 ]; then
      log "DLL que ningún programa encontraría: ${missing[*]}"
      return 1
    fi
  fi
}
