#!/bin/bash
# setup_test.sh CASE: the set-up of ./play and ./test, where it fails. The package tools, sudo,
# sleep, ninja and df are fakes on PATH, so that nothing of this system's packages or disks is
# touched and nobody is asked for a password, whoever runs it. Where a case needs root it says so
# and is skipped without it; as root, the cases that go through sudo run as another user.
set -euo pipefail
folder=$(mktemp -d -p /tmp)
chmod 755 "$folder"
# A copy that any user can read, wherever the checkout lies.
setup=$folder/setup.sh
cp "$(dirname "$0")/../../tools/setup.sh" "$setup"
chmod 644 "$setup"
started=()
trap 'kill "${started[@]}" 2>/dev/null || true; rm -rf "$folder"' EXIT
trap 'echo "line $LINENO failed: $BASH_COMMAND" >&2' ERR
set -E
fakes=$folder/fakes work=$folder/work
mkdir -p "$fakes" "$work"
echo "toy  # what the game needs" >"$work/packages.txt"
export PATH=$fakes:$PATH FAKES=$fakes

# fake NAME BODY: a program on PATH.
fake() {
  printf '#!/bin/bash\n%s\n' "$2" >"$fakes/$1"
  chmod +x "$fakes/$1"
}
# Packages count as installed once the fake apt-get has installed them.
fake dpkg-query 'if [[ -e $FAKES/installed ]]; then echo "install ok installed "; else echo "unknown ok not-installed "; fi'
# sudo lets whoever asks, and runs the command as they are. (Its real one would ask for a password,
# and run the real package tool.)
fake sudo 'while [[ $1 == -* ]]; do [[ $1 != -v ]] || exit 0; shift; done; exec "$@"'
fake dpkg 'exit 0'
# Waits pass at once, but for the minute between renewals of sudo's permission, which would spin.
fake sleep '[[ $1 != 60 ]] || exec /usr/bin/sleep "$1"'
fake df 'echo "Filesystem 1024-blocks Used Available Capacity Mounted on"; echo "/dev/fake 1000 988 12000 99% /fake"'
# apt-get as Debian's would be, but for the install, whose lines come from the file "install".
fake apt-get '
case " $* " in
  *" update"*) echo "Hit:1 http://deb.debian.org/debian bookworm InRelease"; echo "dlstatus:1:100:done" >&3 ;;
  *" -s install "*) for p in "$@"; do [[ $p == -* || $p == *=* || $p == install ]] || echo "Inst $p (1.0 Debian:12/stable [amd64])"; done ;;
  *--print-uris*) echo "'"'"'http://deb.debian.org/toy.deb'"'"' toy.deb 2000000 SHA256:0" ;;
  *" install "*)
    [[ ! -e $FAKES/install ]] || source "$FAKES/install"
    echo "dlstatus:1:100:done" >&3; echo "pmstatus:toy:100:done" >&3; touch "$FAKES/installed" ;;
esac'

# setup COMMAND...: runs a function of the set-up in the work folder, as ./play would. What it
# printed is in "out" and "err".
setup() {
  (
    cd "$work"
    # shellcheck source=../../tools/setup.sh
    source "$setup"
    me=play root=$work here=$work
    "$@"
  ) >"$folder/out" 2>"$folder/err"
}

# other_user: the command that runs what follows as uid 4321, who owns the work folder; nothing
# when not root, since then the work folder is already the user's own.
other_user=()
if ((EUID == 0)); then
  other_user=(setpriv --reuid=4321 --regid=4321 --clear-groups)
  chmod 777 "$fakes"
fi

# said FILE PATTERN...: each pattern is in FILE; "!PATTERN" is not.
said() {
  local file=$folder/$1 pattern
  for pattern in "${@:2}"; do
    if [[ $pattern == !* ]]; then
      ! grep -Eq -- "${pattern:1}" "$file" || { echo "$1 has \"${pattern:1}\":" >&2; cat "$folder/out" "$folder/err" >&2; return 1; }
    else
      grep -Eq -- "$pattern" "$file" || { echo "$1 lacks \"$pattern\":" >&2; cat "$folder/out" "$folder/err" >&2; return 1; }
    fi
  done
}

# one_sentence: a failure said in one line, after the progress, with none of the tools' words.
one_sentence() {
  [[ $(wc -l <"$folder/err") == "$1" ]] || { cat "$folder/err" >&2; return 1; }
  said err '!^(E|W|Err): ' '!apt-get install --no-install-recommends toy' '!FAILED'
}

