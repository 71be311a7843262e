#!/usr/bin/env bash
# Writes the manual page of a command-line program from its own --help texts, so
# that the page says what the program says:
#   make-manpage.sh [--chinese] PROGRAM SECTION-NAME "SUMMARY" [SUBCOMMAND ...] > PAGE
# The page holds the program's --help, then each sub-command's --help; in English,
# or with --chinese in Chinese (the program's texts in a Chinese locale, and the
# page's own), whatever the locale of the build.
set -euo pipefail
chinese=false
if [ "${1:-}" = --chinese ]; then
  chinese=true
  shift
fi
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

# The program speaks the page's language; the locale is the program's alone (it
# need not be installed for that).
if $chinese; then
  locale=zh_CN.UTF-8
else
  locale=C.UTF-8
fi
# The page's own words, in its language.
if $chinese; then
  words=("用户命令" 名称 概要 命令 选项 描述 环境 文件 注意 参见)
else
  words=("User Commands" NAME SYNOPSIS COMMAND OPTIONS DESCRIPTION ENVIRONMENT FILES NOTES "SEE ALSO")
fi

version=$("$program" --version | head -n 1 | awk '{print $NF}')
upper=$(echo "$name" | tr '[:lower:]' '[:upper:]')
cat <<ROFF
.TH $upper 1 "" "PQV120 $version" "${words[0]}"
.SH ${words[1]}
$name \\- $summary
.SH ${words[2]}
.B $name
.I ${words[3]}
.RI [ ${words[4]} ]
.SH ${words[5]}
ROFF
verbatim env LC_ALL=$locale "$program" --help
for command in "$@"; do
  echo ".SS $command"
  verbatim env LC_ALL=$locale "$program" "$command" --help
done
if $chinese; then
  cat <<ROFF
.SH ${words[6]}
.TP
.BR PQV120_COM1 " .. " PQV120_COM6
COM1 到 COM6 打开的设备, 优先于用户的串口映射。
.TP
.BR LC_ALL ", " LC_MESSAGES ", " LANG
其中第一个设置了的变量为中文 (如 zh_CN.UTF-8) 时, 程序说中文, 否则说英文;
在 Windows 上都没有设置时, 按 Windows 的显示语言。
.SH ${words[7]}
.TP
.I ~/.config/Orvantis/pqv120-ports.conf
用户的 COM 名到串口设备的映射。
.TP
.I ~/.config/Orvantis/TotalStation.conf
桌面程序的通讯参数, 即传输的默认值。
.SH ${words[8]}
串口设备属于
.B dialout
组; 不在该组中的用户无法打开它们
.RB ( "sudo usermod \-aG dialout \$USER" ,
然后重新登录)。
.SH ${words[9]}
.BR pqv120 (1),
.BR pqv120-cli (1),
.BR pqv120-sim (1)
ROFF
  exit 0
fi
cat <<ROFF
.SH ENVIRONMENT
.TP
.BR PQV120_COM1 " .. " PQV120_COM6
The device that COM1 to COM6 open, before the user's port mapping.
.TP
.BR LC_ALL ", " LC_MESSAGES ", " LANG
Chinese when the first of them that is set names a Chinese locale (zh_CN.UTF-8,
for instance), English otherwise; on Windows, when none is set, Windows' display
language decides.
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
