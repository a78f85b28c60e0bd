#!/usr/bin/env bash
# Install scenarios for the release folder, run by ctest inside tools/with-wine.sh (a fresh
# prefix and display per scenario).
#   install-tests.sh SCENARIO RELEASE_DIR PROBE_EXE VERSION VERSION_TEXT
# VERSION is the dotted version of the file names and of Apps and features, VERSION_TEXT the one
# the programs show. With IXZ_SIGNED_BY=certificates.pem the release must be signed (and
# time-stamped) by those.
# Expected places and values are those Windows uses for a per-user or per-machine program:
# %LOCALAPPDATA%\Programs, Program Files, System32 for screen savers, the Start menu Programs
# folders, the Uninstall keys of HKCU and HKLM, and HKCU\Control Panel\Desktop SCRNSAVE.EXE.
set -uo pipefail

scenario=$1
release_dir=$2
probe=$3
version=$4
version_text=$5
signed_by=${IXZ_SIGNED_BY:-}

name=Ixtarolo
publisher="Talleres Ixtarolo"
setup="$release_dir/ixtarolo-$version-setup.exe"
zip="$release_dir/ixtarolo-$version-win32.zip"
programs=(ixtarolo.exe zarerodi.scr ixtarolo-cli.exe)
# The licence, the notices and the readme in both languages, beside the programs.
texts=(LICENSE THIRD-PARTY-NOTICES.txt LEEME.txt README.txt)
# The readme's Start-menu link, in the setup's language: "LINK NAME|FILE".
readme_link_es="$name - LEEME|LEEME.txt"
readme_link_en="$name - README|README.txt"
# The maker's address of this build: a web site, or a file name beside the programs (README.txt).
maker_site=$(sed -n 's/^#define IXZ_MAKER_SITE "\(.*\)"$/\1/p' "$(dirname "$0")/../../common/version/version.h")
uninstall_key_cu="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"
uninstall_key_lm="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"
desktop_key='HKCU\Control Panel\Desktop'
settings_key='HKCU\Software\Microsoft\Screensavers\Solavintra Vuzivivi'

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
expect_eq() { # what actual expected
  if [ "$2" == "$3" ]; then pass "$1 = '$3'"; else fail "$1 is '$2', expected '$3'"; fi
}
finish() {
  if [ "$failures" -ne 0 ]; then echo "$scenario: $failures failure(s)"; exit 1; fi
  echo "$scenario: passed"
  exit 0
}

