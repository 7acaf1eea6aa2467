# bash completion for veskarot-disk: commands, options, images and, after
# the image, the COCO file names the image holds. The commands and options
# come from the program's own --help, so they never go out of step with it.

_veskarot_disk_words_after() {
    # The words of the command line before the current one, options and
    # their values left out.
    local i word skip=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((skip)); then skip=0; continue; fi
        case $word in
        -t | -n | --wait | --tracks | --sides) skip=1 ;;
        -*) ;;
        *) printf '%s\n' "$word" ;;
        esac
    done
}

_veskarot_disk_images() {
    # Images (and directories on the way to them) for the word $1.
    mapfile -t COMPREPLY < <(compgen -f -X '!*.@(dsk|DSK|vdk|VDK|dmk|DMK|hfe|HFE|jvc|JVC|vhd|VHD)' -- "$1"; compgen -d -- "$1")
}

_veskarot_disk() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]}
    local -a words
    mapfile -t words < <(_veskarot_disk_words_after)
    COMPREPLY=()

    if ((${#words[@]} == 0)); then
        local commands
        commands=$("$program" --help 2>/dev/null | sed -n 's/^  \([a-z]\+\) .*/\1/p')
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
        return
    fi
    local command=${words[0]}
    case $prev in
    -t) mapfile -t COMPREPLY < <(compgen -W "basic data ml text" -- "$cur"); return ;;
    --tracks) mapfile -t COMPREPLY < <(compgen -W "35 40 80" -- "$cur"); return ;;
    --sides) mapfile -t COMPREPLY < <(compgen -W "1 2" -- "$cur"); return ;;
    -n | --wait) return ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        options=$("$program" "$command" --help 2>/dev/null | grep -o -- ' -[-a-z]*' | sort -u)
        mapfile -t COMPREPLY < <(compgen -W "$options --help" -- "$cur")
        return
    fi
    if ((${#words[@]} == 1)); then
        _veskarot_disk_images "$cur"
        return
    fi
    case $command in
    get | copy | erase | list | dump | info | attr | rename)
        if [[ $command == get && ${#words[@]} -ge 3 ]]; then
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
        fi
        if [[ $command == copy && ${#words[@]} -ge 3 ]]; then
            _veskarot_disk_images "$cur"
            return
        fi
        local names
        names=$("$program" dir "${words[1]}" 2>/dev/null | sed '$d' | cut -c1-12 | sed 's/ *$//' | grep -v ' ')
        mapfile -t COMPREPLY < <(compgen -W "$names" -- "${cur^^}")
        ;;
    put) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    esac
}

shopt -s extglob
complete -o filenames -F _veskarot_disk veskarot-disk
