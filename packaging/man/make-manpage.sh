#!/usr/bin/env bash
# Writes the manual page of a command-line program from its own --help texts, so
# that the page says what the program says:
#   make-manpage.sh PROGRAM SECTION-NAME "SUMMARY" [SUBCOMMAND ...] > PAGE
# The page holds the program's --help, then each sub-command's --help.
set -euo pipefail
program=$1
name=$2
summary=$3
shift 3

# roff: a backslash is written \e, and a line must not start with . or '.
escape() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/" -e 's/^-/\\-/'; }

# A --help text as it stands, in a fixed-width block.
verbatim() {
  echo ".PP"
  echo ".nf"
  "$@" | escape
  echo ".fi"
}

version=$("$program" --version | head -n 1 | awk '{print $NF}')
upper=$(echo "$name" | tr '[:lower:]' '[:upper:]')
cat <<ROFF
.TH $upper 1 "" "PQV120 $version" "User Commands"
.SH NAME
$name \\- $summary
.SH SYNOPSIS
.B $name
.I COMMAND
.RI [ OPTIONS ]
.SH DESCRIPTION
ROFF
verbatim "$program" --help
for command in "$@"; do
  echo ".SS $command"
  verbatim "$program" "$command" --help
done
cat <<ROFF
.SH ENVIRONMENT
.TP
.BR PQV120_COM1 " .. " PQV120_COM6
The device that COM1 to COM6 open, before the user's port mapping.
.SH FILES
.TP
.I ~/.config/Orvantis/pqv120-ports.conf
The user's mapping of COM names to serial devices.
.TP
.I ~/.config/Orvantis/TotalStation.conf
The communication settings of the desktop program, the defaults of the transfers.
.SH NOTES
The serial devices belong to the group
.BR dialout ;
a user who is not in it cannot open them
.RB ( "sudo usermod \-aG dialout \$USER" ,
then log in again).
.SH SEE ALSO
.BR pqv120 (1),
.BR pqv120-cli (1),
.BR pqv120-sim (1)
ROFF
