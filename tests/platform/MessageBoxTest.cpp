#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

#include "EntornoTemporal.h"

namespace {

using plat::MessageAnswer;
using plat::MessageButtons;

TEST(MessageBox, HookAnswersAndSeesTheBox) {
    plat::MessageBoxRequest vista;
    plat::SetMessageBoxHook([&](const plat::MessageBoxRequest& caja) {
        vista = caja;
        return MessageAnswer::Cancel;
    });
    const plat::MessageBoxRequest caja{"¿Seguro?", "Salir", MessageButtons::YesNoCancel,
                                       plat::MessageIcon::Information};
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
        EXPECT_EQ(plat::DefaultAnswer(caso.botones), caso.esperada);
    }
}

TEST(MessageBox, BeepHook) {
    int pitidos = 0;
    plat::SetBeepHook([&] { ++pitidos; });
    plat::Beep();
    plat::Beep();
    plat::SetBeepHook(nullptr);
    plat::Beep();  // not a terminal under the test runner, or a bell: either way no hook
    EXPECT_EQ(pitidos, 2);
}

}  // namespace
