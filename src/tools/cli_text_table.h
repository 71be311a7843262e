// Every text that pqv120-cli writes for its user, in English and in Chinese
// (tool_texts.h says how they are chosen and filled in). A new message goes
// here, beside those of its sub-command, with both languages; help lines stay
// within 79 columns, a Chinese character counting two.
#pragma once

#include "tools/tool_texts.h"

namespace pqv::cli::text {

using tool::Text;

// ---- Shared by the sub-commands ----------------------------------------------

inline constexpr Text kUnknownCommand{"%1: unknown command '%2'\n\n", "%1: 没有命令 '%2'\n\n"};
// Has neither the program's name nor a line end: ports and records pass it to their UsageError,
// which puts the name before it and the usage text after it. kUnknownCommand above carries both
// itself.
inline constexpr Text kUnknownOption{"unknown option '%1'", "没有选项 '%1'"};
// For an argument that has no place in the command; the Chinese says that it is one too many. An
// argument that begins with '-' belongs to kUnknownOption.
inline constexpr Text kUnknownArgument{"unknown argument '%1'", "多余的参数 '%1'"};
// %1 is the option as typed, for instance "--port needs a value". It fits an option that stands
// last, with no argument left to take as its value.
inline constexpr Text kNeedsValue{"%1 needs a value", "%1 后面缺少它的值"};
// records gives this beyond two operands, KIND and FILE. Options do not count, so "records
// --describe pcode a.txt" is still within the limit.
inline constexpr Text kTooManyArguments{"too many arguments", "参数太多"};
// KIND stays as it is in Chinese too, because the usage texts of both languages show the argument
// under that word and the reader has to find it there.
inline constexpr Text kKindMissing{"KIND is missing", "缺少 KIND"};
// %1 is the word as typed. records looks the kind up before it opens FILE, so a wrong KIND
// together with a missing file gives this message and status 2.
inline constexpr Text kUnknownKind{"unknown KIND '%1'", "没有这种 KIND: '%1'"};
// FILE is the word of the usage lines and is not translated. It suits commands whose FILE stands
// without brackets; where it is in brackets, standard input takes its place.
inline constexpr Text kFileMissing{"FILE is missing", "缺少 FILE"};
// %1 names what could not be read. The text gives no cause, so a caller that knows one has to add
// it.
inline constexpr Text kCannotRead{"cannot read %1", "无法读取 %1"};
// The status belongs to the caller and not to the message: records returns 1 with it, while the
// usage text of convert promises 2 for the same failure.
inline constexpr Text kCannotWriteStdout{"cannot write standard output",
                                         "无法写入标准输出"};

// ---- pqv120-cli --help --------------------------------------------------------

inline constexpr Text kUsageHead{
    "Usage: pqv120-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  --help            show this text\n"
    "  --version         show the version and the licence\n",
    "用法: pqv120-cli 命令 [选项]\n"
    "\n"
    "命令:\n"
    "  --help            显示本说明\n"
    "  --version         显示版本和许可证\n"};
// What each command is for, in the overview. Filled in from the table of
// kinds: %1 the kinds that convert, %2 the upload kinds, %3 the modes; a line
// that grows too wide is wrapped.
inline constexpr Text kOverviewConvert{
    "  convert KIND [FILE]\n"
    "                    convert downloaded data from FILE (or standard input) to\n"
    "                    standard output; 'convert --help' tells more;\n"
    "                    KIND: %1\n",
    "  convert KIND [FILE]\n"
    "                    把 FILE (或标准输入) 中下传的数据转换后写到标准\n"
    "                    输出; 详见 'convert --help';\n"
    "                    KIND: %1\n"};
// Starts at %2 because the overview texts share one numbering. Renumbered to %1, this entry would
// list the kinds that convert takes.
inline constexpr Text kOverviewRecords{
    "  records [--describe] KIND [FILE]\n"
    "                    the upload records a text gives, raw or described;\n"
    "                    KIND: %2\n",
    "  records [--describe] KIND [FILE]\n"
    "                    文本生成的上传记录, 原样或逐条说明;\n"
    "                    KIND: %2\n"};
// Here the value filled in stands in the command line itself, so a longer list of modes widens the
// first line and not the description below it.
inline constexpr Text kOverviewDownload{
    "  download --mode %3 [-o FILE] [--no-archive] [line options]\n"
    "                    receive what the instrument sends, byte for byte;\n"
    "                    'download --help' tells more\n",
    "  download --mode %3 [-o FILE] [--no-archive] [线路选项]\n"
    "                    逐字节接收全站仪发来的数据;\n"
    "                    详见 'download --help'\n"};
// The kinds come last in the entry, so that a list too long for its line wraps without pushing
// other words about. They are the same %2 as in kOverviewRecords.
inline constexpr Text kOverviewUpload{
    "  upload KIND [FILE] [--yes] [--no-archive] [line options]\n"
    "                    send the upload records of a text to the instrument;\n"
    "                    'upload --help' tells more; KIND: %2\n",
    "  upload KIND [FILE] [--yes] [--no-archive] [线路选项]\n"
    "                    把文本生成的上传记录发给全站仪;\n"
    "                    详见 'upload --help'; KIND: %2\n"};
// The bars mean one of the three and not a mixture: RunPorts refuses --watch beside set or clear.
// With none of them the command lists the ports once and ends.
inline constexpr Text kOverviewPorts{
    "  ports [--watch | set COMn DEVICE | clear COMn]\n"
    "                    the serial ports present and the device each COM name\n"
    "                    opens; set or clear this user's mapping of a COM name\n",
    "  ports [--watch | set COMn DEVICE | clear COMn]\n"
    "                    现有的串口, 以及每个 COM 名打开的设备;\n"
    "                    设置或清除本用户的 COM 名映射\n"};
// The command itself changes no setting, as its usage text says; "likely" is meant, since the
// verdict is drawn from what happened to arrive.
inline constexpr Text kOverviewLineCheck{
    "  line-check [--seconds N] [line options]\n"
    "                    show what arrives on the port and which line setting\n"
    "                    is likely wrong; 'line-check --help' tells more\n",
    "  line-check [--seconds N] [线路选项]\n"
    "                    显示端口上收到的数据, 以及哪项线路设置可能不对;\n"
    "                    详见 'line-check --help'\n"};
// --codes is left to kPointsUsageHead, which has the full command line; the overview gives the
// short form.
inline constexpr Text kOverviewPoints{
    "  points [FILE] [--from KIND]\n"
    "                    the kind of data in FILE, its points with their lines and\n"
    "                    the survey check's findings; 'points --help' tells more\n",
    "  points [FILE] [--from KIND]\n"
    "                    FILE 中数据的种类, 它的点位和所在行, 以及测量\n"
    "                    检查的结果; 详见 'points --help'\n"};
// The eight formats named here are those that kExportUsageHead explains one by one. A format added
// or dropped has to be changed in both texts and in both languages.
inline constexpr Text kOverviewExport{
    "  export FORMAT [FILE] -o OUT [--from KIND] [--crs EPSG:N] [format options]\n"
    "                    write the points of FILE to a dxf, csv, geojson, kml, gpkg,\n"
    "                    shp, dat or landxml file; 'export --help' tells more\n",
    "  export FORMAT [FILE] -o OUT [--from KIND] [--crs EPSG:N] [格式选项]\n"
    "                    把 FILE 的点位写成 dxf, csv, geojson, kml, gpkg,\n"
    "                    shp, dat 或 landxml 文件; 详见 'export --help'\n"};
// There is no -o in this line, unlike export: the points go to standard output, ready to be
// redirected or piped into an upload.
inline constexpr Text kOverviewImport{
    "  import [--crs EPSG:N] [--columns LIST] FILE\n"
    "                    the points of a csv, dxf, geojson, kml, gpkg, shp, dat or\n"
    "                    LandXML file as ORTIQ coordinate lines on standard\n"
    "                    output; 'import --help' tells more\n",
    "  import [--crs EPSG:N] [--columns LIST] FILE\n"
    "                    把 csv, dxf, geojson, kml, gpkg, shp, dat 或 LandXML\n"
    "                    文件的点位作为 ORTIQ 坐标行写到标准输出;\n"
    "                    详见 'import --help'\n"};
// Changing zones is no fourth word after transform: it is apply with --from and --to in place of a
// parameter file.
inline constexpr Text kOverviewTransform{
    "  transform fit|show|apply\n"
    "                    fit a transformation on common points, show it, apply\n"
    "                    it, or change zones; 'transform --help' tells more\n",
    "  transform fit|show|apply\n"
    "                    由共同点求转换参数, 显示、应用它, 或换带;\n"
    "                    详见 'transform --help'\n"};
// The seven sub-commands stand in the order of kArchiveUsage. The command line leaves out the
// options of list, verify and bag, which would not fit on it.
inline constexpr Text kOverviewArchive{
    "  archive list|show N|export N -o FILE|note N TEXT|verify|bag|import-bag\n"
    "                    the archive of every transfer, bytes as received;\n"
    "                    'archive --help' tells more\n",
    "  archive list|show N|export N -o FILE|note N TEXT|verify|bag|import-bag\n"
    "                    每次传输的存档, 字节与收到的相同;\n"
    "                    详见 'archive --help'\n"};
// pqv120-gis, which pqv120-cli runs for export and import.
inline constexpr Text kGisUsage{
    "Usage: pqv120-gis export|import ...\n"
    "\n"
    "pqv120-cli runs this program for its commands export and import, which\n"
    "alone need GDAL and PROJ: 'pqv120-cli export --help', 'pqv120-cli import\n"
    "--help'.\n",
    "用法: pqv120-gis export|import ...\n"
    "\n"
    "pqv120-cli 的 export 和 import 命令由本程序执行, 只有它们需要 GDAL 和\n"
    "PROJ: 见 'pqv120-cli export --help' 和 'pqv120-cli import --help'。\n"};
// %1: the program and why it could not be run.
inline constexpr Text kGisProgramMissing{"cannot run %1 (it belongs beside pqv120-cli)",
                                         "无法运行 %1 (它应在 pqv120-cli 旁边)"};
// Between the words of a list: "a, b or c".
inline constexpr Text kListComma{", ", ", "};
// The blanks on both sides are part of the text, in Chinese too. Without them "b" and "c" would
// run together with the word, as in "borc".
inline constexpr Text kListOr{" or ", " 或 "};

// ---- convert -----------------------------------------------------------------

inline constexpr Text kConvertUsageHead{
    "Usage: pqv120-cli convert KIND [FILE]\n"
    "Converts FILE (standard input when absent or '-') and writes the result to\n"
    "standard output. KIND is one of:\n",
    "用法: pqv120-cli convert KIND [FILE]\n"
    "转换 FILE (没有或为 '-' 时读标准输入), 结果写到标准输出。KIND 为:\n"};
// One line a kind: %1 its name, %2 what it is, %3 what it becomes.
inline constexpr Text kConvertKindLine{"  %1  %2 to %3\n", "  %1  %2转为%3\n"};
// The Chinese begins with a blank because kConvertKindLine has none before %3, and Latin letters
// follow here. In English the blank comes from " to ", so a second one would show as a gap.
inline constexpr Text kToOrtiqLines{"ORTIQ coordinate lines", " ORTIQ 坐标行"};
// No blank in front of the Chinese, unlike kToOrtiqLines: it begins with a Chinese character and
// follows the one before it directly.
inline constexpr Text kToCodeLines{"one code per line", "每行一个编码"};
// Scripts rely on these statuses. An output that cannot be written shares 2 with a usage error,
// while 1 is kept for the data and FILE. Suspicious lines are only listed, so they leave the
// status at 0.
inline constexpr Text kConvertUsageTail{
    "Lines of the result that the uploads would read otherwise than meant (a\n"
    "control byte, a comma or a space inside a name or code, a number that is\n"
    "not finite) are listed on standard error; the bytes are kept.\n"
    "Exit status: 0 converted; 1 the data does not convert (the message goes to\n"
    "standard error) or FILE cannot be read; 2 usage error or standard output\n"
    "cannot be written.\n",
    "结果中上传时会被误读的行 (点名或编码中有控制字节、逗号或空格, 数值\n"
    "不是有限数) 列在标准错误上; 字节保持不变。\n"
    "退出状态: 0 已转换; 1 数据无法转换 (消息写到标准错误) 或 FILE 无法\n"
    "读取; 2 用法错误或标准输出无法写入。\n"};

// ---- records -----------------------------------------------------------------

// %1: the kinds.
inline constexpr Text kRecordsUsage{
    "Usage: pqv120-cli records [--describe] KIND [FILE]\n"
    "Writes the upload buffer that the text of FILE (or standard input) gives:\n"
    "the records, each followed by the byte 0x02. --describe prints the mode,\n"
    "the header flag and every record with its length instead. When the upload\n"
    "would refuse the text, standard error says why (the records are written\n"
    "all the same).\n"
    "KIND: %1\n",
    "用法: pqv120-cli records [--describe] KIND [FILE]\n"
    "写出 FILE (或标准输入) 的文本生成的上传缓冲区: 各条记录, 每条后跟\n"
    "字节 0x02。用 --describe 时改为列出模式、表头标志和每条记录及其长度。\n"
    "上传会拒绝该文本时, 标准错误上说明原因 (记录照样写出)。\n"
    "KIND: %1\n"};
// %1 is the reason the upload check gives. records prints it to standard error, writes the records
// all the same and ends with 0, so a script has to look at standard error to learn of a refusal.
inline constexpr Text kUploadRefuses{"upload refuses: %1", "上传会拒绝该文本: %1"};
// --describe, one line each. %1: the mode or the flag.
inline constexpr Text kDescribedMode{"mode %1", "模式 %1"};
// Has no line end, because Describe adds it. Like its neighbours it is written in code page 936 by
// SayInCp936, since the records in the same output are in that code page; UTF-8 here would mix two
// encodings in one text.
inline constexpr Text kDescribedHeader{"header %1", "表头标志 %1"};
// %1: the record's number, %2: its length; the record's bytes follow in brackets.
inline constexpr Text kDescribedRecord{"record %1, %2 bytes: ", "记录 %1, %2 字节: "};

// ---- download and upload -----------------------------------------------------

inline constexpr Text kLineOptionsUsage{
    "  Each defaults to the desktop program's stored setting, else to the value\n"
    "  shown.\n"
    "  --port COM1..COM6          serial port (default COM1)\n"
    "  --baud B                   1200, 2400, 4800, 9600, 19200, 38400, 57600 or\n"
    "                             115200 (default 1200)\n"
    "  --databits 7|8             data bits (default 8)\n"
    "  --stopbits 1|2             stop bits (default 1)\n"
    "  --parity none|odd|even     parity (default none)\n"
    "  --protocol none|acknak     acknowledgement protocol (default none)\n"
    "  --timeout S                time-out of each read and write on the line in\n"
    "                             seconds, 0 waits without limit (default 10)\n"
    "  --delay MS                 pause between lines sent, milliseconds\n"
    "                             (default 800)\n",
    "  各项默认取桌面程序保存的设置, 没有时取括号中的值。\n"
    "  --port COM1..COM6          串口 (默认 COM1)\n"
    "  --baud B                   1200, 2400, 4800, 9600, 19200, 38400, 57600\n"
    "                             或 115200 (默认 1200)\n"
    "  --databits 7|8             数据位 (默认 8)\n"
    "  --stopbits 1|2             停止位 (默认 1)\n"
    "  --parity none|odd|even     校验 (默认 none)\n"
    "  --protocol none|acknak     应答协议 (默认 none)\n"
    "  --timeout S                线路上每次读写的超时, 秒; 0 为不限\n"
    "                             (默认 10)\n"
    "  --delay MS                 发送各行之间的间隔, 毫秒 (默认 800)\n"};
// %1 the option, %2 the value, %3 the choices.
inline constexpr Text kNotOneOf{"%1: '%2' is not one of %3", "%1: '%2' 不是 %3 之一"};
// The limits are written out, so they have to change together with the code that judges the
// number. 0 is within the range: as a --timeout it means to wait without limit.
inline constexpr Text kNotWholeNumber{"%1: '%2' is not a whole number from 0 to 1000",
                                      "%1: '%2' 不是 0 到 1000 的整数"};

// %1 the modes, %2 the instrument of each.
inline constexpr Text kDownloadUsageHead{
    "Usage: pqv120-cli download --mode %1 [-o FILE] [--yes] [line options]\n"
    "\n"
    "Receives what the instrument sends, byte for byte, into FILE or onto\n"
    "standard output. Messages go to standard error and wait for Enter, as the\n"
    "program's message boxes wait for OK. When standard error is a terminal, a\n"
    "line there shows the lines and bytes received and the seconds since the\n"
    "last byte.\n"
    "\n"
    "  --mode MODE                %2\n"
    "  -o, --output FILE          write the text received here (default:\n"
    "                             standard output)\n"
    "  --yes                      do not wait for Enter after a message\n"
    "  --no-archive               do not keep this download in the archive of\n"
    "                             transfers ('pqv120-cli archive --help'); the\n"
    "                             window's archive switch turns it off for every\n"
    "                             run\n",
    "用法: pqv120-cli download --mode %1 [-o FILE] [--yes] [线路选项]\n"
    "\n"
    "逐字节接收全站仪发来的数据, 写入 FILE 或标准输出。消息写到标准错误\n"
    "并等待回车, 如同程序的消息框等待“确定”。标准错误是终端时, 其上\n"
    "一行显示已收到的行数、字节数和距上个字节的秒数。\n"
    "\n"
    "  --mode MODE                %2\n"
    "  -o, --output FILE          收到的文本写到这里 (默认: 标准输出)\n"
    "  --yes                      消息之后不等待回车\n"
    "  --no-archive               不把这次下传存入传输存档\n"
    "                             ('pqv120-cli archive --help'); 窗口中的\n"
    "                             “记录每次传输”开关对每次运行都有效\n"};
// The statuses tell a script how the download ended, not whether there is text: a time-out gives 1
// and still writes what came before it. Stopped by Ctrl-C, which is signal 2, the status is 128 +
// 2 = 130.
inline constexpr Text kDownloadUsageTail{
    "\n"
    "FILE is written beside itself as the text comes, and replaced by it when the\n"
    "download ends, however it ends; when nothing was received, FILE is left as it\n"
    "was. A folder, a device or a read-only file is refused before the port opens.\n"
    "\n"
    "Exit status: 0 when the instrument's end byte ended the download, 1 after a\n"
    "message of failure (what came before a time-out or failure is written all\n"
    "the same), 2 for a usage error, 128 + the signal when stopped by one (the\n"
    "text received so far is written).\n",
    "\n"
    "FILE 在收到文本的同时写在它旁边, 下传结束时 (不论如何结束) 替换 FILE;\n"
    "什么也没收到时, FILE 保持原样。文件夹、设备或只读文件在打开串口之前\n"
    "就被拒绝。\n"
    "\n"
    "退出状态: 0 全站仪的结束字节结束了下传; 1 出现失败消息 (超时或失败\n"
    "之前收到的照样写出); 2 用法错误; 被信号停止时为 128 + 信号 (写出\n"
    "已收到的文本)。\n"};
// %1 the value, %2 the modes.
inline constexpr Text kModeNotOneOf{"--mode: '%1' is not %2", "--mode: '%1' 不是 %2"};
// The mode has no default, unlike the line options, which fall back to a stored setting or the
// value shown. The usage line therefore gives --mode without brackets.
inline constexpr Text kModeMissing{"--mode is missing", "缺少 --mode"};
// %1: where the text received waits, beside FILE, when it could not be moved into place.
inline constexpr Text kReceivedKeptAt{"the text received is kept in %1", "收到的文本保存在 %1"};
// %1: FILE.
inline constexpr Text kNothingReceived{"nothing was received; %1 is left as it was",
                                       "什么也没收到; %1 保持原样"};
// Needs no placeholder, as standard output has no file name to report. It concerns a download
// without -o, whose text goes there.
inline constexpr Text kStdoutWriteError{"standard output: write error", "标准输出: 写入出错"};

// %1: the kinds.
inline constexpr Text kUploadUsageHead{
    "Usage: pqv120-cli upload KIND [FILE] [--yes] [--allow-empty] [--no-archive]\n"
    "                         [line options]\n"
    "\n"
    "Builds the upload records of KIND from the text of FILE (default: standard\n"
    "input) and sends them to the instrument. Each record sent is echoed on\n"
    "standard output; messages go to standard error and wait for Enter, as the\n"
    "program's message boxes wait for OK. When standard error is a terminal, a\n"
    "line there shows the records sent of the total and the time left.\n"
    "\n"
    "  KIND                       %1\n"
    "  --yes                      do not wait for Enter after a message\n"
    "  --allow-empty              send an upload whose text gives nothing: only\n"
    "                             its end record, which may clear the instrument\n"
    "  --no-archive               do not keep this upload in the archive of\n"
    "                             transfers (kept as it goes: a stopped upload\n"
    "                             keeps the records sent)\n"
    "  --codes TABLE              features: the codes of the code table (a CSV\n"
    "                             file, or 'default' for the program's), not\n"
    "                             of FILE\n",
    "用法: pqv120-cli upload KIND [FILE] [--yes] [--allow-empty] [--no-archive]\n"
    "                        [线路选项]\n"
    "\n"
    "由 FILE (默认: 标准输入) 的文本生成 KIND 的上传记录并发给全站仪。\n"
    "每条发出的记录回显在标准输出上; 消息写到标准错误并等待回车, 如同\n"
    "程序的消息框等待“确定”。标准错误是终端时, 其上一行显示已发出的\n"
    "记录数、总数和剩余时间。\n"
    "\n"
    "  KIND                       %1\n"
    "  --yes                      消息之后不等待回车\n"
    "  --allow-empty              文本没有内容时也发送上传: 只发送\n"
    "                             它的结束记录, 这可能清空全站仪\n"
    "  --no-archive               不把这次上传存入传输存档 (存档随发送进行:\n"
    "                             中断的上传保留已发出的记录)\n"
    "  --codes TABLE              features: 发送编码表 (CSV 文件, 或 'default'\n"
    "                             为程序自带的) 中的编码, 而不是 FILE 的\n"};
// Covers two mistakes with one sentence: --codes with a KIND other than features, and --codes
// together with a FILE. In both cases it would be unclear which codes are meant.
inline constexpr Text kCodesForFeaturesOnly{"--codes is for features, and takes the place of FILE",
                                            "--codes 只用于 features, 并代替 FILE"};
// Names the option because the end record alone may clear the instrument, as the usage text warns.
// An empty text, perhaps from a wrong file, must not do that unless the user asks for it.
inline constexpr Text kNothingSent{"nothing was sent; --allow-empty sends the end record alone",
                                   "没有发送任何数据。只发送结束记录请加 --allow-empty。"};
// %1: the kinds that send an end record alone.
inline constexpr Text kUploadUsageTail{
    "\n"
    "A text with nothing to send, or with a line whose field holds a control\n"
    "byte (STX, ETX, EOT, CR, LF, NUL) or whose number is not finite, is refused\n"
    "with the lines and reasons on standard error, and nothing is sent. An upload\n"
    "with nothing to send that would still send its end record (%1) is refused\n"
    "too, unless --allow-empty is given.\n"
    "\n"
    "Exit status: 0 after \"通讯结束\", 1 after a message of failure, a refused\n"
    "text or when FILE cannot be read, 2 for a usage error, 128 + the signal\n"
    "when stopped by one.\n",
    "\n"
    "没有可发送内容的文本, 或有一行的字段含控制字节 (STX, ETX, EOT, CR,\n"
    "LF, NUL) 或数值不是有限数的文本, 会被拒绝: 这些行和原因列在标准\n"
    "错误上, 什么也不发送。没有可发送内容但仍会发送结束记录的上传 (%1)\n"
    "也被拒绝, 除非给出 --allow-empty。\n"
    "\n"
    "退出状态: 0 出现“通讯结束”; 1 出现失败消息、文本被拒绝或 FILE\n"
    "无法读取; 2 用法错误; 被信号停止时为 128 + 信号。\n"};

// ---- ports -------------------------------------------------------------------

inline constexpr Text kPortsUsage{
    "Usage: pqv120-cli ports [--watch]\n"
    "       pqv120-cli ports set COMn DEVICE\n"
    "       pqv120-cli ports clear COMn\n"
    "\n"
    "Without a sub-command: lists the serial ports present, each with its name\n"
    "and maker, the name that stays when the adapter is plugged in elsewhere\n"
    "(its /dev/serial/by-id link; on Windows its identity) and the COM names\n"
    "that open it, then the device that each of COM1 to COM6 opens. --watch\n"
    "then adds a line for every port that comes (+) or goes (-), until Ctrl-C.\n"
    "'set' maps a COM name to a device for this user: on Linux an absolute\n"
    "path, on Windows a COM port (COM9) or an adapter's identity, which holds\n"
    "when Windows gives the adapter another number; 'clear' takes the mapping\n"
    "away again. The environment variable PQV120_COMn, when set, comes before\n"
    "the mapping; without either COMn opens /dev/ttyS<n-1> (on Windows COMn).\n"
    "\n"
    "Exit status: 0 done, 1 the mapping could not be read or saved, 2 a usage\n"
    "error.\n",
    "用法: pqv120-cli ports [--watch]\n"
    "      pqv120-cli ports set COMn DEVICE\n"
    "      pqv120-cli ports clear COMn\n"
    "\n"
    "不带子命令时: 列出现有的串口, 每个都带名称和厂商、换插 USB 口后\n"
    "仍不变的名字 (它的 /dev/serial/by-id 链接; Windows 上是它的标识)\n"
    "和打开它的 COM 名, 然后列出 COM1 到 COM6 各自打开的设备。--watch\n"
    "随后为每个接入 (+) 或拔出 (-) 的串口加一行, 直到按 Ctrl-C。\n"
    "'set' 为本用户把一个 COM 名映射到一个设备: Linux 上是绝对路径,\n"
    "Windows 上是一个 COM 口 (COM9) 或适配器的标识, 后者在 Windows\n"
    "给适配器换了编号后仍然有效; 'clear' 取消该映射。设置了环境变量\n"
    "PQV120_COMn 时, 它优先于映射; 两者都没有时, COMn 打开\n"
    "/dev/ttyS<n-1> (Windows 上是 COMn)。\n"
    "\n"
    "退出状态: 0 完成; 1 映射无法读取或保存; 2 用法错误。\n"};
// Ends its own line, since List appends the entries straight behind it. The tests compare the
// English word for word, so a change here has to be made there too.
inline constexpr Text kSerialDevicesPresent{"Serial ports present:\n", "现有的串口:\n"};
// Stands where the first port would, hence the two blanks in front, which the entries of the list
// have as well.
inline constexpr Text kNoneFound{"  none found\n", "  一个也没有\n"};
// %1: the mapping file.
inline constexpr Text kComNamesWithMapping{"\nCOM names (mapping file: %1):\n",
                                           "\nCOM 名 (映射文件: %1):\n"};
// Takes the place of the path in kComNamesWithMapping when PortMappingPath gives an empty one, so
// it has to read well inside the brackets: "(mapping file: none, the system names no configuration
// folder)".
inline constexpr Text kNoMappingFile{"none, the system names no configuration folder", "没有, 因为系统没有配置文件夹"};
// Where the device of a COM name comes from; %1 the variable's name.
inline constexpr Text kFromVariable{"from %1", "来自 %1"};
// One of the three sources SourceText chooses from; List puts it in brackets behind the device, as
// in "COM2 = /dev/ttyUSB0  (mapped)".
inline constexpr Text kFromMapping{"mapped", "映射"};
// Neither a variable nor the mapping names a device, so the platform's own is used: on Linux COM4
// opens /dev/ttyS3.
inline constexpr Text kFromDefault{"default", "默认"};
// Begins with a comma because List appends it to one of the three sources above, which gives
// "(default, not present)". It cannot stand alone.
inline constexpr Text kNotPresent{", not present", ", 不存在"};
// %1 is the name as typed. The range is written out, so a change of kComPortCount has to be
// followed here, in the usage text and in the environment of the tests.
inline constexpr Text kNoComName{"'%1' is none of COM1 to COM6", "'%1' 不是 COM1 到 COM6 之一"};
// %1 is the COM name in its usual spelling, whatever the user typed, and %2 the mapping file. The
// line end is included because Change prints the text as it is.
inline constexpr Text kMappingCleared{"%1: mapping cleared (%2)\n", "%1: 已清除映射 (%2)\n"};
// A note and no refusal: an adapter may be mapped while it is unplugged, and the status stays 0.
// %1 is the device as the user gave it; Change adds the program's name and the line end.
inline constexpr Text kNoteNotPresent{"note: %1 is not present now", "注意: %1 现在不存在"};
// %1 is the variable's full name, for instance PQV120_COM2. It is shown after clear as well, since
// the name goes on opening the variable's device even when the mapping has gone.
inline constexpr Text kNoteVariableFirst{"note: %1 is set and comes before the mapping",
                                         "注意: 设置了 %1, 它优先于映射"};
// %1 is the reason from LoadPortMapping. List wraps it in this sentence because the list above it
// looks complete; Change passes the bare reason, as it stops at that point.
inline constexpr Text kMappingUnreadable{"the mapping file cannot be read: %1",
                                         "映射文件无法读取: %1"};
// RunPorts counts the word set among the operands, so the two arguments named here make three. A
// device path with a blank in it needs quotes, or it counts as two and brings this message.
inline constexpr Text kSetTakes{"set takes a COM name and a device",
                                "set 需要一个 COM 名和一个设备"};
// Points to clear, because an empty device is what Change understands as clearing. Without the
// refusal, a script that passes an empty variable to set would remove a mapping and report
// success.
inline constexpr Text kDeviceEmpty{"the device is empty; 'clear' takes a mapping away",
                                   "设备为空; 取消映射请用 'clear'"};
// With the word clear itself there are two operands. A device given as well is refused rather than
// ignored, so the user is not led to think that only that device would be unmapped.
inline constexpr Text kClearTakes{"clear takes a COM name", "clear 需要一个 COM 名"};
// %1 is the first operand as typed. Sub-commands are compared exactly, so "Set" ends up here as
// well.
inline constexpr Text kUnknownSubCommand{"unknown sub-command '%1'", "没有子命令 '%1'"};
// The watch shows the whole list first and then runs until Ctrl-C, so a sub-command beside it
// would have no clear moment to take effect; RunPorts refuses the pair before either is done.
inline constexpr Text kWatchAlone{"--watch takes no sub-command", "--watch 不能和子命令一起用"};
// The newline in front sets it off from the list. The test with simulated adapters waits for a
// line that starts with "Watching", so the English has to keep that word first.
inline constexpr Text kWatching{"\nWatching for ports that come and go (Ctrl-C ends):\n",
                                "\n正在等待串口接入或拔出 (按 Ctrl-C 结束):\n"};
// Before a port's entry: it came, it went.
inline constexpr Text kPortCame{"+ ", "+ "};
// Two characters wide like the blanks before a port in the list, so the names stay in one column:
// "  /dev/ttyUSB1" in the list, "- /dev/ttyUSB1" when it goes.
inline constexpr Text kPortWent{"- ", "- "};

// ---- line-check --------------------------------------------------------------

inline constexpr Text kLineCheckUsageHead{
    "Usage: pqv120-cli line-check [--seconds N] [line options]\n"
    "\n"
    "Opens the port with the line settings and shows what arrives, in hex and\n"
    "as text, until Ctrl-C (or for N seconds). Then the errors the serial\n"
    "driver counted (framing, parity, overruns, breaks; a pseudo-terminal\n"
    "counts none) and which setting is likely wrong, by this rule: nothing at\n"
    "all: the cable, the port or the instrument; framing errors and bytes that\n"
    "are no text: the baud rate; framing errors but the text's lines: the\n"
    "parity (a parity bit too many or too few); parity errors alone: the\n"
    "parity; bytes with the top bit set that a parity bit explains: the data\n"
    "bits. It changes no setting: it names the options to try.\n"
    "\n"
    "  --seconds N       stop after N seconds (0, the default: at Ctrl-C)\n",
    "用法: pqv120-cli line-check [--seconds N] [线路选项]\n"
    "\n"
    "按线路设置打开端口, 以十六进制和文本显示收到的数据, 直到按\n"
    "Ctrl-C (或 N 秒后)。然后给出串口驱动统计的错误 (帧错误、校验错误、\n"
    "溢出、中断; 伪终端不统计) 以及哪项设置可能不对, 规则如下: 什么也\n"
    "没收到: 数据线、端口或仪器; 帧错误且字节不成文本: 波特率; 帧错误\n"
    "但保留了文本的行: 校验 (多了或少了一个校验位); 只有校验错误: 校验;\n"
    "最高位为 1 且能由校验位解释的字节: 数据位。它不改动任何设置, 只给出\n"
    "可以试的选项。\n"
    "\n"
    "  --seconds N       N 秒后停止 (0, 默认: 按 Ctrl-C 时)\n"};
// Here 1 means that there was no check at all, and 3 that the check ran and found something. A
// script may thus tell a port in use from a wrong baud rate.
inline constexpr Text kLineCheckUsageTail{
    "\n"
    "Exit status: 0 the settings fit what arrived; 1 the port could not be\n"
    "opened; 2 a usage error; 3 a setting (or the cable) is likely wrong.\n",
    "\n"
    "退出状态: 0 设置与收到的数据相符; 1 端口无法打开; 2 用法错误;\n"
    "3 某项设置 (或数据线) 可能不对。\n"};
// %1 is the value as typed. 0 is a whole number and has its own meaning: run until Ctrl-C. No
// upper limit is named, unlike in kNotWholeNumber.
inline constexpr Text kNotSeconds{"--seconds: '%1' is not a whole number of seconds",
                                  "--seconds: '%1' 不是整秒数"};
// %1 COMn, %2 its device, %3 baud, %4 data bits, %5 parity, %6 stop bits.
inline constexpr Text kLineCheckOn{"Line check on %1 (%2): %3 baud, %4 data bits, parity %5, %6 stop bit(s)\n",
                                   "线路检测 %1 (%2): %3 波特, %4 数据位, 校验 %5, %6 停止位\n"};
// The newline in front parts it from the bytes shown before. The English ends in a blank and no
// line end, so that the sentence on the driver's counts can follow on the same line; the Chinese
// full stop needs no blank.
inline constexpr Text kLineCheckReceived{"\nReceived %1 bytes. ", "\n收到 %1 字节。"};
// The four numbers have to be filled in as framing, parity, overruns, breaks. Framing and parity
// errors lead to different advice, so two of them exchanged would contradict the verdict printed
// below.
inline constexpr Text kLineCheckCounts{
    "The driver counted %1 framing errors, %2 parity errors, %3 overruns, %4 breaks.\n",
    "驱动统计: %1 个帧错误, %2 个校验错误, %3 个溢出, %4 个中断。\n"};
// Takes the place of kLineCheckCounts, for instance on a pseudo-terminal. Four zeros there would
// look like a line without errors, when in fact nothing was counted.
inline constexpr Text kLineCheckNoCounts{"The driver keeps no error counts on this port.\n",
                                         "该端口的驱动不统计错误。\n"};
// With no byte to judge by, no setting can be suspected, so the text names no option to try,
// unlike the three below.
inline constexpr Text kSuspectNothing{
    "Nothing arrived: check the cable, the port chosen and that the instrument is sending.",
    "什么也没有收到: 请检查数据线、所选的端口, 以及仪器是否在发送。"};
// %1 the rates the timing fits, %2 the options to try.
inline constexpr Text kSuspectBaud{"Likely wrong: the baud rate (the timing fits %1); try %2",
                                   "可能不对的是: 波特率 (时序符合 %1); 可试 %2"};
// Two findings of the rule in the usage text lead here: framing errors while the text's lines
// survive, and parity errors alone. %1 holds options as they would be typed, of the form --parity
// even.
inline constexpr Text kSuspectParity{"Likely wrong: the parity; try %1", "可能不对的是: 校验; 可试 %1"};
// For bytes whose top bit a parity bit explains. An example: 'A' is 0x41 with two bits set, so odd
// parity adds a one; read as 8 data bits without parity it arrives as 0xC1.
inline constexpr Text kSuspectDataBits{"Likely wrong: the data bits; try %1", "可能不对的是: 数据位; 可试 %1"};
// Goes with status 0. It speaks of what arrived and no more: a short sample may fit settings that
// a longer one would not.
inline constexpr Text kSuspectNone{"The settings fit what arrived.", "设置与收到的数据相符。"};

// ---- points, export, import --------------------------------------------------

// Followed by a line for each kind.
inline constexpr Text kFromOptionUsage{
    "  --from KIND   read FILE as KIND instead of the kind it looks like:\n",
    "  --from KIND   把 FILE 当作 KIND 读, 而不按它看上去的种类:\n"};
// %1 the name, %2 the kinds.
inline constexpr Text kUnknownFromKind{"unknown KIND '%1' after --from; one of %2",
                                       "--from 后面没有这种 KIND: '%1'; 可用 %2"};
// The answer when the user named the kind with --from: %1 is that kind and %2 why it fails. Other
// kinds are not suggested, whereas kNoKindFits goes through them.
inline constexpr Text kNoPointAs{"the text gives no point as %1: %2",
                                 "按 %1 读, 该文本没有点位: %2"};
// %1 has to end in a line end, one line for each kind tried, because the advice follows directly
// behind it. Without it the last reason and "Name the kind" would share a line.
inline constexpr Text kNoKindFits{
    "the text is none of the kinds that hold points:\n%1"
    "Name the kind with --from KIND if it is one of them.\n",
    "该文本不属于任何含点位的种类:\n%1"
    "如果它是其中一种, 请用 --from KIND 指定。\n"};
// %1: "name (title): why".
inline constexpr Text kKindLine{"kind: %1", "种类: %1"};
// A text can satisfy more than one kind. This line tells the user that the kind chosen in
// kKindLine was not the only candidate, and that --from can settle it.
inline constexpr Text kAlsoFits{"also fits: %1", "也符合: %1"};

// Ends in an empty line so that the options can follow, and kPointsUsageTail after them. The
// output is UTF-8 for reading on a screen, unlike the code page 936 lines that import writes for
// the uploads.
inline constexpr Text kPointsUsageHead{
    "Usage: pqv120-cli points [FILE] [--from KIND] [--codes TABLE]\n"
    "\n"
    "Reads the points of FILE (default: standard input) as the conversions read\n"
    "them and prints the kind of data it holds and why, every point with its\n"
    "line (name, code, east, north, height, role), the lines that give no point\n"
    "and why, and the survey check: names that stand in two places, points far\n"
    "from all others, stations without observations. Names and codes are\n"
    "written in UTF-8.\n"
    "\n",
    "用法: pqv120-cli points [FILE] [--from KIND] [--codes TABLE]\n"
    "\n"
    "按转换读点位的方式读 FILE (默认: 标准输入) 的点位, 列出它的数据种类\n"
    "及判断依据, 每个点位及其所在行 (点名、编码、东、北、高程、类别),\n"
    "不成点的行及原因, 以及测量检查: 出现在两处的点名, 远离其他所有点的\n"
    "点位, 没有观测的测站。点名和编码以 UTF-8 写出。\n"
    "\n"};
// Both of points and export.
inline constexpr Text kCodesUsage{
    "  --codes TABLE       the code table (a CSV file: code, kind, layer, colour),\n"
    "                      'default' for the one the program ships, 'none' for\n"
    "                      none; without it, the table chosen in the window.\n"
    "                      The points of its line codes join into lines\n",
    "  --codes TABLE       编码表 (CSV 文件: 编码,类型,图层,颜色), 'default'\n"
    "                      为程序自带的编码表, 'none' 为不用; 不给时用窗口中\n"
    "                      选定的编码表。线编码的点连成线\n"};
// Continues the description in kCodesUsage and makes sense only straight after it; its 22 blanks
// match the column in which that description starts. points leaves it out, since it writes no
// file.
inline constexpr Text kExportCodesUsage{
    "                      (export: DXF polylines on the codes' layers, a layer\n"
    "                      'lines' in gpkg, geojson and kml, OUT_lines.shp)\n",
    "                      (导出: DXF 中编码图层上的多段线, gpkg、geojson 和\n"
    "                      kml 中的 'lines' 图层, shp 的 OUT_lines.shp)\n"};
// %1 the problem, in the program's words.
inline constexpr Text kCodeTableProblem{"code table: %1\n", "编码表: %1\n"};
// %1 how many.
inline constexpr Text kCodeLinesHead{"\nlines of the codes: %1\n", "\n编码连线: %1 条\n"};
// %1 the line's code and string number, %2 how many points, %3 their names.
inline constexpr Text kCodeLine{"  %1: %2 points: %3\n", "  %1: %2 个点: %3\n"};
// Has the same three placeholders as kCodeLine, so the same values fit either text. A closed line
// returns to its first point.
inline constexpr Text kClosedCodeLine{"  %1 (closed): %2 points: %3\n", "  %1 (闭合): %2 个点: %3\n"};
// Counts what is wrong with the lines that the codes form. The findings about the points
// themselves have their own count in kCheckFindings.
inline constexpr Text kCodeLineFindings{"lines: %1 findings\n", "连线: %1 处发现\n"};
// Findings do not change the status: a text with a doubtful point still ends with 0, so a script
// that cares about the survey check has to read the output.
inline constexpr Text kPointsUsageTail{
    "\n"
    "Exit status: 0 when the text gives points (findings or not), 1 when it\n"
    "gives none or FILE cannot be read, 2 for a usage error.\n",
    "\n"
    "退出状态: 0 文本有点位 (不论检查有无发现); 1 没有点位或 FILE 无法\n"
    "读取; 2 用法错误。\n"};
// The columns of the table of points.
inline constexpr Text kColumnLine{"line", "行"};
// Shares the table with the columns below. A Chinese heading counts two columns for each
// character, so this one is four wide in either language, although its bytes in UTF-8 are six.
inline constexpr Text kColumnName{"name", "点名"};
inline constexpr Text kColumnCode{"code", "编码"};
// East stands before north, as in the ORTIQ lines. Both are plain numbers of metres, so headings
// exchanged against the values would not be noticed in the output.
inline constexpr Text kColumnEast{"east", "东"};
inline constexpr Text kColumnNorth{"north", "北"};
inline constexpr Text kColumnHeight{"height", "高程"};
// The last of the columns listed in the usage text; a further column has to be named there as
// well.
inline constexpr Text kColumnRole{"role", "类别"};
// The newline in front closes off the table. The heading is of use only when kLineWithoutPoint
// entries follow, which are indented by two blanks to stand under it.
inline constexpr Text kLinesWithoutPoint{"\nlines that give no point:\n", "\n不成点的行:\n"};
// %1 the line's number, %2 why.
inline constexpr Text kLineWithoutPoint{"  line %1: %2\n", "  第 %1 行: %2\n"};
// The number 1 has a text of its own because a Text cannot bend a word: filled into kCheckFindings
// it would read "1 findings". The Chinese needs no such difference but has to be given in both.
inline constexpr Text kCheckOneFinding{"\ncheck: 1 finding\n", "\n检查: 1 处发现\n"};
// For counts other than one; 0 reads correctly here as well. Starting with "check:" tells it from
// the "lines:" of kCodeLineFindings.
inline constexpr Text kCheckFindings{"\ncheck: %1 findings\n", "\n检查: %1 处发现\n"};
// %1 points, %2 lines without one.
inline constexpr Text kPointsSummary{"\n%1 points, %2 lines that give none\n",
                                     "\n%1 个点位, %2 行不成点\n"};

// The order of the coordinates differs by format and has to stay as stated: dat has east before
// north, landxml northing before easting. The text ends within the table of options, with -o; the
// options that follow are in other texts.
inline constexpr Text kExportUsageHead{
    "Usage: pqv120-cli export FORMAT [FILE] -o OUT [--from KIND] [--crs EPSG:N]\n"
    "                          [--codes TABLE] [format options]\n"
    "\n"
    "Writes the points of FILE (default: standard input), read as 'pqv120-cli\n"
    "points' reads them, to OUT. A file OUT that exists is replaced once the new\n"
    "one is complete; a folder, a device or a link to either is refused. OUT is\n"
    "written as named, whatever its ending; shp adds .shp when it is missing and\n"
    "writes the files beside it. FORMAT:\n"
    "  dxf      a drawing (AutoCAD 2000, code page 936): each point a block\n"
    "           reference at east, north, height on its code's layer (a colour\n"
    "           a code) with the attributes NAME, HEIGHT and CODE (layers\n"
    "           POINT_NAME, POINT_HEIGHT, and POINT_CODE, switched off)\n"
    "  csv      a header, then a line a point; UTF-8 with a byte order mark\n"
    "  geojson  longitude and latitude, as RFC 7946 has it (needs --crs)\n"
    "  kml      longitude and latitude, a colour per code (needs --crs)\n"
    "  gpkg     GeoPackage, in the system of --crs\n"
    "  shp      Shapefile (.shp, .shx, .dbf, .cpg, and .prj with --crs)\n"
    "  dat      the coordinate file of survey and CAD programs: name, code,\n"
    "           east, north, height a line (code page 936, CR LF)\n"
    "  landxml  LandXML 1.2 CgPoints: northing easting elevation\n"
    "\n"
    "  -o OUT              the file to write\n",
    "用法: pqv120-cli export FORMAT [FILE] -o OUT [--from KIND] [--crs EPSG:N]\n"
    "                          [--codes TABLE] [格式选项]\n"
    "\n"
    "按 'pqv120-cli points' 的读法读 FILE (默认: 标准输入) 的点位, 写到\n"
    "OUT。已有的 OUT 文件在新文件写完后才被替换; 文件夹、设备或指向它们\n"
    "的链接会被拒绝。OUT 按所给的名字写, 不论其扩展名; shp 在缺少 .shp\n"
    "时加上它, 并把其余文件写在旁边。FORMAT:\n"
    "  dxf      图形 (AutoCAD 2000, 代码页 936): 每个点位是编码图层上\n"
    "           东、北、高程处的一个块参照 (每种编码一种颜色), 带属性\n"
    "           NAME, HEIGHT 和 CODE (图层 POINT_NAME, POINT_HEIGHT 和\n"
    "           POINT_CODE, 已关闭)\n"
    "  csv      一行表头, 然后每个点位一行; UTF-8, 带字节顺序标记\n"
    "  geojson  经纬度, 按 RFC 7946 的规定 (需要 --crs)\n"
    "  kml      经纬度, 每种编码一种颜色 (需要 --crs)\n"
    "  gpkg     GeoPackage, 采用 --crs 的坐标系\n"
    "  shp      Shapefile (.shp, .shx, .dbf, .cpg, 有 --crs 时还有 .prj)\n"
    "  dat      测量和 CAD 软件常用的坐标文件: 每行点名、编码、东、北、\n"
    "           高程 (代码页 936, CR LF)\n"
    "  landxml  LandXML 1.2 CgPoints: 北坐标 东坐标 高程\n"
    "\n"
    "  -o OUT              要写的文件\n"};
// Takes up the table of options that kExportUsageHead leaves open after -o, so option texts such
// as kExportCodesUsage can stand between them. The defaults given here (height 0.5, blocks, comma,
// utf-8, the order of the columns) are promises the option code has to keep. For P,N,E,Z,D a point
// at north 1034.25 and east 512.3 gives 1034.25 before 512.3, the reverse of the default order.
inline constexpr Text kExportUsageTail{
    "  --crs EPSG:N        the coordinate system of the points, for instance\n"
    "                      EPSG:4547 (CGCS2000 / 3-degree Gauss-Kruger CM 114E);\n"
    "                      none (the default) for a local grid\n"
    "  --2d                dxf: points and labels at height 0, not at the\n"
    "                      point's height\n"
    "  --text-height H     dxf: height of the labels in metres (default 0.5)\n"
    "  --labels L          dxf: blocks (the default; a block reference with the\n"
    "                      attributes NAME, HEIGHT, CODE) or text (a POINT and\n"
    "                      TEXTs in a GROUP, for programs such as LibreCAD that\n"
    "                      show no block attributes); import reads both back\n"
    "  --columns LIST      csv: the columns in their order, by name or letter:\n"
    "                      name|P, east|E, north|N, height|Z, code|D, or their\n"
    "                      Chinese names; each headed as written; default\n"
    "                      name,east,north,height,code; P,N,E,Z,D for the usual\n"
    "                      point, northing, easting, elevation, description\n"
    "  --delimiter D       csv: comma (default), semicolon, tab or space\n"
    "  --encoding E        csv: utf-8 (the default; with a byte order mark, which\n"
    "                      spreadsheets need) or gbk (code page 936, for older\n"
    "                      tools)\n"
    "\n"
    "Exit status: 0 written; 1 refused (the message says why and what to do) or\n"
    "FILE cannot be read; 2 for a usage error.\n",
    "  --crs EPSG:N        点位的坐标系, 例如 EPSG:4547 (CGCS2000 / 3 度带\n"
    "                      高斯-克吕格 中央子午线 114E); 独立坐标系不指定\n"
    "                      (默认)\n"
    "  --2d                dxf: 点位和注记在高程 0 处, 而不在点的高程处\n"
    "  --text-height H     dxf: 注记的文字高度, 米 (默认 0.5)\n"
    "  --labels L          dxf: blocks (默认; 带 NAME、HEIGHT、CODE 属性的\n"
    "                      块参照) 或 text (POINT 和 TEXT 组成一个 GROUP,\n"
    "                      供 LibreCAD 等不显示块属性的程序); import 两种都能读回\n"
    "  --columns LIST      csv: 各列的顺序, 用列名或字母: name|点名|P,\n"
    "                      east|东坐标|E, north|北坐标|N, height|高程|Z,\n"
    "                      code|编码|D, 表头按所写的列名; 默认\n"
    "                      name,east,north,height,code; 常用的\n"
    "                      点名、北、东、高程、编码为 P,N,E,Z,D\n"
    "  --delimiter D       csv: comma 逗号 (默认), semicolon 分号, tab\n"
    "                      制表符或 space 空格\n"
    "  --encoding E        csv: utf-8 (默认; 带电子表格需要的字节顺序标记)\n"
    "                      或 gbk (代码页 936, 供较旧的软件使用)\n"
    "\n"
    "退出状态: 0 已写出; 1 被拒绝 (消息说明原因和办法) 或 FILE 无法读取;\n"
    "2 用法错误。\n"};
// 0 is refused as well as a negative number, since a label of no height could not be seen.
// Fractions are welcome: the default is 0.5.
inline constexpr Text kTextHeightNeedsMetres{"--text-height needs a number of metres above 0",
                                             "--text-height 需要大于 0 的米数"};
// The ending of OUT does not supply the format, because OUT is written as named whatever its
// ending. Even "-o points.dxf" therefore needs the word dxf in front.
inline constexpr Text kFormatMissing{"FORMAT is missing", "缺少 FORMAT"};
// %1 is the word as typed. The accepted words are those of kExportUsageHead; landxml, for
// instance, is a FORMAT, while .xml is an ending that import knows.
inline constexpr Text kUnknownFormat{"unknown FORMAT '%1'", "没有这种 FORMAT: '%1'"};
// Export does not fall back to standard output as import does. For shp that would not even be
// possible, since one export makes several files side by side.
inline constexpr Text kOutMissing{"-o OUT is missing: name the file to write",
                                  "缺少 -o OUT: 请指定要写的文件"};
// Options for another format are refused and not passed over. Otherwise "export dxf --columns
// P,N,E" would succeed, and the user would believe the columns had been used.
inline constexpr Text kCsvOptionsOnly{"--columns, --delimiter and --encoding are for csv",
                                      "--columns, --delimiter 和 --encoding 只用于 csv"};
// The counterpart of kCsvOptionsOnly. --2d matters most here: ignored for another format, it would
// leave heights in a file that the user believes to be flat.
inline constexpr Text kDxfOptionsOnly{"--2d, --text-height and --labels are for dxf",
                                      "--2d, --text-height 和 --labels 只用于 dxf"};
// Names the two choices, since the message is about a value and not the option. Both kinds of
// label can be read back by import, so the choice is about the program that shows the drawing.
inline constexpr Text kUnknownLabels{"unknown --labels '%1': blocks or text",
                                     "没有这种 --labels: '%1': 可为 blocks 或 text"};
// A frame around a message made elsewhere, without a line end. What is said this way does not stop
// the command, unlike the messages for status 1.
inline constexpr Text kWarning{"warning: %1", "警告: %1"};
// %1 is a count, and the lines themselves are left to points, which gives the reason for each. The
// export goes on with the points it has, so this line is the user's only hint that the file holds
// less than the text.
inline constexpr Text kLinesGiveNoPoint{"%1 lines give no point; 'pqv120-cli points' lists them\n",
                                        "%1 行不成点; 'pqv120-cli points' 会列出它们\n"};
// %1 points, %2 the files.
inline constexpr Text kPointsWritten{"%1 points written to %2\n", "已把 %1 个点位写到 %2\n"};
// %1 points, %2 lines, %3 the files.
inline constexpr Text kPointsAndLinesWritten{"%1 points and %2 lines written to %3\n",
                                             "已把 %1 个点位和 %2 条连线写到 %3\n"};
// %1 is the format. By kExportCodesUsage, dxf, gpkg, geojson, kml and shp take the lines, which
// leaves csv, dat and landxml for this message. The points are still written.
inline constexpr Text kLinesNotWritten{"%1 holds points only: the lines of the codes are not written",
                                       "%1 只存点位: 编码连线没有写出"};

// Two rules here change data and have to match the code. Without --strict-names the point "A 1"
// becomes "A-1", and "A-1-2" if that name is taken, because a blank or comma would upset the
// comma-separated lines that upload reads. Bare X and Y are read the way round that falls into the
// area of --crs; without --crs, X is taken as north, as surveyors use it and contrary to
// mathematics.
inline constexpr Text kImportUsage{
    "Usage: pqv120-cli import [--crs EPSG:N] [--columns LIST] [--strict-names] FILE\n"
    "\n"
    "Reads the points of FILE and writes them to standard output as ORTIQ\n"
    "coordinate lines (name, code, east, north, height; code page 936, CR LF),\n"
    "ready for 'pqv120-cli upload tqx100' or 'upload tqx250'. What cannot be\n"
    "taken is listed on standard error. FILE is one of:\n"
    "  .csv .txt   a header naming the columns (name, east, north, height, code,\n"
    "              or P, E, N, Z, D; 点号/点名, 东坐标, 北坐标, 高程, 编码/代码;\n"
    "              bare X and Y: the way round that lies in --crs's area of\n"
    "              use, else X as north), or --columns; commas, or\n"
    "              semicolons with decimal commas; UTF-8 or code page 936\n"
    "  .dxf        block references with a name attribute (NAME, PT, 点号, 点名\n"
    "              and the like), code and height from attributes, the layer and\n"
    "              the insertion point; POINT entities with the nearest label as\n"
    "              the name where it is clearly theirs (else listed); a drawing\n"
    "              cut short is refused\n"
    "  .geojson .json .gpkg .shp .kml\n"
    "              point features: the fields name and code, the height field or\n"
    "              the geometry's z (KML: its extended data, else an absolute\n"
    "              altitude); a feature without coordinates is listed, never a\n"
    "              point; a Shapefile without .cpg in the code page of its DBF,\n"
    "              else code page 936 where its text is not UTF-8\n"
    "  .dat        name, code, east, north, height a line (code page 936)\n"
    "  .xml .landxml\n"
    "              LandXML CgPoint elements: northing easting elevation, in the\n"
    "              file's linear unit, converted to metres\n"
    "\n"
    "  --crs EPSG:N     the grid to write the points in, for instance EPSG:4547\n"
    "                   (CGCS2000 / 3-degree Gauss-Kruger CM 114E): points in\n"
    "                   another system, and GeoJSON's longitude and latitude,\n"
    "                   are transformed into it; without it they are taken as\n"
    "                   they stand, and longitude and latitude are refused\n"
    "  --columns LIST   csv: the columns by their place, for instance P,N,E,Z,D;\n"
    "                   a header line, if there is one, is passed over\n"
    "  --strict-names   a name or code with a space, comma or control character\n"
    "                   refuses its point; without it, each such character\n"
    "                   becomes '-' (and a name taken gets -2, -3 ...), listed\n"
    "\n"
    "Exit status: 0 when points were read (the listed problems apart); 1 when\n"
    "none could be read or the file is refused; 2 for a usage error.\n",
    "用法: pqv120-cli import [--crs EPSG:N] [--columns LIST] [--strict-names] FILE\n"
    "\n"
    "读 FILE 的点位, 作为 ORTIQ 坐标行 (点名、编码、东、北、高程; 代码页\n"
    "936, CR LF) 写到标准输出, 可直接用于 'pqv120-cli upload tqx100' 或\n"
    "'upload tqx250'。不能采用的内容列在标准错误上。FILE 为:\n"
    "  .csv .txt   有表头说明各列 (name, east, north, height, code, 或\n"
    "              P, E, N, Z, D; 点号/点名, 东坐标, 北坐标, 高程, 编码/代码;\n"
    "              只有 X、Y 时: 取落在 --crs 适用范围内的读法, 否则 X 为\n"
    "              北坐标), 或用 --columns; 以逗号分隔, 或以\n"
    "              分号分隔并用小数逗号; UTF-8 或代码页 936\n"
    "  .dxf        带点名属性 (NAME, PT, 点号, 点名等) 的块参照: 编码和\n"
    "              高程取自属性、图层和插入点; POINT 实体: 明确属于它的\n"
    "              最近注记为点名 (否则列出); 不完整的图形被拒绝\n"
    "  .geojson .json .gpkg .shp .kml\n"
    "              点要素: 字段 name 和 code, 高程字段或几何的 z (KML: 其扩展\n"
    "              数据, 否则绝对高度); 没有坐标的要素只列出, 决不成点; 没有\n"
    "              .cpg 的 Shapefile 按其 DBF 标明的代码页读, 未标明时, 文字\n"
    "              不是 UTF-8 就按代码页 936 读\n"
    "  .dat        每行点名、编码、东、北、高程 (代码页 936)\n"
    "  .xml .landxml\n"
    "              LandXML 的 CgPoint 元素: 北坐标 东坐标 高程, 按文件的长度\n"
    "              单位换算为米\n"
    "\n"
    "  --crs EPSG:N     点位要写成的坐标系, 例如 EPSG:4547 (CGCS2000 /\n"
    "                   3 度带高斯-克吕格 中央子午线 114E): 其他坐标系的\n"
    "                   点位和 GeoJSON 的经纬度都换算到它; 不指定时点位\n"
    "                   按原样采用, 经纬度被拒绝\n"
    "  --columns LIST   csv: 按位置给出各列, 例如 P,N,E,Z,D; 如有表头行,\n"
    "                   它被略过\n"
    "  --strict-names   点名或编码含空格、逗号或控制字符时拒绝该点; 不指定时\n"
    "                   每个这样的字符改为 '-' (重名时加 -2、-3 ...), 并列出\n"
    "\n"
    "退出状态: 0 读到了点位 (列出的问题除外); 1 一个也读不到或文件被拒绝;\n"
    "2 用法错误。\n"};
// %1 points, %2 the file.
inline constexpr Text kPointsRead{"%1 points read from %2\n", "从 %2 读到 %1 个点位\n"};

// ---- archive -----------------------------------------------------------------

// %1 the archive's file.
inline constexpr Text kArchiveUsage{
    "Usage: pqv120-cli archive list [--kind download|upload] [--since DATE]\n"
    "                               [--search TEXT]\n"
    "       pqv120-cli archive show N\n"
    "       pqv120-cli archive export N -o FILE\n"
    "       pqv120-cli archive note N TEXT\n"
    "       pqv120-cli archive verify [--seal HASH]\n"
    "       pqv120-cli archive bag -o DIR [--since DATE] [--kind KIND] [N...]\n"
    "       pqv120-cli archive import-bag DIR\n"
    "\n"
    "Every download and upload of this user (the window's and pqv120-cli's) is\n"
    "kept in the archive, the bytes exactly as received. The archive is the file\n"
    "%1.\n"
    "\n"
    "  list      the transfers, newest first: number, time, kind, mode, port,\n"
    "            bytes, result and note; DATE is YYYY-MM-DD [HH:MM[:SS]], local time\n"
    "  show      everything kept about transfer N but its bytes, with its seal\n"
    "            (the first digits of its chain hash, to write down)\n"
    "  export    the bytes of transfer N, exactly as received, into FILE\n"
    "  note      sets the note of transfer N (site, job); an empty TEXT clears it\n"
    "  verify    checks that no transfer was changed or removed since it was kept,\n"
    "            also against the chain's head kept beside the file and in the\n"
    "            settings; --seal HASH: whether that transfer stands as sealed\n"
    "  bag       writes the transfers chosen (N..., else all that --since and\n"
    "            --kind choose) as a BagIt bag (RFC 8493) into the new folder\n"
    "            DIR, to carry them to another computer: each transfer's bytes\n"
    "            and its facts with its seal in data/; never over a DIR there\n"
    "  import-bag  takes a bag's transfers into this archive, marked with their\n"
    "            origin, once the bag is checked against its manifest (a bag\n"
    "            that does not validate is refused); taken twice, adds nothing\n"
    "\n"
    "list, show, export and verify only read the archive: they work on a\n"
    "read-only disk and while another program writes.\n"
    "\n"
    "Exit status: 0 on success (verify: the archive is sound), 1 when the archive\n"
    "or the transfer cannot be read or written or the file is refused (verify: a\n"
    "change, a removal or a damaged file was found), 2 for a usage error (verify:\n"
    "also when the archive cannot be read).\n",
    "用法: pqv120-cli archive list [--kind download|upload] [--since DATE]\n"
    "                              [--search TEXT]\n"
    "      pqv120-cli archive show N\n"
    "      pqv120-cli archive export N -o FILE\n"
    "      pqv120-cli archive note N TEXT\n"
    "      pqv120-cli archive verify [--seal HASH]\n"
    "      pqv120-cli archive bag -o DIR [--since DATE] [--kind KIND] [N...]\n"
    "      pqv120-cli archive import-bag DIR\n"
    "\n"
    "本用户的每次下传和上传 (窗口的和 pqv120-cli 的) 都保存在存档中, 字节\n"
    "与收到的完全相同。存档文件是\n"
    "%1。\n"
    "\n"
    "  list      列出各次传输, 最新的在前: 编号、时间、种类、模式、端口、\n"
    "            字节数、结果和备注; DATE 为 YYYY-MM-DD [HH:MM[:SS]], 本地\n"
    "            时间\n"
    "  show      传输 N 保存的全部信息, 字节本身除外, 以及它的封存 (链哈希的\n"
    "            前几位, 可记在手簿上)\n"
    "  export    把传输 N 的字节按收到的原样写到 FILE\n"
    "  note      设置传输 N 的备注 (工地、任务); TEXT 为空时清除备注\n"
    "  verify    检查有没有传输在保存后被改动或删除, 也对照保存在文件旁和\n"
    "            设置中的链头; --seal HASH: 该次传输是否与封存时相同\n"
    "  bag       把选中的传输 (N...; 未给出时为 --since 和 --kind 选中的全部)\n"
    "            写成 BagIt 数据包 (RFC 8493), 放在新文件夹 DIR 中, 以便带到\n"
    "            另一台电脑: data/ 中有每次传输的字节和它的信息及封存; 已有\n"
    "            的 DIR 不会被覆盖\n"
    "  import-bag  按清单核对数据包后, 把其中的传输取入本存档并注明来源\n"
    "            (核对不通过的数据包被拒绝); 同一数据包取入两次不会增加记录\n"
    "\n"
    "list、show、export 和 verify 只读取存档: 在只读磁盘上、另一个程序\n"
    "写入时都能使用。\n"
    "\n"
    "退出状态: 0 成功 (verify: 存档完好); 1 存档或传输无法读写或文件被拒绝\n"
    "(verify: 发现改动、删除或损坏的文件); 2 用法错误 (verify: 存档无法读取\n"
    "时也是 2)。\n"};
// %1 is the word after archive. Unlike kUnknownCommand it has neither the program's name nor line
// ends, so the caller has to add them.
inline constexpr Text kUnknownArchiveCommand{"unknown command '%1'", "没有命令 '%1'"};
// The words download and upload stay English in the Chinese text, because they are what has to be
// typed.
inline constexpr Text kKindNotDownloadOrUpload{"--kind: '%1' is not download or upload",
                                               "--kind: '%1' 不是 download 或 upload"};
// The brackets nest: the time may be left out, and so may its seconds, but a time without a date
// does not count. What is given is taken as local time, as kArchiveUsage says.
inline constexpr Text kSinceNotADate{"--since: '%1' is not YYYY-MM-DD [HH:MM[:SS]]",
                                     "--since: '%1' 不是 YYYY-MM-DD [HH:MM[:SS]] 格式"};
// %1 is the argument as typed. The numbers to use are those in the first column of archive list.
inline constexpr Text kNotATransferNumber{"'%1' is not a transfer number", "'%1' 不是传输编号"};
// Nothing was given at all, whereas kNotATransferNumber is for an argument that cannot be read as
// a number.
inline constexpr Text kTransferNumberMissing{"the transfer number is missing", "缺少传输编号"};
// The bytes go to a named file and not to standard output when -o is left out. For bag the text is
// kBagOutMissing, since a folder is wanted there.
inline constexpr Text kArchiveOutMissing{"-o FILE is missing", "缺少 -o FILE"};
// Serves for no number and for several, as show describes a single transfer. list is the command
// for more than one.
inline constexpr Text kShowNeedsOneNumber{"show needs one N", "show 需要一个 N"};
// TEXT has to be given even to clear a note, because an empty TEXT is the way to do that. A
// forgotten TEXT must therefore be told apart from an empty one, or it would delete the note.
inline constexpr Text kNoteNeedsNumberAndText{"note needs N and TEXT", "note 需要 N 和 TEXT"};
// Where the whole text of a transfer is, when a full disk kept its archive entry short.
inline constexpr Text kOnStandardOutput{"on standard output", "标准输出中"};
// %1 the file.
inline constexpr Text kInTheFile{"in %1", " %1 中"};
// An entry of a transfer that still runs, in the list.
inline constexpr Text kRunning{"(running)", "(进行中)"};
// Speaks of DIR, not FILE: the bag is a folder and has to be new, since a DIR already there is
// never written over.
inline constexpr Text kBagOutMissing{"-o DIR is missing", "缺少 -o DIR"};
// One bag at a time, so that a bag refused by its manifest leaves no doubt about which transfers
// were taken in.
inline constexpr Text kImportBagNeedsOneFolder{"import-bag needs one DIR", "import-bag 需要一个 DIR"};
// %1 transfers, %2 the bag.
inline constexpr Text kBagWritten{"%1 transfers in the bag %2", "数据包 %2 中有 %1 次传输"};
// %1 transfers.
inline constexpr Text kBagLeftOpen{"%1 transfers still running were left out", "%1 次仍在进行的传输未放入"};
// %1 transfers added, %2 taken in before, %3 the bag.
inline constexpr Text kBagTaken{"%1 transfers taken in from %3, %2 taken in before",
                                "从 %3 取入 %1 次传输, %2 次以前已取入"};
// verify has two forms, the whole archive or one seal besides. A number, as show takes it, is
// refused here: a seal is named by its hash, so that it can be compared with the one written down.
inline constexpr Text kVerifyTakesOnlySeal{"verify takes nothing or --seal HASH", "verify 不带参数或只带 --seal HASH"};
// %1 the seal as given, %2 the transfer's number, %3 when it was sealed.
inline constexpr Text kSealStands{"seal %1: transfer %2, sealed %3, stands as it was sealed",
                                  "封存 %1: 传输 %2, 封存于 %3, 与封存时相同"};
// Takes the same three values as kSealStands, so one call fits both outcomes. By the usage text it
// goes with status 1, like other changes that verify finds.
inline constexpr Text kSealBroken{"seal %1: transfer %2, sealed %3, no longer stands as it was sealed",
                                  "封存 %1: 传输 %2, 封存于 %3, 已与封存时不同"};
// The fields of 'archive show'.
inline constexpr Text kFieldNumber{"number", "编号"};
// Its value is download or upload, the same words that --kind accepts, so what show prints can be
// used to narrow a list.
inline constexpr Text kFieldKind{"kind", "种类"};
// The labels down to the origin are bare words without colon or blanks: the layout is left to the
// code that prints them, which has to count a Chinese character as two columns to keep the values
// in line.
inline constexpr Text kFieldStarted{"started", "开始"};
inline constexpr Text kFieldEnded{"ended", "结束"};
inline constexpr Text kFieldMode{"mode", "模式"};
// The COM name. The device has a field of its own below, because a mapping or a variable may let
// the same name open another device on another day.
inline constexpr Text kFieldPort{"port", "端口"};
// The device behind the COM name. Together with the port it tells which adapter a transfer went
// through even after the mapping has changed.
inline constexpr Text kFieldDevice{"device", "设备"};
inline constexpr Text kFieldSettings{"settings", "设置"};
inline constexpr Text kFieldResult{"result", "结果"};
// Only the count is shown; the bytes themselves come out through archive export, as show leaves
// them out.
inline constexpr Text kFieldBytes{"bytes", "字节数"};
// The same in both languages, as it is the name of the hash function and what a user would look
// for in another tool.
inline constexpr Text kFieldSha256{"sha256", "sha256"};
// Its value is written with kSealOf: the first digits of the chain hash, short enough to note on
// paper, and the place in the chain.
inline constexpr Text kFieldSeal{"seal", "封存"};
// %1 the short seal, %2 its place in the chain.
inline constexpr Text kSealOf{"%1 (entry %2 of the chain)", "%1 (链中第 %2 条)"};
// Beside kFieldRecords, so that the two labels can name different contents of an entry; both are
// one word to keep the column narrow.
inline constexpr Text kFieldText{"text", "文本"};
inline constexpr Text kFieldRecords{"records", "记录"};
// The one fact about a transfer that the user sets, with archive note. An empty note means that
// none was given or that it was cleared.
inline constexpr Text kFieldNote{"note", "备注"};
// For transfers that import-bag took in from another archive: it marks them with where they come
// from, so they are not mistaken for transfers made on this computer.
inline constexpr Text kFieldOrigin{"origin", "来源"};
// %1 a count of bytes.
inline constexpr Text kByteCount{"%1 bytes", "%1 字节"};


// ---- transform ---------------------------------------------------------------

inline constexpr Text kTransformUsage{
    "Usage: pqv120-cli transform fit SOURCE TARGET [--model 4|6|7]\n"
    "                 [--height none|shift|plane] [--from EPSG:A --to EPSG:B]\n"
    "                 [--convention position_vector|coordinate_frame]\n"
    "                 [--tolerance M] [--without NAME]... [-o PARAMS]\n"
    "       pqv120-cli transform show [--pipeline] PARAMS\n"
    "       pqv120-cli transform apply PARAMS FILE [--inverse] [-o OUT]\n"
    "       pqv120-cli transform apply --from EPSG:A --to EPSG:B FILE [-o OUT]\n"
    "\n"
    "  fit     fits a transformation on the points of the same name in SOURCE\n"
    "          (as measured) and TARGET (the job's system), by least squares,\n"
    "          and shows the parameters and every common point's residual\n"
    "          (target less transformed source) with the RMS; a residual over\n"
    "          --tolerance M, or without it three times the RMS of the others\n"
    "          (and over 1 mm), is marked. SOURCE and TARGET: ORTIQ lines or\n"
    "          any text of the program's kinds, or a file 'import' reads\n"
    "  show    the parameters of PARAMS, and the same as a PROJ pipeline that\n"
    "          PROJ's cct runs (--pipeline: only that line)\n"
    "  apply   the points of FILE through PARAMS (--inverse: back to the\n"
    "          source), or from one coordinate system to another through PROJ\n"
    "          (a change of Gauss-Kruger zone, of datum where PROJ knows one;\n"
    "          heights kept); written as ORTIQ lines to standard output or OUT,\n"
    "          names, codes and order kept\n"
    "\n"
    "  --model 4      shift, rotation and scale in the plane (2 points or more)\n"
    "  --model 6      affine in the plane, for grids that are not conformal (3)\n"
    "  --model 7      three shifts, three rotations and a scale on geocentric\n"
    "                 coordinates (3); needs --from and --to, the systems of\n"
    "                 SOURCE and TARGET, and uses the heights as ellipsoidal\n"
    "  --height       of models 4 and 6: none (heights kept), shift (1 point\n"
    "                 with heights), plane (3, not on one line)\n"
    "  --convention   of model 7, the sign of the rotations (default\n"
    "                 position_vector, EPSG 9606; coordinate_frame, EPSG 9607)\n"
    "  --without NAME leaves the point out of the fit (its residual is shown)\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written or the\n"
    "points give no fit, 2 for a usage error.\n",
    "用法: pqv120-cli transform fit SOURCE TARGET [--model 4|6|7]\n"
    "                 [--height none|shift|plane] [--from EPSG:A --to EPSG:B]\n"
    "                 [--convention position_vector|coordinate_frame]\n"
    "                 [--tolerance M] [--without NAME]... [-o PARAMS]\n"
    "      pqv120-cli transform show [--pipeline] PARAMS\n"
    "      pqv120-cli transform apply PARAMS FILE [--inverse] [-o OUT]\n"
    "      pqv120-cli transform apply --from EPSG:A --to EPSG:B FILE [-o OUT]\n"
    "\n"
    "  fit     由 SOURCE (实测) 和 TARGET (工程坐标系) 中同名的点, 按最小\n"
    "          二乘求转换参数, 显示参数和每个共同点的残差 (目标减去转换后的\n"
    "          源) 及中误差; 残差超过 --tolerance M, 或不给时超过其余点中误差\n"
    "          的三倍 (且大于 1 mm) 的点被标出。SOURCE 和 TARGET: ORTIQ 坐标\n"
    "          行或本程序的任一种文本, 或 'import' 能读的文件\n"
    "  show    PARAMS 的参数, 以及同样转换的 PROJ 管道, 可由 PROJ 的 cct\n"
    "          运行 (--pipeline: 只显示这一行)\n"
    "  apply   用 PARAMS 转换 FILE 的点 (--inverse: 反算回源坐标系), 或经\n"
    "          PROJ 从一个坐标系换到另一个 (高斯-克吕格换带, PROJ 知道时也\n"
    "          换基准; 高程不变); 以 ORTIQ 坐标行写到标准输出或 OUT, 点名、\n"
    "          编码和次序不变\n"
    "\n"
    "  --model 4      平面四参数: 平移、旋转、尺度 (至少 2 个点)\n"
    "  --model 6      平面六参数 (仿射), 用于不保角的旧坐标系 (3 个)\n"
    "  --model 7      地心坐标上的七参数: 三个平移、三个旋转、一个尺度\n"
    "                 (3 个); 需要 --from 和 --to 给出 SOURCE 和 TARGET 的\n"
    "                 坐标系, 高程当作大地高\n"
    "  --height       四、六参数的高程: none (高程不变), shift (平移, 1 个有\n"
    "                 高程的点), plane (平面拟合, 3 个, 不在一条直线上)\n"
    "  --convention   七参数旋转的符号 (默认 position_vector, EPSG 9606;\n"
    "                 coordinate_frame, EPSG 9607)\n"
    "  --without NAME 该点不参加拟合 (仍显示其残差)\n"
    "\n"
    "退出状态: 0 成功; 1 文件无法读写或这些点求不出转换; 2 用法错误。\n"};
// The chosen word comes first after transform, before the options, and has no default, since fit
// and apply expect different files.
inline constexpr Text kTransformWhatMissing{"fit, show or apply is missing", "缺少 fit、show 或 apply"};
// Gives the three words at once, so the user need not open the usage text. %1 is the word as
// typed.
inline constexpr Text kUnknownTransformCommand{"unknown command '%1': fit, show or apply",
                                               "没有命令 '%1': 应为 fit、show 或 apply"};
// The order counts: SOURCE is the grid as measured and TARGET the system of the job. Exchanged,
// the fit would still succeed, but with the transformation in the opposite direction.
inline constexpr Text kFitNeedsTwoFiles{"fit needs SOURCE and TARGET", "fit 需要 SOURCE 和 TARGET"};
// PARAMS is the file that fit writes with -o. Without -o, fit shows the parameters but leaves
// nothing that show or apply could read.
inline constexpr Text kShowNeedsParams{"show needs PARAMS", "show 需要 PARAMS"};
// There are two forms, so the number of files alone does not decide: two files with a parameter
// file, one file when --from and --to name the systems instead.
inline constexpr Text kApplyNeedsFile{"apply needs PARAMS and FILE, or --from, --to and FILE",
                                      "apply 需要 PARAMS 和 FILE, 或 --from、--to 和 FILE"};
// The models are named by their number of parameters, which also sets the fewest points. A point
// gives two equations in the plane, so 4 needs 2 points and 6 needs 3; in space it gives three, so
// 2 points give 6 equations, too few for 7, and 3 points give 9.
inline constexpr Text kNotAModel{"--model: '%1' is not 4, 6 or 7", "--model: '%1' 不是 4、6 或 7"};
// none keeps the heights as they are, shift has one unknown and needs one point with heights,
// plane has three and needs three points. These must not lie on one line, or the plane could still
// tilt about it.
inline constexpr Text kNotAHeightModel{"--height: '%1' is not none, shift or plane",
                                       "--height: '%1' 不是 none、shift 或 plane"};
// The two conventions differ in the sign of the three rotations. Parameters read under the wrong
// one turn the points the other way, and the result can look plausible, so a misspelled word is
// refused and not replaced by the default.
inline constexpr Text kNotAConvention{"--convention: '%1' is not position_vector or coordinate_frame",
                                      "--convention: '%1' 不是 position_vector 或 coordinate_frame"};
// In metres, although the residuals are shown in millimetres: 20 mm is given as 0.02. A tolerance
// of 0 is refused, as the smallest rounding would then mark a point.
inline constexpr Text kToleranceNeedsMetres{"--tolerance needs metres above 0",
                                            "--tolerance 需要大于 0 的米数"};
// The points of ORTIQ lines carry their names in code page 936, so the name given has to be
// converted before it is compared. One that has no form there could match no such point, and the
// user should hear that rather than see it ignored.
inline constexpr Text kNameNotCp936{"--without: '%1' cannot be written in code page 936",
                                    "--without: '%1' 无法用代码页 936 表示"};
// %1 is the option and %2 the word after transform, for instance "--inverse does not go with
// transform fit". Such an option is known, so kUnknownOption would mislead.
inline constexpr Text kOptionNotHere{"%1 does not go with transform %2", "%1 不能用于 transform %2"};
// One system alone defines no change of coordinates. Model 7 needs both as well, because it has to
// turn either grid into geocentric coordinates.
inline constexpr Text kFromAndToTogether{"--from and --to go together", "--from 和 --to 要一起给出"};
// %1 how many, %2 of the source only, %3 of the target only.
inline constexpr Text kCommonPointsLine{"common points: %1 (%2 only in SOURCE, %3 only in TARGET)\n",
                                        "共同点: %1 个 (%2 个只在 SOURCE 中, %3 个只在 TARGET 中)\n"};
// Has no line end, because kHeightsLine may continue the line: "model: 4 parameters (plane
// similarity), heights: shift". %1 is one of the three names below.
inline constexpr Text kModelLine{"model: %1", "模型: %1"};
// Two shifts, one rotation and one scale: angles stay as they are and lengths change by the same
// factor in every direction.
inline constexpr Text kModel4{"4 parameters (plane similarity)", "四参数 (平面相似变换)"};
// Two parameters more than the similarity let the scale differ with direction and the axes lose
// their right angle, which suits an old grid that is not conformal but also hides errors in few
// points: 3 points fit exactly and leave no residual.
inline constexpr Text kModel6{"6 parameters (plane affine)", "六参数 (平面仿射变换)"};
// %1 is the convention. It has to be shown with the parameters, because the three rotations cannot
// be used by another program without knowing their sign.
inline constexpr Text kModel7{"7 parameters (Helmert, %1)", "七参数 (布尔莎, %1)"};
// Begins with a comma since it follows kModelLine on the same line. It concerns models 4 and 6;
// model 7 treats the height together with the plane and takes no --height.
inline constexpr Text kHeightsLine{", heights: %1", ", 高程: %1"};
// %1 and %2 are the systems of SOURCE and TARGET, in that order. A side without one is written as
// kLocalGrid.
inline constexpr Text kSystemsLine{"source: %1, target: %2\n", "源坐标系: %1, 目标坐标系: %2\n"};
// Stands for a system that was not named, so a grid of the site's own does not appear as an empty
// place in kSystemsLine.
inline constexpr Text kLocalGrid{"local grid", "独立坐标系"};
// Shifts belong to the rotation and scale shown with them. Turned about an origin far away, even a
// small rotation brings a large shift, so the shift alone does not tell how far the points move.
inline constexpr Text kShiftE{"shift east", "东平移"};
inline constexpr Text kShiftN{"shift north", "北平移"};
inline constexpr Text kRotation{"rotation", "旋转"};
// The sense has to be stated because bearings in surveying run clockwise from north, the other
// way. Here a rotation of 90 degrees takes a point at E 1, N 0 to E 0, N 1.
inline constexpr Text kRotationNote{"counter-clockwise, from east towards north", "逆时针, 由东向北"};
inline constexpr Text kScale{"scale", "尺度"};
// Used by the height models shift and plane. With none the heights are kept and there is nothing
// to show.
inline constexpr Text kHeightShift{"height shift", "高程平移"};
// Belongs to the height model plane: how much the height changes on the way east and on the way
// north. A slope of 0.001 adds 0.2 m at 200 m from the origin given by kHeightOrigin, and the
// shift alone holds at that origin.
inline constexpr Text kHeightSlopes{"height slopes", "高程坡度"};
// %1 east, %2 north
inline constexpr Text kHeightOrigin{"about E %1, N %2", "以 E %1, N %2 为原点"};
inline constexpr Text kResidualsHead{"residuals (target less transformed source), mm:\n",
                                     "残差 (目标减去转换后的源), 毫米:\n"};
inline constexpr Text kColumnPlane{"plane", "平面"};
// Marks a point named by --without. Its residual is still shown, since that is how the user sees
// whether it really disagrees with the others, but it has no part in the fit or the RMS.
inline constexpr Text kLeftOut{"left out", "未参加"};
// Given to a residual over --tolerance, or without one over three times the RMS of the others and
// over 1 mm. If the others have 4 mm, the limit is 12 mm; if they have 0.2 mm, three times that is
// 0.6 mm, and the 1 mm decides.
inline constexpr Text kMarked{"suspect", "可疑"};
// %1 plane RMS in mm, %2 points used
inline constexpr Text kRmsLine{"RMS of the %2 points used: plane %1 mm", "参加拟合的 %2 个点的中误差: 平面 %1 mm"};
// Begins with a comma and follows kRmsLine on the same line, when there are residuals in height.
// Neither text ends the line, so the caller has to do it after the last part.
inline constexpr Text kRmsHeight{", height %1 mm", ", 高程 %1 mm"};
// Advises leaving out one point and fitting again, not all marked points at once: least squares
// spreads the error of one bad point over its neighbours, so the others may no longer be marked in
// the next fit.
inline constexpr Text kMarkedLine{"suspect: %1; fit again with --without NAME to leave one out\n",
                                  "可疑点: %1; 用 --without NAME 去掉后重新拟合\n"};
// The heading for show without --pipeline. With that option the pipeline comes alone, so that its
// line can be handed to cct unedited.
inline constexpr Text kPipelineLine{"PROJ pipeline (cct):\n", "PROJ 管道 (cct):\n"};
// %1 the parameter file
inline constexpr Text kParametersWritten{"parameters written to %1\n", "参数已写入 %1\n"};
// %1 points
inline constexpr Text kPointsTransformed{"%1 points transformed\n", "已转换 %1 个点\n"};

}  // namespace pqv::cli::text
