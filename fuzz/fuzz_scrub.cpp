#include "FuzzCheck.h"
#include "vlog.h"

#include <cstdint>
#include <string>

namespace {

// Every "password=" left in a scrubbed line is followed by the mask, maybe
// inside the value's opening quote: password=xxxxxx, password="xxxxxx".
bool NoPasswordValueLeft(const std::string& text)
{
    for (size_t at = text.find("password="); at != std::string::npos; at = text.find("password=", at + 1)) {
        size_t value = at + 9;
        if (value < text.size() && (text[value] == '"' || text[value] == '\'')) {
            ++value;
        }
        if (text.compare(value, 6, "xxxxxx") != 0) {
            return false;
        }
    }
    return true;
}

// Takes bytes from the input, mapped into an alphabet.
class Source final
{
public:
    Source(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string text(const char* alphabet, size_t alphabetSize, size_t maxLength)
    {
        const size_t length = byte() % (maxLength + 1);
        std::string out;
        for (size_t i = 0; i < length; ++i) {
            out += alphabet[byte() % alphabetSize];
        }
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

constexpr char kFiller[] = "abcXYZ019 ,.;-_+";
constexpr char kSecretBody[] = "QJKWVqjkwv7823";

// A line that carries a known secret in one of the shapes the scrubber
// covers, between text made from the input; the secret must not survive.
//   0 "smb://user:S@host"          1 "smb://user:!ENC!S!ENC!@host"
//   2 "password=S,"                3 "PassWord=\"S with, blanks\""
//   4 "PASSWORD='S'"               5 "password=\"S" (unterminated)
std::string LineAroundSecret(Source& in, const std::string& secret)
{
    const std::string before = in.text(kFiller, sizeof kFiller - 1, 40);
    const std::string after = in.text(kFiller, sizeof kFiller - 1, 40);
    switch (in.byte() % 6) {
    case 0:
        return before + " smb://user:" + secret + "@host/share " + after;
    case 1:
        return before + " smb://user:!ENC!" + secret + "!ENC!@host " + after;
    case 2:
        return before + " password=" + secret + "," + after;
    case 3:
        return before + " PassWord=\"" + secret + " with, blanks: and.dots\" " + after;
    case 4:
        return before + " PASSWORD='" + secret + "' " + after;
    default:
        return before + " password=\"" + secret + " " + after;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string once = ScrubSMBPasswords(text);
    FUZZ_CHECK(NoPasswordValueLeft(once));
    FUZZ_CHECK(ScrubSMBPasswords(once) == once);

    Source in(data, size);
    const std::string secret = "S3CR" + in.text(kSecretBody, sizeof kSecretBody - 1, 12);
    const std::string line = LineAroundSecret(in, secret);
    const std::string masked = ScrubSMBPasswords(line);
    FUZZ_CHECK(masked.find(secret) == std::string::npos);
    FUZZ_CHECK(ScrubSMBPasswords(masked) == masked);
    return 0;
}
