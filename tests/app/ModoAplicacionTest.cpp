/*
 * Checks how the shell replaces the running application mode and hands pending names to a new
 * game. A test records a wish with CambiarModoAplicacion or the Pedir functions, and nothing
 * changes until RealizarCambioModo destroys the old mode, builds the requested one and initialises
 * it. The results are read back through global getters, the game mode's own state and the message
 * boxes collected by the test desktop. Because mode, settings, pending names, data root and step
 * bounds are global, the fixture saves or resets them around its tests, while the two plain tests
 * at the end clean up for themselves.
 */
#include "app/ModoAplicacion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/BucleAplicacion.h"
#include "frontend/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/ServiciosPrueba.h"
#include "app/Ventana.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "frontend/ModoAplicacionMenu.h"
#include "tests/CarpetasPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/Mundo.h"

namespace {

// A mode whose destruction asks for another switch and records what the shell showed meanwhile.
class CModoQuePide final : public CModoAplicacion {
public:
    explicit CModoQuePide(int32_t tipoPedido) : tipoPedido_(tipoPedido) {}
    ~CModoQuePide() override {
        actualDuranteDestruccion = DarModoAplicacion() == this;
        tipoDuranteDestruccion = DarTipoModo();
        CambiarModoAplicacion(tipoPedido_);
    }
    // Static, since the object is already gone when the test reads them. The false default means
    // that a true value proves the destructor ran while the shell still listed this mode as
    // current.
    static inline bool actualDuranteDestruccion = false;
    static inline int32_t tipoDuranteDestruccion = kModoNinguno;

private:
    int32_t tipoPedido_;
};

class CModoQueFalla final : public CModoAplicacion {
public:
    // Any mode signals a failed start with a non-zero result; 0 is success, as the menu test at
    // the end expects.
    int32_t Init(int32_t) override { return 1; }
};

class CambioModo : public testing::Test {
protected:
    void SetUp() override {
        DarConfiguracion()->GAMEFS = false;
        limitesAnteriores_ = {DarLimiteInferiorPasos(), DarLimiteSuperiorPasos()};
        // FASE names the mission a game loads when no sequence or saved game is pending, so a test
        // that sets no name still has something to start.
        std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s",
                      "Misiones\\Romanos\\Romanos01.MSS");
        const char* raiz = DarRaizDatos();
        // A std::string can't be built from a null pointer, so an unset root is remembered as
        // empty and comes back as an empty string, not as null.
        raizAnterior_ = raiz != nullptr ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        VaciarPeticionesPendientes();
    }
    void TearDown() override {
        // The mode goes first, while the fixture's test services and desktop still exist; those
        // members are destroyed only after TearDown returns.
        PonerModoAplicacion(nullptr);
        PonerTipoModo(kModoNinguno);
        VaciarPeticionesPendientes();
        DarConfiguracion()->FASE[0] = '\0';
        PonerRaizDatos(raizAnterior_.c_str());
        // A mission start set the game's bounds; the main loop's own tests start from its own.
        PonerLimitesPasos(limitesAnteriores_.first, limitesAnteriores_.second);
        static_cast<void>(TomarResincronizacion());
    }

    static CModoAplicacionJuego* Juego() { return DarModoJuego(); }
    // Object, type and game pointer are stored separately by the shell, so all three must agree
    // before the menu counts as the current mode.
    static bool EsMenu() {
        return dynamic_cast<CModoAplicacionMenu*>(DarModoAplicacion()) != nullptr &&
               DarTipoModo() == kModoMenu && DarModoJuego() == nullptr;
    }

    CServiciosPrueba servicios_;
    CEscritorioPrueba escritorio_;
    std::string raizAnterior_;
    std::pair<int32_t, int32_t> limitesAnteriores_;
};

TEST_F(CambioModo, SoloLaUltimaPeticionSeRealiza) {
    CambiarModoAplicacion(kModoJuego);
    CambiarModoAplicacion(kModoMenu);
    RealizarCambioModo();
    EXPECT_TRUE(EsMenu());
    EXPECT_FALSE(CambioModoPedido());
}

