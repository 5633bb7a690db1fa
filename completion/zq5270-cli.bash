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

# zq5270 and zq5270-radio: the options their --help lists, a file after an option that
# takes a PATH or a FILE, and after --baud the speeds the companion beside them offers.
_zq5270_help_options() {
  local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} prev= line word last=
  local -A takes=()
  local options=()
  ((COMP_CWORD > 1)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  [[ -x $program && $program == */* ]] || program=${program##*/}
  COMPREPLY=()
  while IFS= read -r line; do
    [[ $line =~ ^\ +([-/].*) ]] || continue
    line=${BASH_REMATCH[1]%%  *}  # the column of the options, not their meaning
    for word in ${line//,/ }; do
      if [[ $word =~ ^(--?[a-z][a-z-]*|/[A-Z]+)$ ]]; then
        options+=("$word")
        last=$word
      elif [[ -n $last && $word =~ ^[A-Z]+$ ]]; then
        takes[$last]=$word
      else
        break  # the meaning, where one space parts it from the option
      fi
    done
    last=
  done < <("$program" --help 2>/dev/null)
  if [[ -n $prev && -n ${takes[$prev]:-} ]]; then
    if [[ $prev == --baud ]]; then
      local cli=zq5270-cli
      [[ $program == */* ]] && cli=${program%/*}/zq5270-cli
      while IFS= read -r line; do
        [[ $line == :* ]] || COMPREPLY+=("${line%%$'\t'*}")
      done < <("$cli" --complete receive --baud "$cur" 2>/dev/null)
    elif [[ ${takes[$prev]} == @(FILE|PATH) ]]; then
      local IFS=$'\n'
      COMPREPLY=($(compgen -f -- "$cur"))
      compopt -o filenames 2>/dev/null
    fi
    return 0
  fi
  local IFS=$'\n'
  COMPREPLY=($(compgen -W "${options[*]}" -- "$cur"))
  return 0
}
complete -F _zq5270_help_options zq5270 zq5270-radio
