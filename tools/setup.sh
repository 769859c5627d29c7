# shellcheck shell=bash
# What ./play and ./test share. They source it, and all of it runs in the repository's root.

# Where the package tool's own words go, each run's under a heading of its own. Only a failure
# points to it.
packages_log=build/packages.log
# How long the set-up waits while another program installs packages, in seconds.
lock_wait=300

# install_missing_packages: installs what packages.txt lists and the system lacks, through sudo unless
# run as root. It says what it installs and how far it has come; a failure says why and what to do
# instead, and returns 1.
install_missing_packages() {
  local package missing=() me=${0##*/}
  for package in $(sed 's/#.*//' packages.txt); do
    [[ $(dpkg-query -W -f '${db:Status-Status} ' "$package" 2>/dev/null) =~ (^| )installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  local as_root=() step_log keeper="" status=0 announced=""
  become_root || return 1
  [[ -n $announced ]] || echo "Installing what packages.txt lists and this system lacks: ${missing[*]}"
  mkdir -p build
  step_log=build/packages.log.$$
  printf '\n==== ./%s, run by %s at %s (process %d): %s\n' "$me" "$(id -un)" "$(date '+%F %T')" $$ \
    "${missing[*]}" >>"$packages_log"
  if ((${#as_root[@]})); then
    # sudo's permission lasts a quarter of an hour from the password. Renewed each minute, it cannot
    # run out during a slow download and ask again over the progress.
    (while sleep 60 && kill -0 $$ 2>/dev/null; do sudo -n -v || exit 0; done) >/dev/null 2>&1 &
    keeper=$!
  fi
  install_them || status=$?
  [[ -z $keeper ]] || kill "$keeper" 2>/dev/null || true
  rm -f "$step_log"
  return "$status"
}

# become_root: sets as_root to what runs a command as root: nothing for root, sudo for one whom sudo
# lets. First the password, if sudo wants one, so that no prompt breaks into the progress. Where
# neither works, says why and what to run instead, and returns 1.
become_root() {
  ((EUID != 0)) || return 0
  local user answer line
  user=$(id -un)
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
    cannot_install "sudo needs $user's password, but there is no terminal to ask for it on" \
      "Run ./$me in a terminal, or, as root, run this, then ./$me again:"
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
    echo "Run ./$me again to try once more, or, as root, run this, then ./$me again:" >&2
    echo "  su -c '$(install_command)'" >&2
  elif [[ $answer =~ "may not run sudo"|"not in the sudoers"|"not allowed" ]]; then
    cannot_install "sudo does not let $user do it"
  else
    cannot_install "sudo did not let $user do it now"
  fi
  return 1
}

# cannot_install WHY [WHAT-TO-DO]: the packages that are missing, why they cannot be installed now,
# and the line that installs them by hand.
cannot_install() {
  echo "$me: this system lacks packages that packages.txt lists: ${missing[*]}" >&2
  echo "Only root can install packages, and $1." >&2
  echo "${2:-As root, run this, then ./$me again:}" >&2
  echo "  su -c '$(install_command)'" >&2
}

# install_command: the line that installs the missing packages by hand, as root.
install_command() {
  echo "apt-get update && apt-get install --no-install-recommends ${missing[*]}"
}

# install_them: updates the package lists and installs the missing packages, as root.
install_them() {
  local start=$SECONDS
  as_root_apt "the package lists could not be updated" "  updating the package lists" update ||
    return 1

  local options=(-y --no-install-recommends -o Dpkg::Use-Pty=0)
  local plan count size="" noun=packages
  plan=$(LC_ALL=C apt-get -s install "${options[@]}" "${missing[@]}" 2>"$step_log") || {
    log_step
    installing_failed "apt-get cannot install them"
    return 1
  }
  count=$(grep -c '^Inst ' <<<"$plan") || true
  ((count != 1)) || noun=package
  size=$(apt-get -qq --print-uris install "${options[@]}" "${missing[@]}" 2>/dev/null |
    awk '{sum += $3} END {
      if (sum == 0) print "nothing"; else if (sum < 1e6) printf "%d kB", sum / 1e3 + 1; else printf "%d MB", sum / 1e6 + 0.5
    }') || size=""
  echo "  $count $noun to install in all${size:+, $size to download}"

  as_root_apt "the install failed" "  downloading" install "${options[@]}" "${missing[@]}" ||
    return 1
  echo "  installed in $((SECONDS - start)) s"
}

# as_root_apt WHAT LABEL ARGUMENTS...: apt-get as root, its words in the log and its progress shown
# under LABEL. While another program installs packages, says so and waits for it, up to $lock_wait s.
# On a failure says WHAT, with apt-get's reason, and returns 1.
as_root_apt() {
  local what=$1 label=$2 waited=0 holder
  shift 2
  while :; do
    # apt-get writes its progress on descriptor 3, which becomes the pipe; all else goes to the log.
    # The last line says how it ended, so that a stage is called complete only when it is. With no
    # terminal to read from, sudo leaves the terminal's settings alone.
    # shellcheck disable=SC2016 # expanded by that shell
    "${as_root[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
      bash -c 'apt-get "$@" 3>&1 1>&2; status=$?; echo "ended:$status"; exit $status' apt-get \
      -o DPkg::Lock::Timeout=0 -o APT::Status-Fd=3 "$@" </dev/null 2>"$step_log" |
      show_progress "$label" && {
      log_step
      return 0
    }
    # Of the tries that meet the lock, the log keeps the first.
    ((waited)) || log_step
    if ! grep -q -e '^E: Could not get lock' -e '^E: Unable to acquire the dpkg frontend lock' \
      -e '^E: Unable to lock' "$step_log"; then
      ((waited == 0)) || log_step
      installing_failed "$what"
      return 1
    fi
    if ((waited >= lock_wait)); then
      installing_failed "another program kept the package tool busy for $((lock_wait / 60)) minutes"
      return 1
    fi
    if ((waited == 0)); then
      # "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 812 (apt-get)"
      holder=$(sed -n 's/.*It is held by process \([0-9]*\) (\(.*\)).*/\2 (process \1)/p' \
        "$step_log" | head -n 1)
      echo "  Another program${holder:+, $holder,} is installing packages."
      echo "  Waiting for it to finish, for up to $((lock_wait / 60)) minutes..."
    fi
    sleep 5
    waited=$((waited + 5))
  done
}

# log_step: adds the words of the last step to the log.
log_step() {
  cat "$step_log" >>"$packages_log" 2>/dev/null || true
}

# show_progress LABEL: turns the status lines of apt-get into a line for each stage, LABEL for the
# downloads. A stage ends at 100% once apt-get has finished it, and the status is apt-get's.
show_progress() {
  local kind field percent stage="" status=1
  while IFS=: read -r kind field percent _; do
    case $kind in
      dlstatus) [[ -z $stage ]] || continue; progress "$1" "${percent%%.*}" 100 ;;
      pmstatus)
        [[ -n $stage || $progress_label != "$1" ]] || progress "$1" 1 1
        stage=1
        progress "  unpacking and setting up" "${percent%%.*}" 100
        ;;
      ended)
        status=$field
        ((status != 0)) || [[ -z $progress_label ]] || progress "$progress_label" 1 1
        ;;
    esac
  done
  progress_break
  return "$status"
}

# installing_failed WHAT: what went wrong, with apt-get's last error, where the whole log is, and the
# line to run by hand.
installing_failed() {
  local said
  said=$(grep -e '^E: ' -e '^sudo: ' "$step_log" | tail -n 1) || true
  echo "$me: $1${said:+: ${said#E: }}" >&2
  echo "The package tool's whole log is in $packages_log. To install them by hand, run this as root:" >&2
  if ((EUID == 0)); then
    echo "  $(install_command)" >&2
  else
    echo "  su -c '$(install_command)'" >&2
  fi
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
  messages=$(cmake --preset "$1" 2>&1) || {
    echo "$messages" >&2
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
  {
    NINJA_STATUS='[progress %f/%t] ' ninja -C "$1" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
      "${@:2}" 2>&1
    echo "[ended $?]"
  } | show_build
}

# show_build: what ninja prints, less its own chatter. The steps that build code become a line of
# progress and the baker's its own, both quiet when nothing needs doing. The words of a step that
# prepares the build are shown only if the build fails; a compiler's are always shown.
show_build() {
  local line step="" held=() status=0
  while IFS= read -r line; do
    if [[ $line =~ ^\[progress\ ([0-9]+)/([0-9]+)\]\ (.*)$ ]]; then
      step=${BASH_REMATCH[3]}
      case $step in
        "Re-checking globbed directories..." | "Re-running CMake..." | "Baking the content") ;;
        *) progress Building "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ;;
      esac
    elif [[ $line =~ ^\[ended\ ([0-9]+)\]$ ]]; then
      status=${BASH_REMATCH[1]}
    elif [[ $line =~ ^Baking\ ([0-9]+)/([0-9]+)\  ]]; then
      progress "Baking the content" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    elif [[ $line =~ ^Content\ is\ ready:.*\ 0\ baked\ anew$ ||
      $line == "ninja: Entering directory"* || $line == "ninja: no work to do." ]]; then
      :
    elif [[ $step == "Re-checking globbed directories..." || $step == "Re-running CMake..." ]]; then
      held+=("$line")
    else
      progress_break
      echo "$line"
    fi
  done
  progress_break
  ((status == 0 || ${#held[@]} == 0)) || printf '%s\n' "${held[@]}"
  return "$status"
}
