/*
 * Checks message boxes, beeps and the wrapping of message text without a user or a screen. A hook
 * takes the place of the user and gives the answer; with no hook and SDL's dummy video driver the
 * box is written to standard error and its default answer returned. Hooks stay set until replaced,
 * so each test that sets one puts nullptr back before it ends.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EntornoTemporal.h"

namespace {

using plat::MessageAnswer;
using plat::MessageButtons;

TEST(MessageBox, HookAnswersAndSeesTheBox) {
    plat::MessageBoxRequest vista;
    // The hook writes to a local by reference, so it has to be removed before this test returns.
    plat::SetMessageBoxHook([&](const plat::MessageBoxRequest& caja) {
        vista = caja;
        return MessageAnswer::Cancel;
    });
    const plat::MessageBoxRequest caja{"¿Seguro?", "Salir", MessageButtons::YesNoCancel,
                                       plat::MessageIcon::Information};
    // Starts at the opposite of the expected value, so the check fails if the call leaves it
    // untouched.
    bool mostrada = false;
    EXPECT_EQ(plat::ShowMessageBox(caja, nullptr, &mostrada), MessageAnswer::Cancel);
    EXPECT_TRUE(mostrada) << "the hook stands in for the user";
    plat::SetMessageBoxHook(nullptr);
    EXPECT_EQ(vista.text, "¿Seguro?");
    EXPECT_EQ(vista.title, "Salir");
    EXPECT_EQ(vista.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(vista.icon, plat::MessageIcon::Information);
}

TEST(MessageBox, HeadlessBoxGoesToStandardErrorWithItsDefault) {
    const EntornoTemporal sinPantalla("SDL_VIDEODRIVER", "dummy");
    const struct {
        MessageButtons botones;
        MessageAnswer esperada;
        const char* escrita;
    } casos[] = {{MessageButtons::Ok, MessageAnswer::Ok, "Aviso: Texto [OK]\n"},
                 {MessageButtons::YesNo, MessageAnswer::Yes, "Aviso: Texto [Yes]\n"},
                 {MessageButtons::YesNoCancel, MessageAnswer::Yes, "Aviso: Texto [Yes]\n"}};
    for (const auto& caso : casos) {
        ::testing::internal::CaptureStderr();
        bool mostrada = true;
        const MessageAnswer respuesta = plat::ShowMessageBox(
            {"Texto", "Aviso", caso.botones, plat::MessageIcon::Warning}, nullptr, &mostrada);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), caso.escrita);
        EXPECT_EQ(respuesta, caso.esperada);
        EXPECT_FALSE(mostrada) << "nobody saw it";
        // The default asked for directly must agree with the one the headless box returned.
        EXPECT_EQ(plat::DefaultAnswer(caso.botones), caso.esperada);
    }
}

TEST(MessageBox, BeepHook) {
    int pitidos = 0;
    plat::SetBeepHook([&] { ++pitidos; });
    plat::Beep();
    plat::Beep();
    plat::SetBeepHook(nullptr);
    // This third beep runs after the hook is gone, so the count must stay at 2.
    plat::Beep();  // not a terminal under the test runner, or a bell: either way no hook
    EXPECT_EQ(pitidos, 2);
}

}  // namespace

namespace {

// The code points of each line of a text.
std::vector<size_t> LongitudesLineas(const std::string& texto) {
    // Starts with one line, so an empty text gives a single 0 and a closing line break adds a last
    // 0.
    std::vector<size_t> longitudes(1, 0);
    for (const char c : texto) {
        if (c == '\n') {
            longitudes.push_back(0);
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // Counts every byte except UTF-8 continuation bytes (10xxxxxx): "ñ" is 0xC3 0xB1 and
            // counts once.
            ++longitudes.back();
        }
    }
    return longitudes;
}

TEST(MessageBox, LongLinesWrapToTheScreenAtBlanksAndLongWordsAreCut) {
    // 320 pixels give 30 columns, 1024 give 96; no screen gives the least, 20.
    const struct {
        const char* texto;
        int ancho;
        const char* esperado;
    } casos[] = {
        {"Texto corto", 1024, "Texto corto"},
        {"uno dos tres cuatro cinco seis siete ocho", 320, "uno dos tres cuatro cinco seis\nsiete ocho"},
        {"/home/ana/juegos/varnholt/una/carpeta/muy/larga/Data", 320,
         "/home/ana/juegos/varnholt/una/\ncarpeta/muy/larga/Data"},
        {"año año año año año año año año", 0, "año año año año año\naño año año"},
        {"dos\nlíneas propias que ya vienen partidas", 320,
         "dos\nlíneas propias que ya vienen\npartidas"},
        {"", 1024, ""},
    };
    // "uno dos tres cuatro cinco seis" is exactly 30 columns and stays whole. The path has no
    // blank, so it is cut after 30. Five "año" take 19 columns but 24 bytes, so counting bytes
    // would break that line too early.
    for (const auto& caso : casos) {
        EXPECT_EQ(plat::WrapMessageText(caso.texto, caso.ancho), caso.esperado) << caso.texto;
    }
}

TEST(MessageBox, NoWrappedLineIsWiderThanItsColumns) {
    std::string texto;
    // Words of 0 to 12 letters, with "ñ" instead of a blank after every third. This gives double
    // blanks and joined words such as 11 + 1 + 12 = 24 columns, which must be cut at the least
    // width of 20.
    for (int i = 0; i < 40; ++i) texto += std::string(size_t(i % 13), 'x') + (i % 3 ? " " : "ñ");
    for (const int ancho : {0, 320, 640, 1024, 1280}) {
        // Three quarters of the width at 8 pixels a column: 640 gives 480 / 8 = 60, and 0 falls
        // back to 20.
        const size_t columnas = std::max<size_t>(20, size_t(ancho) * 75 / 100 / 8);
        const std::string partido = plat::WrapMessageText(texto, ancho);
        for (const size_t longitud : LongitudesLineas(partido)) {
            EXPECT_LE(longitud, columnas) << ancho;
        }
        std::string sinSaltos = partido;
        std::erase(sinSaltos, '\n');
        std::string original = texto;
        // A break may take the place of a blank, so blanks are dropped from both sides before
        // comparing.
        std::erase(original, ' ');
        std::erase(sinSaltos, ' ');
        EXPECT_EQ(sinSaltos, original) << "wrapping only breaks lines";
    }
}

}  // namespace
