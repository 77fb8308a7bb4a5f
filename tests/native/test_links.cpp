// Links in NFO lines: what is an address and what only looks like one (release names, file names,
// version numbers, dotted leaders), where an address ends against punctuation and line art, and
// what may ever reach the shell.
#include "core/links.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What each link of a line would open: its form shows as the scheme added, its bytes as the rest.
std::vector<std::string> TargetsIn(const std::string& line) {
    std::vector<std::string> targets;
    for (const core::Link& link : core::FindLinks(line)) targets.push_back(core::LinkTarget(line, link));
    return targets;
}

using Targets = std::vector<std::string>;

struct LineCase {
    const char* line;  // code page 437 bytes: \xB3 and \xBA are frame bars, \xB0-\xB2 and \xDB-\xDF blocks
    Targets targets;
};

// Lines as NFOs have them. The first group is copied from release NFOs, diz files and a group's
// info file; the others are made up in their style.
const LineCase kLines[] = {
    // ---- from real files ----
    {"\xB3  http://www.flashfxp.com                                                  \xB3", {"http://www.flashfxp.com"}},
    {"\xB3  Single user license is only $25 - http://www.flashfxp.com/purchase.php   \xB3",
     {"http://www.flashfxp.com/purchase.php"}},
    {"\xB3  earlier proclamated \"facts\" about FlashFXP sending sites.dat files       \xB3", {}},
    {"\xB3  2. Run program and enter code from serial.txt ;)                         \xB3", {}},
    {"\xB3  within Installer options and be someone who doesn't READ.NFO.            \xB3", {}},
    {"\xB3  to work with glftpd2.0, incorporated the sets into our own installer     \xB3", {}},
    {"\xB3  GuildFTP, ioftpd 5.84 and RaidenFTP by various authors out there,        \xB3", {}},
    {" \xDB\xDB\xB3    pRESIDENT: \xB3 Lordbyte ............................ lordbyte@usa.net \xB3\xB1\xDB",
     {"mailto:lordbyte@usa.net"}},
    {" \xDB\xDB\xB3  sENIORsTAFF: \xB3 TwinHead ....................... TwinHead_@hotmail.com \xB3\xB1\xDB",
     {"mailto:TwinHead_@hotmail.com"}},
    {" \xDB\xDB\xB3               \xB3 Stone ................................... stone@one.se \xB3\xB1\xDB",
     {"mailto:stone@one.se"}},
    {" \xDB\xDB\xB3      fOUNDER: \xB3 :MARQUIS: .......................................... @ \xB3\xB1\xDB", {}},
    {" \xDB\xDB\xB3          WWW: \xB3 www.UCF2000.com ...................................... \xB3\xB1\xDB",
     {"http://www.UCF2000.com"}},
    {"            \xB3 \xB3 http://www.cyberbeach.net/~jester/relativity/ \xB3 \xB3",
     {"http://www.cyberbeach.net/~jester/relativity/"}},
    {"            \xB3 \xB3 http://www.scenelink.org/relativity/          \xB3 \xB3",
     {"http://www.scenelink.org/relativity/"}},
    {"            \xB3 \xB3 En|{rypt - napalm@mobsters.com                \xB3 \xB3", {"mailto:napalm@mobsters.com"}},
    {"                   \xC4\xB3\xC4\xC4\xC4\xC4\xC4\xC4\xC4 BBS/FTP Site List \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB3\xC4", {}},
    {"     \xB3   x264.exe --pass1 --bitrate #### --stats \"series.stats\"            \xB3", {}},
    {"     \xB3    imDB / TvRage / port.hu link kotelezo                           \xB3", {}},
    {"     \xB3   PL.: Tuzvonalban.S04E01.HUN.720p.HDTV.x264-GROUP|                 \xB3", {}},
    {"     \xB3     Pl.: Sorozat.S22E58.HUN.LD.720p.HDTV/BluRay.x264-GROUP          \xB3", {}},
    {"     \xB3   TV.Show.Part1.HUN.LD.(DUBBED).720p.HDTV/BluRay.x264-GROUP         \xB3", {}},
    {"     \xB3   (Sportmusorok, talkshowk).   Formatuma: YYYY.MM.DD                \xB3", {}},
    {"     \xB3   pl. S00.E00, 0x00, DD.MM.YY vagy MM.DD.YY tiltottak.              \xB3", {}},
    {"     \xB3 - PROPER.READ.NFO es INTERNAL.PROPER tag tiltott                    \xB3", {}},
    {"                       http://sakura4.yeah.net/", {"http://sakura4.yeah.net/"}},
    {"           ECHELON, KALISTO, R18, WJR, USA, BELOKK, JEFF.MA", {}},
    {"        Internet:       jtheinon@kruuna.helsinki.fi  (GORE & Jake)", {"mailto:jtheinon@kruuna.helsinki.fi"}},
    {"        demos is ftp.uwp.edu. Our demos can be found in the directory:", {"ftp://ftp.uwp.edu"}},
    {"        pub/msdos/demos/groups/future.crew.", {}},
    {"   from our distribution sites, under the name STMIK020.ZIP (be sure to grab", {}},
    {"   2NDREAL1.ZIP  1250 kb  10-07-93   Second Reality, Asm'93 winner, SB/SBp/GUS", {}},
    {"   CAN'T.ZIP      125 kb   8-01-93   The second in PC multichnl compo at Asm'93", {}},
    {"        Welcome to the FCINFO.TXT file version 1.2 !", {}},
    {"@X0FThirty Keygen Sourcecodes   *sOURCE pACK*", {}},
    {"@X0C\xC4\xC4\xC4\xC4\xC4\xC4-[Dark Stalker]\xC4\xC4\xC4\xC4\xC4\xC4", {}},
    {"@X0E[dos/win31/win95/sources]\xC4\xC4\xC4\xC4\xC4\xC4[oCT 1998]", {}},

    // ---- addresses in frames and art ----
    {"\xBA www.example.org \xBA", {"http://www.example.org"}},
    {"\xB3www.example.org\xB3", {"http://www.example.org"}},
    {"|www.example.org|", {"http://www.example.org"}},
    {"\xDB\xB2\xB1\xB0 WWW.GROUP.NET \xB0\xB1\xB2\xDB", {"http://WWW.GROUP.NET"}},
    {"\xFE http://www.example.com \xFE", {"http://www.example.com"}},
    {"-=[ www.group.org ]=-", {"http://www.group.org"}},
    {"-=www.group.org=-", {"http://www.group.org"}},
    {"--www.group.org--", {"http://www.group.org"}},
    {"\xC4\xC4\xC4 irc://irc.efnet.org/#group \xC4\xC4\xC4", {"irc://irc.efnet.org/#group"}},
    {"\twww.example.org\t", {"http://www.example.org"}},
    {" \xDB\xDB\xB3          WWW: \xB3 WWW.UCF2000.COM...........\xB3", {"http://WWW.UCF2000.COM"}},

    // ---- where an address ends ----
    {"  https://example.com/path?a=1&b=2#top.", {"https://example.com/path?a=1&b=2#top"}},
    {"  (see http://en.example.org/wiki/Demo_(party)) for more", {"http://en.example.org/wiki/Demo_(party)"}},
    {"  [www.example.org]", {"http://www.example.org"}},
    {"  <http://example.com/>", {"http://example.com/"}},
    {"  \"www.example.com\" and 'www.example.net',", {"http://www.example.com", "http://www.example.net"}},
    {"  Visit www.example.com! Or www.example.org?", {"http://www.example.com", "http://www.example.org"}},
    {"  Site: www.example.co.uk:8080/index.html;", {"http://www.example.co.uk:8080/index.html"}},
    {"  ...and www.example.org.", {"http://www.example.org"}},
    {"  http://www.example.com/very/long|bar", {"http://www.example.com/very/long"}},
    {"  http://www.example.com/a%20b/?q=1", {"http://www.example.com/a%20b/?q=1"}},
    {"  url:www.example.org", {"http://www.example.org"}},

    // ---- schemes, hosts and paths ----
    {"  ftp://user:pass@ftp.example.com:2121/pub/incoming/  ", {"ftp://user:pass@ftp.example.com:2121/pub/incoming/"}},
    {"  HTTP://WWW.EXAMPLE.COM/INDEX.HTM", {"HTTP://WWW.EXAMPLE.COM/INDEX.HTM"}},
    {"  http://127.0.0.1:8080/", {"http://127.0.0.1:8080/"}},
    {"  ftp.example.com:21", {"ftp://ftp.example.com:21"}},
    {"  example.de/releases/ ", {"http://example.de/releases/"}},
    {"  group.se/nfo/ , group.nl/", {"http://group.se/nfo/", "http://group.nl/"}},
    {"  FlashFXP.com/download", {"http://FlashFXP.com/download"}},

    // ---- mail ----
    {"  mailto:info@example.org", {"mailto:info@example.org"}},
    {"  contact: group@example.org.", {"mailto:group@example.org"}},
    {"  e-mail: first.last+nfo@mail.example.co.uk", {"mailto:first.last+nfo@mail.example.co.uk"}},
    {"  Lordbyte.......lordbyte@usa.net", {"mailto:lordbyte@usa.net"}},
    {"  info@www.group.org", {"mailto:info@www.group.org"}},
    {"  someone@localhost  foo@bar.baz, x@y.z  name@example.com/path", {}},

    // ---- dotted words that are no address ----
    {"Some.Movie.2009.DVDRip.XviD-GRP  Some.Movie.2009.PL.DVDRip.XviD-GRP/CD1  Movie.Name.2009.PL/ENG.DVDRip", {}},
    {"  Some.Band.AC/DC.Live.1991  Artist-Album-(CDM)-2009-GRP", {}},
    {"  Files: grp-rls.r00 - grp-rls.r42, grp-rls.rar, grp-rls.sfv, file_id.diz", {}},
    {"  Run setup.exe, then copy crack.zip/keygen.exe over.", {}},
    {"  Version 1.2.3.4 build 2009.05.06, v2.0.nl", {}},
    {"  Date.........: 05.12.2009  Size.........: 1.44MB ($25.00)", {}},
    {"  www.example  www.nfo and www.group.nfo  ftp.exe  www.example.com_old", {}},
    {"  irc.efnet.org #group  my-www.example.org", {}},

    // ---- what the shell must never be handed ----
    {"  file:///C:/Windows/system32/calc.exe  \\\\server.example.com\\share\\setup.exe  C:\\Windows\\notepad.exe", {}},
    {"  javascript:alert(1)  http:// example.com  http://-bad.com/  http:\\\\example.com", {}},
    {"  \\\\?\\UNC\\www.example.com\\c$", {}},

    // ---- a link never joins across a line break ----
    {"see http://example.org/a\r\nb/c", {"http://example.org/a"}},
    {"www.exam\r\nple.org", {}},
    {"group@\r\nexample.org", {}},
    {"www.example.org\nwww.example.net\rend", {"http://www.example.org", "http://www.example.net"}},
};

}  // namespace