TEST_F(CambioModo, PeticionDuranteElCambioEsperaAlSiguiente) {
    // The shell takes over the raw pointer: the switch below deletes it. That destructor asks for
    // kModoJuego while the kModoMenu request is being carried out. The menu must still be the
    // result, with the new request left standing for the second RealizarCambioModo; clearing the
    // request after the old mode's destruction would lose it.
    PonerModoAplicacion(new CModoQuePide(kModoJuego));
    PonerTipoModo(kModoMenu);
    CambiarModoAplicacion(kModoMenu);
    RealizarCambioModo();
    EXPECT_TRUE(CModoQuePide::actualDuranteDestruccion);
    EXPECT_EQ(CModoQuePide::tipoDuranteDestruccion, kModoMenu);
    EXPECT_TRUE(EsMenu());
    EXPECT_TRUE(CambioModoPedido());
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_EQ(DarTipoModo(), kModoJuego);
}

// The switch hands the game the first pending name as its request, which the game's first step
// carries out: a sequence whose camera path cannot be read is dropped; a saved game that is not
// there waits.
TEST_F(CambioModo, SecuenciaGanaAPartidaQueQuedaPendiente) {
    // The saved game is asked for first and still loses, so the kind of request decides, not the
    // order of the calls.
    PedirCargarPartida("Partida1");
    PedirReproducirSecuencia("Secuencia1");
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_EQ(Juego()->DarTipoPeticion(), PETICION_NINGUNA);
    EXPECT_EQ(Juego()->DarSecuenciaCamara(), nullptr);
    EXPECT_FALSE(Juego()->DarMundo()->EstaCargado());
    EXPECT_STREQ(DarSecuenciaPendiente(), "");
    EXPECT_STREQ(DarPartidaPendiente(), "Partida1");

    // Asking for the type that is already running still makes a switch. With the sequence name
    // used up, this second game receives "Partida1", and its step count of 1 shows that the switch
    // itself ran the first step.
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_EQ(Juego()->DarTipoPeticion(), PETICION_CARGAR_PARTIDA);
    EXPECT_STREQ(Juego()->DarNombrePeticion(), "Partida1");
    EXPECT_EQ(Juego()->DarPasos(), 1);
    EXPECT_STREQ(DarPartidaPendiente(), "");
}

TEST_F(CambioModo, SecuenciaAltAntesQuePartida) {
    PedirCargarPartida("Partida1");
    PedirReproducirSecuenciaAlt("Secuencia2");
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_EQ(Juego()->DarTipoPeticion(), PETICION_NINGUNA);
    EXPECT_STREQ(DarSecuenciaAltPendiente(), "");
    EXPECT_STREQ(DarPartidaPendiente(), "Partida1");
}

TEST_F(CambioModo, SinPeticionesEmpiezaLaMision) {
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Juego(), nullptr);
    EXPECT_TRUE(Juego()->DarMundo()->EstaCargado());
    EXPECT_EQ(Juego()->DarTipoPeticion(), PETICION_NINGUNA);
    EXPECT_EQ(Juego()->DarPasos(), 1);
    EXPECT_TRUE(escritorio_.cajas.empty());
}

TEST_F(CambioModo, InitDelJuegoFallidoVuelveAlMenu) {
    PedirReproducirSecuencia("Secuencia1");
    // Only the factory is replaced, so the real switch code runs up to the failed start and has to
    // fall back to the menu by itself.
    servicios_->crearModoJuego = CModoJuegoQueFalla::Crear;
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    EXPECT_TRUE(EsMenu());
    // An ASSERT rather than an EXPECT, because indexing an empty list of boxes below would be
    // undefined behaviour.
    ASSERT_EQ(escritorio_.cajas.size(), 1u);
    EXPECT_EQ(escritorio_.cajas[0].titulo, "Error");
    EXPECT_EQ(escritorio_.cajas[0].icono, TIconoCaja::Aviso);
    EXPECT_EQ(escritorio_.cajas[0].texto, CModoJuegoQueFalla::kTexto);
    // Nothing was handed to the failed mode: the sequence waits for the next game.
    EXPECT_STREQ(DarSecuenciaPendiente(), "Secuencia1");
}

// A mission that does not load is no game to stay in: the player reads why and is back in the
// menus.
TEST_F(CambioModo, MisionQueNoCargaVuelveAlMenu) {
    std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "Misiones\\NoEsta.MSS");
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    EXPECT_TRUE(EsMenu());
    ASSERT_EQ(escritorio_.cajas.size(), 1u);
    // The message repeats the path just as FASE holds it, with single backslashes once the
    // literal's escapes are resolved.
    EXPECT_EQ(escritorio_.cajas[0].texto, "No he podido cargar la misión Misiones\\NoEsta.MSS!!!!");
}