# Runs a Windows program with a time limit; prints its output without carriage returns.
win() { timeout 60 wine "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
win_env() { win cmd /c echo "%$1%"; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# Prints "TYPE<tab>DATA" of a registry value; fails when the value does not exist.
reg_get() {
  local key=$1 value=$2 line
  line=$(win reg query "$key" /v "$value") || return 1
  line=$(printf '%s\n' "$line" | grep -F -m1 "    $value    ") || return 1
  line=${line#    "$value"    }
  printf '%s\t%s\n' "${line%%    *}" "${line#*    }"
}
reg_data() { local typed; typed=$(reg_get "$1" "$2") || return 1; printf '%s\n' "${typed#*$'\t'}"; }
key_exists() { win reg query "$1" >/dev/null; }
expect_value() { # key value expected-data
  local data
  if data=$(reg_data "$1" "$2"); then expect_eq "$1\\$2" "$data" "$3"; else fail "$1\\$2 is missing"; fi
}
expect_no_value() {
  if reg_get "$1" "$2" >/dev/null; then fail "$1\\$2 is still there: $(reg_data "$1" "$2")"; else pass "no $1\\$2"; fi
}
expect_no_key() {
  if key_exists "$1"; then fail "key $1 is still there"; else pass "no key $1"; fi
}

# A silent setup or uninstall; the uninstaller copies itself to %TEMP% as Un.exe and returns at
# once, so wait for that copy too.
run_setup() {
  local status
  win "$setup" "$@"; status=$?
  expect_eq "exit code of setup $*" "$status" 0
}
run_uninstall() { # key [switches]
  local key=$1 command status; shift
  if ! command=$(reg_data "$key" QuietUninstallString); then fail "no QuietUninstallString"; return; fi
  local exe=${command%\" /S}; exe=${exe#\"}
  win "$exe" /S "$@"; status=$?
  expect_eq "exit code of uninstall $*" "$status" 0
  win "$probe" gone 60 un.exe uninstall.exe || fail "the uninstaller did not end within 60 s"
}

seed_settings() {
  local value
  for value in Blur:0 Air:1 Far:1 Life:100 Shells:7 Sparks:1234 Power:9; do
    win reg add "$settings_key" /v "${value%%:*}" /t REG_DWORD /d "${value#*:}" /f >/dev/null ||
      fail "could not seed setting $value"
  done
}
settings_snapshot() { win reg query "$settings_key" | sort; }

# Another screen saver, as if the user had chosen it before.
seed_other_saver() {
  local sysdir
  sysdir=$(unix_path 'C:\windows\system32')
  cp "$release_dir/zarerodi.scr" "$sysdir/other.scr"
  win reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null
  win reg add "$desktop_key" /v ScreenSaveActive /t REG_SZ /d 0 /f >/dev/null
}

# Folders as Windows names them for this user and for all users.
user_dir() { printf '%s\\Programs\\%s' "$(win_env LOCALAPPDATA)" "$name"; }
machine_dir() { printf '%s\\%s' "$(win_env ProgramFiles)" "$name"; }
user_start_menu() { printf '%s\\Microsoft\\Windows\\Start Menu\\Programs' "$(win_env APPDATA)"; }
machine_start_menu() { printf '%s\\Microsoft\\Windows\\Start Menu\\Programs' "$(win_env ProgramData)"; }

expect_same_file() { # release-name windows-path
  local path; path=$(unix_path "$2")
  if [ ! -f "$path" ]; then fail "$2 is missing"
  elif cmp -s "$release_dir/$1" "$path"; then pass "$2 is the released $1"
  else fail "$2 differs from the released $1"; fi
}
expect_file() { if [ -f "$(unix_path "$1")" ]; then pass "$1 exists"; else fail "$1 is missing"; fi; }
# A Start-menu shortcut that names the installed file as its target.
expect_shortcut() { # lnk-path target
  local lnk; lnk=$(unix_path "$1")
  if [ ! -f "$lnk" ]; then fail "$1 is missing"
  elif strings -a "$lnk" | grep -qxF -- "$2"; then pass "$1 opens $2"
  else fail "$1 does not name $2"; fi
}
# The calculator's link and the readme's in one language, and not the other language's.
expect_shortcuts() { # start-menu folder language
  local link other
  expect_shortcut "$1\\$name.lnk" "$2\\ixtarolo.exe"
  if [ "$3" = es ]; then link=$readme_link_es other=$readme_link_en
  else link=$readme_link_en other=$readme_link_es; fi
  expect_shortcut "$1\\${link%|*}.lnk" "$2\\${link#*|}"
  expect_no_file "$1\\${other%|*}.lnk"
}
expect_texts() { # folder
  local text
  for text in "${texts[@]}"; do expect_same_file "$text" "$1\\$text"; done
}
expect_no_file() { if [ -e "$(unix_path "$1")" ]; then fail "$1 is still there"; else pass "no $1"; fi; }

# The uninstall entry "Apps and features" shows.
expect_uninstall_entry() { # key folder
  local key=$1 dir=$2 size_kib typed
  expect_value "$key" DisplayName "$name and Solavintra Vuzivivi"
  expect_value "$key" DisplayVersion "$version"
  expect_value "$key" Publisher "$publisher"
  expect_value "$key" DisplayIcon "$dir\\ixtarolo.exe,0"
  expect_value "$key" UninstallString "\"$dir\\uninstall.exe\""
  expect_value "$key" QuietUninstallString "\"$dir\\uninstall.exe\" /S"
  expect_value "$key" InstallLocation "$dir"
  expect_file "$dir\\uninstall.exe"
  # Apps and features links to the maker: its site, or the README installed beside the programs.
  case $maker_site in
    *://*) expect_value "$key" URLInfoAbout "$maker_site";;
    *) expect_value "$key" URLInfoAbout "$dir\\$maker_site"
       expect_same_file README.txt "$dir\\$maker_site";;
  esac
  if typed=$(reg_get "$key" EstimatedSize); then
    expect_eq "EstimatedSize type" "${typed%%$'\t'*}" REG_DWORD
    size_kib=$(( $(cd "$release_dir" && cat "${programs[@]}" | wc -c) / 1024 ))
    # At least the programs themselves, with the uninstaller on top; reg prints it in hex.
    local estimated=$(( ${typed#*$'\t'} ))
    if (( estimated >= size_kib && estimated < size_kib + 1024 )); then
      pass "EstimatedSize $estimated KiB for $size_kib KiB of programs"
    else fail "EstimatedSize $estimated KiB for $size_kib KiB of programs"; fi
  else fail "$key\\EstimatedSize is missing"; fi
}

# Starts a program, waits for each window title in turn, reads and closes it, and waits for
# the program to end by itself. Prints what the windows showed.
run_program() { # exe args... -- title...
  local args=() titles=() pid status
  while [ "$1" != "--" ]; do args+=("$1"); shift; done; shift
  titles=("$@")
  wine "${args[@]}" >/dev/null 2>&1 & pid=$!
  for title in "${titles[@]}"; do
    if ! win "$probe" window 30 "$title" close; then
      fail "${args[*]}: no window '$title' within 30 s"
      kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; return 1
    fi
  done
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "${args[*]}: still running 10 s after its windows were closed"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; return 1
  fi
  wait "$pid"; status=$?
  echo "exit=$status"
}

# The installed programs start, show their windows and end when those are closed.
expect_programs_run() { # folder-of-calculator saver-path
  local dir=$1 saver=$2 shown
  if shown=$(run_program "$dir\\ixtarolo.exe" -- "Acerca de Ixtarolo" "Ixtarolo"); then
    case $shown in
      *"Acerca de Ixtarolo Version: $version_text"*exit=0) pass "the calculator starts, shows its About box and ends";;
      *) fail "the calculator showed: $shown";;
    esac
  fi
  if shown=$(run_program "$saver" /x -- "Solavintra ZareRodi Usage"); then
    case $shown in
      *SYNTAX:*exit=0) pass "the saver starts and shows its usage box";;
      *) fail "the saver /x showed: $shown";;
    esac
  fi
  local help status
  help=$(win "$dir\\ixtarolo-cli.exe" --help); status=$?
  expect_eq "exit code of ixtarolo-cli --help" "$status" 0
  if [ -n "$help" ]; then pass "ixtarolo-cli --help prints its usage"; else fail "ixtarolo-cli --help printed nothing"; fi
}

# The commands the installed readme gives for ixtarolo-cli, run as it says: from the folder of
# the spreadsheet file, in a Command Prompt of a user who installed just for themselves.
expect_readme_commands() { # folder
  local readme sheet commands command status out
  readme=$(unix_path "$1\\README.txt")
  sheet=$(unix_path 'C:\')/sheet
  mkdir -p "$sheet"
  # Expected keys: the worked example of ixtarolo-cli's own documentation.
  printf 'kind,paternal,maternal,given,company,date,sex,state\r\nperson,P\xc3\xa9rez,L\xc3\xb3pez,Juan,,14/07/1985,H,JC\r\n' \
    >"$sheet/personas.csv"
  mapfile -t commands < <(tr -d '\r' <"$readme" | grep '^  "%LOCALAPPDATA%')
  expect_eq "ixtarolo-cli commands in README.txt" "${#commands[@]}" 2
  for command in "${commands[@]}"; do
    printf '@echo off\r\ncd /d C:\\sheet\r\n%s\r\nexit /b %%errorlevel%%\r\n' "${command#  }" >"$sheet/run.bat"
    out=$(win cmd /c 'C:\sheet\run.bat'); status=$?
    expect_eq "exit code of:${command}" "$status" 0
    case $command in
      *" batch "*)
        if tr -d '\r' <"$sheet/claves.csv" | grep -qxF 'person,Pérez,López,Juan,,14/07/1985,H,JC,PELJ8507142A5,PELJ850714HJCRPN09,'
        then pass "the batch command wrote the keys to claves.csv"
        else fail "claves.csv holds: $(cat "$sheet/claves.csv" 2>&1)"; fi;;
      *" validate "*)
        if [ "$(grep -c valid <<<"$out")" -eq 2 ]; then pass "the validate command checks both keys"
        else fail "the validate command printed: $out"; fi;;
    esac
  done
  rm -rf "$sheet"
}

# With IXZ_SIGNED_BY, a file must carry a valid Authenticode signature by that certificate.
expect_signed() { # unix-path what
  local report
  [ -n "$signed_by" ] || return 0
  if report=$(osslsigncode verify -CAfile "$signed_by" -TSA-CAfile "$signed_by" -in "$1" 2>&1); then
    pass "$2 is signed by the test certificate"
  else
    fail "$2 has no valid signature: $(tail -n 3 <<<"$report" | tr '\n' ' ')"
  fi
}

# Both programs carry one version resource of one shape: the string table the About box reads,
# the version of the file names, the maker's data, and each program's own names.
expect_version_data() { # folder-of-the-programs
  local cases=(
    # program      FileDescription                    InternalName  ProductName
    "ixtarolo.exe|Calcula Homoclave del RFC y CURP|Ixtarolo|Ixtarolo"
    "zarerodi.scr|Solavintra Vuzivivi|zarerodi|Solavintra Vuzivivi"
  )
  local entry program description internal product shown
  for entry in "${cases[@]}"; do
    IFS='|' read -r program description internal product <<<"$entry"
    if ! shown=$(win "$probe" version "$1\\$program"); then
      fail "$program: no version data"; continue
    fi
    local expected=(
      "FixedFileVersion=$version" "FixedProductVersion=$version" "Translation=0409 04E4"
      "Comments=See $maker_site" "CompanyName=$publisher" "FileDescription=$description" "FileVersion=$version_text"
      "InternalName=$internal" "LegalCopyright=Copyright (C) 2012 $publisher"
      "OriginalFilename=$program" "ProductName=$product" "ProductVersion=$version_text"
    )
    expect_eq "$program: version data" "$shown" "$(printf '%s\n' "${expected[@]}")"
  done
}

# Nothing of the programs is left in either place, only what the user asked to keep.
expect_removed() { # folder start-menu uninstall-key
  local program
  for program in "${programs[@]}" "${texts[@]}" uninstall.exe; do expect_no_file "$1\\$program"; done
  if [ -d "$(unix_path "$1")" ]; then fail "folder $1 is still there"; else pass "no folder $1"; fi
  expect_no_file "$2\\$name.lnk"
  expect_no_file "$2\\${readme_link_es%|*}.lnk"
  expect_no_file "$2\\${readme_link_en%|*}.lnk"
  expect_no_key "$3"
  expect_no_file 'C:\windows\system32\zarerodi.scr'
}

# ---------------------------------------------------------------- scenarios

listing() { printf '%s\n' "$@" | LC_ALL=C sort | tr '\n' ' '; }

scenario_release_contents() {
  local extracted shipped text
  shipped=$(listing "${programs[@]}" "${texts[@]}")
  expect_eq "release folder" "$(cd "$release_dir" && listing *)" \
    "$(listing "${programs[@]}" "${texts[@]}" SHA256SUMS "ixtarolo-$version-setup.exe" "ixtarolo-$version-win32.zip")"
  if (cd "$release_dir" && sha256sum --quiet -c SHA256SUMS); then pass "SHA256SUMS matches"; else fail "SHA256SUMS does not match"; fi
  expect_eq "files summed" "$(listing $(cut -c67- "$release_dir/SHA256SUMS"))" \
    "$(listing "${programs[@]}" "${texts[@]}" "ixtarolo-$version-setup.exe" "ixtarolo-$version-win32.zip")"
  extracted=$(mktemp -d)
  (cd "$extracted" && cmake -E tar xf "$zip") || fail "the ZIP does not extract"
  expect_eq "ZIP contents" "$(cd "$extracted" && listing *)" "$shipped"
  for text in "${texts[@]}"; do
    if cmp -s "$extracted/$text" "$release_dir/$text"; then pass "ZIP holds the released $text"
    else fail "ZIP's $text differs"; fi
  done
  # No placeholder domain in anything shipped, unless a publisher set it as the maker's site.
  case $maker_site in *example.org*) ;; *)
    if grep -rlaF example.org "$release_dir" "$extracted"; then fail "a shipped file names example.org"
    else pass "no shipped file names example.org"; fi;;
  esac
  for program in "${programs[@]}"; do
    if cmp -s "$extracted/$program" "$release_dir/$program"; then pass "ZIP holds the released $program"
    else fail "ZIP's $program differs"; fi
  done
  rm -rf "$extracted"
  for program in "${programs[@]}" "ixtarolo-$version-setup.exe"; do
    expect_signed "$release_dir/$program" "$program"
  done
  finish
}


