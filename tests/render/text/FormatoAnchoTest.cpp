// printf for wide text: conversions of this platform's printf with UTF-16 strings and characters,
// narrow ones through the h modifier, and a result always cut to the buffer.
#include "render/text/FormatoAncho.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Formatear(size_t capacidad, const char16_t* formato, ...) {
    std::u16string salida(capacidad + 1, u'#');
    va_list argumentos;
    va_start(argumentos, formato);
    const size_t escritos = FormatearAncho(salida.data(), capacidad, formato, argumentos);
    va_end(argumentos);
    EXPECT_EQ(salida[capacidad], u'#');  // nothing past the capacity
    if (capacidad == 0) {
        EXPECT_EQ(escritos, 0u);
        return u"";
    }
    EXPECT_EQ(salida[escritos], u'\0');
    return salida.substr(0, escritos);
}

TEST(FormatoAnchoTest, NumbersFormatAsThePlatformsPrintf) {
    EXPECT_EQ(Formatear(64, u"%d|%5d|%-4d|%+d|%05d", -12, 34, 5, 6, 7), u"-12|   34|5   |+6|00007");
    EXPECT_EQ(Formatear(64, u"%u %x %X %o %#x", 4000000000u, 255, 255, 8, 16),
              u"4000000000 ff FF 10 0x10");
    EXPECT_EQ(Formatear(64, u"%ld %lld %zu %hd", -5L, 1LL << 40, size_t(9), 70000),
              u"-5 1099511627776 9 4464");
    EXPECT_EQ(Formatear(64, u"%.2f %e %g %*.*f", 1.005, 1500.0, 0.5, 6, 1, 2.25),
              u"1.00 1.500000e+03 0.5    2.2");
    EXPECT_EQ(Formatear(64, u"100%% %d%%", 5), u"100% 5%");
}

TEST(FormatoAnchoTest, StringsAndCharactersAreWideUnlessMarkedNarrow) {
    EXPECT_EQ(Formatear(64, u"[%s][%5s][%-5s][%.2s]", u"añ€", u"ab", u"cd", u"xyz"),
              u"[añ€][   ab][cd   ][xy]");
    EXPECT_EQ(Formatear(64, u"[%.*s]", 3, u"Varnholt"), u"[Var]");
    EXPECT_EQ(Formatear(64, u"[%hs][%hc]", "a\xF1\x80", '\xE9'), u"[añ€][é]");
    EXPECT_EQ(Formatear(64, u"%c%c", u'€', 'x'), u"€x");
    EXPECT_EQ(Formatear(64, u"[%s][%hs]", static_cast<const char16_t*>(nullptr),
                        static_cast<const char*>(nullptr)),
              u"[(null)][]");
    EXPECT_EQ(Formatear(64, u"[%*s]", -4, u"a"), u"[a   ]");
}

TEST(FormatoAnchoTest, TheResultIsCutToTheBufferAndNothingIsWrittenThroughN) {
    EXPECT_EQ(Formatear(6, u"%s-%d", u"abcd", 123), u"abcd-");
    EXPECT_EQ(Formatear(4, u"%10d", 1), u"   ");
    EXPECT_EQ(Formatear(1, u"abc"), u"");
    EXPECT_EQ(Formatear(0, u"abc"), u"");
    int escritos = 77;
    EXPECT_EQ(Formatear(16, u"ab%ncd", &escritos), u"abcd");
    EXPECT_EQ(escritos, 77);
    EXPECT_EQ(Formatear(16, nullptr), u"");
    // A huge width from an argument is capped, and then cut.
    EXPECT_EQ(Formatear(8, u"%*d", 2000000000, 1), u"       ");
    // A format ending inside a conversion stops there.
    EXPECT_EQ(Formatear(16, u"ab%-5"), u"ab");
}

}  // namespace
