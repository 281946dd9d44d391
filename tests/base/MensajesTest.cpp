#include "base/Mensajes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/Texto.h"
#include "platform/MessageBox.h"

namespace {

using plat::MessageAnswer;
using plat::MessageButtons;
using plat::MessageIcon;

// Answers every box with a set answer and keeps what was shown.
class MensajesTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetMessageBoxHook([this](const plat::MessageBoxRequest& caja) {
            mostradas.push_back(caja);
            return respuesta;
        });
        plat::SetBeepHook([this] { ++pitidos; });
    }
    void TearDown() override {
        plat::SetMessageBoxHook(nullptr);
        plat::SetBeepHook(nullptr);
        RegistrarTextosRecurso(nullptr, 0);
    }

    MessageAnswer respuesta = MessageAnswer::Ok;
    std::vector<plat::MessageBoxRequest> mostradas;
    int pitidos = 0;
};

TEST_F(MensajesTest, KindsChooseButtonsAndIcon) {
    const struct {
        int tipo;
        MessageButtons botones;
        MessageIcon icono;
    } casos[] = {{1, MessageButtons::Ok, MessageIcon::Error},
                 {2, MessageButtons::YesNo, MessageIcon::Information},
                 {3, MessageButtons::YesNoCancel, MessageIcon::Information},
                 {4, MessageButtons::YesNo, MessageIcon::Error},
                 {0, MessageButtons::Ok, MessageIcon::Warning},
                 {7, MessageButtons::Ok, MessageIcon::Warning}};
    for (const auto& caso : casos) {
        mostradas.clear();
        MostrarMensaje("texto", "titulo", caso.tipo);
        ASSERT_EQ(mostradas.size(), 1u) << caso.tipo;
        EXPECT_EQ(mostradas[0].buttons, caso.botones) << caso.tipo;
        EXPECT_EQ(mostradas[0].icon, caso.icono) << caso.tipo;
        EXPECT_EQ(mostradas[0].text, "texto");
        EXPECT_EQ(mostradas[0].title, "titulo");
    }
}

TEST_F(MensajesTest, AnswersBecomeNumbers) {
    const struct {
        int tipo;
        MessageAnswer respuesta;
        int esperado;
    } casos[] = {{2, MessageAnswer::No, 0},       {2, MessageAnswer::Yes, 1},
                 {3, MessageAnswer::Cancel, 2},   {3, MessageAnswer::No, 0},
                 {3, MessageAnswer::Yes, 1},      {1, MessageAnswer::Ok, 1},
                 {4, MessageAnswer::No, 0},       {0, MessageAnswer::Ok, 1}};
    for (const auto& caso : casos) {
        respuesta = caso.respuesta;
        EXPECT_EQ(MostrarMensaje("pregunta", "titulo", caso.tipo), caso.esperado) << caso.tipo;
    }
}

TEST_F(MensajesTest, NullTextOrTitleOnlyBeeps) {
    respuesta = MessageAnswer::Yes;
    EXPECT_EQ(MostrarMensaje(nullptr, "titulo", 2), 0);
    EXPECT_EQ(MostrarMensaje("texto", nullptr, 2), 0);
    EXPECT_TRUE(mostradas.empty());
    EXPECT_EQ(pitidos, 2);
}

TEST_F(MensajesTest, Windows1252TextIsShownAsUtf8) {
    MostrarMensaje("Rat\xF3n: Token desconocido. \xBFMuestro los errores de este tipo?",
                   "Def\\Armas.dat", 2);
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0].text, "Ratón: Token desconocido. ¿Muestro los errores de este tipo?");
    EXPECT_EQ(mostradas[0].title, "Def\\Armas.dat");
}

const TValorNombre kRecursos[] = {{7, "Texto siete"}, {8, "T\xEDtulo"}};

TEST_F(MensajesTest, ResourceTexts) {
    RegistrarTextosRecurso(kRecursos, 2);
    MostrarMensajeRecurso(7u, 8u, 1);
    MostrarMensajeRecurso(7u, "propio", 1);
    MostrarMensajeRecurso("propio", 8u, 1);
    MostrarMensajeRecurso(99u, "desconocido", 1);
    ASSERT_EQ(mostradas.size(), 4u);
    EXPECT_EQ(mostradas[0].text, "Texto siete");
    EXPECT_EQ(mostradas[0].title, "Título");
    EXPECT_EQ(mostradas[1].text, "Texto siete");
    EXPECT_EQ(mostradas[1].title, "propio");
    EXPECT_EQ(mostradas[2].text, "propio");
    EXPECT_EQ(mostradas[2].title, "Título");
    EXPECT_EQ(mostradas[3].text, "");  // an unknown id is an empty text, still shown
}

TEST_F(MensajesTest, LoadingAResourceFitsTheBuffer) {
    RegistrarTextosRecurso(kRecursos, 2);
    char buffer[5] = "zzzz";
    EXPECT_EQ(CargarTextoRecurso(7, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Text");
    EXPECT_STREQ(CargarTextoRecurso(3, buffer, sizeof buffer), "");
    buffer[0] = 'z';
    CargarTextoRecurso(7, buffer, 0);
    EXPECT_EQ(buffer[0], 'z');
}

TEST_F(MensajesTest, SystemErrorShowsTheLastError) {
    errno = ENOENT;
    MostrarErrorSistema(nullptr);
    errno = EACCES;
    MostrarErrorSistema("Guardar");
    ASSERT_EQ(mostradas.size(), 2u);
    EXPECT_EQ(mostradas[0].text, std::strerror(ENOENT));
    EXPECT_EQ(mostradas[0].title, "Error");
    EXPECT_EQ(mostradas[0].icon, MessageIcon::Warning);
    EXPECT_EQ(mostradas[1].text, std::strerror(EACCES));
    EXPECT_EQ(mostradas[1].title, "Guardar");
}

TEST_F(MensajesTest, BeepGoesToTheHook) {
    Pitido();
    EXPECT_EQ(pitidos, 1);
}

}  // namespace
