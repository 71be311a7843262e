// The facts the archive writes in words, as it stores them and as they are
// shown. Every version has stored them in Chinese, and a stored entry is
// sealed in the chain, so its bytes never change: a text is recognised when
// it is shown, and shown in the user's language. A text none of these gives
// (the user's own, an instrument's message, an older version's) is shown as
// it is stored.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/language_text.h"

namespace pqv::archive {

// How a transfer ended, in the archive's own words.
inline constexpr Text kFactStopped{"stopped", "已停止"};
// The program writing the entry ended without closing it.
inline constexpr Text kFactInterrupted{"interrupted", "中断"};
// The line settings. %1: speed and framing ("9600 8N1"), %2: the time-out in
// seconds, %3: the line delay in milliseconds.
inline constexpr Text kFactSettingsAckNak{"%1, Ack/Nak, time-out %2 s, line delay %3 ms",
                                          "%1, Ack/Nak, 超时 %2 s, 行延时 %3 ms"};
inline constexpr Text kFactSettingsNoProtocol{"%1, no protocol, time-out %2 s, line delay %3 ms",
                                              "%1, 无协议, 超时 %2 s, 行延时 %3 ms"};
// Where an entry taken from a bag came from. %1: the bag's name, %2: the
// entry's number in the archive it was bagged from, %3: its seal there.
inline constexpr Text kFactOrigin{"bag %1, original number %2, seal %3", "数据包 %1, 原编号 %2, 封存 %3"};

// Every fact above: what is recognised. In a pattern each placeholder stands
// once, and literal text stands between any two.
inline constexpr const Text* kStoredFacts[] = {
    &kFactStopped, &kFactInterrupted, &kFactSettingsAckNak, &kFactSettingsNoProtocol, &kFactOrigin,
};

// The fact as the archive stores it.
std::string StoredFact(const Text& fact, std::initializer_list<std::string_view> args = {});

// A stored text as shown in language: a fact of the table in that language,
// its values as stored; any other text as it is.
std::string ShownFact(std::string_view stored, Language language);

// The facts without values (the archive's results) whose English words hold
// text, stored form each as "|已停止|", one after the other: what the list's
// search looks a result up in, so that it finds the words the list shows.
// Empty when text is empty.
std::string ResultsWorded(std::string_view text);

}  // namespace pqv::archive