scenario_per_user() {
  local dir menu program
  dir=$(user_dir); menu=$(user_start_menu)
  run_setup /S /ACTIVATE
  for program in "${programs[@]}"; do expect_same_file "$program" "$dir\\$program"; done
  expect_texts "$dir"
  expect_shortcuts "$menu" "$dir" en
  expect_uninstall_entry "$uninstall_key_cu" "$dir"
  expect_no_key "$uninstall_key_lm"
  expect_no_file "$(machine_dir)\\ixtarolo.exe"
  expect_no_file 'C:\windows\system32\zarerodi.scr'
  expect_value "$desktop_key" SCRNSAVE.EXE "$dir\\zarerodi.scr"
  expect_value "$desktop_key" ScreenSaveActive 1
  expect_programs_run "$dir" "$(reg_data "$desktop_key" SCRNSAVE.EXE)"
  expect_readme_commands "$dir"
  expect_version_data "$dir"
  finish
}

# Install, start and uninstall in one go, with the checks a signature could break: the
# installer's own check of its data, the files it writes (the uninstaller made inside it), the
# programs' start and their version data, the uninstaller's run.
scenario_round_trip() {
  local dir program
  dir=$(user_dir)
  run_setup /S
  for program in "${programs[@]}"; do
    expect_same_file "$program" "$dir\\$program"
    expect_signed "$(unix_path "$dir\\$program")" "installed $program"
  done
  expect_signed "$(unix_path "$dir\\uninstall.exe")" uninstall.exe
  expect_programs_run "$dir" "$dir\\zarerodi.scr"
  expect_version_data "$dir"
  run_uninstall "$uninstall_key_cu"
  expect_removed "$dir" "$(user_start_menu)" "$uninstall_key_cu"
  finish
}