// Every link found is also a target the last check lets through, and holds only plain ASCII:
// the art around it is never part of it.
TEST(Links, RealAndMadeUpNfoLinesYieldTheirAddressesAndNothingElse) {
    static_assert(std::size(kLines) >= 60);
    for (const LineCase& c : kLines) {
        const std::string line = c.line;
        EXPECT_EQ(TargetsIn(line), c.targets) << line;
        for (const core::Link& link : core::FindLinks(line)) {
            EXPECT_TRUE(core::IsOpenableTarget(core::LinkTarget(line, link))) << line;
            for (std::size_t i = link.start; i < link.end; ++i) EXPECT_TRUE(line[i] > 0x20 && line[i] < 0x7F) << line;
        }
    }
}

TEST(Links, TheCopiedAddressOfAMailLinkHasNoScheme) {
    const std::string line = "  www.example.org  group@example.org  ftp.example.com";
    const std::vector<core::Link> links = core::FindLinks(line);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(core::LinkAddress(line, links[0]), "http://www.example.org");
    EXPECT_EQ(core::LinkAddress(line, links[1]), "group@example.org");
    EXPECT_EQ(core::LinkTarget(line, links[1]), "mailto:group@example.org");
    EXPECT_EQ(core::LinkAddress(line, links[2]), "ftp://ftp.example.com");
}