// Without its menus the program has nothing to show: it says so and ends.
TEST_F(CambioModo, InitDelMenuFallidoTerminaElPrograma) {
    servicios_->crearModoMenu = [](CDisplayDevice*) -> CModoAplicacion* {
        return new CModoQueFalla();
    };
    CambiarModoAplicacion(kModoMenu);
    RealizarCambioModo();
    EXPECT_EQ(DarModoAplicacion(), nullptr);
    EXPECT_EQ(DarTipoModo(), kModoNinguno);
    ASSERT_EQ(escritorio_.cajas.size(), 1u);
    EXPECT_EQ(escritorio_.cajas[0].titulo, "Error");
    EXPECT_EQ(escritorio_.cajas[0].texto, "No pudo inicializar los menús");
    // True here means that the program has been told to end, which is how the main loop learns of
    // the failure.
    EXPECT_TRUE(ProcesarMensajes());
}

// The shell binds the settings that a mode's default behaviour reads: a close is refused while
// the system key combinations are locked, and the profile-independent flag is the settings'.
TEST_F(CambioModo, ElModoActualLeeLosAjustes) {
    CConfiguracion* config = DarConfiguracion();
    // Never handed to the shell, so it has no settings bound and accepts a close even with the
    // lock on. The installed mode below refuses under the same setting.
    CModoAplicacion suelto;
    config->DISABLE_SPECIAL_KEYS = true;
    EXPECT_TRUE(suelto.PeticionCerrar());
    auto* modo = new CModoAplicacion();
    PonerModoAplicacion(modo);
    EXPECT_FALSE(modo->PeticionCerrar());
    config->DISABLE_SPECIAL_KEYS = false;
    EXPECT_TRUE(modo->PeticionCerrar());
    config->PERFIL_INDEPENDIENTE = true;
    // The flag is set to true just before, so reading false from the settings proves that the mode
    // writes through to them and keeps no copy. It also leaves both settings false for later
    // tests.
    modo->ReiniciarIndicadorPerfil(0);
    EXPECT_FALSE(config->PERFIL_INDEPENDIENTE);
}

TEST_F(CambioModo, TipoDesconocidoNoCreaModo) {
    // An unknown type is not treated like a failed start: there is no fallback to the menu, and 7
    // is kept as the current type with no mode behind it.
    CambiarModoAplicacion(7);
    RealizarCambioModo();
    EXPECT_EQ(DarModoAplicacion(), nullptr);
    EXPECT_EQ(DarTipoModo(), 7);
}

TEST(PeticionesPendientes, NombreLargoSeCorta) {
    // The stored name holds at most kLongNombrePeticion - 1 characters plus the terminator, so the
    // 300 letters are cut to that length. A null name is ignored and leaves the earlier one in
    // place, which the second check sees as an unchanged size.
    const std::string largo(300, 'p');
    PedirCargarPartida(largo.c_str());
    EXPECT_EQ(std::string(DarPartidaPendiente()), std::string(kLongNombrePeticion - 1, 'p'));
    PedirCargarPartida(nullptr);
    EXPECT_EQ(std::string(DarPartidaPendiente()).size(), size_t(kLongNombrePeticion - 1));
    VaciarPeticionesPendientes();
}

TEST(ModoMenu, TheMenusStopEveryGameSoundAtStartAndStepTheManagerEachUpdate) {
    TDiario diario;
    CSonidosPrueba sonidos;
    sonidos.diario = &diario;
    PonerServicioSonidosJuego(&sonidos);
    const std::string raizAnterior = DarRaizDatos() != nullptr ? DarRaizDatos() : "";
    PonerRaizDatos(VARNHOLT_DATA);
    CModoAplicacionMenu menu(nullptr);
    ASSERT_EQ(menu.Init(0), 0);
    EXPECT_TRUE(menu.Actualizar(1234));
    menu.End();
    PonerRaizDatos(raizAnterior.c_str());
    // The service points to a local object, so it must be withdrawn before the test returns.
    PonerServicioSonidosJuego(nullptr);
    // The diary compares order as well as content: the stop comes before the step, the step
    // carries the 1234 given to Actualizar, and End adds no entry.
    EXPECT_EQ(diario, (TDiario{"parar todos", "sonidos 1234"}));
}

}  // namespace
