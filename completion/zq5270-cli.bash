# bash completion for zq5270-cli. What to offer (subcommands, options and their values,
# memory names, versions, ports) comes from the companion itself, so it always matches
# the companion installed beside it.
_zq5270_cli() {
  local program=${COMP_WORDS[0]} words=() cur line files= i
  [[ -x $program && $program == */* ]] || program=zq5270-cli
  # The words as the companion reads them: "--by=label" is one word, which bash splits
  # at the "=".
  for ((i = 1; i <= COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == = || (${#words[@]} -gt 0 && ${words[-1]} == --*=) ]]; then
      words[-1]+=${COMP_WORDS[i]}
    else
      words+=("${COMP_WORDS[i]}")
    fi
  done
  [[ ${COMP_WORDS[COMP_CWORD]} == = ]] && words[-1]+=""
  cur=${words[-1]}
  COMPREPLY=()
  while IFS= read -r line; do
    if [[ $line == :files ]]; then
      files=1
    elif [[ -n $line ]]; then
      line=${line%%$'\t'*}
      # bash replaces only what follows the "=".
      [[ $cur == --*=* ]] && line=${line#*=}
      COMPREPLY+=("$line")
    fi
  done < <("$program" --complete "${words[@]}" 2>/dev/null)
  if [[ -n $files ]]; then
    local IFS=$'\n'
    COMPREPLY+=($(compgen -f -- "${cur#--*=}"))
    compopt -o filenames 2>/dev/null
  fi
  return 0
}
complete -F _zq5270_cli zq5270-cli
