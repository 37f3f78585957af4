#include "vlog.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

// Two passes, each moving text from the unread remainder into the output.
//
// Pass 1, credentials after "//" (user name kept, password masked, host kept):
//   "smb://user:secret@host:445/share" -> "smb://user:xxxxxx@host:445/share"
//   "smb://user:!ENC!c2VjcmV0!ENC!@host" -> "smb://user:xxxxxx@host"
//   "smb://host/share"                   -> unchanged (no "@")
//   "smb://bob:p@ss@srv/share"           -> "smb://bob:xxxxxx@srv/share"
//   "smb://user:!ENC!c2Vj x" (no end tag) -> "smb://user:xxxxxx x", reported
// The ":" and "@" are looked for over the whole remainder, not only up to the
// next "//", which is how the agent has always masked these lines.
//
// Pass 2, "password=" values (the key in any letter case) up to the next
// blank , \ " LF or CR (not "." or ":", which passwords hold); a quoted
// value is masked whole, quotes kept, and an unterminated one up to the end
// of its line:
//   "password=secret, next"    -> "password=xxxxxx, next"
//   "password=secret\n"        -> "password=xxxxxx\n"
//   "PassWord=\"Se cr,et\" next" -> "PassWord=\"xxxxxx\" next"
//   "password='Secr"           -> "password='xxxxxx"

namespace {

constexpr const char* kMask = "xxxxxx";
constexpr const char* kMaskedCredential = ":xxxxxx@";

// First occurrence of a needle at or after a position that only grows, so a
// line with thousands of "//" costs one scan per needle instead of one per
// "//".
class ForwardFinder final
{
public:
    ForwardFinder(const std::string& text, std::string needle) : m_text(text), m_needle(std::move(needle)) {}

