# shellcheck shell=bash
# What ./play and ./test share. They source it, and all of it runs in the repository's root.
#
# Whatever goes wrong is said in one sentence with the one thing to do; the tools' own words go to
# the log. Only a compiler's are shown, since they are what their reader needs.

me=${0##*/}
# Where the package tool's own words go, each run's under a heading of its own. Only a failure
# points to it.
packages_log=build/packages.log
# How long the set-up waits while another program holds the package tool, and how often it looks
# again, in seconds.
lock_wait=300 lock_poll=5
# About what the builds take in build/, in kB: ./play's, and ./test's.
room_for_play=300000 room_for_test=2000000

# hand_to_owner ARGUMENT...: root in a folder that belongs to someone else installs what is missing,
# and then runs $root/$me again as the owner, from $here, so that nothing in build/ ends up
# belonging to root. Returns where there is no one to hand to; fails when the install failed.
#
# Root neither reads nor writes anything in the folder with its own rights, since a link that the
# owner placed there could lead anywhere: the package list is read as the owner, and the package
# tool's words wait where only root can write until the owner adds them to build/packages.log.
hand_to_owner() {
  ((EUID == 0)) || return 0
  local owner group name home status=0
  owner=$(stat -c %u .) group=$(stat -c %g .)
  ((owner != 0)) || return 0
  name=$(id -nu "$owner" 2>/dev/null) || name=""
  local groups=(--init-groups)
  [[ -n $name ]] || groups=(--clear-groups)
  as_owner=(setpriv --reuid="$owner" --regid="$group" "${groups[@]}")
  if ! package_list=$("${as_owner[@]}" cat packages.txt 2>/dev/null); then
    echo "$me: ${name:-user $owner}, to whom this folder belongs, cannot read $PWD/packages.txt. Run ./$me in a clone of its own." >&2
    return 1
  fi
  root_words=$(mktemp -d) || return 1
  packages_log=$root_words/packages.log
  install_missing_packages || status=$?
  # The words reach the owner's log also when the install failed, since its sentence points there.
  [[ ! -s $packages_log ]] ||
    "${as_owner[@]}" bash -c 'mkdir -p build && cat >>build/packages.log' <"$packages_log" 2>/dev/null ||
    true
  rm -rf "$root_words"
  root_words="" packages_log=build/packages.log
  ((status == 0)) || return 1
  give_back "$owner" "$group"
  home=$(getent passwd "$owner" | cut -d: -f6) || home=""
  # An owner without a home of its own to write in, as "nobody" is, keeps the build's caches in
  # build/.
  if [[ -z $home ]] || ! "${as_owner[@]}" test -d "$home" -a -w "$home" -a -x "$home"; then
    home=$PWD/build/home
    "${as_owner[@]}" mkdir -p "$home" 2>/dev/null || true
  fi
  echo "./$me need not run as root: it goes on as ${name:-user $owner}, to whom this folder belongs."
  cd "$here" || return 1
  exec "${as_owner[@]}" env HOME="$home" USER="$name" LOGNAME="$name" "$root/$me" "$@"
}

# give_back UID GID: what an earlier run as root left in build/ becomes the owner's again. Each
# change is made from inside the folder that holds the file, so that no link on the way is followed.
give_back() {
  [[ -d build && ! -L build ]] || return 0
  env PATH=/usr/bin:/bin find build -xdev -user 0 -execdir chown -h "$1:$2" {} + 2>/dev/null || true
}

# take_folder: makes build/ and keeps it for this run. Another ./play or ./test on the same folder
# waits until this one has ended or has started the game. Fails, saying why, where build/ holds
# another user's files or cannot be made.
take_folder() {
  local foreign="" user
  user=$(user_name)
  ((EUID == 0)) || foreign=$(find build -xdev ! -user "$EUID" -print -quit 2>/dev/null) || true
  if [[ -n $foreign ]]; then
    echo "$me: build/ holds files of $(stat -c %U "$foreign"), which $user cannot change, as an earlier run under sudo leaves them." >&2
    echo "Give them back with this, then run ./$me again:" >&2
    local owner
    owner=$(id -un 2>/dev/null) || owner=$EUID
    echo "  sudo chown -R $owner: $PWD/build" >&2
    return 1
  fi
  local why
  if ! why=$(mkdir -p build 2>&1 && exec 2>&1 && : >>build/setup.lock); then
    if [[ $why == *"No space left"* ]]; then
      disk_full "$PWD"
    elif [[ $(stat -c %u .) == "$EUID" && $why =~ ([^:]*build/setup.lock)[^:]*:\ (.*)$ ]]; then
      # What stands in the way is in the user's own folder: most likely what an earlier run left.
      echo "$me: $user cannot write $PWD/build/setup.lock (${BASH_REMATCH[2]}). Remove it, then run ./$me again." >&2
    else
      echo "$me: $user cannot write in $PWD, which belongs to $(stat -c %U .). Run ./$me as its owner, or in a clone of $user's own." >&2
    fi
    return 1
  fi
  exec {folder_lock}>>build/setup.lock
  if ! flock -n "$folder_lock"; then
    local holder
    holder=$(head -c 200 build/setup.lock 2>/dev/null) || true
    echo "${holder:-Another run} is building in this folder. Waiting for it to finish..."
    flock "$folder_lock"
  fi
  echo "./$me (process $$)" 2>/dev/null >build/setup.lock || true
}

# release_folder: lets the next run have build/, before the game starts.
release_folder() {
  [[ -z ${folder_lock-} ]] || exec {folder_lock}>&-
  folder_lock=""
}

# user_name: this user's name, or number where it has none.
user_name() {
  local name
  if name=$(id -un 2>/dev/null); then echo "$name"; else echo "user $EUID"; fi
}

# disk_full FOLDER [NEEDED]: the one sentence for a full disk.
disk_full() {
  local free needed=${2:-$(amount "$(room)")}
  free=$(df -P -k "$1" 2>/dev/null | awk 'NR == 2 {print $4}') || free=""
  echo "$me: the disk that holds $1 is full: this needs about $needed there${free:+, and $(amount "$free") are free}. Make room, then run ./$me again." >&2
}

# room: what the builds of ./$me take in build/, in kB.
room() {
  if [[ $me == test ]]; then echo "$room_for_test"; else echo "$room_for_play"; fi
}

# amount KILOBYTES: "12 MB", "1.5 GB", "2 GB".
amount() {
  awk -v k="$1" 'BEGIN {
    if (k < 1000) printf "%d kB", k; else if (k < 1e6) printf "%d MB", k / 1e3 + 0.5;
    else { g = sprintf("%.1f", k / 1e6); sub(/\.0$/, "", g); print g " GB" } }'
}