# install_as_normal_user [PREFIX...]: install_missing_packages as a user who goes through sudo, after
# PREFIX (setsid -w, for no terminal).
install_as_normal_user() {
  ((EUID != 0)) || chown -R 4321:4321 "$work"
  setup "$@" "${other_user[@]}" bash -c 'source "$0"; me=play; install_missing_packages' "$setup"
}

InstallsAndThenHasNothingToDo() {
  # As whoever runs the test, and as root also as a user who goes through sudo.
  local install=(setup install_missing_packages)
  for _ in 1 $( ((EUID == 0)) && echo 2); do
    rm -rf "$fakes/installed" "$work/build"
    "${install[@]}"
    said out "^Installing .*: toy$" "1 package to install in all, 2 MB to download" "unpacking and setting up: 100%" "installed in"
    "${install[@]}"
    [[ ! -s $folder/out && ! -s $folder/err ]]
    [[ -z $(find "$work/build" -name 'packages.log.*') ]]
    said work/build/packages.log "^==== ./play, run by .*: toy$"
    install=(install_as_normal_user)
  done
}

NoNetworkIsNamedAsSuch() {
  # All servers unreachable: apt-get update succeeds, having fetched nothing.
  fake apt-get '
echo "Err:1 http://deb.debian.org/debian bookworm InRelease"
echo "  Temporary failure resolving '"'deb.debian.org'"'"
echo "W: Some index files failed to download. They have been ignored, or old ones used instead."
echo "dlstatus:1:100:done" >&3'
  ! setup install_missing_packages
  said err "no package server could be reached \(Temporary failure resolving 'deb.debian.org'\)" "Connect"
  said out '!100%' '!to install in all'
  one_sentence 1
  said work/build/packages.log "Temporary failure resolving"
}

ADownloadThatFailsIsNamedAsNoNetwork() {
  cat >"$fakes/install" <<'EOF'
echo "Err:1 http://deb.debian.org/debian bookworm/main amd64 toy amd64 1.0"
echo "  Could not connect to deb.debian.org:80 (151.101.2.132), connection timed out"
echo "E: Failed to fetch http://deb.debian.org/toy.deb  Could not connect"
echo "E: Unable to fetch some archives, maybe run apt-get update or try with --fix-missing?"
exit 100
EOF
  ! setup install_missing_packages
  said err "no package server could be reached \(Could not connect to deb.debian.org:80"
  said out '!downloading: 100%'
  one_sentence 1
}

AFullDiskIsNamedWithTheFolderAndTheRoom() {
  cat >"$fakes/install" <<'EOF'
echo "Need to get 123 MB of archives."
echo "E: You don't have enough free space in /var/cache/apt/archives/."
exit 100
EOF
  ! setup install_missing_packages
  said err "the disk that holds /var/cache/apt/archives/ is full: this needs about 123 MB there, and 12 MB are free"
  one_sentence 1

  cat >"$fakes/install" <<'EOF'
echo "After this operation, 45.1 MB of additional disk space will be used."
echo "dpkg: error processing archive /var/cache/apt/archives/toy.deb (--unpack):"
echo " cannot copy extracted data for './usr/lib/toy' to '/usr/lib/toy.dpkg-new': failed to write (No space left on device)"
echo "E: Sub-process /usr/bin/dpkg returned an error code (1)"
exit 100
EOF
  ! setup install_missing_packages
  said err "the disk that holds /fake is full: this needs about 45.1 MB there"
  one_sentence 1

  fake ninja '
[[ $* != *"-t query"* ]] || exit 1
echo "[progress 98/100] Linking CXX static library src/game/libgame_archive.a"
echo "FAILED: src/game/libgame_archive.a"
echo ": && /usr/bin/ar qc src/game/libgame_archive.a src/game/a.o src/game/b.o"
echo "/usr/bin/ar: src/game/libgame_archive.a: No space left on device"
echo "ninja: build stopped: subcommand failed."
exit 1'
  mkdir -p "$work/build"
  ! setup build build lumo-pip
  said err "the disk that holds $work/build is full: this needs about 300 MB there, and 12 MB are free. Make room, then run ./play again.$"
  said out "^Building: 98%$" "!ar qc"
  one_sentence 1

  # The room is looked at before a build, counting what build/ holds already: ./test's there, and
  # what is left of ./play's.
  fake cmake 'touch "$FAKES/configured"'
  ! setup eval 'me=test; configure release'
  said err "the disk that holds $work/build is full: this needs about 2 GB there, and 12 MB are free. Make room, then run ./test again.$"
  one_sentence 1
  [[ ! -e $fakes/configured ]]
  head -c 250000000 /dev/zero >"$work/build/built"
  ! setup configure release
  said err "this needs about 56 MB there, and 12 MB are free"
  head -c 60000000 /dev/zero >>"$work/build/built"
  setup configure release
  [[ -e $fakes/configured ]]
}

