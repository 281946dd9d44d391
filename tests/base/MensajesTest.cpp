/*
 * Checks how message requests become boxes on the desktop and how answers become numbers. The
 * fixture's CEscritorioPrueba stands in for the desktop: it supplies the answer, records each box
 * and counts beeps. Text goes in as Windows-1252 and reaches the box as UTF-8, either directly or
 * looked up by id among the registered resource texts. The registered texts and the installed
 * desktop are shared state, so the tests put them back.
 */
#include "base/Mensajes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "EscritorioPrueba.h"
#include "base/Texto.h"

namespace {

// Answers every box with a set answer and keeps what was shown.
class MensajesTest : public ::testing::Test {
protected:
    // Unregisters the resource texts, so that one test's table does not reach the next.
    void TearDown() override { RegistrarTextosRecurso(nullptr, 0); }

    CEscritorioPrueba escritorio;
    // A reference to the recorded boxes, so tests see new ones without asking again.
    std::vector<TCajaMensaje>& mostradas = escritorio.cajas;
};

TEST_F(MensajesTest, KindsChooseButtonsAndIcon) {
    // Kinds 0 and 7 have no entry of their own and fall back to a single accept button with the
    // warning icon.
    const struct {
        int tipo;
        TBotonesCaja botones;
        TIconoCaja icono;
    } casos[] = {{1, TBotonesCaja::Aceptar, TIconoCaja::Error},
                 {2, TBotonesCaja::SiNo, TIconoCaja::Pregunta},
                 {3, TBotonesCaja::SiNoCancelar, TIconoCaja::Pregunta},
                 {4, TBotonesCaja::SiNo, TIconoCaja::Error},
                 {0, TBotonesCaja::Aceptar, TIconoCaja::Aviso},
                 {7, TBotonesCaja::Aceptar, TIconoCaja::Aviso}};
    for (const auto& caso : casos) {
        mostradas.clear();
        MostrarMensaje("texto", "titulo", caso.tipo);
        ASSERT_EQ(mostradas.size(), 1u) << caso.tipo;
        EXPECT_EQ(mostradas[0].botones, caso.botones) << caso.tipo;
        EXPECT_EQ(mostradas[0].icono, caso.icono) << caso.tipo;
        EXPECT_EQ(mostradas[0].texto, "texto");
        EXPECT_EQ(mostradas[0].titulo, "titulo");
    }
}

TEST_F(MensajesTest, AnswersBecomeNumbers) {
    // No gives 0, yes and accept give 1, and cancel gives 2.
    const struct {
        int tipo;
        TRespuestaCaja respuesta;
        int esperado;
    } casos[] = {{2, TRespuestaCaja::No, 0},       {2, TRespuestaCaja::Si, 1},
                 {3, TRespuestaCaja::Cancelar, 2},   {3, TRespuestaCaja::No, 0},
                 {3, TRespuestaCaja::Si, 1},      {1, TRespuestaCaja::Aceptar, 1},
                 {4, TRespuestaCaja::No, 0},       {0, TRespuestaCaja::Aceptar, 1}};
    for (const auto& caso : casos) {
        escritorio.respuesta = caso.respuesta;
        EXPECT_EQ(MostrarMensaje("pregunta", "titulo", caso.tipo), caso.esperado) << caso.tipo;
    }
}

// A box that only reached standard error is answered with its first button, and the caller
// learns that nobody saw it; so it is with the headless desktop.
TEST_F(MensajesTest, ABoxNobodySawTakesItsFirstButtonAndSaysSo) {
    const struct {
        int tipo;
        TRespuestaCaja respuesta;
        int esperado;
        bool vista;
    } casos[] = {{1, TRespuestaCaja::SinMostrar, 1, false},
                 {2, TRespuestaCaja::SinMostrar, 1, false},
                 {3, TRespuestaCaja::SinMostrar, 1, false},
                 {1, TRespuestaCaja::Aceptar, 1, true},
                 {2, TRespuestaCaja::No, 0, true}};
    for (const auto& caso : casos) {
        escritorio.respuesta = caso.respuesta;
        // Starts as the opposite of the expected value, so the check fails if the call leaves it
        // untouched.
        bool vista = !caso.vista;
        EXPECT_EQ(MostrarMensaje("texto", "titulo", caso.tipo, &vista), caso.esperado)
            << caso.tipo;
        EXPECT_EQ(vista, caso.vista) << caso.tipo;
    }
    // With no desktop installed, the box goes to standard error as title, text and the button
    // taken.
    InstalarEscritorio(nullptr);
    ::testing::internal::CaptureStderr();
    bool vista = true;
    EXPECT_EQ(MostrarMensaje("texto", "titulo", kMensajePregunta, &vista), kRespuestaSi);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "titulo: texto [Yes]\n");
    EXPECT_FALSE(vista);
    // Puts the fixture's desktop back after the headless part.
    InstalarEscritorio(&escritorio);
}

