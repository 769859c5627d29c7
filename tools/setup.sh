# shellcheck shell=bash
# What ./play and ./test share. They source it, and all of it runs in the repository's root.

# Where the package tool's own words go. Only a failure points to it.
packages_log=build/packages.log

# install_missing_packages: installs what packages.txt lists and the system lacks, through sudo unless
# run as root. It says what it installs and how far it has come; a failure says why and returns 1.
install_missing_packages() {
  local package missing=() as_root=() me=${0##*/}
  for package in $(sed 's/#.*//' packages.txt); do
    [[ $(dpkg-query -W -f '${db:Status-Status} ' "$package" 2>/dev/null) =~ (^| )installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  if ((EUID != 0)); then
    local refusal="sudo is not installed"
    if command -v sudo >/dev/null; then
      refusal="sudo does not let $(id -un) do it"
      # Asks for the password now, so that no prompt breaks into the progress below.
      sudo -v && as_root=(sudo)
    fi
    if ((!${#as_root[@]})); then
      echo "$me: this system lacks packages that packages.txt lists: ${missing[*]}" >&2
      echo "Only root can install packages, and $refusal. As root, run this, then ./$me again:" >&2
      echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
      return 1
    fi
  fi

  mkdir -p build
  : >"$packages_log"
  echo "Installing what packages.txt lists and this system lacks: ${missing[*]}"
  local start=$SECONDS
  "${as_root[@]}" apt-get update >>"$packages_log" 2>&1 || {
    installing_failed "$me" "the package lists could not be updated"
    return 1
  }
  local options=(-y --no-install-recommends -o Dpkg::Use-Pty=0)
  local plan count size noun=packages
  plan=$(apt-get -s install "${options[@]}" "${missing[@]}" 2>>"$packages_log") || {
    installing_failed "$me" "apt-get cannot install them"
    return 1
  }
  count=$(grep -c '^Inst ' <<<"$plan") || true
  size=$(apt-get -qq --print-uris install "${options[@]}" "${missing[@]}" 2>>"$packages_log" |
    awk '{sum += $3} END {printf sum < 1e6 ? "%d kB" : "%d MB", sum < 1e6 ? sum / 1e3 : sum / 1e6}')
  ((count != 1)) || noun=package
  echo "  $count $noun to install in all, $size to download"

  # apt-get writes its progress on descriptor 3, which becomes the pipe; all else goes to the log.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive bash -c 'exec apt-get "$@" 3>&1 1>&2' apt-get \
    install -o APT::Status-Fd=3 "${options[@]}" "${missing[@]}" 2>>"$packages_log" | show_progress || {
    installing_failed "$me" "the install failed"
    return 1
  }
  echo "  installed in $((SECONDS - start)) s"
}

# show_progress: turns the status lines of apt-get into a line for each stage, which counts up on a
# terminal and elsewhere is written again at each quarter.
show_progress() {
  local kind percent stage said="" last="" next=0
  while IFS=: read -r kind _ percent _; do
    case $kind in
      dlstatus) stage=downloading ;;
      pmstatus) stage="unpacking and setting up" ;;
      *) continue ;;
    esac
    percent=${percent%%.*}
    if [[ -t 1 ]]; then
      [[ $stage != "$said" || $percent != "$last" ]] || continue
      [[ -z $said || $stage == "$said" ]] || echo
      printf '\r  %s: %3d%%\e[K' "$stage" "$percent"
    elif [[ $stage != "$said" ]] || ((percent >= next)); then
      echo "  $stage: $percent%"
      next=$((percent / 25 * 25 + 25))
    fi
    said=$stage last=$percent
  done
  [[ ! -t 1 || -z $said ]] || echo
}

# installing_failed NAME WHAT: what went wrong, with apt-get's last error, and where the whole log is.
installing_failed() {
  local said
  said=$(grep '^E: ' "$packages_log" | tail -n 1) || true
  echo "$1: $2${said:+: ${said#E: }}" >&2
  echo "The package tool's whole log is in $packages_log." >&2
}

# configure PRESET: says nothing unless it fails.
configure() {
  local messages
  messages=$(cmake --preset "$1" 2>&1) || {
    echo "$messages" >&2
    return 1
  }
}

# build FOLDER [TARGET...]
build() {
  ninja -C "$1" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${@:2}"
}
