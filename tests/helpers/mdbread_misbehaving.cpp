// Stands in for the Access reader program and misbehaves as its second
// argument (the table) says, so the tests see each limit of the guarded read
// stop it: a reader that sleeps, spins, eats memory, floods its output,
// crashes, writes garbage or stops half-way.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void put32(uint32_t v)
{
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, stdout);
}

void text(const char* s)
{
    put32(uint32_t(std::strlen(s)));
    std::fputs(s, stdout);
}

void columns()
{
    std::fputc('C', stdout);
    put32(1);
    text("name");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const std::string mode = argv[2];
    if (mode == "sleep") {
        columns();
        std::fflush(stdout);
        for (;;) pause();
    }
    if (mode == "spin") {
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
    }
    if (mode == "grow") {
        // Takes memory and touches it, as a reader round a loop of pages does.
        for (;;) {
            char* p = static_cast<char*>(std::malloc(16 << 20));
            if (!p) std::abort();
            std::memset(p, 1, 16 << 20);
        }
    }
    if (mode == "flood") {
        columns();
        for (;;) {
            std::fputc('R', stdout);
            text("a row that never ends");
        }
    }
    if (mode == "crash") {
        columns();
        std::fflush(stdout);
        std::raise(SIGSEGV);
    }
    if (mode == "garbage") {
        std::fputs("this is not a table", stdout);
        return 0;
    }
    if (mode == "half") {
        columns();
        std::fputc('R', stdout);
        put32(100);
        std::fputs("cut", stdout);
        return 0;
    }
    if (mode == "silent") return 0;
    if (mode == "extra") {
        columns();
        std::fputc('K', stdout);
        std::fputc('R', stdout);
        return 0;
    }
    return 2;
}