scenario_all_users() {
  local dir menu
  dir=$(machine_dir); menu=$(machine_start_menu)
  run_setup /S /ALLUSERS /ACTIVATE
  expect_same_file ixtarolo.exe "$dir\\ixtarolo.exe"
  expect_same_file ixtarolo-cli.exe "$dir\\ixtarolo-cli.exe"
  expect_same_file zarerodi.scr 'C:\windows\system32\zarerodi.scr'
  expect_texts "$dir"
  expect_shortcuts "$menu" "$dir" en
  expect_no_file "$(user_start_menu)\\$name.lnk"
  expect_no_file "$(user_start_menu)\\${readme_link_en%|*}.lnk"
  expect_uninstall_entry "$uninstall_key_lm" "$dir"
  expect_no_key "$uninstall_key_cu"
  expect_value "$desktop_key" SCRNSAVE.EXE 'C:\windows\system32\zarerodi.scr'
  expect_programs_run "$dir" 'C:\windows\system32\zarerodi.scr'
  run_uninstall "$uninstall_key_lm"
  expect_removed "$dir" "$menu" "$uninstall_key_lm"
  expect_no_value "$desktop_key" SCRNSAVE.EXE
  finish
}

# Installing over an installation replaces the programs and keeps the user's saver settings
# and the saver the first installation replaced.
scenario_upgrade() {
  local dir before
  dir=$(user_dir)
  seed_other_saver
  run_setup /S /ACTIVATE
  seed_settings
  before=$(settings_snapshot)
  echo "stale" >"$(unix_path "$dir\\ixtarolo.exe")"
  run_setup /S /ACTIVATE
  expect_same_file ixtarolo.exe "$dir\\ixtarolo.exe"
  expect_eq "saver settings after the upgrade" "$(settings_snapshot)" "$before"
  expect_value "$desktop_key" SCRNSAVE.EXE "$dir\\zarerodi.scr"
  expect_uninstall_entry "$uninstall_key_cu" "$dir"
  run_setup /S
  expect_value "$desktop_key" SCRNSAVE.EXE "$dir\\zarerodi.scr"
  run_uninstall "$uninstall_key_cu"
  expect_value "$desktop_key" SCRNSAVE.EXE 'C:\windows\system32\other.scr'
  expect_value "$desktop_key" ScreenSaveActive 0
  expect_eq "saver settings after the uninstall" "$(settings_snapshot)" "$before"

  # A folder chosen at the first installation is where the next one goes.
  local chosen='C:\Apps\Ixtarolo'
  run_setup /S "/D=$chosen"
  run_setup /S
  expect_same_file ixtarolo.exe "$chosen\\ixtarolo.exe"
  expect_value "$uninstall_key_cu" InstallLocation "$chosen"
  expect_no_file "$dir\\ixtarolo.exe"
  finish
}

