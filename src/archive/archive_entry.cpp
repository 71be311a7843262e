#include "archive/archive_entry.h"

#include "archive/sha256.h"
#include "core/language_text.h"

namespace pqv::archive {
namespace {

// Each field with its length in front, so that no two entries give the same text.
void Field(std::string& into, std::string_view value) {
  // "ab" becomes "2:ab;".
  into += std::to_string(value.size());
  into += ':';
  into += value;
  into += ';';
}

void Field(std::string& into, std::int64_t value) { Field(into, std::to_string(value)); }

}  // namespace

std::string ChainHash(const Entry& entry, const std::string& previous) {
  const TransferFacts& facts = entry.facts;
  std::string text = "pqv120-archive-1;";
  Field(text, previous);
  Field(text, entry.seal);
  Field(text, entry.id);
  Field(text, facts.kind);
  Field(text, facts.started_ms);
  Field(text, entry.ended_ms);
  Field(text, facts.mode);
  Field(text, facts.port);
  Field(text, facts.device);
  Field(text, facts.settings);
  Field(text, facts.upload_kind);
  Field(text, Sha256Hex(facts.source_text));
  Field(text, Sha256Hex(facts.records));
  Field(text, Sha256Hex(entry.answers));
  Field(text, entry.result);
  Field(text, entry.byte_count);
  Field(text, entry.bytes_sha256);
  // Only entries kept short have it, so that every earlier hash stands.
  if (entry.received != 0) Field(text, entry.received);
  if (!facts.origin.empty()) Field(text, "origin:" + facts.origin);
  return Sha256Hex(text);
}

std::string HeldText(const Entry& entry) {
  if (entry.received == 0) return "";
  return Speak({"kept %1/%2 bytes: the disk was full", "已存 %1/%2 字节: 磁盘已满"},
               {std::to_string(entry.byte_count), std::to_string(entry.received)});
}

}  // namespace pqv::archive
