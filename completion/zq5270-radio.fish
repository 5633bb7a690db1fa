# fish completion for zq5270-radio: as for zq5270 (its function beside this file reads
# the --help of the program being completed), from zq5270-radio's own --help.
functions -q __zq5270_help_options; or source (status dirname)/zq5270.fish
complete -c zq5270-radio -f -a '(__zq5270_help_options)'