# The screen-saver values of the desktop, "absent" for a value that does not exist.
desktop_snapshot() {
  local value
  for value in SCRNSAVE.EXE ScreenSaveActive; do
    printf '%s=%s\n' "$value" "$(reg_data "$desktop_key" "$value" || echo absent)"
  done
}

scenario_keeps_settings() {
  local dir before desktop
  dir=$(user_dir)
  desktop=$(desktop_snapshot)
  run_setup /S /ACTIVATE
  seed_settings
  before=$(settings_snapshot)
  run_uninstall "$uninstall_key_cu"
  expect_removed "$dir" "$(user_start_menu)" "$uninstall_key_cu"
  expect_eq "desktop saver values" "$(desktop_snapshot)" "$desktop"
  expect_eq "saver settings" "$(settings_snapshot)" "$before"
  finish
}

scenario_removes_settings_when_asked() {
  local dir
  dir=$(user_dir)
  run_setup /S
  seed_settings
  run_uninstall "$uninstall_key_cu" /REMOVESETTINGS
  expect_removed "$dir" "$(user_start_menu)" "$uninstall_key_cu"
  expect_no_key "$settings_key"
  finish
}

# The uninstaller copy may begin to delete before the uninstaller that started it has let its
# file go: the file held for two seconds is still removed, and the folder with it.
scenario_uninstall_while_busy() {
  local dir status
  dir=$(user_dir)
  run_setup /S
  win "$probe" hold 2 "$dir\\uninstall.exe" "\"$dir\\uninstall.exe\" /S"; status=$?
  expect_eq "exit code of the held uninstall" "$status" 0
  win "$probe" gone 60 un.exe uninstall.exe || fail "the uninstaller did not end within 60 s"
  expect_removed "$dir" "$(user_start_menu)" "$uninstall_key_cu"
  finish
}

