// Deployment tool for the client's enciphered files.
//   zvcrypt encipher [--raw] <plain> <out>   write an enciphered text file
//   zvcrypt decipher [--raw] <file> [out]    print (or write) its plain text
//   zvcrypt showconf <globalconf.ini>        print the configuration the client loads
// Plain files are edited in UTF-8; the client reads its files in its code page
// (936), so texts are converted on the way in and out unless --raw is given.
#include <cstdio>
#include <cstring>
#include <string>

#include "config/enciphered_text_file.h"
#include "config/global_config.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: zvcrypt encipher [--raw] <plain> <out>\n"
                 "       zvcrypt decipher [--raw] <file> [out]\n"
                 "       zvcrypt showconf <globalconf.ini>\n");
    return 2;
}

int Encipher(const char* in, const char* out, bool raw) {
    auto bytes = zv::ReadWholeFile(in);
    if (!bytes) {
        std::fprintf(stderr, "zvcrypt: cannot read %s\n", in);
        return 1;
    }
    std::string plain(bytes->begin(), bytes->end());
    if (!raw) plain = zv::ToCodePage(zv::Utf8ToWide(plain));
    if (!zv::WriteEncipheredTextFile(out, plain)) {
        std::fprintf(stderr, "zvcrypt: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

int Decipher(const char* in, const char* out, bool raw) {
    auto plain = zv::ReadEncipheredTextFile(in);
    if (!plain) {
        std::fprintf(stderr, "zvcrypt: %s is not a valid enciphered file\n", in);
        return 1;
    }
    if (!raw) *plain = zv::WideToUtf8(zv::ToWide(*plain));
    if (out) return zv::WriteWholeFile(out, *plain) ? 0 : 1;
    std::fwrite(plain->data(), 1, plain->size(), stdout);
    return 0;
}

void Show(const char* key, const std::u16string& value) {
    std::printf("%-16s %s\n", key, zv::WideToUtf8(value).c_str());
}

int ShowConf(const char* file) {
    auto plain = zv::ReadEncipheredTextFile(file);
    zv::GlobalConfig c;
    if (!plain || !zv::ApplyGlobalConfigText(c, *plain)) {
        std::fprintf(stderr, "zvcrypt: %s: 文件资源被破坏\n", file);
        return 1;
    }
    Show("localversion", c.localversion);
    Show("clientname", c.clientname);
    Show("skindir", c.skindir);
    Show("roomlist_page", c.roomlist_page);
    Show("register_page", c.register_page);
    Show("install_url", c.install_url);
    Show("autojoin_url", c.autojoin_url);
    for (std::size_t i = 0; i < c.loginServers.size(); ++i) {
        const auto& s = c.loginServers[i];
        std::printf("loginServers[%zu]  %s:%u\n", i, s.Empty() ? "-" : s.host, s.port);
    }
    for (const auto& p : c.pictureServers) std::printf("pictureServer    %s:%u\n", p.host.c_str(), p.port);
    std::printf("update_auto      %s\nupdate_manual    %s\n", c.update_auto.c_str(), c.update_manual.c_str());
    std::printf("xialaba          %d\nduihuan          %d\n", c.xialaba, c.duihuan);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    const bool raw = std::strcmp(argv[2], "--raw") == 0;
    char** rest = argv + (raw ? 3 : 2);
    const int n = argc - (raw ? 3 : 2);
    if (cmd == "encipher" && n == 2) return Encipher(rest[0], rest[1], raw);
    if (cmd == "decipher" && (n == 1 || n == 2)) return Decipher(rest[0], n == 2 ? rest[1] : nullptr, raw);
    if (cmd == "showconf" && n == 1 && !raw) return ShowConf(rest[0]);
    return Usage();
}
