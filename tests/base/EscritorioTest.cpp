/*
 * Exercises message boxes, the wait cursor and the wait for messages, first with no desktop
 * installed and then through a test desktop that installs itself for its own lifetime.
 * CEscritorioCursores hands out cursor objects that count themselves, so the tests can see when
 * CCursorEspera shows and releases one.
 */
#include "base/Escritorio.h"

#include <gtest/gtest.h>

#include "EscritorioPrueba.h"
#include "base/CursorEspera.h"
#include "base/Mensajes.h"

namespace {

TEST(Escritorio, WithoutADesktopBoxesGoToStandardErrorAndTakeTheFirstButton) {
    const struct {
        int tipo;
        int respuesta;
        const char* salida;
    } casos[] = {{kMensajeAviso, kRespuestaSi, "T\xC3\xADtulo: Texto [OK]\n"},
                 {kMensajePregunta, kRespuestaSi, "T\xC3\xADtulo: Texto [Yes]\n"},
                 {kMensajePreguntaCancelar, kRespuestaSi, "T\xC3\xADtulo: Texto [Yes]\n"},
                 {kMensajeErrorPregunta, kRespuestaSi, "T\xC3\xADtulo: Texto [Yes]\n"}};
    for (const auto& caso : casos) {
        ::testing::internal::CaptureStderr();
        // The title goes in with the single byte ED for the accented letter and must come out as
        // the UTF-8 pair C3 AD.
        EXPECT_EQ(MostrarMensaje("Texto", "T\xEDtulo", caso.tipo), caso.respuesta);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), caso.salida) << caso.tipo;
    }
}

TEST(Escritorio, WithoutADesktopNoMessageCanArrive) { EXPECT_FALSE(EsperarMensaje()); }

// Counts the wait cursors shown and not yet put back.
class CEscritorioCursores : public CEscritorioPrueba {
public:
    class CCursorContado : public CCursor {
    public:
        explicit CCursorContado(int& mostrados) : mostrados(mostrados) { ++mostrados; }
        // The count falls when the cursor object is destroyed, so it follows whoever holds the
        // pointer.
        ~CCursorContado() override { --mostrados; }

    private:
        int& mostrados;
    };

    std::unique_ptr<CCursor> MostrarCursorEspera() override {
        return std::make_unique<CCursorContado>(mostrados);
    }
    // Starting from 2, the first call leaves 1 and returns true, the second leaves 0 and returns
    // false, as a quit message would.
    bool EsperarMensaje() override { return --mensajes > 0; }

    int mostrados = 0;
    int mensajes = 2;
};

TEST(CursorEspera, ShowsTheWaitCursorUntilRestoredOnce) {
    // Must outlive the cursors, which hold a reference to its counter.
    CEscritorioCursores escritorio;
    {
        CCursorEspera espera;
        EXPECT_EQ(escritorio.mostrados, 1);
        {
            CCursorEspera anidada;
            EXPECT_EQ(escritorio.mostrados, 2);
        }
        EXPECT_EQ(escritorio.mostrados, 1);
        espera.Restaurar();
        EXPECT_EQ(escritorio.mostrados, 0);
        espera.Restaurar();
        EXPECT_EQ(escritorio.mostrados, 0);
    }
    // The destructor of an already restored cursor must not release it again.
    EXPECT_EQ(escritorio.mostrados, 0);
}

TEST(EsperarMensaje, AsksTheDesktopUntilTheQuitMessage) {
    CEscritorioCursores escritorio;
    EXPECT_TRUE(EsperarMensaje());
    EXPECT_FALSE(EsperarMensaje());
}

}  // namespace