scenario_restores_previous_saver() {
  seed_other_saver
  run_setup /S /ACTIVATE
  expect_value "$desktop_key" SCRNSAVE.EXE "$(user_dir)\\zarerodi.scr"
  expect_value "$desktop_key" ScreenSaveActive 1
  run_uninstall "$uninstall_key_cu"
  expect_value "$desktop_key" SCRNSAVE.EXE 'C:\windows\system32\other.scr'
  expect_value "$desktop_key" ScreenSaveActive 0
  finish
}

# The user chose another saver after installing: the uninstaller leaves that choice alone.
scenario_leaves_other_saver() {
  run_setup /S /ACTIVATE
  seed_other_saver
  run_uninstall "$uninstall_key_cu"
  expect_value "$desktop_key" SCRNSAVE.EXE 'C:\windows\system32\other.scr'
  expect_value "$desktop_key" ScreenSaveActive 0
  finish
}

# The setup speaks the system's language: Spanish for every Spanish locale, English otherwise.
# Its first page is the licence, whose English text binds in both languages, then the options.
# Expected window titles and buttons are those of NSIS's own English and Spanish texts.
licence_top_es="Puede usar y distribuir los programas con la licencia MIT, en inglés:"
licence_top_en="You may use and pass on the programs under the MIT licence:"
scenario_language() {
  local cases=(
    # locale      readme  window title                   button to agree  a text of the options page        uninstall entry name
    "es_MX.UTF-8|es|Instalación de $name $version|A&cepto|[x] Instalar solo para &mí (no hacen falta derechos de administrador)|$name y Solavintra Vuzivivi"
    "es_ES.UTF-8|es|Instalación de $name $version|A&cepto|[x] Instalar solo para &mí (no hacen falta derechos de administrador)|$name y Solavintra Vuzivivi"
    "en_US.UTF-8|en|$name $version Setup|I &Agree|[x] Install just for &me (no administrator rights needed)|$name and Solavintra Vuzivivi"
    "fr_FR.UTF-8|en|$name $version Setup|I &Agree|[x] Install just for &me (no administrator rights needed)|$name and Solavintra Vuzivivi"
  )
  local entry locale language title agree text display top shown pid
  for entry in "${cases[@]}"; do
    IFS='|' read -r locale language title agree text display <<<"$entry"
    if [ "$language" = es ]; then top=$licence_top_es; else top=$licence_top_en; fi
    LC_ALL=$locale wine "$setup" >/dev/null 2>&1 & pid=$!
    shown=$(win "$probe" window 30 "" "until:$top" "click:$agree") ||
      fail "$locale: no licence page with '$top' and '$agree'"
    # NSIS gives its own pages a blank subcaption after the title.
    expect_eq "$locale: licence page title" "$(head -n1 <<<"$shown")" "$title "
    if grep -qxF -- "$top" <<<"$shown"; then pass "$locale: the licence page says '$top'"
    else fail "$locale: no '$top' in: $shown"; fi
    # The licence box shows the file itself.
    if grep -qF -- "MIT License" <<<"$shown" && grep -qF -- "Copyright (c) 2012 $publisher" <<<"$shown"
    then pass "$locale: the licence page shows LICENSE"
    else fail "$locale: the licence page does not show LICENSE: $shown"; fi
    shown=$(win "$probe" window 30 "" "until:$text" close) || fail "$locale: no options page with '$text'"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null && fail "$locale: setup did not end when its window was closed"
    wait "$pid" 2>/dev/null
    expect_eq "$locale: title" "$(head -n1 <<<"$shown")" "$title"
    if grep -qxF -- "$text" <<<"$shown"; then pass "$locale: then shows '$text'"; else fail "$locale: no '$text' in: $shown"; fi
    LC_ALL=$locale win "$setup" /S || fail "$locale: silent setup failed"
    expect_value "$uninstall_key_cu" DisplayName "$display"
    expect_shortcuts "$(user_start_menu)" "$(user_dir)" "$language"
    LC_ALL=$locale run_uninstall "$uninstall_key_cu"
    expect_removed "$(user_dir)" "$(user_start_menu)" "$uninstall_key_cu"
  done
  finish
}