TEST(Links, TopLevelDomainsAreTheRealOnesInAnyCase) {
    for (const char* real : {"com", "ORG", "Net", "edu", "info", "de", "HU", "uk", "se", "fi", "tv", "io", "xyz"})
        EXPECT_TRUE(core::IsTopLevelDomain(real)) << real;
    for (const char* not_ : {"nfo", "diz", "exe", "zip", "rar", "r00", "sfv", "txt", "mov", "app", "x264", "hdtv",
                             "dvdrip", "xvid", "", "c", "0", "c0m", "comm", "verylongtld"})
        EXPECT_FALSE(core::IsTopLevelDomain(not_)) << not_;
}

// The view asks about a few bytes of a text that may be hundreds of MiB: the links that reach
// into them come back whole, from no further than a link's length away.
TEST(Links, AWindowFindsWholeLinksThatReachIntoIt) {
    const std::string text = "intro http://example.org/path/to/page more text mail@example.com end";
    const std::size_t web = text.find("http"), mail = text.find("mail@");
    const auto window = [&](std::size_t from, std::size_t to) {
        std::vector<core::Link> links;
        core::FindLinks(text, from, to, links);
        return links;
    };
    EXPECT_EQ(window(web + 10, web + 11), (std::vector<core::Link>{{web, web + 31, core::LinkForm::Scheme}}));
    EXPECT_EQ(window(0, web).size(), 0u);
    EXPECT_EQ(window(web + 30, mail + 1).size(), 2u);
    EXPECT_EQ(window(web + 31, mail).size(), 0u) << "between them";
    EXPECT_EQ(window(mail, mail).size(), 0u) << "an empty window";
    EXPECT_EQ(window(text.size() - 1, text.size() + 50).size(), 0u) << "held to the text";

    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto link = core::LinkAt(text, at);
        const bool inside = (at >= web && at < web + 31) || (at >= mail && at < mail + 16);
        EXPECT_EQ(link.has_value(), inside) << at;
    }
}

