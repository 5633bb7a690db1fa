# fish completion for zq5270-radio: the options its --help lists, a file after an option that
# takes a PATH or a FILE, and after --baud the speeds the companion beside it offers.
function __zq5270_help_options
    set -l words (commandline -opc)
    set -l program $words[1]
    set -l prev $words[-1]
    set -l options
    set -l takes
    for line in (command $program --help 2>/dev/null)
        string match -qr '^ +[-/]' -- $line; or continue
        set -l last
        # The column of the options ("--link PATH", "--help, --version"), not their meaning.
        for word in (string split ' ' -- (string replace -a ',' ' ' -- (string replace -r '^ +' '' -- $line)))
            test -n "$word"; or continue
            if string match -qr '^(--?[a-z][a-z-]*|/[A-Z]+)$' -- $word
                set -a options $word
                set last $word
            else if test -n "$last"; and string match -qr '^[A-Z]+$' -- $word
                set -a takes "$last=$word"
            else
                break
            end
        end
    end
    for pair in $takes
        string match -q -- "$prev=*" $pair; or continue
        if test "$prev" = --baud
            set -l cli zq5270-cli
            string match -q '*/*' -- $program; and set cli (path dirname -- $program)/zq5270-cli
            command $cli --complete receive --baud (commandline -ct) 2>/dev/null | string match -v ':*'
        else if string match -qr '=(FILE|PATH)$' -- $pair
            __fish_complete_path (commandline -ct)
        end
        return
    end
    printf '%s\n' $options
end
complete -c zq5270-radio -f -a '(__zq5270_help_options)'