TEST_F(MensajesTest, NullTextOrTitleOnlyBeeps) {
    // The answer is set to yes so that the 0 below cannot come from a box: a null text or title
    // returns before anything is shown.
    escritorio.respuesta = TRespuestaCaja::Si;
    EXPECT_EQ(MostrarMensaje(nullptr, "titulo", 2), 0);
    EXPECT_EQ(MostrarMensaje("texto", nullptr, 2), 0);
    EXPECT_TRUE(mostradas.empty());
    EXPECT_EQ(escritorio.pitidos, 2);
}

TEST_F(MensajesTest, Windows1252TextIsShownAsUtf8) {
    // A hex escape runs on through any hex digits that follow, so the letter after each one must
    // not be a digit or a to f.
    MostrarMensaje("Rat\xF3n: Token desconocido. \xBFMuestro los errores de este tipo?",
                   "Def\\Armas.dat", 2);
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0].texto, "Ratón: Token desconocido. ¿Muestro los errores de este tipo?");
    EXPECT_EQ(mostradas[0].titulo, "Def\\Armas.dat");
}

const TValorNombre kRecursos[] = {{7, "Texto siete"}, {8, "T\xEDtulo"}};

TEST_F(MensajesTest, ResourceTexts) {
    RegistrarTextosRecurso(kRecursos, 2);
    // Text and title can each be an id or a literal string; the four calls mix both forms.
    MostrarMensajeRecurso(7u, 8u, 1);
    MostrarMensajeRecurso(7u, "propio", 1);
    MostrarMensajeRecurso("propio", 8u, 1);
    MostrarMensajeRecurso(99u, "desconocido", 1);
    ASSERT_EQ(mostradas.size(), 4u);
    EXPECT_EQ(mostradas[0].texto, "Texto siete");
    EXPECT_EQ(mostradas[0].titulo, "Título");
    EXPECT_EQ(mostradas[1].texto, "Texto siete");
    EXPECT_EQ(mostradas[1].titulo, "propio");
    EXPECT_EQ(mostradas[2].texto, "propio");
    EXPECT_EQ(mostradas[2].titulo, "Título");
    EXPECT_EQ(mostradas[3].texto, "");  // an unknown id is an empty text, still shown
}

TEST_F(MensajesTest, LoadingAResourceFitsTheBuffer) {
    RegistrarTextosRecurso(kRecursos, 2);
    char buffer[5] = "zzzz";
    EXPECT_EQ(CargarTextoRecurso(7, buffer, sizeof buffer), buffer);
    // Five bytes hold four characters of "Texto siete" and the terminator.
    EXPECT_STREQ(buffer, "Text");
    // An unknown id empties the buffer instead of leaving the earlier text in it.
    EXPECT_STREQ(CargarTextoRecurso(3, buffer, sizeof buffer), "");
    buffer[0] = 'z';
    // With size 0 not even a terminator may be written, so the z survives.
    CargarTextoRecurso(7, buffer, 0);
    EXPECT_EQ(buffer[0], 'z');
}

TEST_F(MensajesTest, SystemErrorShowsTheLastError) {
    // errno is set right before each call, since other library calls may change it.
    errno = ENOENT;
    MostrarErrorSistema(nullptr);
    errno = EACCES;
    MostrarErrorSistema("Guardar");
    ASSERT_EQ(mostradas.size(), 2u);
    EXPECT_EQ(mostradas[0].texto, std::strerror(ENOENT));
    // A null title becomes "Error" here, whereas MostrarMensaje shows no box for one.
    EXPECT_EQ(mostradas[0].titulo, "Error");
    EXPECT_EQ(mostradas[0].icono, TIconoCaja::Aviso);
    EXPECT_EQ(mostradas[1].texto, std::strerror(EACCES));
    EXPECT_EQ(mostradas[1].titulo, "Guardar");
}

TEST_F(MensajesTest, BeepGoesToTheHook) {
    Pitido();
    EXPECT_EQ(escritorio.pitidos, 1);
}

}  // namespace