# The setup's pages: the choices made there decide the folder, the entry and the saver.
scenario_setup_dialog() {
  local title="$name $version Setup"
  local cases=(
    # who         saver box   folder       uninstall key         saver afterwards
    "me|leave|user|$uninstall_key_cu|none"
    "all users|check|machine|$uninstall_key_lm|C:\\windows\\system32\\zarerodi.scr"
  )
  local entry who box where key saver dir actions shown
  for entry in "${cases[@]}"; do
    IFS='|' read -r who box where key saver <<<"$entry"
    if [ "$where" = user ]; then dir=$(user_dir); else dir=$(machine_dir); fi
    actions=()
    [ "$who" = "all users" ] && actions+=("click:Install for &all users of this computer (administrator rights needed)")
    [ "$box" = check ] && actions+=("click:Make Solavintra Vuzivivi my &screen saver")
    wine "$setup" >/dev/null 2>&1 &
    win "$probe" window 30 "$title" "click:I &Agree" >/dev/null || fail "$who: no licence page"
    win "$probe" window 30 "$title" "${actions[@]}" "click:&Next >" >/dev/null || fail "$who: no options page"
    # The folder page shows the folder of the chosen mode.
    if shown=$(win "$probe" window 30 "$title" "until:$dir" "click:&Install"); then
      if grep -qxF -- "$dir" <<<"$shown"; then pass "$who: the folder page offers $dir"
      else fail "$who: the folder page does not offer $dir: $shown"; fi
    else fail "$who: no folder page offering $dir: $shown"; fi
    # Leave the calculator unstarted on the last page.
    win "$probe" window 60 "$title" "click:Start $name" "click:&Finish" >/dev/null ||
      fail "$who: no finish page"
    wait
    expect_same_file ixtarolo.exe "$dir\\ixtarolo.exe"
    expect_value "$key" InstallLocation "$dir"
    if [ "$saver" = none ]; then expect_no_value "$desktop_key" SCRNSAVE.EXE
    else expect_value "$desktop_key" SCRNSAVE.EXE "$saver"; fi
    run_uninstall "$key"
  done
  finish
}

