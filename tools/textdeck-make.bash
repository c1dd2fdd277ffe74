# Bash completion for textdeck-make: its commands, each command's options, and the files each
# takes: presentation files (.DAT) for play, inspect, unpack, bind, snapshot and web, art files
# for inspect, show and snapshot, manifests (.toml) for build, exports (.txt, .bin) for text,
# directories everywhere. `make install` puts it where bash-completion finds it; or source it
# from ~/.bashrc.
#
# The commands and options are those of `textdeck-make --help`; completion_test.sh checks that
# they are the same.

# Adds the directories and the files whose extensions are among $2... (in any letter case; all
# files when none is given) that begin with $1.
_textdeck_make_files() {
    local current=$1 file
    shift
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    for file in $(compgen -f -- "$current"); do
        if [[ -d $file ]] || (($# == 0)); then
            COMPREPLY+=("$file")
            continue
        fi
        local extension
        for extension in "$@"; do
            if [[ ${file,,} == *."$extension" ]]; then
                COMPREPLY+=("$file")
                break
            fi
        done
    done
}

_textdeck_make() {
    local commands="play show bind build unpack inspect new unbind text snapshot web help"
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
    # "--player=PATH": bash splits the word at "=".
    if [[ $current == = ]]; then
        current=""
    elif [[ $previous == = ]] && ((COMP_CWORD > 1)); then
        previous=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$current"))
        return
    fi

    local command=${COMP_WORDS[1]} options
    case $command in
    play) options="--player --force --window" ;;
    show) options="--player --window" ;;
    bind) options="-o --output --player" ;;
    build | unpack | unbind) options="-o --output" ;;
    inspect | text | new) options="" ;;
    snapshot) options="-o --output --keys --whole --cells --scale --aspect --font" ;;
    web) options="-o --output --title --font" ;;
    help)
        ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W "$commands" -- "$current"))
        return
        ;;
    *) return ;;
    esac

    case $previous in
    -o | --output)
        if [[ $command == unpack ]]; then
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$current"))
        else
            _textdeck_make_files "$current"
        fi
        return
        ;;
    --player | --font)
        _textdeck_make_files "$current"
        return
        ;;
    --cells)
        COMPREPLY=($(compgen -W "8 9" -- "$current"))
        return
        ;;
    --keys | --scale | --title) return ;;
    esac

    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$options -h --help" -- "$current"))
        return
    fi
    case $command in
    play | unpack | bind | web) _textdeck_make_files "$current" dat ;;
    inspect | snapshot) _textdeck_make_files "$current" dat bin ans asc pcb avt tnd xb adf idf ;;
    build) _textdeck_make_files "$current" toml ;;
    text) _textdeck_make_files "$current" txt bin ;;
    show) _textdeck_make_files "$current" bin ans asc pcb avt tnd xb adf idf ;;
    unbind) _textdeck_make_files "$current" ;;
    new)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$current"))
        ;;
    esac
}

complete -F _textdeck_make textdeck-make