ACompilerErrorIsShownInItsOwnWords() {
  fake ninja '
[[ $* != *"-t query"* ]] || exit 1
echo "[progress 3/100] Building CXX object src/game/a.o"
echo "FAILED: src/game/a.o"
echo "src/game/a.cpp:3:14: error: expected '"';'"' before '"'}'"' token"
echo "ninja: build stopped: subcommand failed."
exit 1'
  mkdir -p "$work/build"
  # Under "set -e", as in ./play.
  ! setup bash -ec 'source "$0"; build build lumo-pip' "$setup"
  said out "src/game/a.cpp:3:14: error: expected" "^FAILED: src/game/a.o"
}

AnInterruptedInstallIsFinishedFirst() {
  # One that an earlier install left, and one whose dpkg was ended under it.
  local words
  for words in "E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem." \
    "E: Sub-process /usr/bin/dpkg received signal 9."; do
    printf 'if [[ ! -e $FAKES/configured ]]; then echo "%s"; exit 100; fi\n' "$words" >"$fakes/install"
    rm -f "$fakes/configured" "$fakes/installed"
    fake dpkg '[[ $* == "--configure -a" ]] && touch "$FAKES/configured"'
    setup install_missing_packages
    said out "An earlier install was interrupted. Finishing it first" "installed in"
    [[ ! -s $folder/err ]]
  done

  rm "$fakes/configured" "$fakes/installed"
  fake dpkg 'echo "dpkg: error: dpkg frontend lock was locked by another process"; exit 2'
  ! setup install_missing_packages
  said err "an earlier install was interrupted, and finishing it failed too" "^  $( ((EUID == 0)) || echo "sudo ")dpkg --configure -a$"
  one_sentence 2
}

# holder: a program that holds the package tool while it waits for an answer in its terminal.
start_holder() {
  script -qfec "bash -c 'echo \$\$ >$folder/holder; read -r answer'" /dev/null <"$folder/never" &>/dev/null &
  holder_script=$!
  started+=("$holder_script")
  until [[ -s $folder/holder ]]; do kill -0 "$holder_script"; sleep_a_little; done
  holder=$(<"$folder/holder")
  cat >"$fakes/install" <<EOF
if [[ ! -e \$FAKES/lock-free ]]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process $holder (bash)"
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?"
  exit 100
fi
EOF
}
sleep_a_little() { /usr/bin/sleep 0.05; }

AHeldLockSaysWhoHoldsItAndWhatItDoes() {
  mkfifo "$folder/never"
  exec {keep}<>"$folder/never"
  start_holder
  ! setup install_missing_packages
  said out "bash -c echo .* \(process $holder, run by $(id -un)\) holds the package tool: it is waiting for an answer in its terminal, pts/[0-9]+\." \
    "Waiting for it to finish, for up to 5 minutes"
  said err "has kept the package tool busy for 5 minutes; it is waiting for an answer in its terminal, pts/[0-9]+\.$" \
    "^Answer it there, or end it, then run ./play again.$"
  one_sentence 2
  kill "$holder_script"

  # When the lock comes free, the count is said again if the other program changed it.
  fake sleep '[[ $1 != 60 ]] || exec /usr/bin/sleep "$1"; touch "$FAKES/lock-free"; echo "install ok installed " >"$FAKES/half"'
  fake dpkg-query '
if [[ -e $FAKES/installed || ($1 == -W && -e $FAKES/half && $4 == toy) ]]; then echo "install ok installed ";
else echo "unknown ok not-installed "; fi'
  echo "toy tool" >"$work/packages.txt"
  start_holder
  setup install_missing_packages
  said out "2 packages to install in all" "1 package to install in all" "installed in"
  kill "$holder_script"
}

# named_once: the missing package is named once in all that the set-up said.
named_once() {
  [[ $(cat "$folder/out" "$folder/err" | grep -o -w toy | wc -l) == 1 ]] || {
    cat "$folder/out" "$folder/err" >&2
    return 1
  }
}

