# fish completion for zq5270-cli. What to offer (subcommands, options and their values,
# memory names, versions, ports) comes from the companion itself, so it always matches
# the companion installed beside it.
function __zq5270_cli_complete
    set -l words (commandline -opc) (commandline -ct)
    set -l program $words[1]
    set -e words[1]
    for line in (command $program --complete $words 2>/dev/null)
        if test "$line" = :files
            __fish_complete_path (commandline -ct)
        else
            echo $line
        end
    end
end
complete -c zq5270-cli -f -a '(__zq5270_cli_complete)'