# enough_room: whether the disk has room for the builds beside what build/ already holds. Where it
# has not, says so before anything is built.
enough_room() {
  local free used more
  free=$(df -P -k build 2>/dev/null | awk 'NR == 2 {print $4}') || free=""
  [[ $free =~ ^[0-9]+$ ]] || return 0
  used=$(du -skx build 2>/dev/null | cut -f1) || used=0
  more=$(($(room) - ${used:-0}))
  ((more > free)) || return 0
  disk_full "$PWD/build" "$(amount "$more")"
  return 1
}

# install_missing_packages: installs what packages.txt lists and the system lacks, through sudo unless
# run as root. It says what it installs and how far it has come; a failure says why and what to do
# instead, and returns 1.
install_missing_packages() {
  local missing=()
  find_missing
  ((${#missing[@]})) || return 0

  local as_root=() step_log keeper="" status=0 announced=""
  become_root || return 1
  [[ -n $announced ]] || echo "Installing what packages.txt lists and this system lacks: ${missing[*]}"
  mkdir -p "${packages_log%/*}"
  step_log=$packages_log.$$
  printf '\n==== ./%s, run by %s at %s (process %d): %s\n' "$me" "$(user_name)" "$(date '+%F %T')" $$ \
    "${missing[*]}" 2>/dev/null >>"$packages_log" || true
  trap 'end_install interrupted; trap - INT; kill -INT $BASHPID' INT
  trap 'end_install interrupted; trap - TERM; kill -TERM $BASHPID' TERM
  trap 'end_install interrupted; trap - HUP; kill -HUP $BASHPID' HUP
  if ((${#as_root[@]})); then
    # sudo's permission lasts a quarter of an hour from the password. Renewed each minute, it cannot
    # run out during a slow download and ask again over the progress. It keeps no hold on build/.
    (
      [[ -z ${folder_lock-} ]] || exec {folder_lock}>&-
      while sleep 60 && kill -0 $$ 2>/dev/null; do sudo -n -v || exit 0; done
    ) >/dev/null 2>&1 &
    keeper=$!
  fi
  install_them || status=$?
  end_install
  trap - INT TERM HUP
  return "$status"
}

# end_install [INTERRUPTED]: what an install leaves behind, also when it is interrupted, and then
# root's own folder for the package tool's words too.
end_install() {
  [[ -z $keeper ]] || kill "$keeper" 2>/dev/null || true
  keeper=""
  rm -f "$step_log"
  [[ -z ${1-} || -z ${root_words-} ]] || rm -rf "$root_words"
}

# find_missing: sets missing to what packages.txt lists and the system lacks.
find_missing() {
  local package
  missing=()
  for package in $(sed 's/#.*//' <<<"${package_list-$(<packages.txt)}"); do
    [[ $(dpkg-query -W -f '${db:Status-Status} ' "$package" 2>/dev/null) =~ (^| )installed ]] ||
      missing+=("$package")
  done
}

# become_root: sets as_root to what runs a command as root: nothing for root, sudo for one whom sudo
# lets. First the password, if sudo wants one, so that no prompt breaks into the progress. Where
# neither works, says why and what to run instead, and returns 1.
become_root() {
  ((EUID != 0)) || return 0
  local user answer line
  user=$(user_name)
  if ! command -v sudo >/dev/null; then
    cannot_install "sudo is not installed"
    return 1
  fi
  if answer=$(LC_ALL=C sudo -n -v 2>&1); then
    as_root=(sudo -n)
    return 0
  fi
  if [[ $answer =~ "may not run sudo"|"not in the sudoers"|"not allowed" ]]; then
    cannot_install "sudo does not let $user do it"
    return 1
  fi
  if ! { : </dev/tty; } 2>/dev/null; then
    echo "$me: this system lacks packages that packages.txt lists: ${missing[*]}" >&2
    echo "sudo needs $user's password to install them, and there is no terminal to ask for it on." >&2
    echo "Run ./$me in a terminal, or type this in one, then run ./$me again:" >&2
    echo "  $(install_command sudo)" >&2
    return 1
  fi

  echo "Installing what packages.txt lists and this system lacks: ${missing[*]}"
  announced=1
  echo "Only root can install packages: sudo asks for the password that $user logs in with."
  # sudo's own lines stay on the screen, and are read for why it refused.
  answer=$(
    LC_ALL=C sudo -v 2>&1 | while IFS= read -r line; do
      echo "$line" >&2
      echo "$line"
    done
    exit "${PIPESTATUS[0]}"
  ) && {
    as_root=(sudo -n)
    return 0
  }
  if [[ $answer =~ "incorrect password" ]]; then
    echo "$me: the password was wrong each time sudo asked for it, so nothing was installed." >&2
    echo "Run ./$me again to try once more, or install them yourself with this, then run ./$me:" >&2
    echo "  $(install_command sudo)" >&2
  elif [[ $answer =~ "may not run sudo"|"not in the sudoers"|"not allowed" ]]; then
    cannot_install "sudo does not let $user do it"
  else
    cannot_install "sudo did not let $user do it now"
  fi
  return 1
}

# cannot_install WHY: the packages that are missing, why this user cannot install them, and who
# types what instead.
cannot_install() {
  echo "$me: this system lacks packages that packages.txt lists: ${missing[*]}" >&2
  echo "Only root can install packages, and $1." >&2
  echo "Whoever looks after this computer can type this as root; then $user runs ./$me again:" >&2
  echo "  $(install_command)" >&2
}

# install_command [sudo]: the line that installs the packages by hand, as root or through sudo. It
# takes them from packages.txt, since the sentence before has named those that are missing.
install_command() {
  local with=${1:+$1 } list
  list=$(printf %q "$PWD/packages.txt")
  echo "${with}apt-get update && ${with}apt-get install --no-install-recommends \$(sed 's/#.*//' $list)"
}

# install_them: updates the package lists and installs the missing packages, as root.
install_them() {
  local start=$SECONDS options=(-y --no-install-recommends -o Dpkg::Use-Pty=0) mended=""
  apt_as_root "  updating the package lists" update || return 1
  if grep -q '^Err:' "$step_log" && ! grep -q -E '^(Hit|Get):' "$step_log"; then
    unreachable
    return 1
  fi
  progress_done "  updating the package lists"
  show_count || return "$(($? == 3 ? 0 : 1))"
  apt_as_root "  downloading" install "${options[@]}" "${missing[@]}" || return "$(($? == 3 ? 0 : 1))"
  echo "  installed in $((SECONDS - start)) s"
}

# show_count: how many packages the missing ones make, and how much is to download. Returns 3 when
# nothing is missing any more, as after another program installed them.
show_count() {
  find_missing
  if ((${#missing[@]} == 0)); then
    echo "  Another program has installed them meanwhile."
    return 3
  fi
  local plan count size="" noun=packages
  plan=$(LC_ALL=C apt-get -s install "${options[@]}" "${missing[@]}" 2>"$step_log") || {
    log_step
    installing_failed
    return 1
  }
  count=$(grep -c '^Inst ' <<<"$plan") || true
  ((count != 1)) || noun=package
  size=$(apt-get -qq --print-uris install "${options[@]}" "${missing[@]}" 2>/dev/null |
    awk '{sum += $3} END {
      if (sum == 0) print "nothing"; else if (sum < 1e6) printf "%d kB", sum / 1e3 + 1; else printf "%d MB", sum / 1e6 + 0.5
    }') || size=""
  echo "  $count $noun to install in all${size:+, $size to download}"
}

# apt_as_root LABEL ARGUMENTS...: apt-get as root, its words in the log and its progress shown under
# LABEL. While another program holds the package tool, says which and what it does, and waits for
# it, up to $lock_wait s; an install that an earlier one left half done is finished first. On a
# failure says what went wrong and returns 1; returns 3 when a wait left nothing to install.
apt_as_root() {
  local label=$1 waited=0 holder="" finish=""
  shift
  # The download's line ends at 100% with the install; the update's only once the lists are known
  # to have come.
  [[ $1 == update ]] || finish=1
  while :; do
    # apt-get writes its progress on descriptor 3, which becomes the pipe; all else goes to the log.
    # The last line says how it ended, so that a stage is called complete only when it is. With no
    # terminal to read from, sudo leaves the terminal's settings alone.
    # shellcheck disable=SC2016 # expanded by that shell
    "${as_root[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
      bash -c 'apt-get "$@" 3>&1 1>&2; status=$?; echo "ended:$status"; exit $status' apt-get \
      -o DPkg::Lock::Timeout=0 -o APT::Status-Fd=3 "$@" </dev/null 2>"$step_log" |
      show_progress "$label" "$finish" && {
      log_step
      return 0
    }
    # Of the tries that meet the lock, the log keeps the first.
    ((waited)) || log_step
    if [[ -z $mended ]] && left_half_done; then
      finish_interrupted_install || return 1
      continue
    fi
    if ! grep -q -e '^E: Could not get lock' -e '^E: Unable to acquire the dpkg frontend lock' \
      -e '^E: Unable to lock' "$step_log"; then
      ((waited == 0)) || log_step
      installing_failed
      return 1
    fi
    # "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 812 (apt-get)"
    holder=$(sed -n 's/.*It is held by process \([0-9]*\).*/\1/p' "$step_log" | head -n 1)
    if ((waited >= lock_wait)); then
      echo "$me: $(describe_holder "$holder") has kept the package tool busy for $((lock_wait / 60)) minutes$(holder_doing "$holder" "; it ")." >&2
      echo "$(holder_advice "$holder"), then run ./$me again." >&2
      return 1
    fi
    if ((waited == 0)); then
      echo "  $(describe_holder "$holder") holds the package tool$(holder_doing "$holder" ": it ")."
      echo "  Waiting for it to finish, for up to $((lock_wait / 60)) minutes..."
    fi
    sleep "$lock_poll"
    waited=$((waited + lock_poll))
    # What is missing may have changed while the other program worked, and the count with it.
    if [[ $1 == install ]]; then
      local before="${missing[*]}"
      find_missing
      if [[ ${missing[*]} != "$before" ]]; then
        show_count || return $?
        set -- install "${options[@]}" "${missing[@]}"
      fi
    fi
  done
}

# left_half_done: whether the package tool's words tell of an install that was cut off, an earlier
# one or dpkg itself during this one. What it left is finished first, as the next run would.
left_half_done() {
  grep -q -E "dpkg was interrupted|^E: Sub-process /usr/bin/dpkg (received|exited unexpectedly)" \
    "$step_log"
}

# finish_interrupted_install: runs what dpkg asks for after an install that was interrupted.
finish_interrupted_install() {
  mended=1
  echo "  An earlier install was interrupted. Finishing it first..."
  if "${as_root[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive dpkg --configure -a \
    </dev/null >"$step_log" 2>&1; then
    log_step
    return 0
  fi
  log_step
  local with=""
  ((EUID == 0)) || with="sudo "
  echo "$me: an earlier install was interrupted, and finishing it failed too. Run this, then ./$me again:" >&2
  echo "  ${with}dpkg --configure -a" >&2
  return 1
}

# describe_holder PID: "apt-get install foo (process 812, run by alice)", or "Another program".
describe_holder() {
  local pid=$1 command user
  if [[ -z $pid ]] || ! command=$(tr '\0' ' ' </proc/"$pid"/cmdline 2>/dev/null) ||
    [[ -z $command ]]; then
    echo "Another program${pid:+ (process $pid)}"
    return
  fi
  command=${command% }
  ((${#command} <= 60)) || command="${command:0:57}..."
  user=$(stat -c %U /proc/"$pid" 2>/dev/null) || user=""
  echo "$command (process $pid${user:+, run by $user})"
}

# holder_doing PID [PREFIX]: what the holder of the package tool does, after PREFIX; nothing where
# that cannot be told.
holder_doing() {
  local pid=$1 stat fields children
  [[ -n $pid ]] && stat=$(cat /proc/"$pid"/stat 2>/dev/null) || return 0
  # After the name in brackets: state, parent, group, session, terminal, its foreground group.
  read -r -a fields <<<"${stat##*) }"
  children=$(cat /proc/"$pid"/task/*/children 2>/dev/null) || children=""
  if [[ -z ${children// /} && ${fields[0]} == S && ${fields[4]} != 0 && ${fields[5]} == "${fields[2]}" ]]; then
    echo "${2-}is waiting for an answer in its terminal, $(terminal_name "${fields[4]}")"
  elif [[ -n ${children// /} ]]; then
    echo "${2-}is downloading or installing packages"
  fi
}

# holder_advice PID: what to do about the holder of the package tool.
holder_advice() {
  if [[ $(holder_doing "$1") == *answer* ]]; then
    echo "Answer it there, or end it"
  else
    echo "Let it finish, or end it"
  fi
}

# terminal_name NUMBER: "pts/1" for the terminal number of /proc/PID/stat.
terminal_name() {
  local major=$((($1 >> 8) & 0xfff)) minor=$((($1 & 0xff) | (($1 >> 12) & 0xfff00)))
  if ((major >= 136 && major <= 143)); then
    echo "pts/$(((major - 136) * 256 + minor))"
  else
    echo "tty$minor"
  fi
}

# log_step: adds the words of the last step to the log.
log_step() {
  cat "$step_log" >>"$packages_log" 2>/dev/null || true
}

# show_progress LABEL [FINISH]: turns the status lines of apt-get into a line for each stage, LABEL
# for the downloads. With FINISH, a stage ends at 100% once apt-get has finished it; without, the
# last line is left for progress_done. The status is apt-get's. A failure takes its line away again.
show_progress() {
  local kind field percent stage="" status=1
  while IFS=: read -r kind field percent _; do
    case $kind in
      dlstatus)
        [[ -z $stage ]] || continue
        percent=${percent%%.*}
        # Only the caller knows when the update is complete, and says so where lines are not
        # counted in place.
        [[ -n ${2-} || -t 1 ]] || continue
        [[ -n ${2-} ]] || ((percent < 100)) || percent=99
        progress "$1" "$percent" 100
        ;;
      pmstatus)
        [[ -n $stage || $progress_label != "$1" ]] || progress "$1" 1 1
        stage=1
        progress "  unpacking and setting up" "${percent%%.*}" 100
        ;;
      ended) status=$field ;;
    esac
  done
  if ((status == 0)) && [[ -n ${2-} ]]; then
    [[ -z $progress_label ]] || progress "$progress_label" 1 1
  elif [[ -n $progress_open ]]; then
    printf '\r\e[K'
  fi
  return "$status"
}

# progress_done LABEL: the line that show_progress left, at 100%.
progress_done() {
  if [[ -t 1 ]]; then printf '\r%s: 100%%\e[K\n' "$1"; else echo "$1: 100%"; fi
}

# installing_failed: one sentence for why apt-get failed, from what it said, and what to do.
installing_failed() {
  local said room folder
  said=$(grep -e '^E: ' -e '^sudo: ' "$step_log" | tail -n 1) || true
  if folder=$(sed -n "s/^E: You don't have enough free space in \(.*\)\.$/\1/p" "$step_log" |
    head -n 1) && [[ -n $folder ]]; then
    room=$(sed -n 's/^Need to get \([0-9.,]* [kMG]B\).*/\1/p' "$step_log" | head -n 1)
    disk_full "$folder" "${room:-more}"
  elif grep -q "No space left on device" "$step_log"; then
    folder=$(grep -o -m 1 "'/[^']*'[^']*No space left" "$step_log" | cut -d"'" -f2)
    folder=$(df -P "${folder:-/}" 2>/dev/null | awk 'NR == 2 {print $6}') || folder=/
    room=$(sed -n 's/^After this operation, \([0-9.,]* [kMG]B\) of additional.*/\1/p' \
      "$step_log" | head -n 1)
    disk_full "${folder:-/}" "${room:-more}"
  elif grep -q -E "Temporary failure resolving|Could not resolve|Could not connect|Unable to connect|Network is unreachable|Connection timed out|Failed to fetch" "$step_log"; then
    unreachable
  else
    echo "$me: the package tool could not install them: ${said#E: }" >&2
    echo "Its words are in build/packages.log. To see them as they come, install them yourself with:" >&2
    if ((EUID == 0)); then echo "  $(install_command)" >&2; else echo "  $(install_command sudo)" >&2; fi
  fi
}

# unreachable: the one sentence for a package server that cannot be reached, with the reason.
unreachable() {
  local why
  why=$(grep -A1 -m 1 -E '^(Err:|E: Failed to fetch)' "$step_log" | sed -n '2s/^ *//p') || why=""
  [[ -n $why ]] || why=$(grep -o -m 1 -E "Temporary failure resolving[^,]*|Could not (resolve|connect)[^,]*|Network is unreachable|Connection timed out" "$step_log") || why=""
  echo "$me: no package server could be reached${why:+ ($why)}, so nothing was installed. Connect this computer to the internet, then run ./$me again." >&2
}

# progress LABEL DONE TOTAL: one line for a stage of work. On a terminal it counts up in place;
# elsewhere it is written again at each quarter. DONE equal to TOTAL ends it at 100%.
progress_label="" progress_shown=-1 progress_next=0 progress_open=""
progress() {
  local percent=100
  (($3 <= 0)) || percent=$(($2 * 100 / $3))
  ((percent <= 100)) || percent=100
  if [[ $1 != "$progress_label" ]]; then
    progress_break
    progress_label=$1 progress_shown=-1 progress_next=0
  fi
  ((percent != progress_shown)) || return 0
  progress_shown=$percent
  if [[ -t 1 ]]; then
    printf '\r%s: %3d%%\e[K' "$1" "$percent"
    progress_open=1
  elif ((percent >= progress_next || percent == 100)); then
    echo "$1: $percent%"
    progress_next=$((percent / 25 * 25 + 25))
  fi
  ((percent < 100)) || {
    progress_break
    progress_label=""
  }
}

# progress_break: ends a line that counts in place, so that other words start on a line of their own.
progress_break() {
  [[ -z $progress_open ]] || echo
  progress_open=""
}

# configure PRESET: says nothing unless it fails.
configure() {
  local messages
  mkdir -p build 2>/dev/null || true
  enough_room || return 1
  messages=$(cmake --preset "$1" 2>&1) || {
    if [[ $messages == *"No space left on device"* ]]; then
      disk_full "$PWD/build"
    else
      echo "$messages" >&2
    fi
    return 1
  }
}

# build FOLDER [TARGET...]: builds with a line of progress, and then bakes the content if a target
# asks for it. Where there is nothing to do it says nothing; a failure shows the compiler's words.
build() {
  local folder=$1 targets=("${@:2}") code=() target bake=""
  ((${#targets[@]})) || mapfile -t targets < <(all_targets "$folder")
  for target in "${targets[@]}"; do
    if [[ $target == content || $target == */content ]]; then bake=1; else code+=("$target"); fi
  done
  # The content is baked on its own, after the code and the baker, so that the two lines of progress
  # take turns.
  [[ -z $bake ]] || ! ninja -C "$folder" -t query bake &>/dev/null || code+=(bake)
  ((${#code[@]} == 0)) || run_ninja "$folder" "${code[@]}" || return 1
  [[ -z $bake ]] || run_ninja "$folder" content
}

# all_targets FOLDER: what FOLDER's "all" builds, its folders' parts named one by one.
all_targets() {
  local pending=(all) name
  while ((${#pending[@]})); do
    local next=()
    while read -r name; do
      if [[ $name == all || $name == */all ]]; then next+=("$name"); else echo "$name"; fi
    done < <(ninja -C "$1" -t query "${pending[@]}" | awk '/^  input:/ {on = 1; next} /^  outputs:/ {on = 0} on {print $NF}')
    pending=("${next[@]}")
  done
}

# run_ninja FOLDER TARGET...: ninja, with its own lines turned into one line of progress.
run_ninja() {
  local status=0
  {
    NINJA_STATUS='[progress %f/%t] ' ninja -C "$1" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
      "${@:2}" 2>&1 || status=$?
    echo "[ended $status]"
  } | show_build "$1"
}

# show_build FOLDER: what ninja prints, less its own chatter. The steps that build code become a line
# of progress and the baker's its own, both quiet when nothing needs doing. The words of a step that
# prepares the build are shown only if the build fails; a compiler's are always shown, but for a
# full disk, which gets one sentence.
show_build() {
  local line step="" held=() block=() status=0 full=""
  while IFS= read -r line; do
    if [[ $line =~ ^\[progress\ ([0-9]+)/([0-9]+)\]\ (.*)$ ]]; then
      show_block
      step=${BASH_REMATCH[3]}
      case $step in
        "Re-checking globbed directories..." | "Re-running CMake..." | "Baking the content") ;;
        *) progress Building "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ;;
      esac
    elif [[ $line =~ ^\[ended\ ([0-9]+)\]$ ]]; then
      status=${BASH_REMATCH[1]}
    elif [[ $line =~ ^Baking\ ([0-9]+)/([0-9]+)\  ]]; then
      show_block
      progress "Baking the content" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    elif [[ $line =~ ^Content\ is\ ready:.*\ 0\ baked\ anew$ ||
      $line == "ninja: Entering directory"* || $line == "ninja: no work to do." ]]; then
      :
    elif [[ $step == "Re-checking globbed directories..." || $step == "Re-running CMake..." ]]; then
      held+=("$line")
    else
      [[ $line != *"No space left on device"* && $line != *"Disk quota exceeded"* ]] || full=1
      block+=("$line")
    fi
  done
  if [[ -n $full ]]; then
    [[ -z $progress_open ]] || printf '\r\e[K'
    progress_open=""
    disk_full "$(readlink -f "$1")"
    return 1
  fi
  show_block
  progress_break
  ((status == 0 || ${#held[@]} == 0)) || printf '%s\n' "${held[@]}"
  return "$status"
}

# show_block: the lines that a step printed, once it has printed them all, unless they tell of a full
# disk.
show_block() {
  ((${#block[@]})) && [[ -z $full ]] || return 0
  progress_break
  printf '%s\n' "${block[@]}"
  block=()
}