// A run of printable bytes longer than any address holds none, however it is looked into, and
// looking into it reads only a bounded stretch of it.
TEST(Links, AnOverlongTokenHoldsNoLinkAndItsNeighboursStillDo) {
    const std::string longToken = "http://example.org/" + std::string(core::kMaxLink, 'a');
    EXPECT_EQ(TargetsIn(longToken), Targets{});
    const std::string justFits = "http://example.org/" + std::string(core::kMaxLink - 19, 'a');
    EXPECT_EQ(TargetsIn(justFits), Targets{justFits});

    std::string huge(20u << 20, 'x');  // 20 MiB without a blank
    huge += " www.example.org ";
    huge += std::string(20u << 20, 'y');
    const std::size_t link = huge.find("www");
    std::vector<core::Link> found;
    core::FindLinks(huge, 10u << 20, (10u << 20) + 100, found);
    EXPECT_TRUE(found.empty());
    core::FindLinks(huge, link - 5, link + 3, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].start, link);
    EXPECT_EQ(core::LinkAt(huge, link + 14), found[0]);
    EXPECT_FALSE(core::LinkAt(huge, 0));
    EXPECT_FALSE(core::LinkAt(huge, huge.size() - 1));
}

// Any byte sequence: links lie inside the text, in order, apart, and are openable.
TEST(Links, AnyBytesGiveOrderedOpenableLinksInsideTheText) {
    std::uint32_t seed = 12345;
    const std::string alphabet = "wW.:/@-_hpt fmoilrcgxz0123456789()[]?#%&=\\\"'\xB3\xDB\r\n\t";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int i = 0; i < 60; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        if (round % 3 == 0) text.insert(seed % text.size(), "www.a.com");
        std::size_t previousEnd = 0;
        for (const core::Link& link : core::FindLinks(text)) {
            ASSERT_LT(link.start, link.end) << text;
            ASSERT_LE(link.end, text.size()) << text;
            ASSERT_GE(link.start, previousEnd) << text;
            previousEnd = link.end;
            EXPECT_TRUE(core::IsOpenableTarget(core::LinkTarget(text, link))) << text;
        }
    }
}

// The last check before the shell: only the five schemes, a host, and bytes of an address.
TEST(Links, OnlyWebAndMailTargetsMayGoToTheShell) {
    for (const char* good : {"http://example.org", "https://example.org/a?b=c&d=e#f", "ftp://user:pw@ftp.example.org:21/",
                             "irc://irc.example.net/#chan", "mailto:first.last+x@mail.example.co.uk",
                             "HTTP://EXAMPLE.ORG/", "http://127.0.0.1:8080/"})
        EXPECT_TRUE(core::IsOpenableTarget(good)) << good;
    for (const char* bad : {
             "", "file:///C:/Windows/system32/calc.exe", "file://server/share/x.exe", "\\\\server\\share\\setup.exe",
             "C:\\Windows\\notepad.exe", "calc.exe", "calc", "cmd /c del", "javascript:alert(1)", "shell:startup",
             "ms-settings:", "mailto:", "mailto:@example.org", "mailto:a@b@example.org", "mailto:a@localhost",
             "mailto:a@example.org?attach=C:\\secret.txt", "mailto:a b@example.org", "http://", "http:///x",
             "http://-bad.com", "http:\\\\example.com", "http://example.org/\" --new-window file:c:", "http://exa mple.org",
             "http://example.org/\r\ncalc.exe", "http://example.org/\x01", "http://example.org/\xB3", "www.example.org",
             "//example.org", "http://example.org:99999/", "http://user@", "irc://#chan"})
        EXPECT_FALSE(core::IsOpenableTarget(bad)) << bad;
    EXPECT_FALSE(core::IsOpenableTarget("http://example.org/" + std::string(3 * core::kMaxLink, 'a')));
}