    size_t from(size_t position)
    {
        if (!m_searched || (m_found != std::string::npos && m_found < position)) {
            m_found = m_text.find(m_needle, position);
            m_searched = true;
        }
        return m_found;
    }

private:
    const std::string& m_text;
    std::string m_needle;
    size_t m_found = std::string::npos;
    bool m_searched = false;
};

// A password may hold "@": the host follows the last one before the path.
//   "smb://bob:p@ss@srv/share" -> the "@" before "srv"
size_t LastAtOfAuthority(const std::string& text, size_t firstAt)
{
    const size_t end = text.find_first_of("/ \t\r\n", firstAt);
    return text.rfind('@', end == std::string::npos ? std::string::npos : end - 1);
}

std::string ScrubUrlCredentials(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    ForwardFinder slashes(text, "//");
    ForwardFinder encodedStart(text, ":!ENC!");
    ForwardFinder encodedEnd(text, "!ENC!@");
    ForwardFinder at(text, "@");
    ForwardFinder colon(text, ":");

    size_t r = 0;
    while (text.size() - r >= 2) {
        const size_t s = slashes.from(r);
        if (s == std::string::npos) {
            break;
        }
        out.append(text, r, s + 2 - r);
        r = s + 2;

        const size_t next = slashes.from(r);
        const size_t e = encodedStart.from(r);
        if (e != std::string::npos && (next == std::string::npos || e < next)) {
            const size_t f = encodedEnd.from(e + 6);
            // The user name ends at its first ":": anything after it up to the
            // tag belongs to the credential and is masked with it, so
            // "u:pw:!ENC!x!ENC!@h" does not leak "pw" (and masking twice
            // changes nothing).
            const size_t userEnd = std::min(e, colon.from(r));
            if (f != std::string::npos) {
                out.append(text, r, userEnd - r);
                out += kMaskedCredential;
                r = f + 6;
                continue;
            }
            std::printf("%s:%s:%d Found begin encrypted text with no end\n", "scrub.cpp", "ScrubSMBPasswords",
                        __LINE__);
            if (at.from(r) == std::string::npos) {
                // No end tag and no host: the rest of the word is the
                // credential. "smb://u:!ENC!c2Vj x" -> "smb://u:xxxxxx x"
                const size_t end = text.find_first_of(" \t\r\n", e);
                out.append(text, r, userEnd - r);
                out += ":xxxxxx";
                r = end == std::string::npos ? text.size() : end;
                continue;
            }
            // With an "@" the plain rule below masks up to it.
        }

        size_t a = at.from(r);
        const size_t c = colon.from(r);
        if (a == std::string::npos) {
            continue;
        }
        if (c != std::string::npos && c < a) {
            a = LastAtOfAuthority(text, a);
            out.append(text, r, c - r);
            out += kMaskedCredential;
        } else {
            out.append(text, r, a + 1 - r);
        }
        r = a + 1;
    }
    out.append(text, r, std::string::npos);
    return out;
}

// First "password=" at or after `from`, in any letter case. A NUL in the
// text ends a comparison early, which only means no match there.
size_t FindKey(const std::string& text, const char* key, size_t keyLength, size_t from)
{
    for (size_t at = from; at + keyLength <= text.size(); ++at) {
        if ((text[at] | 0x20) == key[0] && strncasecmp(text.data() + at, key, keyLength) == 0) {
            return at;
        }
    }
    return std::string::npos;
}

// End of the value that starts at `begin`; `quote` receives its opening
// quote, or 0 for a bare value.
size_t ValueEnd(const std::string& text, size_t begin, char* quote)
{
    static const char kSeparators[] = " ,\\\"\n\r";
    *quote = begin < text.size() && (text[begin] == '"' || text[begin] == '\'') ? text[begin] : 0;
    if (*quote == 0) {
        const size_t end = text.find_first_of(kSeparators, begin);
        return end == std::string::npos ? text.size() : end;
    }
    const size_t close = text.find(*quote, begin + 1);
    const size_t lineEnd = text.find_first_of("\n\r", begin + 1);
    if (close != std::string::npos && (lineEnd == std::string::npos || close < lineEnd)) {
        return close + 1;
    }
    return lineEnd == std::string::npos ? text.size() : lineEnd;
}

std::string ScrubPasswordValues(const std::string& text)
{
    static constexpr char kKey[] = "password=";
    constexpr size_t kKeyLength = sizeof kKey - 1;

    std::string out;
    out.reserve(text.size());
    size_t r = 0;
    while (text.size() - r >= kKeyLength) {
        const size_t key = FindKey(text, kKey, kKeyLength, r);
        if (key == std::string::npos) {
            break;
        }
        out.append(text, r, key + kKeyLength - r);
        r = key + kKeyLength;
        char quote = 0;
        const size_t end = ValueEnd(text, r, &quote);
        if (quote != 0) {
            out += quote;
        }
        out += kMask;
        if (quote != 0 && end > r + 1 && text[end - 1] == quote) {
            out += quote;
        }
        r = end;
    }
    out.append(text, r, std::string::npos);
    return out;
}

} // namespace

// The second pass can leave a shape the first one masks (a value cut at
// ":" before an "@"), so the passes repeat until the line is stable: what is
// logged is then masked as far as the rules go, and masking it again
// changes nothing. A line with nothing to mask takes one round.
//   "//$ password=\0@b:c#@h" -> "//$ password=xxxxxx:c#@h" -> "//$ password=xxxxxx:xxxxxx@h"
std::string ScrubSMBPasswords(std::string text)
{
    // Nested encoded credentials peel one layer a round; the length bounds
    // the rounds so a hostile line cannot keep the logger busy.
    const size_t maxRounds = 2 + text.size() / 6;
    std::string scrubbed = ScrubPasswordValues(ScrubUrlCredentials(text));
    if (scrubbed == text) {
        return scrubbed; // nothing to mask: stable already, the common case
    }
    for (size_t round = 1; round < maxRounds; ++round) {
        std::string again = ScrubPasswordValues(ScrubUrlCredentials(scrubbed));
        if (again == scrubbed) {
            break;
        }
        scrubbed = std::move(again);
    }
    return scrubbed;
}