# The uninstaller's own page: the settings box starts unchecked, and only a checked box deletes
# them.
scenario_uninstall_dialog() {
  local box="Also &delete my Solavintra Vuzivivi settings"
  local cases=(
    # what the user does    settings key afterwards
    "leaves the box|kept"
    "checks the box|removed"
  )
  local entry action expected dir shown before actions
  dir=$(user_dir)
  for entry in "${cases[@]}"; do
    IFS='|' read -r action expected <<<"$entry"
    run_setup /S
    seed_settings
    before=$(settings_snapshot)
    actions=("click:&Uninstall")
    [ "$action" = "checks the box" ] && actions=("click:$box" "${actions[@]}")
    wine "$dir\\uninstall.exe" >/dev/null 2>&1 &
    if shown=$(win "$probe" window 30 "$name $version Uninstall" "until:[ ] $box" "${actions[@]}"); then
      if grep -qxF -- "[ ] $box" <<<"$shown"; then pass "$action: the box starts unchecked"
      else fail "$action: no unchecked '$box' in: $shown"; fi
      win "$probe" window 60 "$name $version Uninstall" "click:&Finish" >/dev/null ||
        fail "$action: the uninstaller did not finish"
    else
      fail "$action: no uninstaller window with an unchecked '$box': $shown"
    fi
    win "$probe" gone 60 un.exe uninstall.exe || fail "$action: the uninstaller did not end"
    wait
    expect_removed "$dir" "$(user_start_menu)" "$uninstall_key_cu"
    if [ "$expected" = kept ]; then
      expect_eq "$action: saver settings" "$(settings_snapshot)" "$before"
    else
      expect_no_key "$settings_key"
    fi
  done
  finish
}

"scenario_$scenario"