AdviceWorksWhereItIsGiven() {
  local by_hand
  by_hand="apt-get install --no-install-recommends \\\$\\(sed 's/#\\.\\*//' $work/packages.txt\\)$"
  fake sudo 'echo "Sorry, user 4321 may not run sudo on this host." >&2; exit 1'
  ! install_as_normal_user
  said err "Only root can install packages, and sudo does not let" "Whoever looks after this computer can type this as root" \
    "^  apt-get update && $by_hand" "!su "
  named_once
  # With sudo, but no terminal for its password.
  fake sudo 'echo "sudo: a password is required" >&2; exit 1'
  ! install_as_normal_user setsid -w
  said err "no terminal to ask for it on" "^  sudo apt-get update && sudo $by_hand" "!su "
  named_once
  # The line given does what it says, from anywhere.
  fake sudo 'while [[ $1 == -* ]]; do shift; done; exec "$@"'
  (cd / && eval "$(sed -n 's/^  //p' "$folder/err")") >/dev/null
  [[ -e $fakes/installed ]]

  # A failure in the package tool's own words.
  rm "$fakes/installed"
  fake sudo 'while [[ $1 == -* ]]; do [[ $1 != -v ]] || exit 0; shift; done; exec "$@"'
  printf 'echo "E: Broken packages"\nexit 100\n' >"$fakes/install"
  ! install_as_normal_user
  said err "the package tool could not install them: Broken packages$" "Its words are in build/packages.log" "sudo $by_hand"
  named_once
}

ThroughSudoNothingKeepsHoldOfTheFolderAfterwards() {
  ((EUID != 0)) || chown -R 4321:4321 "$work"
  setup "${other_user[@]}" bash -c \
    'source "$0"; me=play; take_folder; install_missing_packages; release_folder' "$setup"
  said out "installed in"
  # The helper that renews sudo's permission sleeps on for a while, but not with build/ in its hands.
  flock -n "$work/build/setup.lock" true
}

# small_play: a ./play of the set-up alone, then a build that leaves a file in build/ and one in the
# home it was given.
small_play() {
  cat >"$work/play" <<EOF
#!/bin/bash
set -euo pipefail
root=$work here=\$PWD
cd "\$root"
source "$setup"
hand_to_owner "\$@"
take_folder
install_missing_packages
touch build/built "\$HOME/cached"
release_folder
echo "built by \$(id -u) in \$HOME with \$*"
EOF
  chmod +x "$work/play"
}

RootHandsTheFolderBackToItsOwner() {
  [[ $EUID == 0 ]] || { echo "needs root, to be another user"; exit 77; }
  small_play
  mkdir -p "$work/build/left"
  touch "$work/build/left/by-root"
  chown -R 4321:4322 "$work"
  chown 0:0 "$work/build/left/by-root"
  # The owner meets what root left, and is told how to give it back.
  ! setup setpriv --reuid=4321 --regid=4322 --clear-groups ./play --help
  said err "build/ holds files of root, which .* cannot change" "^  sudo chown -R .*: $work/build$"
  one_sentence 3
  # Root installs, then goes on as the owner, and gives back what an earlier run left. The owner,
  # who has no account, keeps its caches in build/.
  setup ./play --help
  said out "need not run as root: it goes on as user 4321, to whom this folder belongs" \
    "^built by 4321 in $work/build/home with --help$" "installed in"
  said work/build/packages.log "^==== ./play, run by root .*: toy$" "^Hit:1 "
  [[ -z $(find "$work" ! -user 4321) ]] || { find "$work" ! -user 4321 -ls; false; }

  # So does one whose home is not there.
  chown -R nobody: "$work"
  setup ./play
  said out "it goes on as nobody," "^built by $(id -u nobody) in $work/build/home with $"
}

RootFollowsNoLinkOfTheOwners() {
  [[ $EUID == 0 ]] || { echo "needs root, to be another user"; exit 77; }
  small_play
  # Root's own files, and links to them where the set-up would write or change something.
  mkdir -p "$folder/roots/folder" "$work/build"
  echo "root's" | tee "$folder/roots/lock" "$folder/roots/log" "$folder/roots/folder/file" >/dev/null
  chmod -R go= "$folder/roots"
  ln -s "$folder/roots/lock" "$work/build/setup.lock"
  ln -s "$folder/roots/log" "$work/build/packages.log"
  ln -s "$folder/roots/folder" "$work/build/left"
  chown -hR 4321:4321 "$work"
  before=$(find "$folder/roots" -printf '%p %u %m %s %T@\n' | sort)
  # The owner's own run stops at its own link; root's part changes nothing that they lead to.
  ! setup ./play
  said out "installed in"
  [[ $(find "$folder/roots" -printf '%p %u %m %s %T@\n' | sort) == "$before" ]]
  [[ -L $work/build/setup.lock && -L $work/build/packages.log && -L $work/build/left ]]
}

