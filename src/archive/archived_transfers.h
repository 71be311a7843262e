// The download and upload threads' work with the archive keeping the
// transfer: the desktop window and pqv120-cli run their transfers through
// these. A null archive (switched off) runs the transfer alone.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive.h"
#include "archive/archive_entry.h"
#include "core/cancel_token.h"
#include "core/transfer_host.h"
#include "serial/receive_thread.h"
#include "upload/send_thread.h"

namespace pqv::archive {

// The line settings as the archive keeps them, for instance
// "9600 8N1, Ack/Nak, 超时 10 s, 行延时 800 ms".
std::string SettingsText(const CommSettings& settings);

// The facts of a transfer of kind in mode that begins now on the settings' port.
TransferFacts FactsNow(const CommSettings& settings, const char* kind, int mode);

// The archive's result for how a download ended.
const char* DownloadResult(ReceiveOutcome outcome);

ReceiveOutcome ReceiveArchived(Archive* archive, TransferHost& host, std::uint16_t mode, CancelToken& cancel,
                               const ReceiveProgress& progress = {});

// upload_kind names the upload (tqx100, pcode ...); source_text is the text
// its records were built from. open_port as for SendThreadProc.
UploadOutcome SendArchived(Archive* archive, TransferHost& host, UploadJob job, const std::string& upload_kind,
                           const std::string& source_text, CancelToken& cancel,
                           const UploadProgress& progress = {}, const CommPortOpener& open_port = OpenCommPort);

}  // namespace pqv::archive
