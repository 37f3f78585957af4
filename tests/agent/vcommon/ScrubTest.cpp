#include "CapturedStdout.h"
#include "vlog.h"

#include <gtest/gtest.h>

TEST(Scrub, MasksThePasswordOfAnSmbUrlAndKeepsUserHostAndPort)
{
    EXPECT_EQ(ScrubSMBPasswords("mount smb://admin:S3cret@fileserver:445/share now\n"),
              "mount smb://admin:xxxxxx@fileserver:445/share now\n");
    EXPECT_EQ(ScrubSMBPasswords("smb://fileserver/share"), "smb://fileserver/share");
    EXPECT_EQ(ScrubSMBPasswords("smb://user@fileserver:445/share"), "smb://user@fileserver:445/share");
    EXPECT_EQ(ScrubSMBPasswords("a smb://u:p@h and smb://v:q@i"), "a smb://u:xxxxxx@h and smb://v:xxxxxx@i");
    EXPECT_EQ(ScrubSMBPasswords("/"), "/");
    EXPECT_EQ(ScrubSMBPasswords(""), "");
}

TEST(Scrub, ColonAndAtAreLookedForBeyondTheNextDoubleSlash)
{
    // The agent's masking has always searched the whole remainder: a plain URL
    // followed by another one with credentials loses the text in between.
    EXPECT_EQ(ScrubSMBPasswords("smb://host/a http://u:p@x"), "smb://host/a http:xxxxxx@x");
}

TEST(Scrub, MasksAnEncodedCredentialBetweenTags)
{
    EXPECT_EQ(ScrubSMBPasswords("smb://user:!ENC!c2VjcmV0!ENC!@host/share"), "smb://user:xxxxxx@host/share");
}

TEST(Scrub, TextBetweenTheUserNameAndAnEncodedCredentialIsMaskedToo)
{
    // Found by fuzzing: keeping everything before ":!ENC!" leaked "pw" here.
    EXPECT_EQ(ScrubSMBPasswords("smb://u:pw:!ENC!YWJj!ENC!@h/s"), "smb://u:xxxxxx@h/s");
    const std::string found = "smb://u:!ENC:!ENC!!abc!ENC!@h //a@b:c";
    EXPECT_EQ(ScrubSMBPasswords(ScrubSMBPasswords(found)), ScrubSMBPasswords(found));
}

TEST(Scrub, RepeatsUntilTheLineIsStable)
{
    // Found by fuzzing: the "password=" pass cut a value at ":" and left a
    // "user:secret@" shape that only a second round masked.
    const std::string found("smbC#@h //$\0password=\0@b:c#@h", 29);
    const std::string once = ScrubSMBPasswords(found);
    EXPECT_EQ(ScrubSMBPasswords(once), once);
    EXPECT_EQ(once.find("c#"), std::string::npos);
}

// An encoded credential without its end tag is reported and masked all the
// same: up to the host's "@" when there is one, else to the end of the word.
TEST(Scrub, AnEncodedCredentialWithoutEndTagIsReportedAndStillMasked)
{
    std::string scrubbed;
    const std::string printed =
        StdoutOf([&] { scrubbed = ScrubSMBPasswords("smb://user:!ENC!c2VjcmV0@host"); });
    EXPECT_EQ(scrubbed, "smb://user:xxxxxx@host");
    EXPECT_NE(printed.find("scrub.cpp:ScrubSMBPasswords:"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" Found begin encrypted text with no end\n"), std::string::npos);

    StdoutOf([&] { scrubbed = ScrubSMBPasswords("smb://user:!ENC!c2VjcmV0 next"); });
    EXPECT_EQ(scrubbed, "smb://user:xxxxxx next");
    // A tag later in the line does not shield the credential before it.
    StdoutOf([&] { scrubbed = ScrubSMBPasswords("mount smb://bob:Secret1@srv/share, retry :!ENC!"); });
    EXPECT_EQ(scrubbed, "mount smb://bob:xxxxxx@srv/share, retry :!ENC!");
}

TEST(Scrub, PasswordsHoldingAtSignsDotsAndColonsAreMaskedWhole)
{
    EXPECT_EQ(ScrubSMBPasswords("smb://bob:p@ss@srv/share"), "smb://bob:xxxxxx@srv/share");
    EXPECT_EQ(ScrubSMBPasswords("password=hunter2.secret x"), "password=xxxxxx x");
    EXPECT_EQ(ScrubSMBPasswords("password=a:b:c,next"), "password=xxxxxx,next");
}

TEST(Scrub, MasksPasswordValuesUpToTheirSeparator)
{
    EXPECT_EQ(ScrubSMBPasswords("user=bob,password=hunter2,mode=x"), "user=bob,password=xxxxxx,mode=x");
    EXPECT_EQ(ScrubSMBPasswords("password=hunter2\n"), "password=xxxxxx\n");
    EXPECT_EQ(ScrubSMBPasswords("password=hunter2"), "password=xxxxxx");
    EXPECT_EQ(ScrubSMBPasswords("password=a password=b"), "password=xxxxxx password=xxxxxx");
    EXPECT_EQ(ScrubSMBPasswords("password="), "password=xxxxxx");
}

TEST(Scrub, PasswordKeysInAnyCaseAndQuotedValuesAreMaskedWhole)
{
    EXPECT_EQ(ScrubSMBPasswords("Password=Secr3t"), "Password=xxxxxx");
    EXPECT_EQ(ScrubSMBPasswords("PASSWORD=Secr3t, x"), "PASSWORD=xxxxxx, x");
    EXPECT_EQ(ScrubSMBPasswords("password=\"Secr3t\" next"), "password=\"xxxxxx\" next");
    EXPECT_EQ(ScrubSMBPasswords("password=\"Se cr.et, with:all\" next"), "password=\"xxxxxx\" next");
    EXPECT_EQ(ScrubSMBPasswords("password='Secr3t' next"), "password='xxxxxx' next");
    // An unterminated quote is masked to the end of its line, never beyond.
    EXPECT_EQ(ScrubSMBPasswords("password=\"Secr3t\nnext"), "password=\"xxxxxx\nnext");
    EXPECT_EQ(ScrubSMBPasswords("password=\"\" x"), "password=\"xxxxxx\" x");
    const std::string once = ScrubSMBPasswords("a Password='x y' b password=\"open");
    EXPECT_EQ(ScrubSMBPasswords(once), once);
}

TEST(Scrub, IsIdempotentAndLinearOnHostileLines)
{
    const std::string once = ScrubSMBPasswords("smb://u:p@h password=s, x");
    EXPECT_EQ(ScrubSMBPasswords(once), once);

    // Thousands of separators must neither hang nor lose text.
    std::string hostile;
    for (int i = 0; i < 20000; ++i) {
        hostile += "//:@";
    }
    const std::string scrubbed = ScrubSMBPasswords(hostile);
    EXPECT_FALSE(scrubbed.empty());
    EXPECT_EQ(ScrubSMBPasswords(std::string(100000, '/')), std::string(100000, '/'));

    std::string colons = "smb://";
    colons += std::string(50000, ':');
    colons += "@host";
    EXPECT_EQ(ScrubSMBPasswords(colons), "smb://:xxxxxx@host");
}