ASecondRunWaitsForTheFirst() {
  mkfifo "$folder/go"
  (
    cd "$work"
    source "$setup"
    me=play
    take_folder
    echo "holds it" >"$folder/first"
    read -r <"$folder/go"
    touch build/built
    release_folder
  ) &
  first=$!
  until [[ -s $folder/first ]]; do kill -0 "$first"; sleep_a_little; done
  (
    cd "$work"
    source "$setup"
    me=play
    take_folder
    [[ ! -e build/built ]] || echo "nothing left to build"
  ) >"$folder/second" 2>&1 &
  second=$!
  until grep -q Waiting "$folder/second"; do kill -0 "$second"; sleep_a_little; done
  echo go >"$folder/go"
  wait "$first"
  wait "$second"
  grep -Eq "^./play \(process [0-9]+\) is building in this folder. Waiting for it to finish...$" "$folder/second"
  grep -q "nothing left to build" "$folder/second" || { cat "$folder/second"; false; }
}

# The real CMake and ninja, on a small disk of their own.
ARealFullDiskIsNamed() {
  [[ $EUID == 0 ]] || { echo "needs root, for a small disk"; exit 77; }
  rm "$fakes/df"
  echo 'int main() {}' >"$work/toy.cpp"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(toy CXX)\nadd_executable(toy toy.cpp)\n' \
    >"$work/CMakeLists.txt"
  echo '{"version": 3, "configurePresets": [{"name": "release", "generator": "Ninja", "binaryDir": "${sourceDir}/build"}]}' \
    >"$work/CMakePresets.json"
  mkdir "$work/build"
  mount -t tmpfs -o size=128k tmpfs "$work/build"
  trap 'umount "$work/build"; rm -rf "$folder"' EXIT
  # What the tools say when the disk fills under them, asked for less room than they take.
  ! setup eval 'room_for_play=1; configure release'
  said err "the disk that holds $work/build is full: this needs about 1 kB there, and [0-9]+ kB are free"
  one_sentence 1

  mount -o remount,size=256k "$work/build"
  setup eval 'room_for_play=1; configure release'
  head -c 200000 /dev/zero >"$work/build/filler" 2>/dev/null || true
  ! setup eval 'room_for_play=1; build build toy'
  said err "the disk that holds $work/build is full: this needs about 1 kB there, and [0-9]+ kB are free"
  one_sentence 1
  said out "!No space left"

  # Asked for the room that the game takes, the disk is found too small before anything is done.
  ! setup configure release
  said err "the disk that holds $work/build is full: this needs about 300 MB there, and [0-9]+ kB are free"
  one_sentence 1
}

InterruptedItLeavesNothingBehind() {
  cat >"$fakes/install" <<'EOF'
echo $$ >"$FAKES/apt"
exec /usr/bin/sleep 1000
EOF
  (
    cd "$work"
    source "$setup"
    me=play
    install_missing_packages
  ) >/dev/null 2>&1 &
  run=$!
  until [[ -s $fakes/apt ]]; do kill -0 "$run"; sleep_a_little; done
  [[ -n $(find "$work/build" -name 'packages.log.*') ]]
  kill -TERM "$run"
  kill "$(<"$fakes/apt")"
  ! wait "$run"
  [[ -z $(find "$work/build" -name 'packages.log.*') ]]

  # As root in another user's folder, the words that it kept for the owner go too.
  ((EUID == 0)) || return 0
  rm "$fakes/apt"
  mkdir "$folder/tmp"
  chown -R 4321:4321 "$work"
  (
    cd "$work"
    source "$setup"
    me=play root=$work here=$work
    TMPDIR=$folder/tmp hand_to_owner
  ) >/dev/null 2>&1 &
  run=$!
  until [[ -s $fakes/apt ]]; do kill -0 "$run"; sleep_a_little; done
  [[ -n $(ls -A "$folder/tmp") ]]
  kill -TERM "$run"
  kill "$(<"$fakes/apt")"
  ! wait "$run"
  [[ -z $(ls -A "$folder/tmp") ]]
}

"$1"
